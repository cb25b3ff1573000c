#pragma once
// What printing needs of a printer: its dialog, six device metrics, a titled job into which a
// text is laid out page by page inside a rectangle, and a pass of the event loop.

#include <cstddef>
#include <string>

namespace quillarde {

// The device metrics printing reads.
enum class DeviceCap {
  LogPixelsX,       // dots per inch across the page
  LogPixelsY,       // dots per inch down the page
  PhysicalOffsetX,  // unprintable strip at the paper's left edge, in dots
  PhysicalOffsetY,  // unprintable strip at the paper's top edge, in dots
  HorzRes,          // width of the printable area, in dots
  VertRes,          // height of the printable area, in dots
};

// A rectangle in twips (1440 per inch) from the top-left corner of the printable area.
struct TwipsRect {
  long long left = 0;
  long long top = 0;
  long long right = 0;
  long long bottom = 0;
  friend bool operator==(const TwipsRect&, const TwipsRect&) = default;
};

class Printer {
 public:
  virtual ~Printer() = default;

  // False on a machine with no printer at all.
  [[nodiscard]] virtual bool HasPrinter() = 0;
  // The print dialog, starting on the current printer. On acceptance the chosen printer, its
  // settings and its copy count stay current for the rest of the run.
  [[nodiscard]] virtual bool Execute() = 0;
  [[nodiscard]] virtual int DeviceCaps(DeviceCap cap) = 0;

  // Starts a job bearing `title`, and its first page.
  virtual void BeginDoc(const std::string& title) = 0;
  // Lays out and draws on the current page as much of `text` (UTF-8, CR LF) from
  // `from` as fits in `area`; returns the index of the first character that did not fit
  // (`from` when nothing more can be laid out).
  [[nodiscard]] virtual std::size_t FormatRange(const std::string& text, std::size_t from,
                                                const TwipsRect& area) = 0;
  virtual void NewPage() = 0;
  virtual void EndDoc() = 0;
  // Drops a job that failed half way; the next job starts afresh.
  virtual void AbortDoc() = 0;

  // The window repaints and handles waiting input, then control comes back.
  virtual void ProcessPendingEvents() = 0;
};

}  // namespace quillarde
