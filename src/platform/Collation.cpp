#include "platform/Collation.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/tblcoll.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/CaseMapping.h"
#include "platform/CodePage.h"

namespace quillarde {

namespace {

// Appended to the locale's own rules. The ASCII punctuation takes the platform's order, right
// after the space (ICU's root puts "_" before "." and the symbols "+<=>" elsewhere); the
// ligatures and the sharp s become plain expansions, equal to their letters. In ICU's rule
// syntax a backslash quotes the next character; \u escapes here are the compiler's.
constexpr const char16_t* kWordSortRules =
    u"&\\ <\\!<\\\"<\\#<\\$<\\%<\\&<\\(<\\)<\\*<\\,<\\.<\\/<\\:<\\;<\\?<\\@<\\[<\\\\<\\]"
    u"<\\^<\\_<\\`<\\{<\\|<\\}<\\~<\\+<\\<<\\=<\\>"
    u"&oe=\u0153&OE=\u0152&ae=\u00E6&AE=\u00C6&ss=\u00DF";

// Hyphens and apostrophes weigh less than every other character: they are left out of the
// collated text and only break ties. ' - ’ – — and the soft hyphen, as Windows-1252 bytes.
constexpr std::array<unsigned char, 6> kWeakMarks = {0x27, 0x2D, 0x92, 0x96, 0x97, 0xAD};

// The collator sees every value in small letters (Windows-1252 letter case, accented capitals
// included) and compares at the tertiary level: letter case can then make two values equal,
// while the differences ICU keeps at that level for compatibility forms (2 and ², a and ª,
// a space and a no-break space) still tell them apart, the plain character first.
struct ByteTables {
  std::array<char16_t, 256> unicode{};
  std::array<bool, 256> weak{};
  ByteTables() {
    for (int b = 0; b < 256; ++b)
      unicode[b] = UnicodeOf(LowerChar(static_cast<unsigned char>(b)));
    for (unsigned char b : kWeakMarks) weak[b] = true;
  }
};

const ByteTables& Tables() {
  static const ByteTables tables;
  return tables;
}

std::unique_ptr<icu::Collator> BuildCollator(const std::string& localeId) {
  const icu::Locale locale =
      localeId.empty() ? icu::Locale::getRoot() : icu::Locale::createCanonical(localeId.c_str());
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> base(icu::Collator::createInstance(locale, status));
  if (U_FAILURE(status)) base.reset();
  icu::UnicodeString rules;
  if (const auto* tailored = dynamic_cast<const icu::RuleBasedCollator*>(base.get()))
    rules = tailored->getRules();
  const icu::UnicodeString extra(kWordSortRules);

  status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator =
      std::make_unique<icu::RuleBasedCollator>(rules + extra, status);
  if (U_FAILURE(status)) {  // the locale's rules do not take ours: keep ours on the root order
    status = U_ZERO_ERROR;
    collator = std::make_unique<icu::RuleBasedCollator>(extra, status);
  }
  if (U_FAILURE(status)) {  // cannot happen with a sound ICU; the plain locale order then
    if (!base) {
      status = U_ZERO_ERROR;
      base.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
      if (U_FAILURE(status) || !base) std::abort();
    }
    collator = std::move(base);
  }
  status = U_ZERO_ERROR;
  // Case is folded in the input (see ByteTables); what is left at the tertiary level are the
  // compatibility forms.
  collator->setAttribute(UCOL_STRENGTH, UCOL_TERTIARY, status);
  // French orders accents from the end of the word (cote, côte, coté, côté).
  const bool french = !localeId.empty() &&
                      std::string_view(icu::Locale(localeId.c_str()).getLanguage()) == "fr";
  collator->setAttribute(UCOL_FRENCH_COLLATION, french ? UCOL_ON : UCOL_OFF, status);
  collator->setAttribute(UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, status);
  collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_OFF, status);
  collator->setAttribute(UCOL_CASE_LEVEL, UCOL_OFF, status);
  // Windows-1252 text holds no combining marks, so the input is always in the form ICU wants.
  collator->setAttribute(UCOL_NORMALIZATION_MODE, UCOL_OFF, status);
  return collator;
}

struct CollatorHolder {
  std::mutex mutex;
  std::optional<std::string> pinned;
  std::unique_ptr<icu::Collator> collator;
  std::atomic<const icu::Collator*> current{nullptr};
};

CollatorHolder& Holder() {
  static CollatorHolder holder;
  return holder;
}

// Built on first use and kept; pinning a locale drops it so that the next use rebuilds.
const icu::Collator& TheCollator() {
  CollatorHolder& holder = Holder();
  if (const icu::Collator* c = holder.current.load(std::memory_order_acquire)) return *c;
  std::lock_guard lock(holder.mutex);
  if (!holder.collator) {
    holder.collator = BuildCollator(holder.pinned ? *holder.pinned
                                                  : CollationLocaleId(std::getenv("LC_ALL"),
                                                                      std::getenv("LC_COLLATE"),
                                                                      std::getenv("LANG")));
    holder.current.store(holder.collator.get(), std::memory_order_release);
  }
  return *holder.collator;
}

// One value split for the collator: its characters without the weak marks, and where the
// marks stood (position, then the mark), which is empty for a value without them.
struct Split {
  std::vector<char16_t> units;
  std::int32_t length = 0;
  std::string tie;

