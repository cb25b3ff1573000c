// Print layout page after page until the text is used up, against a layout of its own: every
// line expanded into cells (tabs to the next multiple of 8, control characters as spaces), cut
// into rows of the page's width, a row holding only a tab's spaces left out. Every character
// lands on a page, in order, inside the grid; every page but the last is full.

#include <algorithm>
#include <string>
#include <vector>

#include "AwkwardText.h"
#include "FuzzSupport.h"
#include "common/EditorBytes.h"
#include "documents/PrintLayout.h"
#include "platform/CodePage.h"

namespace quillarde::fuzz {

namespace {

// The rows of one line: a row is printed where a character of the line starts, so the spaces
// of a tab open none. A line of tabs alone prints the row its last tab starts in.
void AddRows(std::string_view line, long long columns, std::vector<std::string>& rows) {
  std::string cells;
  std::vector<long long> starts;
  long long lastTab = 0;
  for (const char c : line) {
    if (c == '\t') {
      lastTab = static_cast<long long>(cells.size());
      cells.append(kTabWidth - cells.size() % kTabWidth, ' ');
    } else {
      starts.push_back(static_cast<long long>(cells.size()));
      const auto b = static_cast<unsigned char>(c);
      cells += b < 0x20 || b == 0x7F ? ' ' : c;
    }
  }
  if (starts.empty()) starts.push_back(lastTab);
  long long previous = -1;
  for (const long long at : starts) {
    const long long r = at / columns;
    if (r == previous) continue;
    previous = r;
    const auto start = static_cast<std::size_t>(r * columns);
    rows.push_back(cells.substr(start, std::min<std::size_t>(static_cast<std::size_t>(columns),
                                                           cells.size() - std::min(start, cells.size()))));
  }
}

std::vector<std::string> ReferenceRows(std::string_view text, long long columns) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    AddRows(text.substr(start, i - start), columns, rows);
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) AddRows(text.substr(start), columns, rows);
  return rows;
}

}  // namespace

std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  const unsigned char grids[][2] = {{80, 60}, {8, 3}, {1, 1}, {5, 2}, {3, 7}};
  for (const auto& g : grids) {
    for (const auto& awkward : testing::AwkwardTexts())
      seeds.push_back(SeedWriter().Byte(g[0]).Byte(g[1]).Rest(Windows1252OfUtf8(awkward.text)).bytes());
    for (const auto& breaks : testing::LineBreakCases())
      seeds.push_back(SeedWriter().Byte(g[0]).Byte(g[1]).Rest(breaks.bytes).bytes());
    seeds.push_back(SeedWriter().Byte(g[0]).Byte(g[1]).Rest("abc\t\r\n\tx\t\ty\r\nabcdefgh\t").bytes());
  }
  return seeds;
}

void TestOneInput(FuzzInput& input) {
  const PageGrid grid{input.Byte() % 201, input.Byte() % 101};
  // The input bytes are Windows-1252 characters, laid out as the program's UTF-8 text.
  std::string bytes = input.Rest();
  if (bytes.size() > 3000) bytes.resize(3000);
  const std::string text = Utf8OfWindows1252(bytes);
  const std::string where = Quoted(text) + " on " + std::to_string(grid.columns) + "x" +
                            std::to_string(grid.rows);

  if (grid.columns == 0 || grid.rows == 0) {
    const LaidOutPage page = LayOutPage(text, 0, grid);
    FUZZ_CHECK(page.rows.empty() && page.next == 0, where + ": a page without room");
    return;
  }
  std::vector<std::string> rows;
  std::size_t from = 0;
  std::size_t pages = 0;
  while (from < text.size()) {
    const LaidOutPage page = LayOutPage(text, from, grid);
    FUZZ_CHECK(page.next > from && page.next <= text.size(),
               where + ": page " + std::to_string(pages) + " from " + std::to_string(from) +
                   " goes on at " + std::to_string(page.next));
    FUZZ_CHECK(static_cast<long long>(page.rows.size()) <= grid.rows, where);
    if (page.next < text.size())
      FUZZ_CHECK(static_cast<long long>(page.rows.size()) == grid.rows,
                 where + ": page " + std::to_string(pages) + " is not full");
    for (const auto& row : page.rows) {
      FUZZ_CHECK(static_cast<long long>(CharactersIn(row)) <= grid.columns,
                 where + ": row " + Quoted(row) + " is wider than the page");
      rows.push_back(row);
    }
    from = page.next;
    ++pages;
  }
  std::vector<std::string> expected = ReferenceRows(bytes, grid.columns);
  for (std::string& row : expected) row = Utf8OfWindows1252(row);
  for (std::size_t r = 0; r < std::max(rows.size(), expected.size()); ++r)
    FUZZ_CHECK(r < rows.size() && r < expected.size() && rows[r] == expected[r],
               where + ": row " + std::to_string(r) + " is " +
                   (r < rows.size() ? Quoted(rows[r]) : "missing") + ", not " +
                   (r < expected.size() ? Quoted(expected[r]) : "there"));
}

}  // namespace quillarde::fuzz
