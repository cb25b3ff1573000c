#include "documents/QtPrinter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

#include "common/Failure.h"
#include "common/QtText.h"
#include "documents/PrintLayout.h"
#include "platform/CodePage.h"

namespace quillarde {

namespace {

constexpr double kTwipsPerInch = 1440.0;

QString RowText(const std::string& row) {
  return QString::fromUtf8(row.data(), static_cast<qsizetype>(row.size()));
}

[[noreturn]] void PrintingFailed() { throw Failure(std::string("Erreur d'impression")); }

}  // namespace

QtPrinter::QtPrinter(QWidget* dialogParent, bool offerFile)
    : dialogParent_(dialogParent), offerFile_(offerFile), font_(QStringLiteral("Courier New")) {
  // The editors' font at 10 points; "Courier New" resolves to a metric-compatible face here.
  font_.setPointSizeF(10);
  font_.setStyleHint(QFont::TypeWriter);
  font_.setFixedPitch(true);
}

QtPrinter::~QtPrinter() {
  if (painter_.isActive()) AbortDoc();
}

QPrinter& QtPrinter::Device() {
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

bool QtPrinter::HasPrinter() {
  return offerFile_ || !QPrinterInfo::availablePrinters().isEmpty();
}

bool QtPrinter::Execute() {
  QPrinter& printer = Device();
  // Qt's file printer proposes the file named after the document in the current folder, or
  // else the bare home folder, which cannot be written. When it is the only printer, it starts
  // on a file in the home folder instead.
  if (printer.docName().isEmpty()) printer.setDocName(QStringLiteral("Quillarde"));
  if (offerFile_ && printer.outputFileName().isEmpty() &&
      QPrinterInfo::availablePrinters().isEmpty())
    printer.setOutputFileName(QDir::home().filePath(QStringLiteral("Quillarde.pdf")));
  QPrintDialog dialog(&printer, dialogParent_);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, offerFile_);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
  dialog.setOption(QAbstractPrintDialog::PrintShowPageSize, true);
  dialog.setPrintRange(QAbstractPrintDialog::AllPages);
  return dialog.exec() == QDialog::Accepted;
}

int QtPrinter::DeviceCaps(DeviceCap cap) {
  QPrinter& printer = Device();
  switch (cap) {
    case DeviceCap::LogPixelsX:
      return printer.logicalDpiX();
    case DeviceCap::LogPixelsY:
      return printer.logicalDpiY();
    case DeviceCap::PhysicalOffsetX:
      return printer.pageLayout().paintRectPixels(printer.resolution()).left();
    case DeviceCap::PhysicalOffsetY:
      return printer.pageLayout().paintRectPixels(printer.resolution()).top();
    case DeviceCap::HorzRes:
      return printer.width();
    case DeviceCap::VertRes:
      return printer.height();
  }
  return 0;
}

void QtPrinter::BeginDoc(const std::string& title) {
  QPrinter& printer = Device();
  printer.setDocName(ToQt(title));
  printer.setFullPage(false);
  // A printer that makes its own copies gets one job; for the others (the PDF file printer)
  // the copies are drawn into the job.
  copiesToDraw_ = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
  collate_ = printer.collateCopies();
  pages_.clear();
  jobText_.clear();
  cursor_.Reset();
  if (!painter_.begin(&printer)) PrintingFailed();
  painter_.setFont(font_);
  painter_.setPen(Qt::black);

  const QFontMetricsF metrics(painter_.font(), &printer);
  advance_ = metrics.horizontalAdvance(QLatin1Char('M'));
  lineSpacing_ = metrics.lineSpacing();
  ascent_ = metrics.ascent();
  height_ = metrics.height();
  rawFont_ = QRawFont::fromFont(QFont(painter_.font(), &printer));
  QString bytes(256, QChar(u' '));
  for (int b = 0; b < 256; ++b) bytes[b] = QChar(UnicodeOf(static_cast<unsigned char>(b)));
  const QList<quint32> indexes = rawFont_.isValid() ? rawFont_.glyphIndexesForString(bytes)
                                                    : QList<quint32>(256, 0);
  for (int b = 0; b < 256; ++b) glyphs_[b] = b < 0x20 ? 0 : indexes.value(b);
}

LaidOutPage QtPrinter::DrawPage(const std::string& text, std::size_t from,
                                std::optional<long long> column, const TwipsRect& area) {
  const double dpiX = printer_->logicalDpiX();
  const double dpiY = printer_->logicalDpiY();
  const double left = area.left * dpiX / kTwipsPerInch;
  const double top = area.top * dpiY / kTwipsPerInch;
  const double width = (area.right - area.left) * dpiX / kTwipsPerInch;
  const double height = (area.bottom - area.top) * dpiY / kTwipsPerInch;
  // A hair of slack so that an area of exactly n cells holds n of them despite rounding.
  constexpr double slack = 1e-6;
  PageGrid grid;
  grid.columns = advance_ > 0 ? static_cast<long long>(std::floor(width / advance_ + slack)) : 0;
  grid.rows = height + slack >= height_
                  ? 1 + static_cast<long long>(std::floor((height - height_) / lineSpacing_ + slack))
                  : 0;
  LaidOutPage page = LayOutPage(text, from, grid, column);

  // The whole page as one run of glyphs on the character grid; a row holding a character the
  // face lacks is drawn as text, so that a fallback face can supply it.
  QList<quint32> glyphs;
  QList<QPointF> positions;
  double baseline = top + ascent_;
  for (const std::string& row : page.rows) {
    // ASCII rows, most of a script, go through the glyph table; a row with any other
    // character is drawn as text.
    bool drawable = SkipAscii(row) == row.size();
    for (const char c : row) drawable = drawable && (c == ' ' || glyphs_[static_cast<unsigned char>(c)] != 0);
    if (!drawable) {
      painter_.drawText(QPointF(left, baseline), RowText(row));
    } else {
      double x = left;
      for (const char c : row) {
        if (c != ' ') {
          glyphs.push_back(glyphs_[static_cast<unsigned char>(c)]);
          positions.push_back(QPointF(x, baseline));
        }
        x += advance_;
      }
    }
    baseline += lineSpacing_;
  }
  if (!glyphs.isEmpty()) {
    QGlyphRun run;
    run.setRawFont(rawFont_);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter_.drawGlyphRun(QPointF(0, 0), run);
  }
  page.rows.clear();
  return page;
}

std::size_t QtPrinter::FormatRange(const std::string& text, std::size_t from,
                                   const TwipsRect& area) {
  if (!painter_.isActive()) PrintingFailed();
  const std::optional<long long> column = cursor_.ColumnAt(text, from);
  const LaidOutPage page = DrawPage(text, from, column, area);
  cursor_.Remember(text, page);
  if (copiesToDraw_ > 1) {
    if (collate_) {
      if (pages_.empty()) jobText_ = text;
      pages_.push_back({from, column, area});
    } else {
      for (int copy = 1; copy < copiesToDraw_; ++copy) {
        NewPage();
        (void)DrawPage(text, from, column, area);
      }
    }
  }
  return page.next;
}

void QtPrinter::NewPage() {
  if (!painter_.isActive() || !printer_->newPage()) PrintingFailed();
}

void QtPrinter::EndDoc() {
  if (!painter_.isActive()) PrintingFailed();
  if (copiesToDraw_ > 1 && collate_) {
    for (int copy = 1; copy < copiesToDraw_; ++copy) {
      for (const PageStart& page : pages_) {
        NewPage();
        (void)DrawPage(jobText_, page.from, page.column, page.area);
      }
    }
  }
  pages_.clear();
  jobText_.clear();
  if (!painter_.end()) PrintingFailed();
}

void QtPrinter::AbortDoc() {
  if (!painter_.isActive()) return;
  printer_->abort();
  painter_.end();
  pages_.clear();
  jobText_.clear();
}

void QtPrinter::ProcessPendingEvents() { QCoreApplication::processEvents(); }

}  // namespace quillarde