  void Fill(std::string_view value) {
    const ByteTables& t = Tables();
    if (units.size() < value.size()) units.resize(value.size());
    tie.clear();
    std::int32_t n = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
      const auto b = static_cast<unsigned char>(value[i]);
      if (t.weak[b]) {
        // The position as its number of base-255 digits, then the digits (1 to 255 each):
        // ordered like the numbers, and free of 0 bytes like the rest of the key.
        char digits[10];
        int count = 0;
        for (std::size_t at = i; count == 0 || at != 0; at /= 255)
          digits[count++] = static_cast<char>(1 + at % 255);
        tie += static_cast<char>(count);
        while (count > 0) tie += digits[--count];
        tie += static_cast<char>(b);
      } else {
        units[n++] = t.unicode[b];
      }
    }
    length = n;
  }
};

Split& Scratch(int which) {
  thread_local Split splits[2];
  return splits[which];
}

// Appends the key of a value: nothing for the empty value (so it sorts before every other),
// else the ICU key of its collated text (ending in its only 0 byte, so that the ICU part alone
// decides between values whose texts differ) followed by the tie-break.
void AppendKey(const icu::Collator& collator, std::string_view value, Split& split,
               std::string& out) {
  if (value.empty()) return;
  split.Fill(value);
  const std::size_t base = out.size();
  std::size_t room = 3 * static_cast<std::size_t>(split.length) + 8;
  for (;;) {
    out.resize(base + room);
    const std::int32_t size = collator.getSortKey(
        split.units.data(), split.length, reinterpret_cast<std::uint8_t*>(out.data() + base),
        static_cast<std::int32_t>(std::min<std::size_t>(room, INT32_MAX)));
    if (size <= 0) {  // ICU failure: keep the value non-empty and after the empty one
      out.resize(base);
      out += '\x01';
      break;
    }
    if (static_cast<std::size_t>(size) <= room) {
      out.resize(base + size);
      break;
    }
    room = static_cast<std::size_t>(size);
  }
  out += split.tie;
}

int Sign(int v) { return (v > 0) - (v < 0); }

// A value waiting to be sorted: where its key lies in the shared buffer, and 8 key bytes from
// the current depth on, padded with zeros. Keys hold no 0 byte but the one that ends the ICU
// part, so the padded heads alone order them (a key that ends is less than one that goes on).
struct KeyedEntry {
  std::uint64_t head = 0;
  std::size_t offset = 0;
  std::uint32_t size = 0;
  std::uint32_t index = 0;
};

// Whether any of the keys goes on at the depth (else they are all equal).
bool LoadHeads(KeyedEntry* begin, KeyedEntry* end, std::size_t depth, const char* data) {
  bool more = false;
  for (KeyedEntry* e = begin; e != end; ++e) {
    const std::size_t rest = e->size > depth ? e->size - depth : 0;  // 0: the key has ended
    const std::size_t filled = std::min<std::size_t>(rest, 8);
    more = more || rest > 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data + e->offset + depth);
    std::uint64_t head = 0;
    for (std::size_t k = 0; k < 8; ++k) head = (head << 8) | (k < filled ? bytes[k] : 0u);
    e->head = head;
  }
  return more;
}

