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
    u"<\\^<\\_<\\`<\\{<\\|<\\}<\\~<\\+<\\<<\\=<\\>";
// French only: Danish, Norwegian and Swedish put æ after z, and their own rules say so.
constexpr const char16_t* kFrenchLigatureRules =
    u"&oe=\u0153&OE=\u0152&ae=\u00E6&AE=\u00C6&ss=\u00DF";

// Hyphens and apostrophes weigh less than every other character: they are left out of the
// collated text and only break ties, in this order: the soft hyphen first, as it is invisible
// and a word holding one stays beside its plain form; then ' - ’ – —. Windows-1252 bytes.
constexpr std::array<unsigned char, 6> kWeakMarks = {0xAD, 0x27, 0x2D, 0x92, 0x96, 0x97};

// The collator sees every value in small letters (Windows-1252 letter case, accented capitals
// included) and compares at the tertiary level: letter case can then make two values equal,
// while the differences ICU keeps at that level for compatibility forms (2 and ², a and ª,
// a space and a no-break space) still tell them apart, the plain character first.
struct ByteTables {
  std::array<char16_t, 256> unicode{};
  std::array<unsigned char, 256> weak{};  // a mark's rank in the tie-break from 1, else 0
  ByteTables() {
    for (int b = 0; b < 256; ++b)
      unicode[b] = UnicodeOf(LowerChar(static_cast<unsigned char>(b)));
    for (std::size_t i = 0; i < kWeakMarks.size(); ++i)
      weak[kWeakMarks[i]] = static_cast<unsigned char>(i + 1);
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
        tie += static_cast<char>(t.weak[b]);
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
  for (const char c : value) out += static_cast<char>(LowerChar(static_cast<unsigned char>(c)));
}

int Sign(int v) { return (v > 0) - (v < 0); }

// The last word between values the collator and the marks leave equal: their bytes in small
// letters. Only letter case then makes two values equal; a ligature and its letters, or a
// value and the same with a control character the collator skips, stay two values, the one
// with the plain letters first.
int CompareFolded(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = LowerChar(static_cast<unsigned char>(a[i]));
    const auto y = LowerChar(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return (a.size() > b.size()) - (a.size() < b.size());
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
