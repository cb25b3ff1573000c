#include "common/TextLines.h"

namespace quillarde {

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  ForEachLine(text, [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

std::size_t CountLines(std::string_view text) {
  std::size_t count = 0;
  ForEachLine(text, [&](std::string_view) { ++count; });
  return count;
}

std::string_view FirstLine(std::string_view text) {
  const std::size_t brk = text.find(kLineBreak);
  return brk == std::string_view::npos ? text : text.substr(0, brk);
}

bool EndsWithLineBreak(std::string_view text) { return text.ends_with(kLineBreak); }

std::string WriteList(const std::vector<std::string>& lines) {
  std::size_t size = 0;
  for (const auto& line : lines) size += line.size() + kLineBreak.size();
  std::string text;
  text.reserve(size);
  for (const auto& line : lines) {
    text += line;
    text += kLineBreak;
  }
  return text;
}

std::string WriteList(const std::vector<std::string>& lines,
                      const std::vector<std::uint32_t>& order) {
  std::size_t size = 0;
  for (const auto index : order) size += lines[index].size() + kLineBreak.size();
  std::string text;
  text.reserve(size);
  for (const auto index : order) {
    text += lines[index];
    text += kLineBreak;
  }
  return text;
}

}  // namespace quillarde
