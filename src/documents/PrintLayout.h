#pragma once
// How a text is laid out on printed pages: a grid of fixed-width cells, one text line after
// another, a line wider than the page wrapped at its edge, tabs every 8 columns.

#include <cstddef>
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
  // Index of the first character of `text` left for the next page; `from` when nothing could
  // be laid out.
  std::size_t next = 0;
};

inline constexpr int kTabWidth = 8;

// Lays out one page of `text` (Windows-1252, CR LF; a lone CR or LF also breaks a line)
// starting at `from`, which may lie inside a line that an earlier page wrapped.
[[nodiscard]] LaidOutPage LayOutPage(std::string_view text, std::size_t from, PageGrid grid);

}  // namespace quillarde
