#include "platform/CodePage.h"

#include <array>
#include <cstring>

#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/unorm2.h>

namespace quillarde {

namespace {

// 0x80..0x9F; the rest of Windows-1252 is Latin-1.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;


struct Utf8Form {
  unsigned char size;
  char bytes[3];
};

// The UTF-8 form of each Windows-1252 byte.
const std::array<Utf8Form, 256>& Utf8Forms() {
  static const std::array<Utf8Form, 256> table = [] {
    std::array<Utf8Form, 256> t{};
    for (int b = 0; b < 256; ++b) {
      Utf8Form& f = t[static_cast<std::size_t>(b)];
      f.size = static_cast<unsigned char>(WriteUtf8(UnicodeOf(static_cast<unsigned char>(b)), f.bytes) - f.bytes);
    }
    return t;
  }();
  return table;
}

// Windows-1252 byte of each character below U+2200 (the highest Windows-1252 holds is
// U+2122), '?' for the others.
const std::array<unsigned char, 0x2200>& Windows1252Bytes() {
  static const std::array<unsigned char, 0x2200> table = [] {
    std::array<unsigned char, 0x2200> t{};
    for (char32_t c = 0; c < t.size(); ++c) {
      t[c] = '?';
      if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) t[c] = static_cast<unsigned char>(c);
    }
    for (std::size_t i = 0; i < kHigh.size(); ++i) t[kHigh[i]] = static_cast<unsigned char>(0x80 + i);
    return t;
  }();
  return table;
}

}  // namespace

std::size_t SkipAscii(std::string_view text, std::size_t from) {
  const std::size_t size = text.size();
  const char* data = text.data();
  std::size_t i = from;
  while (i + 8 <= size) {
    std::uint64_t word;
    std::memcpy(&word, data + i, sizeof word);
    if ((word & kHighBits) != 0) break;
    i += 8;
  }
  while (i < size && static_cast<unsigned char>(data[i]) < 0x80) ++i;
  return i;
}

std::size_t Utf8SizeOf(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

char* WriteUtf8(char32_t c, char* out) {
  if (c < 0x80) {
    *out++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *out++ = static_cast<char>(0xC0 | (c >> 6));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (c >> 12));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (c >> 18));
    *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t c) {
  char bytes[4];
  out.append(bytes, WriteUtf8(c, bytes));
}

bool IsValidUtf8(std::string_view bytes) {
  const char* end = bytes.data() + bytes.size();
  for (std::size_t i = SkipAscii(bytes); i < bytes.size(); i = SkipAscii(bytes, i)) {
    const Utf8Character c = DecodeUtf8(bytes.data() + i, end);
    if (!c.valid) return false;
    i += c.size;
  }
  return true;
}

std::string ValidUtf8(std::string_view bytes) {
  std::string out;
  const char* end = bytes.data() + bytes.size();
  std::size_t copied = 0;
  for (std::size_t i = SkipAscii(bytes); i < bytes.size(); i = SkipAscii(bytes, i)) {
    const Utf8Character c = DecodeUtf8(bytes.data() + i, end);
    if (c.valid) {
      i += c.size;
      continue;
    }
    if (out.empty()) out.reserve(bytes.size() + 8);
    out.append(bytes.substr(copied, i - copied));
    AppendUtf8(out, kReplacementCharacter);
    copied = ++i;
  }
  if (copied == 0) return std::string(bytes);
  out.append(bytes.substr(copied));
  return out;
}

bool HoldsCombiningAccent(std::string_view utf8) {
  // U+0300..U+036F are 0xCC 0x80 .. 0xCD 0xAF.
  for (std::size_t i = SkipAscii(utf8); i + 1 < utf8.size(); i = SkipAscii(utf8, i + 1)) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const auto next = static_cast<unsigned char>(utf8[i + 1]);
    if (lead == 0xCC ? (next & 0xC0) == 0x80 : lead == 0xCD && next >= 0x80 && next <= 0xAF)
      return true;
  }
  return false;
}

std::string ComposedUtf8(std::string_view utf8) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status) || nfc == nullptr) return std::string(utf8);
  std::string out;
  icu::StringByteSink<std::string> sink(&out, static_cast<int32_t>(utf8.size()));
  nfc->normalizeUTF8(0, icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())), sink,
                     nullptr, status);
  return U_FAILURE(status) ? std::string(utf8) : out;
}

char16_t UnicodeOf(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80];
  return byte;
}

unsigned char Windows1252Of(char32_t c) {
  const auto& bytes = Windows1252Bytes();
  return c < bytes.size() ? bytes[c] : '?';
}

bool InWindows1252(char32_t c) { return c == '?' || Windows1252Of(c) != '?'; }

bool FoldCombiningAccent(std::string& out, char32_t mark) {
  if (mark < 0x300 || mark > 0x36F || out.empty()) return false;
  UErrorCode status = U_ZERO_ERROR;
  static const UNormalizer2* const nfc = unorm2_getNFCInstance(&status);
  if (nfc == nullptr) return false;
  const UChar32 composed =
      unorm2_composePair(nfc, UnicodeOf(static_cast<unsigned char>(out.back())), static_cast<UChar32>(mark));
  if (composed < 0) return false;
  const unsigned char letter = Windows1252Of(static_cast<char32_t>(composed));
  if (letter == '?') return false;
  out.back() = static_cast<char>(letter);
  return true;
}

std::string Utf8OfWindows1252(std::string_view text) {
  std::size_t i = SkipAscii(text);
  if (i == text.size()) return std::string(text);
  const auto& forms = Utf8Forms();
  std::size_t size = text.size();
  for (std::size_t k = i; k < text.size(); k = SkipAscii(text, k + 1))
    size += forms[static_cast<unsigned char>(text[k])].size - 1u;
  std::string out(size, '\0');
  std::memcpy(out.data(), text.data(), i);
  char* o = out.data() + i;
  while (i < text.size()) {
    const std::size_t ascii = SkipAscii(text, i);
    std::memcpy(o, text.data() + i, ascii - i);
    o += ascii - i;
    i = ascii;
    // Up to the next ASCII byte.
    for (; i < text.size() && static_cast<unsigned char>(text[i]) >= 0x80; ++i) {
      const Utf8Form& f = forms[static_cast<unsigned char>(text[i])];
      o[0] = f.bytes[0];
      o[1] = f.bytes[1];
      if (f.size == 3) o[2] = f.bytes[2];
      o += f.size;
    }
  }
  return out;
}

std::string Windows1252OfUtf8(std::string_view utf8) {
  const auto& bytes = Windows1252Bytes();
  std::string out(utf8.size(), '\0');
  char* o = out.data();
  const char* const end = utf8.data() + utf8.size();
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::size_t ascii = SkipAscii(utf8, i);
    std::memcpy(o, utf8.data() + i, ascii - i);
    o += ascii - i;
    i = ascii;
    if (i == utf8.size()) break;
    const Utf8Character c = DecodeUtf8(utf8.data() + i, end);
    i += c.size;
    if (c.value >= 0x300 && c.value <= 0x36F) {
      // The fold looks at the character before; give it the text written so far.
      std::string last(1, o == out.data() ? '\0' : o[-1]);
      if (o != out.data() && FoldCombiningAccent(last, c.value)) {
        o[-1] = last[0];
        continue;
      }
    }
    *o++ = c.value < bytes.size() ? static_cast<char>(bytes[c.value]) : '?';
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  // Text well beyond ASCII shrank by a third or more: give the room back.
  if (out.capacity() > out.size() + out.size() / 4) out.shrink_to_fit();
  return out;
}

}  // namespace quillarde
