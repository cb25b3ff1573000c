#pragma once
// Printing the active tab's text: the page rectangles of the three editors, computed from the
// printer's resolution and offsets, and one job per copy.

#include <cstdint>
#include <string>

#include "common/BusyPointer.h"
#include "documents/Printer.h"

namespace quillarde {

enum class MarginUnit : std::uint8_t { None = 0, Inches = 1, Centimetres = 2 };

// In printer dots from the top-left corner of the printable area.
struct PageRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  [[nodiscard]] bool Empty() const { return right <= left || bottom <= top; }
  friend bool operator==(const PageRect&, const PageRect&) = default;
};

// The page rectangle each editor keeps from one print to the next.
struct PageRects {
  PageRect finalScript;
  PageRect baseScript;
  PageRect valueList;
};

enum class PrintedEditor { FinalScript, BaseScript, ValueList };

struct PrinterMetrics {
  int resolutionX = 0;  // dots per inch
  int resolutionY = 0;
  int offsetX = 0;      // unprintable strips at the left and top edges, in dots
  int offsetY = 0;
  int width = 0;        // printable area, in dots
  int height = 0;
};

// What printing needs of the window that holds the three editors.
class PrintHost {
 public:
  virtual ~PrintHost() = default;
  [[nodiscard]] virtual PageRects& EditorPageRects() = 0;
  [[nodiscard]] virtual PrintedEditor ActiveEditor() = 0;
  [[nodiscard]] virtual std::string ActiveText() = 0;
};

// The nearest whole number, a half going to the even neighbour.
[[nodiscard]] std::int32_t NearestDots(double value);

// The page rectangle for margins in inches (left, right, top, bottom): the text starts exactly
// `left` and `top` from the paper's edges; the right and bottom margins also take in both
// unprintable strips of their direction.
[[nodiscard]] PageRect PageRectangle(double left, double right, double top, double bottom,
                                     const PrinterMetrics& metrics);

// The print area in twips of a page rectangle; an empty rectangle gives the whole printable
// area.
[[nodiscard]] TwipsRect PrintArea(const PageRect& rect, const PrinterMetrics& metrics);

// "Quillarde.exe : copie " followed by the copy number.
[[nodiscard]] std::string JobTitle(int copy);

// One job: `text` laid out page by page inside the print area of `rect`.
void PrintText(Printer& printer, const std::string& text, const PageRect& rect,
               const std::string& title);

// Sets the three editors' page rectangles (unless `unit` is none) and prints the active text
// `copies` times, the active tab looked at again for every copy, copies in falling order.
void PrintActiveText(PrintHost& host, Printer& printer, MarginUnit unit, std::int32_t copies,
                     double left, double right, double top, double bottom);

// The print command: the print dialog, then one copy with one-inch margins.
void PrintCommand(PrintHost& host, Printer& printer, BusyPointer& busyPointer);

}  // namespace quillarde
