#include "platform/SortKeys.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/Collation.h"
#include "platform/WorkerThreads.h"

namespace quillarde {

namespace {

// Sorting by key bytes, 7 bytes at a time: each item carries the next 7 bytes of its key and
// how many remain (up to 8, meaning "more follow"), so sorting plain integers settles most
// items; only runs that agree on all of them go deeper. Keys of a value list share long
// prefixes (the start folder): a run first skips the bytes all its keys share, which string
// comparisons would read again on every comparison.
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

// The keys lie all over memory, in the order they were made: a pass over a run asks for the
// key bytes of items a little ahead, so that it waits for memory once per many items instead
// of once per item.
constexpr std::ptrdiff_t kPrefetchAhead = 16;

void Prefetch(const KeyedItem* item, const KeyedItem* last, std::size_t depth) {
  if (last - item > kPrefetchAhead) {
    const KeyedItem& ahead = item[kPrefetchAhead];
    __builtin_prefetch(ahead.key + std::min<std::size_t>(depth, ahead.size));
  }
}

// How many bytes from `depth` on every key of the run shares with the first.
std::size_t SharedBytes(const KeyedItem* first, const KeyedItem* last, std::size_t depth) {
  std::size_t shared = first->size - depth;
  for (const KeyedItem* item = first + 1; item != last && shared > 0; ++item) {
    Prefetch(item, last, depth);
    const std::size_t limit = std::min<std::size_t>(shared, item->size - depth);
    const auto mismatch =
        std::mismatch(first->key + depth, first->key + depth + limit, item->key + depth);
    shared = static_cast<std::size_t>(mismatch.first - (first->key + depth));
  }
  return shared;
}

constexpr std::size_t kRadixThreshold = 2048;

// Stable sort by chunk, byte by byte from the lowest: items of equal chunks keep their order.
// A byte that every item shares costs no pass.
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

// Items of equal keys so far, still to be ordered from `depth` on.
struct Run {
  KeyedItem* first;
  KeyedItem* last;
  std::size_t depth;
  [[nodiscard]] std::size_t size() const { return static_cast<std::size_t>(last - first); }
};

// Orders a run by its next 7 key bytes and hands on the runs still tied after them.
template <class More>
void SortStep(Run r, std::vector<KeyedItem>& scratch, More&& more) {
  if (r.last - r.first > 16) r.depth += SharedBytes(r.first, r.last, r.depth);
  for (KeyedItem* item = r.first; item != r.last; ++item) {
    Prefetch(item, r.last, r.depth);
    item->chunk = ChunkAt(*item, r.depth);
  }
  if (r.size() >= kRadixThreshold) {
    RadixSortByChunk(r.first, r.last, scratch);
  } else {
    std::sort(r.first, r.last, [](const KeyedItem& a, const KeyedItem& b) {
      return a.chunk < b.chunk || (a.chunk == b.chunk && a.index < b.index);
    });
  }
  for (KeyedItem* run = r.first; run != r.last;) {
    KeyedItem* end = run + 1;
    while (end != r.last && end->chunk == run->chunk) ++end;
    // Equal chunks with more bytes to come: the order inside the run is not known yet.
    if (end - run > 1 && (run->chunk & 0xFF) == 8) more(Run{run, end, r.depth + 7});
    run = end;
  }
}

// Items are in addition order on entry; every step keeps equal keys in it.
void SortKeyed(Run whole, std::vector<KeyedItem>& scratch) {
  std::vector<Run> work = {whole};  // no recursion, however long the keys
  while (!work.empty()) {
    const Run r = work.back();
    work.pop_back();
    SortStep(r, scratch, [&](const Run& tied) { work.push_back(tied); });
  }
}

// Below this many values one thread sorts them all.
constexpr std::size_t kParallelThreshold = 1 << 16;

// The first steps on the calling thread until the runs left are many and each a small part of
// the whole; then the threads sort them, the largest first. The runs are apart in memory, so
// the order is the one a single thread gives.
void SortKeyedOnThreads(Run whole, unsigned threads) {
  const auto larger = [](const Run& a, const Run& b) { return a.size() < b.size(); };
  std::vector<Run> runs = {whole};
  std::vector<KeyedItem> scratch;
  const std::size_t small = std::max<std::size_t>(whole.size() / (4 * threads), kRadixThreshold);
  while (!runs.empty() && runs.front().size() > small) {
    std::pop_heap(runs.begin(), runs.end(), larger);
    const Run r = runs.back();
    runs.pop_back();
    SortStep(r, scratch, [&](const Run& tied) {
      runs.push_back(tied);
      std::push_heap(runs.begin(), runs.end(), larger);
    });
  }
  std::sort(runs.begin(), runs.end(), [&](const Run& a, const Run& b) { return larger(b, a); });
  WorkerThreads::ForEach(runs.size(), threads, [&](std::size_t i) {
    std::vector<KeyedItem> own;
    SortKeyed(runs[i], own);
  });
}

}  // namespace

void TextList::Reserve(std::size_t texts, std::size_t bytes) {
  spans_.reserve(texts);
  buffer_.reserve(bytes);
}

void TextList::Append(std::string_view text) {
  const std::size_t offset = buffer_.size();
  if (buffer_.capacity() - offset < text.size())
    buffer_.reserve(std::max(2 * buffer_.capacity(), offset + text.size()));
  buffer_ += text;
  spans_.push_back({offset, static_cast<std::uint32_t>(text.size()), false});
  bytes_ += text.size();
}

void TextList::AppendView(std::string_view text) {
  spans_.push_back({reinterpret_cast<std::uintptr_t>(text.data()), static_cast<std::uint32_t>(text.size()), true});
  bytes_ += text.size();
}

void TextList::AppendSameAsLast() {
  if (spans_.empty()) {
    spans_.push_back({0, 0, false});
  } else {
    spans_.push_back(spans_.back());
    bytes_ += spans_.back().size;
  }
}

void TextList::Clear() {
  std::string().swap(buffer_);
  std::vector<Span>().swap(spans_);
  bytes_ = 0;
}

void SortKeys::Reserve(std::size_t values, std::size_t keyBytes) { keys_.Reserve(values, keyBytes); }

void SortKeys::Add(std::string_view value) {
  keys_.AppendWritten([&](std::string& buffer) { AppendSortKey(value, buffer); });
}

void SortKeys::AddKey(std::string_view key) { keys_.Append(key); }

void SortKeys::AddSameAsLast() { keys_.AppendSameAsLast(); }

void SortKeys::Clear() { keys_.Clear(); }

std::vector<std::uint32_t> SortKeys::Order() const { return Order(WorkerThreads::DefaultCount()); }

std::vector<std::uint32_t> SortKeys::Order(unsigned threads) const {
  std::vector<KeyedItem> items(keys_.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string_view key = keys_[i];
    items[i] = {0, key.data(), static_cast<std::uint32_t>(key.size()), static_cast<std::uint32_t>(i)};
  }
  const Run whole{items.data(), items.data() + items.size(), 0};
  if (threads > 1 && items.size() >= kParallelThreshold) {
    SortKeyedOnThreads(whole, threads);
  } else if (!items.empty()) {
    std::vector<KeyedItem> scratch;
    SortKeyed(whole, scratch);
  }
  std::vector<std::uint32_t> order(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) order[i] = items[i].index;
  return order;
}

bool SortKeys::Equal(std::uint32_t a, std::uint32_t b) const { return keys_[a] == keys_[b]; }

void SortValues(std::vector<std::string>& values) {
  if (values.size() < 2) return;
  SortKeys keys;
  keys.Reserve(values.size(), values.size() * 64);
  for (const std::string& value : values) keys.Add(value);
  std::vector<std::string> sorted;
  sorted.reserve(values.size());
  for (const std::uint32_t i : keys.Order()) sorted.push_back(std::move(values[i]));
  values.swap(sorted);
}

}  // namespace quillarde
