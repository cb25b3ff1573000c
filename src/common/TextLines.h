#pragma once
// A text is UTF-8 with CR LF line breaks. These helpers are the one place that
// knows what a line is.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillarde {

inline constexpr std::string_view kLineBreak = "\r\n";

// Longest text an editor takes.
inline constexpr std::size_t kMaxTextLength = 2147483632;

// The lines of a text: pieces between CR LF; the empty piece after a final break is no line.
[[nodiscard]] std::vector<std::string> SplitLines(std::string_view text);

// Calls `visit` with each line (a view into `text`), in order, without building a list.
template <class Visit>
void ForEachLine(std::string_view text, Visit&& visit) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t brk = text.find(kLineBreak, start);
    if (brk == std::string_view::npos) {
      visit(text.substr(start));
      return;
    }
    visit(text.substr(start, brk - start));
    start = brk + kLineBreak.size();
  }
}

// Number of lines in the sense of SplitLines.
[[nodiscard]] std::size_t CountLines(std::string_view text);

// The first line without its break; empty when the text has no line.
[[nodiscard]] std::string_view FirstLine(std::string_view text);

[[nodiscard]] bool EndsWithLineBreak(std::string_view text);

// "List write": every line followed by CR LF; an empty list gives an empty text.
[[nodiscard]] std::string WriteList(const std::vector<std::string>& lines);
// "List write" of lines[order[0]], lines[order[1]], ...: a reordered list written without
// copying its lines first.
[[nodiscard]] std::string WriteList(const std::vector<std::string>& lines,
                                    const std::vector<std::uint32_t>& order);

// "Appending one line": after a final break (or into an empty text) the line and CR LF are
// added; otherwise CR LF and then the line. `writeLine(text)` appends the line itself, so a
// line built from pieces goes straight into the text.
template <class WriteLine>
void AppendLineWith(std::string& text, WriteLine&& writeLine) {
  if (text.empty() || EndsWithLineBreak(text)) {
    writeLine(text);
    text += kLineBreak;
  } else {
    text += kLineBreak;
    writeLine(text);
  }
}
// The same rule for a line at hand.
inline void AppendLine(std::string& text, std::string_view line) {
  AppendLineWith(text, [line](std::string& out) { out += line; });
}

}  // namespace quillarde
