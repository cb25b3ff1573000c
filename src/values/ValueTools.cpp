#include "values/ValueTools.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/Failure.h"
#include "common/TabTexts.h"
#include "common/TextLines.h"
#include "platform/CodePage.h"
#include "platform/SortKeys.h"

namespace quillarde {

namespace {

constexpr char kQuote = '"';

bool HasDrivePrefix(std::string_view line, PathStyle style) {
  return style.drivePrefixes && line.size() >= 3 && line[1] == ':' && line[2] == style.separator;
}

std::string_view WithoutDrivePrefix(std::string_view line, PathStyle style) {
  return HasDrivePrefix(line, style) ? line.substr(3) : line;
}

void AppendQuoted(std::string_view line, std::string& out) {
  out += kQuote;
  for (const char c : line) {
    if (c == kQuote) out += kQuote;
    out += c;
  }
  out += kQuote;
}

// Indexes of the lines in ascending order, lines that compare equal in list order; with
// `distinct`, only the first line of each run of equal lines and no leading empty line.
std::vector<std::uint32_t> SortedOrder(const Lines& lines, bool distinct) {
  SortKeys keys;
  std::size_t bytes = 0;
  for (const auto& line : lines) bytes += 2 * line.size() + 8;
  keys.Reserve(lines.size(), bytes);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // A line equal to the one before it (files of one folder cut to the same folder name, say)
    // shares that line's key.
    if (i > 0 && lines[i] == lines[i - 1])
      keys.AddSameAsLast();
    else
      keys.Add(lines[i]);
  }
  std::vector<std::uint32_t> order = keys.Order();
  if (distinct) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < order.size(); ++i)
      if (kept == 0 || !keys.Equal(order[kept - 1], order[i])) order[kept++] = order[i];
    order.resize(kept);
    if (!order.empty() && lines[order.front()].empty()) order.erase(order.begin());
  }
  return order;
}

// Line edit: every line replaced in place by `edit(line)`; the breaks, including a final one
// or its absence, stay as they were. Built in one pass and handed over once; the old lines
// become the undo snapshot.
template <class Edit>
void EditLines(ValueListHost& host, Edit&& edit) {
  const std::string text = host.ValueListText();
  Lines lines;
  std::string result;
  host.RunWork([&] {
    lines = SplitLines(text);
    result.reserve(text.size() + text.size() / 8);
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t brk = text.find(kLineBreak, start);
      const std::size_t end = brk == std::string::npos ? text.size() : brk;
      edit(std::string_view(text).substr(start, end - start), result);
      if (brk == std::string::npos) break;
      result += kLineBreak;
      start = brk + kLineBreak.size();
    }
  });
  host.UndoSnapshot() = std::move(lines);
  host.SetValueListText(result);
}

void SortTool(ValueListHost& host, BusyPointer& pointer, bool descending) {
  const std::string text = host.ValueListText();
  BusyPointerGuard busy(pointer);
  Lines lines;
  std::string result;
  host.RunWork([&] {
    lines = SplitLines(text);
    auto order = SortedOrder(lines, false);
    if (descending) std::reverse(order.begin(), order.end());
    result = WriteList(lines, order);
  });
  host.UndoSnapshot() = std::move(lines);
  host.SetValueListText(result);
}

// The value list's lines, split where the long work runs.
Lines ValueLines(ValueListHost& host) {
  const std::string text = host.ValueListText();
  Lines lines;
  host.RunWork([&] { lines = SplitLines(text); });
  return lines;
}

// Shared end of the two folder tools, once the snapshot holds the list: each line cut by
// `cut`, then sorted without repeats.
template <class Cut>
void FolderTool(ValueListHost& host, BusyPointer& pointer, Cut&& cut) {
  std::size_t count = 0;
  {
    BusyPointerGuard busy(pointer);
    const Lines& snapshot = host.UndoSnapshot();
    std::string result;
    host.RunWork([&] {
      Lines lines;
      lines.reserve(snapshot.size());
      for (const auto& line : snapshot) lines.push_back(cut(line));
      const auto order = SortedOrder(lines, true);
      count = order.size();
      result = WriteList(lines, order);
    });
    host.SetValueListText(result);
  }
  host.SetStatusText(LineCountMessage(count));
}

}  // namespace

std::string QuoteLine(std::string_view line) {
  std::string result;
  result.reserve(line.size() + 2);
  AppendQuoted(line, result);
  return result;
}

