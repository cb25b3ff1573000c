#include "values/ValueTools.h"

#include <algorithm>
#include <cstring>

#include "common/Failure.h"
#include "common/TextLines.h"
#include "platform/CodePage.h"
#include "platform/Collation.h"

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

// Sorting by key bytes, 7 bytes at a time: each item carries the next 7 bytes of its key and
// how many remain (up to 8, meaning "more follow"), so sorting plain integers settles most
// items; only runs that agree on all of them go deeper. Keys of a value list share
// long prefixes (the start folder): a run first skips the bytes all its keys share, which
// string comparisons would read again on every comparison.
struct KeyedItem {
  std::uint64_t chunk;
  const char* key;
  std::uint32_t size;
  std::uint32_t index;
};

std::uint64_t ChunkAt(const KeyedItem& item, std::size_t depth) {
  std::uint64_t chunk = 0;
  const std::size_t remaining = item.size > depth ? item.size - depth : 0;
  const std::size_t take = std::min<std::size_t>(remaining, 7);
  for (std::size_t i = 0; i < 7; ++i) {
    chunk <<= 8;
    if (i < take) chunk |= static_cast<unsigned char>(item.key[depth + i]);
  }
  // A shorter key sorts before a longer one that it begins.
  return (chunk << 8) | std::min<std::size_t>(remaining, 8);
}

// How many bytes from `depth` on every key of the run shares with the first.
std::size_t SharedBytes(const KeyedItem* first, const KeyedItem* last, std::size_t depth) {
  std::size_t shared = first->size - depth;
  for (const KeyedItem* item = first + 1; item != last && shared > 0; ++item) {
    const std::size_t limit = std::min<std::size_t>(shared, item->size - depth);
    const auto mismatch =
        std::mismatch(first->key + depth, first->key + depth + limit, item->key + depth);
    shared = static_cast<std::size_t>(mismatch.first - (first->key + depth));
  }
  return shared;
}

constexpr std::size_t kRadixThreshold = 2048;

// Stable sort by chunk, byte by byte from the lowest: items of equal chunks keep their order,
// which is list order here. A byte that every item shares costs no pass.
void RadixSortByChunk(KeyedItem* first, KeyedItem* last, std::vector<KeyedItem>& scratch) {
  const std::size_t count = static_cast<std::size_t>(last - first);
  std::size_t histogram[8][256] = {};
  for (const KeyedItem* item = first; item != last; ++item)
    for (int digit = 0; digit < 8; ++digit) ++histogram[digit][(item->chunk >> (8 * digit)) & 0xFF];
  scratch.resize(std::max(scratch.size(), count));
  KeyedItem* from = first;
  KeyedItem* to = scratch.data();
  for (int digit = 0; digit < 8; ++digit) {
    std::size_t* counts = histogram[digit];
    if (counts[(first->chunk >> (8 * digit)) & 0xFF] == count) continue;
    std::size_t offset = 0;
    for (int b = 0; b < 256; ++b) {
      const std::size_t n = counts[b];
      counts[b] = offset;
      offset += n;
    }
    for (KeyedItem* item = from; item != from + count; ++item)
      to[counts[(item->chunk >> (8 * digit)) & 0xFF]++] = *item;
    std::swap(from, to);
  }
  if (from != first) std::copy(from, from + count, first);
}

void SortKeyed(KeyedItem* first, KeyedItem* last, std::size_t depth,
               std::vector<KeyedItem>& scratch) {
  if (last - first > 16) depth += SharedBytes(first, last, depth);
  for (KeyedItem* item = first; item != last; ++item) item->chunk = ChunkAt(*item, depth);
  if (static_cast<std::size_t>(last - first) >= kRadixThreshold) {
    RadixSortByChunk(first, last, scratch);
  } else {
    std::sort(first, last, [](const KeyedItem& a, const KeyedItem& b) {
      return a.chunk < b.chunk || (a.chunk == b.chunk && a.index < b.index);
    });
  }
  for (KeyedItem* run = first; run != last;) {
    KeyedItem* end = run + 1;
    while (end != last && end->chunk == run->chunk) ++end;
    // Equal chunks with more bytes to come: the order inside the run is not known yet.
    if (end - run > 1 && (run->chunk & 0xFF) == 8) SortKeyed(run, end, depth + 7, scratch);
    run = end;
  }
}

// The lines in the order of CompareValues, lines that compare equal in list order. Each key
// is computed once, and kept in one buffer rather than a million small strings.
std::vector<KeyedItem> SortedItems(const Lines& lines, std::string& keyBuffer) {
  // Where each line's key lies in the buffer; a line equal to the one before it (files of one
  // folder cut to the same folder name, say) shares that line's key.
  struct Span {
    std::size_t begin;
    std::uint32_t size;
  };
  std::vector<Span> spans;
  spans.reserve(lines.size());
  keyBuffer.clear();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0 && lines[i] == lines[i - 1]) {
      spans.push_back(spans.back());
      continue;
    }
    const std::size_t begin = keyBuffer.size();
    keyBuffer += SortKey(lines[i]);
    spans.push_back({begin, static_cast<std::uint32_t>(keyBuffer.size() - begin)});
  }
  std::vector<KeyedItem> items(lines.size());
  for (std::size_t i = 0; i < items.size(); ++i)
    items[i] = {0, keyBuffer.data() + spans[i].begin, spans[i].size, static_cast<std::uint32_t>(i)};
  std::vector<KeyedItem> scratch;
  SortKeyed(items.data(), items.data() + items.size(), 0, scratch);
  return items;
}

