#pragma once
// A printer for tests: it answers the dialog and the metrics from what it is given, lays text
// out on a grid of fixed cells, and records every job and every call.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "documents/PrintLayout.h"
#include "documents/Printer.h"
#include "documents/Printing.h"

namespace quillarde {

class RecordingPrinter : public Printer {
 public:
  struct Job {
    std::string title;
    std::vector<std::vector<std::string>> pages;  // rows of each page
    std::vector<TwipsRect> areas;                 // area of each page
    bool ended = false;
    bool aborted = false;
  };

  bool HasPrinter() override { return hasPrinter; }
  bool Execute() override;
  int DeviceCaps(DeviceCap cap) override;
  void BeginDoc(const std::string& title) override;
  std::size_t FormatRange(const std::string& text, std::size_t from,
                          const TwipsRect& area) override;
  void NewPage() override;
  void EndDoc() override;
  void AbortDoc() override;
  void ProcessPendingEvents() override;

  // The printed rows of job `job`, page after page.
  [[nodiscard]] std::vector<std::string> Rows(std::size_t job) const;

  bool hasPrinter = true;
  bool acceptDialog = true;
  // LOGPIXELSX, LOGPIXELSY, PHYSICALOFFSETX, PHYSICALOFFSETY, HORZRES, VERTRES.
  std::array<int, 6> caps{600, 600, 100, 100, 4800, 6600};
  // One character cell, in twips: Courier 10 points is 6 points wide; 12 points a line.
  long long cellWidth = 120;
  long long cellHeight = 240;
  // Laying out page `failOnPage` (counted from 1 over all jobs) fails with this message.
  std::optional<int> failOnPage;
  std::string failure = "Erreur d'impression";
  // Run at every pass of the event loop, so a test can act on the window meanwhile.
  std::function<void()> onEvents;

  int dialogsShown = 0;
  std::vector<Job> jobs;
  // Every call in order: "dialog", "caps N", "begin TITLE", "page", "new page", "end",
  // "abort", "events".
  std::vector<std::string> calls;

 private:
  int pagesLaidOut_ = 0;
  PageCursor cursor_;
};

// A window for printing whose active tab is the base script, holding a fixed text.
class TextPrintHost : public PrintHost {
 public:
  explicit TextPrintHost(std::string content) : text(std::move(content)) {}
  PageRects& EditorPageRects() override { return rects; }
  PrintedEditor ActiveEditor() override { return PrintedEditor::BaseScript; }
  std::string ActiveText() override { return text; }
  PageRects rects;
  std::string text;
};

}  // namespace quillarde