namespace {

// Where the text's last character starts: its lead byte when the bytes from there make one
// whole UTF-8 character, else its last byte.
std::size_t LastCharacterStart(std::string_view text) {
  std::size_t start = text.size() - 1;
  while (start > 0 && text.size() - start < 4 && IsUtf8Continuation(static_cast<unsigned char>(text[start])))
    --start;
  const Utf8Character c = DecodeUtf8(text.data() + start, text.data() + text.size());
  return c.valid && start + c.size == text.size() ? start : text.size() - 1;
}

}  // namespace

std::string UnquoteLine(std::string_view line) {
  if (line.empty() || line.front() != kQuote) return std::string(line);
  std::string result;
  bool closed = false;
  std::size_t i = 1;
  while (i < line.size()) {
    if (line[i] == kQuote) {
      if (i + 1 < line.size() && line[i + 1] == kQuote) {
        result += kQuote;
        i += 2;
        continue;
      }
      closed = true;
      break;
    }
    result += line[i++];
  }
  // Without a closing mark the last character read is taken for it: all its bytes, so that an
  // accented letter or 日 does not leave a piece of itself behind.
  if (!closed && !result.empty()) result.erase(LastCharacterStart(result));
  if (result.empty()) return std::string(line);
  return result;
}

std::string RemoveFirstFolder(std::string_view line, PathStyle style) {
  std::string_view rest = WithoutDrivePrefix(line, style);
  const std::size_t sep = rest.find(style.separator);
  if (sep != std::string_view::npos) rest.remove_prefix(sep + 1);
  return std::string(rest);
}

std::string ExtractFolder(std::string_view line, std::int32_t n, PathStyle style) {
  std::string_view rest = WithoutDrivePrefix(line, style);
  std::string_view folder;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::size_t sep = rest.find(style.separator);
    if (sep == std::string_view::npos) return {};
    folder = rest.substr(0, sep);
    rest.remove_prefix(sep + 1);
  }
  return std::string(folder);
}

Lines SortDistinct(const Lines& lines) {
  Lines result;
  for (const auto index : SortedOrder(lines, true)) result.push_back(lines[index]);
  return result;
}

void QuoteValues(ValueListHost& host) {
  EditLines(host, [](std::string_view line, std::string& out) {
    if (!line.empty()) AppendQuoted(line, out);
  });
}

void UnquoteValues(ValueListHost& host) {
  EditLines(host, [](std::string_view line, std::string& out) { out += UnquoteLine(line); });
}

void SortValuesAscending(ValueListHost& host, BusyPointer& pointer) {
  SortTool(host, pointer, false);
}

void SortValuesDescending(ValueListHost& host, BusyPointer& pointer) {
  SortTool(host, pointer, true);
}

void RemoveFirstFolders(ValueListHost& host, BusyPointer& pointer, PathStyle style) {
  Lines lines = ValueLines(host);
  if (lines.empty()) return;
  host.UndoSnapshot() = std::move(lines);
  FolderTool(host, pointer,
             [style](const std::string& line) { return RemoveFirstFolder(line, style); });
}

void ExtractFolders(ValueListHost& host, BusyPointer& pointer, Prompts& prompts, PathStyle style) {
  Lines lines = ValueLines(host);
  if (lines.empty()) return;
  const auto entry = prompts.InputBox(std::string("Choix du numéro du dossier"),
                                      std::string("Veuillez indiquer le rang du dossier désiré"), "1");
  if (!entry) return;
  // The snapshot is taken before the entry is judged, so a refusal leaves an undo that
  // changes nothing visible.
  host.UndoSnapshot() = std::move(lines);
  if (!std::all_of(entry->begin(), entry->end(), [](char c) { return c >= '0' && c <= '9'; })) {
    prompts.Message(std::string("Le numéro saisie n'est pas valide."));
    return;
  }
  std::int64_t rank = 0;
  for (const char c : *entry) {
    rank = rank * 10 + (c - '0');
    if (rank > 2147483647) break;
  }
  if (entry->empty() || rank > 2147483647)
    throw Failure("'" + *entry + std::string("' n'est pas une valeur entière correcte"));
  const auto n = static_cast<std::int32_t>(rank);
  FolderTool(host, pointer,
             [n, style](const std::string& line) { return ExtractFolder(line, n, style); });
}

void UndoValueTool(ValueListHost& host) {
  const std::string text = host.ValueListText();
  const Lines& snapshot = host.UndoSnapshot();
  Lines kept;
  std::string result;
  host.RunWork([&] {
    kept = SplitLines(text);
    result = WriteList(snapshot);
  });
  host.SetValueListText(result);
  host.UndoSnapshot() = std::move(kept);
}

}  // namespace quillarde