// Multikey quicksort on the key bytes, 8 at a time: a three-way split on the current 8 bytes,
// and only the entries equal there go on to the next 8. Keys that share long prefixes (paths
// of the same folders) are then read once per 8 shared bytes, not once per comparison.
void SortByKey(std::vector<KeyedEntry>& entries, const std::string& keys) {
  const char* data = keys.data();
  // The prefix that all keys share tells nothing apart: start after it.
  const std::string_view first(data + entries[0].offset, entries[0].size);
  std::size_t common = first.size();
  for (const KeyedEntry& e : entries) {
    const std::string_view key(data + e.offset, std::min<std::size_t>(e.size, common));
    common = static_cast<std::size_t>(std::mismatch(key.begin(), key.end(), first.begin()).first -
                                      key.begin());
  }
  struct Range {
    KeyedEntry* begin;
    KeyedEntry* end;
    std::size_t depth;  // heads hold the key bytes from here
  };
  if (!LoadHeads(entries.data(), entries.data() + entries.size(), common, data)) return;
  std::vector<Range> work = {{entries.data(), entries.data() + entries.size(), common}};
  while (!work.empty()) {
    const Range r = work.back();
    work.pop_back();
    const std::ptrdiff_t n = r.end - r.begin;
    if (n <= 16) {  // small: compare the rest of the keys directly
      const auto rest = [data, depth = r.depth](const KeyedEntry& e) {
        return std::string_view(data + e.offset, e.size)
            .substr(std::min<std::size_t>(depth, e.size));
      };
      std::sort(r.begin, r.end,
                [&rest](const KeyedEntry& x, const KeyedEntry& y) { return rest(x) < rest(y); });
      continue;
    }
    // Median of three as the pivot, then lt | eq | gt in one pass.
    const KeyedEntry* a = r.begin;
    const KeyedEntry* b = r.begin + n / 2;
    const KeyedEntry* c = r.end - 1;
    if (a->head > b->head) std::swap(a, b);
    if (b->head > c->head) b = a->head > c->head ? a : c;
    const std::uint64_t pivot = b->head;
    KeyedEntry* lt = r.begin;
    KeyedEntry* i = r.begin;
    KeyedEntry* gt = r.end;
    while (i < gt) {
      if (i->head < pivot)
        std::swap(*lt++, *i++);
      else if (i->head > pivot)
        std::swap(*i, *--gt);
      else
        ++i;
    }
    if (r.begin != lt) work.push_back({r.begin, lt, r.depth});
    if (gt != r.end) work.push_back({gt, r.end, r.depth});
    if (gt - lt > 1 && LoadHeads(lt, gt, r.depth + 8, data)) work.push_back({lt, gt, r.depth + 8});
  }
}

}  // namespace

int CompareValues(std::string_view a, std::string_view b) {
  if (a.empty() || b.empty()) return static_cast<int>(!a.empty()) - static_cast<int>(!b.empty());
  const icu::Collator& collator = TheCollator();
  Split& x = Scratch(0);
  Split& y = Scratch(1);
  x.Fill(a);
  y.Fill(b);
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult r =
      collator.compare(x.units.data(), x.length, y.units.data(), y.length, status);
  if (r != UCOL_EQUAL) return r;
  return Sign(x.tie.compare(y.tie));
}

std::string SortKey(std::string_view value) {
  std::string key;
  if (!value.empty()) AppendKey(TheCollator(), value, Scratch(0), key);
  return key;
}

void SortValues(std::vector<std::string>& values) {
  if (values.size() < 2) return;
  const icu::Collator& collator = TheCollator();
  Split& split = Scratch(0);
  std::string keys;  // all keys in one buffer
  keys.reserve(values.size() * 64);
  std::vector<KeyedEntry> entries(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::size_t offset = keys.size();
    // ICU writes into spare room at the end: grow by doubling, never by a little.
    const std::size_t room = 3 * values[i].size() + 16;
    if (keys.capacity() - offset < room) keys.reserve(std::max(2 * keys.capacity(), offset + room));
    AppendKey(collator, values[i], split, keys);
    entries[i].offset = offset;
    entries[i].size = static_cast<std::uint32_t>(keys.size() - offset);
    entries[i].index = static_cast<std::uint32_t>(i);
  }
  SortByKey(entries, keys);

  std::vector<std::string> sorted;
  sorted.reserve(values.size());
  for (const KeyedEntry& e : entries) sorted.push_back(std::move(values[e.index]));
  values.swap(sorted);
}

std::string CollationLocaleId(const char* lcAll, const char* lcCollate, const char* lang) {
  const char* chosen = nullptr;
  for (const char* v : {lcAll, lcCollate, lang}) {
    if (v != nullptr && *v != '\0') {
      chosen = v;
      break;
    }
  }
  if (chosen == nullptr) return {};
  std::string id(chosen);
  id.erase(std::min(id.find_first_of(".@"), id.size()));
  if (id == "C" || id == "POSIX") return {};
  return id;
}

ScopedCollationLocale::ScopedCollationLocale(std::string localeId) {
  CollatorHolder& holder = Holder();
  std::lock_guard lock(holder.mutex);
  previous_ = std::exchange(holder.pinned, std::move(localeId));
  holder.current.store(nullptr, std::memory_order_release);
  holder.collator.reset();
}

ScopedCollationLocale::~ScopedCollationLocale() {
  CollatorHolder& holder = Holder();
  std::lock_guard lock(holder.mutex);
  holder.pinned = std::move(previous_);
  holder.current.store(nullptr, std::memory_order_release);
  holder.collator.reset();
}

}  // namespace quillarde
