#pragma once
// The printer on Qt PrintSupport: Qt's print dialog, the metrics of the chosen printer, and
// jobs drawn with a painter in "Courier New" 10 points.

#include <QFont>
#include <QPainter>
#include <QRawFont>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "documents/PrintLayout.h"
#include "documents/Printer.h"

class QPrinter;
class QWidget;

namespace quillarde {

class QtPrinter final : public Printer {
 public:
  // `dialogParent` centres the print dialog. Without `offerFile` the dialog does not offer
  // Qt's PDF file printer, so only the system's printers count.
  explicit QtPrinter(QWidget* dialogParent = nullptr, bool offerFile = true);
  ~QtPrinter() override;

  // The current printer, created on first use and kept for the rest of the run.
  [[nodiscard]] QPrinter& Device();

  bool HasPrinter() override;
  bool Execute() override;
  int DeviceCaps(DeviceCap cap) override;
  void BeginDoc(const std::string& title) override;
  std::size_t FormatRange(const std::string& text, std::size_t from,
                          const TwipsRect& area) override;
  void NewPage() override;
  void EndDoc() override;
  void AbortDoc() override;
  void ProcessPendingEvents() override;

 private:
  // Draws one page from `from` (at `column` when known); returns where the next page starts.
  [[nodiscard]] LaidOutPage DrawPage(const std::string& text, std::size_t from,
                                     std::optional<long long> column, const TwipsRect& area);

  QWidget* dialogParent_;
  bool offerFile_;
  std::unique_ptr<QPrinter> printer_;
  QPainter painter_;
  QFont font_;
  // The font as drawn on the current printer, and its glyph for each ASCII character (0
  // when the face has none), so that ASCII rows are drawn without shaping each one.
  QRawFont rawFont_;
  std::array<quint32, 256> glyphs_{};
  double advance_ = 0;
  double lineSpacing_ = 0;
  double ascent_ = 0;
  double height_ = 0;
  // Copies the printer cannot make itself are drawn here: the pages laid out so far.
  struct PageStart {
    std::size_t from;
    std::optional<long long> column;
    TwipsRect area;
  };
  int copiesToDraw_ = 1;
  bool collate_ = true;
  std::string jobText_;
  std::vector<PageStart> pages_;
  PageCursor cursor_;
};

}  // namespace quillarde