bool SameKey(const KeyedItem& a, const KeyedItem& b) {
  return a.size == b.size && std::memcmp(a.key, b.key, a.size) == 0;
}

// Indexes of the lines in ascending order; with `distinct`, only the first line of each run
// of equal lines (the first in list order) and no leading empty line.
std::vector<std::uint32_t> SortedOrder(const Lines& lines, bool distinct) {
  std::string keyBuffer;
  const auto items = SortedItems(lines, keyBuffer);
  std::vector<std::uint32_t> order;
  order.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Equal lines are adjacent and in list order, so the first of each run is the one kept.
    if (distinct && i > 0 && SameKey(items[i - 1], items[i])) continue;
    order.push_back(items[i].index);
  }
  if (distinct && !order.empty() && lines[order.front()].empty()) order.erase(order.begin());
  return order;
}

// Line edit: every line replaced in place by `edit(line)`; the breaks, including a final one
// or its absence, stay as they were. Built in one pass and handed over once.
template <class Edit>
void EditLines(ValueListHost& host, const std::string& text, Edit&& edit) {
  std::string result;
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
  host.SetValueListText(result);
}

void SortTool(ValueListHost& host, BusyPointer& pointer, bool descending) {
  host.UndoSnapshot() = SplitLines(host.ValueListText());
  const Lines& lines = host.UndoSnapshot();
  BusyPointerGuard busy(pointer);
  auto order = SortedOrder(lines, false);
  if (descending) std::reverse(order.begin(), order.end());
  host.SetValueListText(WriteList(lines, order));
}

// Shared end of the two folder tools, once the snapshot holds the list: each line cut by
// `cut`, then sorted without repeats.
template <class Cut>
void FolderTool(ValueListHost& host, BusyPointer& pointer, Cut&& cut) {
  std::size_t count = 0;
  {
    BusyPointerGuard busy(pointer);
    Lines lines;
    lines.reserve(host.UndoSnapshot().size());
    for (const auto& line : host.UndoSnapshot()) lines.push_back(cut(line));
    const auto order = SortedOrder(lines, true);
    count = order.size();
    host.SetValueListText(WriteList(lines, order));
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
  // Without a closing mark the last character read is taken for it.
  if (!closed && !result.empty()) result.pop_back();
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
  const std::string text = host.ValueListText();
  host.UndoSnapshot() = SplitLines(text);
  EditLines(host, text, [](std::string_view line, std::string& out) {
    if (!line.empty()) AppendQuoted(line, out);
  });
}

void UnquoteValues(ValueListHost& host) {
  const std::string text = host.ValueListText();
  host.UndoSnapshot() = SplitLines(text);
  EditLines(host, text, [](std::string_view line, std::string& out) { out += UnquoteLine(line); });
}

void SortValuesAscending(ValueListHost& host, BusyPointer& pointer) {
  SortTool(host, pointer, false);
}

void SortValuesDescending(ValueListHost& host, BusyPointer& pointer) {
  SortTool(host, pointer, true);
}

void RemoveFirstFolders(ValueListHost& host, BusyPointer& pointer, PathStyle style) {
  Lines lines = SplitLines(host.ValueListText());
  if (lines.empty()) return;
  host.UndoSnapshot() = std::move(lines);
  FolderTool(host, pointer,
             [style](const std::string& line) { return RemoveFirstFolder(line, style); });
}

void ExtractFolders(ValueListHost& host, BusyPointer& pointer, Prompts& prompts, PathStyle style) {
  Lines lines = SplitLines(host.ValueListText());
  if (lines.empty()) return;
  const auto entry = prompts.InputBox(FromUtf8("Choix du numéro du dossier"),
                                      FromUtf8("Veuillez indiquer le rang du dossier désiré"), "1");
  if (!entry) return;
  // The snapshot is taken before the entry is judged, so a refusal leaves an undo that
  // changes nothing visible.
  host.UndoSnapshot() = std::move(lines);
  if (!std::all_of(entry->begin(), entry->end(), [](char c) { return c >= '0' && c <= '9'; })) {
    prompts.Message(FromUtf8("Le numéro saisie n'est pas valide."));
    return;
  }
  std::int64_t rank = 0;
  for (const char c : *entry) {
    rank = rank * 10 + (c - '0');
    if (rank > 2147483647) break;
  }
  if (entry->empty() || rank > 2147483647)
    throw Failure("'" + *entry + FromUtf8("' n'est pas une valeur entière correcte"));
  const auto n = static_cast<std::int32_t>(rank);
  FolderTool(host, pointer,
             [n, style](const std::string& line) { return ExtractFolder(line, n, style); });
}

void UndoValueTool(ValueListHost& host) {
  Lines kept = SplitLines(host.ValueListText());
  host.SetValueListText(WriteList(host.UndoSnapshot()));
  host.UndoSnapshot() = std::move(kept);
}

}  // namespace quillarde
