#include "documents/Printing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/Failure.h"
#include "platform/CodePage.h"

namespace quillarde {

namespace {

constexpr long long kTwipsPerInch = 1440;

std::int32_t Clamp32(long long value) {
  return static_cast<std::int32_t>(
      std::clamp<long long>(value, std::numeric_limits<std::int32_t>::min(),
                            std::numeric_limits<std::int32_t>::max()));
}

PrinterMetrics ReadResolutionAndOffsets(Printer& printer) {
  PrinterMetrics metrics;
  metrics.resolutionX = printer.DeviceCaps(DeviceCap::LogPixelsX);
  metrics.resolutionY = printer.DeviceCaps(DeviceCap::LogPixelsY);
  metrics.offsetX = printer.DeviceCaps(DeviceCap::PhysicalOffsetX);
  metrics.offsetY = printer.DeviceCaps(DeviceCap::PhysicalOffsetY);
  return metrics;
}

void ReadPageSize(Printer& printer, PrinterMetrics& metrics) {
  metrics.width = printer.DeviceCaps(DeviceCap::HorzRes);
  metrics.height = printer.DeviceCaps(DeviceCap::VertRes);
}

// The job is dropped when laying it out fails, so the printer is free for the next one.
class JobGuard {
 public:
  JobGuard(Printer& printer, const std::string& title) : printer_(printer) {
    printer_.BeginDoc(title);
  }
  ~JobGuard() {
    if (open_) printer_.AbortDoc();
  }
  void End() {
    open_ = false;
    printer_.EndDoc();
  }
  JobGuard(const JobGuard&) = delete;
  JobGuard& operator=(const JobGuard&) = delete;

 private:
  Printer& printer_;
  bool open_ = true;
};

}  // namespace

std::int32_t NearestDots(double value) {
  // nearbyint rounds to the even neighbour in the default rounding mode.
  const double rounded = std::nearbyint(value);
  if (!(rounded > std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
  if (!(rounded < std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(rounded);
}

PageRect PageRectangle(double left, double right, double top, double bottom,
                       const PrinterMetrics& m) {
  PageRect rect;
  rect.left = Clamp32(static_cast<long long>(NearestDots(m.resolutionX * left)) - m.offsetX);
  rect.top = Clamp32(static_cast<long long>(NearestDots(m.resolutionY * top)) - m.offsetY);
  rect.right = Clamp32(static_cast<long long>(m.width) - NearestDots(m.resolutionX * right) -
                       m.offsetX);
  rect.bottom = Clamp32(static_cast<long long>(m.height) - NearestDots(m.resolutionY * bottom) -
                        m.offsetY);
  return rect;
}

TwipsRect PrintArea(const PageRect& rect, const PrinterMetrics& m) {
  if (m.resolutionX <= 0 || m.resolutionY <= 0)
    throw Failure(std::string("Résolution de l'imprimante incorrecte"));
  if (rect.Empty())
    return {0, 0, m.width * kTwipsPerInch / m.resolutionX,
            m.height * kTwipsPerInch / m.resolutionY};
  return {rect.left * kTwipsPerInch / m.resolutionX, rect.top * kTwipsPerInch / m.resolutionY,
          rect.right * kTwipsPerInch / m.resolutionX,
          rect.bottom * kTwipsPerInch / m.resolutionY};
}

std::string JobTitle(int copy) { return "Quillarde.exe : copie " + std::to_string(copy); }

void PrintText(Printer& printer, const std::string& text, const PageRect& rect,
               const std::string& title) {
  JobGuard job(printer, title);
  PrinterMetrics metrics = ReadResolutionAndOffsets(printer);
  ReadPageSize(printer, metrics);
  const TwipsRect area = PrintArea(rect, metrics);
  std::size_t from = 0;
  for (;;) {
    const std::size_t next = printer.FormatRange(text, from, area);
    // A layout that cannot go on (an area too small for one character) ends the job too.
    if (next >= text.size() || next <= from) break;
    printer.NewPage();
    // Between pages the window repaints: a long text takes many.
    printer.ProcessPendingEvents();
    from = next;
  }
  job.End();
}

void PrintActiveText(PrintHost& host, Printer& printer, MarginUnit unit, std::int32_t copies,
                     double left, double right, double top, double bottom) {
  if (unit != MarginUnit::None) {
    PrinterMetrics metrics = ReadResolutionAndOffsets(printer);
    if (unit == MarginUnit::Centimetres) {
      left /= 2.54;
      right /= 2.54;
      top /= 2.54;
      bottom /= 2.54;
    }
    ReadPageSize(printer, metrics);
    const PageRect rect = PageRectangle(left, right, top, bottom, metrics);
    PageRects& rects = host.EditorPageRects();
    rects.baseScript = rect;
    rects.finalScript = rect;
    rects.valueList = rect;
    printer.ProcessPendingEvents();
  }
  for (std::int32_t n = copies; n >= 1; --n) {
    // Looked at again for every copy: the user may have switched tabs meanwhile.
    const PrintedEditor editor = host.ActiveEditor();
    const PageRects& rects = host.EditorPageRects();
    const PageRect& rect = editor == PrintedEditor::FinalScript  ? rects.finalScript
                           : editor == PrintedEditor::BaseScript ? rects.baseScript
                                                                 : rects.valueList;
    PrintText(printer, host.ActiveText(), rect, JobTitle(n));
    printer.ProcessPendingEvents();
  }
}

void PrintCommand(PrintHost& host, Printer& printer, BusyPointer& busyPointer) {
  if (!printer.HasPrinter()) throw Failure(std::string("Aucune imprimante par défaut sélectionnée"));
  if (!printer.Execute()) return;
  BusyPointerGuard busy(busyPointer);
  PrintActiveText(host, printer, MarginUnit::Inches, 1, 1.0, 1.0, 1.0, 1.0);
}

}  // namespace quillarde
