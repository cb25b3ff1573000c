#include "documents/PrintLayout.h"

#include <algorithm>

namespace quillarde {

namespace {

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

// Index just past the line break at `i`.
std::size_t PastBreak(std::string_view text, std::size_t i) {
  return text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? i + 2 : i + 1;
}

// A byte that goes on the character before it: it takes no cell of its own.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

long long NextTabStop(long long column) { return (column / kTabWidth + 1) * kTabWidth; }

// Column of `text[at]` within its line, tabs expanded.
long long ColumnOf(std::string_view text, std::size_t at) {
  std::size_t start = at;
  while (start > 0 && !IsBreak(text[start - 1])) --start;
  long long column = 0;
  for (std::size_t i = start; i < at; ++i)
    column = text[i] == '\t' ? NextTabStop(column) : IsContinuation(text[i]) ? column : column + 1;
  return column;
}

char Printed(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F ? ' ' : c;
}

}  // namespace

LaidOutPage LayOutPage(std::string_view text, std::size_t from, PageGrid grid,
                       std::optional<long long> knownColumn) {
  LaidOutPage page;
  page.next = from;
  if (from >= text.size()) return page;
  long long column = knownColumn ? *knownColumn : ColumnOf(text, from);
  page.nextColumn = column;
  if (grid.columns < 1 || grid.rows < 1) return page;

  std::size_t i = from;
  // A wrapped line goes on at the start of the row that holds `column`.
  long long rowStart = column - column % grid.columns;
  // A row of the line is printed already (on an earlier page when the page starts inside it).
  bool lineShown = column > 0;
  while (static_cast<long long>(page.rows.size()) < grid.rows && i < text.size()) {
    const long long rowEnd = rowStart + grid.columns;
    std::string row(static_cast<std::size_t>(std::min(column, rowEnd) - rowStart), ' ');
    bool lineEnded = false;
    bool shown = false;  // a character of the text, not only the spaces of a tab
    while (i < text.size()) {
      const char c = text[i];
      if (IsContinuation(c)) {
        row.push_back(c);
        ++i;
        continue;
      }
      // Looked at before the edge, so a line that fills its row takes no empty row after it.
      if (IsBreak(c)) {
        i = PastBreak(text, i);
        lineEnded = true;
        break;
      }
      if (column >= rowEnd) break;
      if (c == '\t') {
        const long long stop = NextTabStop(column);
        row.append(static_cast<std::size_t>(std::min(stop, rowEnd) - column), ' ');
        column = stop;  // what lies past the edge opens the next row
      } else {
        row.push_back(Printed(c));
        ++column;
        shown = true;
      }
      ++i;
    }
    // A tab is wider than a page of fewer than 8 columns: a row holding nothing but its spaces
    // would print blank. Only a line of tabs alone keeps one row.
    if (shown || (!lineShown && (lineEnded || i >= text.size()))) {
      page.rows.push_back(std::move(row));
      lineShown = true;
    }
    if (lineEnded) {
      column = 0;
      rowStart = 0;
      lineShown = false;
    } else {
      // The line goes on in the row holding its column, as on the next page.
      rowStart = column - column % grid.columns;
    }
  }
  page.next = i;
  page.nextColumn = column;
  return page;
}

std::optional<long long> PageCursor::ColumnAt(std::string_view text, std::size_t from) const {
  if (data_ == text.data() && size_ == text.size() && next_ == from) return column_;
  return std::nullopt;
}

void PageCursor::Remember(std::string_view text, const LaidOutPage& page) {
  data_ = text.data();
  size_ = text.size();
  next_ = page.next;
  column_ = page.nextColumn;
}

LaidOutPage PageCursor::LayOut(std::string_view text, std::size_t from, PageGrid grid) {
  LaidOutPage page = LayOutPage(text, from, grid, ColumnAt(text, from));
  Remember(text, page);
  return page;
}

}  // namespace quillarde
