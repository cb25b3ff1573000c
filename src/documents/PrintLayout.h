#pragma once
// How a text is laid out on printed pages: a grid of fixed-width cells, one text line after
// another, a line wider than the page wrapped at its edge, tabs every 8 columns.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillarde {

// Cells of one page: characters across, lines down.
struct PageGrid {
  long long columns = 0;
  long long rows = 0;
};

struct LaidOutPage {
  // The printed rows, tabs expanded, other control characters shown as spaces.
  std::vector<std::string> rows;
  // Byte offset of the first character of `text` left for the next page; `from` when nothing
  // could be laid out.
  std::size_t next = 0;
  // Column of `text[next]` within its line, tabs expanded: where the next page goes on.
  long long nextColumn = 0;
};

inline constexpr int kTabWidth = 8;

// Lays out one page of `text` (UTF-8, one cell per character; CR LF, a lone CR or LF also
// breaks a line) starting at `from`, which may lie inside a line that an earlier page wrapped. `column` is the
// column of `text[from]` when the caller knows it (the earlier page's `nextColumn`); without it
// the column is counted from the line's start.
[[nodiscard]] LaidOutPage LayOutPage(std::string_view text, std::size_t from, PageGrid grid,
                                     std::optional<long long> column = std::nullopt);

// Lays out the pages of one job, carrying each page's last column to the next page, so that a
// line running over many pages is not counted again from its start on each of them.
class PageCursor {
 public:
  [[nodiscard]] LaidOutPage LayOut(std::string_view text, std::size_t from, PageGrid grid);
  // The column carried to `from` when it is where the last page of `text` stopped.
  [[nodiscard]] std::optional<long long> ColumnAt(std::string_view text, std::size_t from) const;
  void Remember(std::string_view text, const LaidOutPage& page);
  // Forgets the carried column (a new job, perhaps of another text).
  void Reset() { data_ = nullptr; }

 private:
  const char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t next_ = 0;
  long long column_ = 0;
};

}  // namespace quillarde
