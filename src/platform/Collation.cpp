#include "platform/Collation.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/tblcoll.h>
#include <unicode/unistr.h>
#include <unicode/unorm2.h>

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
    u"<\\^<\\_<\\`<\\{<\\|<\\}<\\~<\\+<\\<<\\=<\\>";
// French only: Danish, Norwegian and Swedish put æ after z, and their own rules say so.
constexpr const char16_t* kFrenchLigatureRules =
    u"&oe=\u0153&OE=\u0152&ae=\u00E6&AE=\u00C6&ss=\u00DF";

// Hyphens and apostrophes weigh less than every other character: they are left out of the
// collated text and only break ties, in this order: the soft hyphen first, as it is invisible
// and a word holding one stays beside its plain form; then ' - ’ – —.
constexpr std::array<char32_t, 6> kWeakMarks = {0xAD, 0x27, 0x2D, 0x2019, 0x2013, 0x2014};

// A mark's rank in the tie-break from 1, else 0.
unsigned char WeakRank(char32_t c) {
  for (std::size_t i = 0; i < kWeakMarks.size(); ++i)
    if (kWeakMarks[i] == c) return static_cast<unsigned char>(i + 1);
  return 0;
}

// The collator sees every value in small letters (FoldChar: Windows-1252 letter case for its
// characters, accented capitals included, Unicode folding beyond) and compares at the
// tertiary level: letter case can then make two values equal, while the differences ICU keeps
// at that level for compatibility forms (2 and ², a and ª, a space and a no-break space) still
// tell them apart, the plain character first.
// By code point below U+0100 (ASCII and the accented letters of most French names).
struct AsciiTables {
  std::array<char16_t, 256> unicode{};
  std::array<unsigned char, 256> weak{};
  AsciiTables() {
    for (char32_t c = 0; c < 256; ++c) {
      unicode[c] = static_cast<char16_t>(FoldChar(c));
      weak[c] = WeakRank(c);
    }
  }
};

const AsciiTables& Tables() {
  static const AsciiTables tables;
  return tables;
}

// The order of the last tie-break: a character of Windows-1252 by its byte there (so texts of
// Windows-1252 order as they always did), any other after all of them.
std::uint32_t FoldedRank(char32_t c) {
  const char32_t folded = FoldChar(c);
  const unsigned char byte = Windows1252Of(folded);
  return byte != '?' || folded == '?' ? byte : 0x100 + folded;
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
  const bool french = !localeId.empty() && std::string_view(locale.getLanguage()) == "fr";
  icu::UnicodeString extra(kWordSortRules);
  if (french) extra += kFrenchLigatureRules;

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
  collator->setAttribute(UCOL_FRENCH_COLLATION, french ? UCOL_ON : UCOL_OFF, status);
  collator->setAttribute(UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, status);
  collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_OFF, status);
  collator->setAttribute(UCOL_CASE_LEVEL, UCOL_OFF, status);
  // A value with combining accents is composed before it gets here (see Split::Fill): the
  // collator's own check would cost every value.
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
    const AsciiTables& t = Tables();
    // At most one unit per byte: a character of UTF-8 never takes fewer bytes than units.
    if (units.size() < value.size()) units.resize(value.size());
    tie.clear();
    combining = false;
    std::int32_t n = 0;
    const char* const end = value.data() + value.size();
    std::size_t position = 0;  // in characters
    for (std::size_t i = 0; i < value.size(); ++position) {
      const auto b = static_cast<unsigned char>(value[i]);
      unsigned char weak = 0;
      if (b < 0x80) {
        ++i;
        weak = t.weak[b];
        if (weak == 0) {
          units[n++] = t.unicode[b];
          continue;
        }
      } else {
        const Utf8Character d = DecodeUtf8(value.data() + i, end);
        i += d.size;
        weak = d.value < 0x100 ? t.weak[d.value] : WeakRank(d.value);
        if (weak == 0) {
          const char32_t f = d.value < 0x100 ? t.unicode[d.value] : FoldChar(d.value);
          combining |= f >= 0x300 && f <= 0x36F;
          if (f >= 0x10000) {
            units[n++] = static_cast<char16_t>(0xD7C0 + (f >> 10));
            units[n++] = static_cast<char16_t>(0xDC00 | (f & 0x3FF));
          } else {
            units[n++] = static_cast<char16_t>(f);
          }
          continue;
        }
      }
      // The position as its number of base-255 digits, then the digits (1 to 255 each):
      // ordered like the numbers, and free of 0 bytes like the rest of the key.
      char digits[10];
      int count = 0;
      for (std::size_t at = position; count == 0 || at != 0; at /= 255)
        digits[count++] = static_cast<char>(1 + at % 255);
      tie += static_cast<char>(count);
      while (count > 0) tie += digits[--count];
      tie += static_cast<char>(weak);
    }
    length = n;
    // Names made on a Mac and text copied from a PDF hold combining accents: "é" and "e" with
    // an acute must sort as one.
    if (combining) Compose();
  }

  void Compose() {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    if (U_FAILURE(status) || nfc == nullptr) return;
    composed.resize(static_cast<std::size_t>(length));
    const std::int32_t size =
        unorm2_normalize(nfc, units.data(), length, composed.data(), length, &status);
    if (U_FAILURE(status) || size > length) return;
    std::copy(composed.begin(), composed.begin() + size, units.begin());
    length = size;
  }

  std::vector<char16_t> composed;
  bool combining = false;
};

