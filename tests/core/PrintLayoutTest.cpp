#include "documents/PrintLayout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>
#include "Windows1252.h"

namespace quillarde {
namespace {

using ::quillarde::testing::Cp1252;
using ::quillarde::testing::Cp1252Bytes;

using Rows = std::vector<std::string>;

struct LayoutRow {
  const char* name;
  std::string text;
  PageGrid grid;
  Rows rows;
  std::size_t next;
};

TEST(PrintLayoutTest, OnePageFromTheStart) {
  const LayoutRow rows[] = {
      {"empty text", "", {10, 5}, {}, 0},
      {"one line", "abc", {10, 5}, {"abc"}, 3},
      {"trailing break makes no line", "abc\r\n", {10, 5}, {"abc"}, 5},
      {"empty lines inside", "a\r\n\r\nb", {10, 5}, {"a", "", "b"}, 6},
      {"one empty line", "\r\n", {10, 5}, {""}, 2},
      {"lone LF and lone CR break too", "a\nb\rc", {10, 5}, {"a", "b", "c"}, 5},
      {"wrapped at the edge", "abcdefghij", {4, 5}, {"abcd", "efgh", "ij"}, 10},
      {"exactly full line takes one row", "abc\r\ndef", {3, 5}, {"abc", "def"}, 8},
      {"tab to the next stop of 8", "a\tb\r\n\tc", {20, 5}, {"a       b", "        c"}, 7},
      {"tab at a stop takes 8", "abcdefgh\tx", {20, 5}, {"abcdefgh        x"}, 10},
      {"tab across the edge", "abcdefghi\tx", {10, 5}, {"abcdefghi ", "      x"}, 11},
      {"control characters print as spaces", "a\x01\x0c\x7f" "b", {10, 5}, {"a   b"}, 5},
      {"page full: next is the first line left", "1\r\n2\r\n3", {10, 2}, {"1", "2"}, 6},
      {"page full inside a wrapped line", "abcdefgh", {3, 2}, {"abc", "def"}, 6},
      {"Windows-1252 characters kept", Cp1252("\xA0\x9C\xB9\xB2\xB3\xAA\xBA\xE9"), {10, 5},
       {Cp1252("\xA0\x9C\xB9\xB2\xB3\xAA\xBA\xE9")}, 16},
      {"one cell per character, whatever its bytes", "日本語テキスト 😀x", {3, 5},
       {"日本語", "テキス", "ト 😀", "x"}, 27},
      {"no column: nothing laid out", "abc", {0, 5}, {}, 0},
      {"no row: nothing laid out", "abc", {10, 0}, {}, 0},
  };
  for (const LayoutRow& row : rows) {
    SCOPED_TRACE(row.name);
    const LaidOutPage page = LayOutPage(row.text, 0, row.grid);
    EXPECT_EQ(page.rows, row.rows);
    EXPECT_EQ(page.next, row.next);
  }
}

// Page after page from where the last one stopped, as the printing loop does.
Rows AllPages(const std::string& text, PageGrid grid, int* pages = nullptr) {
  Rows all;
  std::size_t from = 0;
  int count = 0;
  do {
    LaidOutPage page = LayOutPage(text, from, grid);
    ++count;
    if (page.next <= from) break;
    all.insert(all.end(), page.rows.begin(), page.rows.end());
    from = page.next;
  } while (from < text.size());
  if (pages) *pages = count;
  return all;
}

TEST(PrintLayoutTest, APageGoesOnInsideAWrappedLineWithItsTabColumns) {
  // The second page starts inside the line: its tab is counted from the line's start.
  EXPECT_EQ(AllPages("\tabcdefghijkl\r\nxy\tz", {10, 1}),
            (Rows{"        ab", "cdefghijkl", "xy      z"}));
  // A tab wider than the whole row leaves no row of spaces, and nothing is lost.
  EXPECT_EQ(AllPages("a\tb", {3, 10}), (Rows{"a  ", "  b"}));
}

// The same pages laid out with the column carried from page to page, as the printers do.
Rows AllPagesCarried(const std::string& text, PageGrid grid) {
  Rows all;
  PageCursor cursor;
  std::size_t from = 0;
  do {
    LaidOutPage page = cursor.LayOut(text, from, grid);
    if (page.next <= from) break;
    if (page.next < text.size()) {
      EXPECT_EQ(page.nextColumn, LayOutPage(text, page.next, {0, 0}).nextColumn) << page.next;
    }
    all.insert(all.end(), page.rows.begin(), page.rows.end());
    from = page.next;
  } while (from < text.size());
  return all;
}

TEST(PrintLayoutTest, TheCarriedColumnGivesThePagesCountedFromTheLineStart) {
  const struct {
    const char* name;
    std::string text;
    PageGrid grid;
  } rows[] = {
      {"long line over many pages", std::string(1000, 'x'), {7, 3}},
      {"tabs across page ends", "\tab\tcdefghijk\tl\t\tmnopqrstuvwxyz\r\n\tz", {5, 1}},
      {"tab wider than the row", "a\t\tb\tc", {3, 1}},
      {"page ends on a line break", "abcdef\r\nghi\r\n\r\njkl", {3, 2}},
      {"lone CR and LF", "abcd\refgh\nijklmn", {2, 1}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(AllPagesCarried(row.text, row.grid), AllPages(row.text, row.grid));
  }
  // A cursor told of another text (or another start) counts again instead of carrying.
  PageCursor cursor;
  (void)cursor.LayOut("\tabcdefgh", 0, {9, 1});
  const std::string other = "abcdefghijkl";
  EXPECT_EQ(cursor.LayOut(other, 2, {4, 1}).rows, (Rows{"  cd"}));
}

// Code points of a row: one cell each.
long long Cells(const std::string& row) {
  long long cells = 0;
  for (const char c : row) cells += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return cells;
}

// The printed characters of `rows` or of a text, without the spaces tabs and wrapping add.
std::string Ink(const Rows& rows) {
  std::string ink;
  for (const std::string& row : rows)
    for (const char c : row)
      if (c != ' ') ink += c;
  return ink;
}

TEST(PrintLayoutTest, NarrowPagesPrintNoBlankRows) {
  const struct {
    const char* name;
    std::string text;
    int blankLines;  // lines of the text that hold no character but tabs
  } texts[] = {
      {"an indented line", "\tx", 0},
      {"a tab between two words", "a\tb", 0},
      {"two tabs", "\t\tz\r\n\tfin", 0},
      {"a tab at the end of a wrapped line", "abcdefghij\t\r\nk", 0},
      {"a long word", "abcdefghijklmnopqrstuvwxyz", 0},
      {"a line of tabs alone", "a\r\n\t\t\r\nb", 1},
      {"awkward characters", "\t日本\t語 œ\xC2\xA0\xC2\xB2 e\xCC\x81t\xC3\xA9\r\n\t\xF0\x9F\x98\x80", 0},
      {"batch script", "@echo off\r\nfor %%f in (*) do (\r\n\tif exist \"%%f\" (\r\n\t\techo %%f\r\n\t)\r\n)", 0},
  };
  for (long long columns = 1; columns <= 8; ++columns) {
    for (const auto& t : texts) {
      SCOPED_TRACE(std::string(t.name) + ", " + std::to_string(columns) + " columns");
      const PageGrid page{columns, 1000};
      const Rows rows = AllPages(t.text, page);
      int blank = 0;
      for (const std::string& row : rows) {
        EXPECT_LE(Cells(row), columns) << row;
        blank += row.find_first_not_of(' ') == std::string::npos;
      }
      // One column holds a space of the text alone: that row is blank as the text is.
      const auto spaces = static_cast<int>(std::count(t.text.begin(), t.text.end(), ' '));
      EXPECT_EQ(blank, t.blankLines + (columns == 1 ? spaces : 0));
      std::string ink;
      for (const char c : t.text)
        if (c != '\t' && c != '\r' && c != '\n' && c != ' ') ink += c;
      // \xC2\xA0 prints as itself: nothing of the text is lost.
      EXPECT_EQ(Ink(rows), ink);
      // The rows do not depend on where the pages end.
      EXPECT_EQ(AllPages(t.text, {columns, 1}), rows);
      EXPECT_EQ(AllPagesCarried(t.text, {columns, 3}), rows);
    }
  }
  // What the rows are, on a page of 3 columns.
  EXPECT_EQ(AllPages("a\tb\r\n\tx\r\nabcd\te", {3, 10}), (Rows{"a  ", "  b", "  x", "abc", "d  ", "  e"}));
}

TEST(PrintLayoutTest, EveryLineOfALongTextInOrder) {
  std::string text;
  Rows expected;
  for (int i = 1; i <= 1000; ++i) {
    const std::string line = "ligne " + std::to_string(i);
    text += line + "\r\n";
    expected.push_back(line);
  }
  int pages = 0;
  EXPECT_EQ(AllPages(text, {80, 60}, &pages), expected);
  EXPECT_EQ(pages, 17);  // 16 full pages of 60 and one of 40
}

}  // namespace
}  // namespace quillarde
