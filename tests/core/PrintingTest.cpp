#include "documents/Printing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Failure.h"
#include "support/RecordingPrinter.h"
#include "platform/CodePage.h"

namespace quillarde {
namespace {

class FakePrintHost : public PrintHost {
 public:
  PageRects& EditorPageRects() override { return rects; }
  PrintedEditor ActiveEditor() override { return active; }
  std::string ActiveText() override {
    return active == PrintedEditor::FinalScript  ? finalScript
           : active == PrintedEditor::BaseScript ? baseScript
                                                 : valueList;
  }
  PageRects rects;
  PrintedEditor active = PrintedEditor::BaseScript;
  std::string finalScript = "final";
  std::string baseScript = "base";
  std::string valueList = "valeurs";
};

class CountingPointer : public BusyPointer {
 public:
  void Show() override { ++depth, ++shows; }
  void Restore() override { --depth; }
  int depth = 0;
  int shows = 0;
};

PrinterMetrics Metrics(int dpi, int offset, int width, int height) {
  return {dpi, dpi, offset, offset, width, height};
}

TEST(PrintingTest, PageRectangleAndPrintArea) {
  struct Row {
    const char* name;
    PrinterMetrics metrics;
    double left, right, top, bottom;
    PageRect rect;
    TwipsRect area;
  };
  const Row rows[] = {
      {"600 dpi, offsets 100", Metrics(600, 100, 4800, 6600), 1, 1, 1, 1,
       {500, 500, 4100, 5900}, {1200, 1200, 9840, 14160}},
      {"300 dpi, offsets 50", Metrics(300, 50, 2450, 3200), 1, 1, 1, 1,
       {250, 250, 2100, 2850}, {1200, 1200, 10080, 13680}},
      {"margins in their own order: left, right, top, bottom", Metrics(600, 0, 4800, 6600), 1,
       2, 0.5, 0, {600, 300, 3600, 6600}, {1440, 720, 8640, 15840}},
      {"different resolutions across and down", {600, 300, 20, 10, 4800, 3000}, 1, 1, 1, 1,
       {580, 290, 4180, 2690}, {1392, 1392, 10032, 12912}},
      // 320 / 128 = 2.5 and 576 / 128 = 4.5 go down, 704 / 128 = 5.5 goes up.
      {"halves to the even neighbour", {320, 576, 0, 0, 3200, 5760}, 1.0 / 128, 0, 1.0 / 128,
       0, {2, 4, 3200, 5760}, {9, 10, 14400, 14400}},
      {"a half upward", {704, 704, 0, 0, 7040, 7040}, 1.0 / 128, 0, 1.0 / 128, 0,
       {6, 6, 7040, 7040}, {12, 12, 14400, 14400}},
      // Integer division drops the remainder, also below zero.
      {"offset beyond the margin", Metrics(600, 700, 4800, 6600), 1, 1, 1, 1,
       {-100, -100, 3500, 5300}, {-240, -240, 8400, 12720}},
      {"margins leaving no room: whole printable area", Metrics(600, 100, 4800, 6600), 4, 4, 1,
       1, {2300, 500, 2300, 5900}, {0, 0, 11520, 15840}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const PageRect rect = PageRectangle(row.left, row.right, row.top, row.bottom, row.metrics);
    EXPECT_EQ(rect, row.rect);
    EXPECT_EQ(PrintArea(rect, row.metrics), row.area);
  }
}

TEST(PrintingTest, NearestDotsTakesHalvesToTheEvenNeighbour) {
  const std::pair<double, int> rows[] = {{0.5, 0},  {1.5, 2},   {2.5, 2},  {2.4999, 2},
                                         {2.5001, 3}, {-0.5, 0}, {-1.5, -2}, {1e12, 2147483647}};
  for (const auto& [value, nearest] : rows) EXPECT_EQ(NearestDots(value), nearest) << value;
}

TEST(PrintingTest, MarginUnitsAndRectanglesKeptInTheEditors) {
  struct Row {
    const char* name;
    MarginUnit unit;
    double margin;
    PageRect rect;  // set in all three editors
  };
  // 600 dpi, offsets 100, 4800 x 6600 dots.
  const Row rows[] = {
      {"inches", MarginUnit::Inches, 1, {500, 500, 4100, 5900}},
      {"centimetres: 5.08 is two inches", MarginUnit::Centimetres, 5.08, {1100, 1100, 3500, 5300}},
      {"any other unit acts as inches", static_cast<MarginUnit>(7), 1, {500, 500, 4100, 5900}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FakePrintHost host;
    RecordingPrinter printer;
    PrintActiveText(host, printer, row.unit, 1, row.margin, row.margin, row.margin, row.margin);
    EXPECT_EQ(host.rects.finalScript, row.rect);
    EXPECT_EQ(host.rects.baseScript, row.rect);
    EXPECT_EQ(host.rects.valueList, row.rect);
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].areas.at(0), PrintArea(row.rect, Metrics(600, 100, 4800, 6600)));
  }
}

TEST(PrintingTest, MarginUnitNoneLeavesTheRectanglesAsTheyAre) {
  FakePrintHost host;
  RecordingPrinter printer;
  // Never set: the whole printable area.
  PrintActiveText(host, printer, MarginUnit::None, 1, 1, 1, 1, 1);
  EXPECT_EQ(host.rects.baseScript, PageRect{});
  EXPECT_EQ(printer.jobs.at(0).areas.at(0), (TwipsRect{0, 0, 11520, 15840}));
  // Set by an earlier print: kept, and used again.
  host.rects.baseScript = {500, 500, 4100, 5900};
  PrintActiveText(host, printer, MarginUnit::None, 1, 3, 3, 3, 3);
  EXPECT_EQ(host.rects.baseScript, (PageRect{500, 500, 4100, 5900}));
  EXPECT_EQ(printer.jobs.at(1).areas.at(0), (TwipsRect{1200, 1200, 9840, 14160}));
  // No metrics were read to set rectangles, and no pass of the event loop before the jobs.
  EXPECT_EQ(printer.calls.front(), "begin Quillarde.exe : copie 1");
}

TEST(PrintingTest, CopiesInFallingOrderTheActiveTabLookedAtEachTime) {
  FakePrintHost host;
  host.active = PrintedEditor::ValueList;
  RecordingPrinter printer;
  // The user switches tabs while the program lets events through after each copy.
  int passes = 0;
  printer.onEvents = [&] {
    ++passes;
    if (passes == 2) host.active = PrintedEditor::FinalScript;
    if (passes == 3) host.active = PrintedEditor::BaseScript;
  };
  PrintActiveText(host, printer, MarginUnit::Inches, 3, 1, 1, 1, 1);
  ASSERT_EQ(printer.jobs.size(), 3u);
  EXPECT_EQ(printer.jobs[0].title, "Quillarde.exe : copie 3");
  EXPECT_EQ(printer.jobs[1].title, "Quillarde.exe : copie 2");
  EXPECT_EQ(printer.jobs[2].title, "Quillarde.exe : copie 1");
  EXPECT_EQ(printer.Rows(0), std::vector<std::string>{"valeurs"});
  EXPECT_EQ(printer.Rows(1), std::vector<std::string>{"final"});
  EXPECT_EQ(printer.Rows(2), std::vector<std::string>{"base"});
  // One pass after the rectangles are set, one after each copy.
  EXPECT_EQ(passes, 4);
  EXPECT_EQ(printer.calls[6], "events");
  EXPECT_EQ(printer.calls.back(), "events");
}

TEST(PrintingTest, NoCopyMakesNoJobButSetsTheRectangles) {
  for (const int copies : {0, -1, -2147483647 - 1}) {
    SCOPED_TRACE(copies);
    FakePrintHost host;
    RecordingPrinter printer;
    PrintActiveText(host, printer, MarginUnit::Inches, copies, 1, 1, 1, 1);
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_EQ(host.rects.valueList, (PageRect{500, 500, 4100, 5900}));
  }
}

TEST(PrintingTest, OneJobPageAfterPage) {
  RecordingPrinter printer;
  // 1200, 1200, 9840, 14160 twips: 72 cells across, 54 rows down.
  std::string text;
  std::vector<std::string> lines;
  for (int i = 1; i <= 120; ++i) {
    lines.push_back("ligne " + std::to_string(i));
    text += lines.back() + "\r\n";
  }
  PrintText(printer, text, {500, 500, 4100, 5900}, JobTitle(1));
  ASSERT_EQ(printer.jobs.size(), 1u);
  EXPECT_EQ(printer.jobs[0].pages.size(), 3u);
  EXPECT_EQ(printer.jobs[0].pages[0].size(), 54u);
  EXPECT_EQ(printer.Rows(0), lines);
  EXPECT_TRUE(printer.jobs[0].ended);
  // The window's events are let through at each new page, so a long text never freezes it.
  std::vector<std::string> flow;
  for (const std::string& call : printer.calls)
    if (call == "page" || call == "new page" || call == "events") flow.push_back(call);
  EXPECT_EQ(flow, (std::vector<std::string>{"page", "new page", "events", "page", "new page",
                                            "events", "page"}));

  // An empty text: one blank page.
  PrintText(printer, "", {500, 500, 4100, 5900}, JobTitle(1));
  EXPECT_EQ(printer.jobs[1].pages, (std::vector<std::vector<std::string>>{{}}));
  EXPECT_TRUE(printer.jobs[1].ended);

  // An area too small for one character: one page, and the job ends.
  printer.cellWidth = 100000;
  PrintText(printer, "abc", {500, 500, 4100, 5900}, JobTitle(1));
  EXPECT_EQ(printer.jobs[2].pages.size(), 1u);
  EXPECT_TRUE(printer.jobs[2].ended);
}

TEST(PrintingTest, APrinterFailureStopsTheCopiesAndDropsTheJob) {
  FakePrintHost host;
  host.baseScript = std::string(2000, 'x');  // 28 rows of 72: one page
  RecordingPrinter printer;
  printer.failOnPage = 2;  // the first page of the second copy
  EXPECT_THROW(PrintActiveText(host, printer, MarginUnit::Inches, 3, 1, 1, 1, 1), Failure);
  ASSERT_EQ(printer.jobs.size(), 2u);
  EXPECT_TRUE(printer.jobs[0].ended);    // copy 3 stays sent
  EXPECT_TRUE(printer.jobs[1].aborted);  // copy 2 is dropped, copy 1 never starts
  EXPECT_FALSE(printer.jobs[1].ended);
}

TEST(PrintingTest, PrintCommand) {
  {
    SCOPED_TRACE("no printer at all");
    FakePrintHost host;
    RecordingPrinter printer;
    printer.hasPrinter = false;
    CountingPointer pointer;
    try {
      PrintCommand(host, printer, pointer);
      ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.what(), std::string("Aucune imprimante par défaut sélectionnée"));
    }
    EXPECT_TRUE(printer.calls.empty());
    EXPECT_EQ(host.rects.baseScript, PageRect{});
  }
  {
    SCOPED_TRACE("dialog cancelled");
    FakePrintHost host;
    RecordingPrinter printer;
    printer.acceptDialog = false;
    CountingPointer pointer;
    PrintCommand(host, printer, pointer);
    EXPECT_EQ(printer.calls, std::vector<std::string>{"dialog"});
    EXPECT_EQ(host.rects.baseScript, PageRect{});
    EXPECT_EQ(pointer.shows, 0);
  }
  {
    SCOPED_TRACE("accepted");
    FakePrintHost host;
    RecordingPrinter printer;
    CountingPointer pointer;
    int depthWhilePrinting = 0;
    printer.onEvents = [&] { depthWhilePrinting = pointer.depth; };
    PrintCommand(host, printer, pointer);
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].title, "Quillarde.exe : copie 1");
    EXPECT_EQ(printer.jobs[0].areas.at(0), (TwipsRect{1200, 1200, 9840, 14160}));
    EXPECT_EQ(host.rects.finalScript, (PageRect{500, 500, 4100, 5900}));
    EXPECT_EQ(depthWhilePrinting, 1);
    EXPECT_EQ(pointer.depth, 0);
  }
}

}  // namespace
}  // namespace quillarde