Split& Scratch(int which) {
  thread_local Split splits[2];
  return splits[which];
}

// The characters of `value` by FoldedRank, each as one byte below 0xFF or as 0xFF and three
// bytes: plain byte order is the order of the ranks.
void AppendFoldedRanks(std::string_view value, std::string& out) {
  const char* const end = value.data() + value.size();
  const AsciiTables& t = Tables();
  for (std::size_t i = 0; i < value.size();) {
    if (const auto b = static_cast<unsigned char>(value[i]); b < 0x80) {
      out += static_cast<char>(t.unicode[b]);  // ASCII ranks are their small letters
      ++i;
      continue;
    }
    const Utf8Character c = DecodeUtf8(value.data() + i, end);
    i += c.size;
    const std::uint32_t rank = FoldedRank(c.value);
    if (rank < 0xFF) {
      out += static_cast<char>(rank);
    } else {
      out += '\xFF';
      out += static_cast<char>(rank >> 16);
      out += static_cast<char>((rank >> 8) & 0xFF);
      out += static_cast<char>(rank & 0xFF);
    }
  }
}

// Appends the key of a value: nothing for the empty value (so it sorts before every other),
// else the ICU key of its collated text (ending in a 0 byte that no byte of it matches, so that
// the ICU part alone decides between values whose texts differ) followed by the tie-breaks.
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
  // A 0 byte ends the marks (whose bytes are never 0), then the folded bytes: see CompareFolded.
  out += '\0';
  AppendFoldedRanks(value, out);
}

int Sign(int v) { return (v > 0) - (v < 0); }

// The last word between values the collator and the marks leave equal: their bytes in small
// letters. Only letter case then makes two values equal; a ligature and its letters, or a
// value and the same with a control character the collator skips, stay two values, the one
// with the plain letters first.
int CompareFolded(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t k = 0;
  const AsciiTables& t = Tables();
  while (i < a.size() && k < b.size()) {
    const auto ba = static_cast<unsigned char>(a[i]);
    const auto bb = static_cast<unsigned char>(b[k]);
    if (ba < 0x80 && bb < 0x80) {
      if (t.unicode[ba] != t.unicode[bb]) return t.unicode[ba] < t.unicode[bb] ? -1 : 1;
      ++i;
      ++k;
      continue;
    }
    const Utf8Character x = DecodeUtf8(a.data() + i, a.data() + a.size());
    const Utf8Character y = DecodeUtf8(b.data() + k, b.data() + b.size());
    const std::uint32_t rx = FoldedRank(x.value);
    const std::uint32_t ry = FoldedRank(y.value);
    if (rx != ry) return rx < ry ? -1 : 1;
    i += x.size;
    k += y.size;
  }
  return (i < a.size()) - (k < b.size());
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
  if (const int t = Sign(x.tie.compare(y.tie))) return t;
  return CompareFolded(a, b);
}

void AppendSortKey(std::string_view value, std::string& out) {
  if (value.empty()) return;
  // ICU writes into spare room at the end: grow by doubling, never by a little.
  const std::size_t room = 3 * value.size() + 16;
  if (out.capacity() - out.size() < room) out.reserve(std::max(2 * out.capacity(), out.size() + room));
  AppendKey(TheCollator(), value, Scratch(0), out);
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
