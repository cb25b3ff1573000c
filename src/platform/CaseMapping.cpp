#include "platform/CaseMapping.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>

#include "platform/CodePage.h"

namespace quillarde {

namespace {

struct Tables {
  std::array<unsigned char, 256> upper{};
  std::array<unsigned char, 256> lower{};
};

// On Windows-1252 bytes.
constexpr Tables MakeTables() {
  Tables t;
  for (int i = 0; i < 256; ++i) t.upper[i] = t.lower[i] = static_cast<unsigned char>(i);
  auto pair = [&t](int upper, int lower) {
    t.upper[lower] = static_cast<unsigned char>(upper);
    t.lower[upper] = static_cast<unsigned char>(lower);
  };
  for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
  // À..Þ pair with à..þ, except × and ÷; ß and µ have no upper-case partner.
  for (int c = 0xC0; c <= 0xDE; ++c)
    if (c != 0xD7) pair(c, c + 32);
  pair(0x8A, 0x9A);  // Š š
  pair(0x8C, 0x9C);  // Œ œ
  pair(0x8E, 0x9E);  // Ž ž
  pair(0x9F, 0xFF);  // Ÿ ÿ
  return t;
}

constexpr Tables kTables = MakeTables();

// ASCII, the one table every text meets most.
constexpr std::array<char, 128> MakeAsciiFold() {
  std::array<char, 128> t{};
  for (int c = 0; c < 128; ++c) t[c] = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return t;
}
constexpr std::array<char, 128> kAsciiFold = MakeAsciiFold();

template <class Map>
std::string MapText(std::string_view text, Map&& map) {
  std::string out;
  out.reserve(text.size());
  const char* end = text.data() + text.size();
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Character c = DecodeUtf8(text.data() + i, end);
    AppendUtf8(out, map(c.value));
    i += c.size;
  }
  return out;
}

}  // namespace

char32_t UpperChar(char32_t c) {
  if (c < 0x80) return kTables.upper[c];
  if (const unsigned char b = Windows1252Of(c); b != '?')
    return UnicodeOf(kTables.upper[b]);
  return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
}

char32_t LowerChar(char32_t c) {
  if (c < 0x80) return kTables.lower[c];
  if (const unsigned char b = Windows1252Of(c); b != '?')
    return UnicodeOf(kTables.lower[b]);
  return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
}

char32_t FoldChar(char32_t c) {
  if (c < 0x80) return kTables.lower[c];
  if (const unsigned char b = Windows1252Of(c); b != '?')
    return UnicodeOf(kTables.lower[b]);
  return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

std::string UpperText(std::string_view text) { return MapText(text, UpperChar); }

std::string LowerText(std::string_view text) { return MapText(text, LowerChar); }

void AppendFolded(std::string& out, std::string_view text) {
  const char* const end = text.data() + text.size();
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t ascii = SkipAscii(text, i);
    const std::size_t at = out.size();
    out.resize(at + (ascii - i));
    char* o = out.data() + at;
    for (; i < ascii; ++i) *o++ = kAsciiFold[static_cast<unsigned char>(text[i])];
    if (i == text.size()) break;
    const Utf8Character c = DecodeUtf8(text.data() + i, end);
    AppendUtf8(out, FoldChar(c.value));
    i += c.size;
  }
}

FoldedText::FoldedText(std::string_view text) {
  folded_.resize(text.size());
  char* o = folded_.data();
  const char* const end = text.data() + text.size();
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t ascii = SkipAscii(text, i);
    for (; i < ascii; ++i) *o++ = kAsciiFold[static_cast<unsigned char>(text[i])];
    if (i == text.size()) break;
    const Utf8Character c = DecodeUtf8(text.data() + i, end);
    const char32_t f = FoldChar(c.value);
    const std::size_t size = Utf8SizeOf(f);
    i += c.size;
    if (size != c.size) {
      const std::size_t at = static_cast<std::size_t>(o - folded_.data());
      folded_.resize(folded_.size() + size);  // room for a longer form; trimmed at the end
      o = folded_.data() + at;
      shifts_.push_back({at + size, i});
    }
    o = WriteUtf8(f, o);
  }
  folded_.resize(static_cast<std::size_t>(o - folded_.data()));
}

std::size_t FoldedText::OriginalOffset(std::size_t foldedOffset) const {
  const auto after = std::upper_bound(shifts_.begin(), shifts_.end(), foldedOffset,
                                      [](std::size_t at, const Shift& s) { return at < s.folded; });
  if (after == shifts_.begin()) return foldedOffset;
  const Shift& s = *(after - 1);
  return s.original + (foldedOffset - s.folded);
}

}  // namespace quillarde
