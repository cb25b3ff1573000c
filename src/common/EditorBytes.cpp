#include "common/EditorBytes.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/CodePage.h"

namespace quillarde {

namespace {

struct Utf8Form {
  unsigned char size;
  char bytes[3];
};

// One entry per Windows-1252 byte.
const std::array<Utf8Form, 256>& Utf8Forms() {
  static const std::array<Utf8Form, 256> table = [] {
    std::array<Utf8Form, 256> t{};
    for (int b = 0; b < 256; ++b) {
      const char32_t c = UnicodeOf(static_cast<unsigned char>(b));
      Utf8Form& f = t[static_cast<std::size_t>(b)];
      if (c < 0x80) {
        f = {1, {static_cast<char>(c), 0, 0}};
      } else if (c < 0x800) {
        f = {2, {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F)), 0}};
      } else {
        f = {3,
             {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
              static_cast<char>(0x80 | (c & 0x3F))}};
      }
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
    for (char32_t c = 0; c < t.size(); ++c) t[c] = Windows1252Of(c);
    return t;
  }();
  return table;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::size_t Utf8SizeOf(std::string_view text) {
  if (IsAscii(text)) return text.size();
  const auto& forms = Utf8Forms();
  std::size_t size = 0;
  for (const char ch : text) size += forms[static_cast<unsigned char>(ch)].size;
  return size;
}

char* WriteUtf8(std::string_view text, char* out) {
  const auto& forms = Utf8Forms();
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x80) {
      *out++ = ch;
    } else {
      const Utf8Form& f = forms[byte];
      out[0] = f.bytes[0];
      out[1] = f.bytes[1];
      if (f.size == 3) out[2] = f.bytes[2];
      out += f.size;
    }
  }
  return out;
}

bool IsAscii(std::string_view text) {
  unsigned char any = 0;
  for (const char ch : text) any |= static_cast<unsigned char>(ch);
  return any < 0x80;
}

std::size_t CharactersIn(std::string_view utf8) {
  std::size_t continuations = 0;
  for (const char ch : utf8) continuations += IsContinuation(static_cast<unsigned char>(ch));
  return utf8.size() - continuations;
}

std::size_t Utf8OffsetOf(std::string_view utf8, std::size_t characters) {
  // Whole blocks first, counted the fast way; then byte by byte within the last one.
  constexpr std::size_t kBlock = 256;
  std::size_t offset = 0;
  while (utf8.size() - offset >= kBlock) {
    const std::size_t inBlock = CharactersIn(utf8.substr(offset, kBlock));
    // The block's last character may go on into the next block: stop one short of it.
    if (inBlock >= characters) break;
    characters -= inBlock;
    offset += kBlock;
  }
  // `offset` is at a character start unless a block ended inside one; skip such tails.
  while (offset < utf8.size() && IsContinuation(static_cast<unsigned char>(utf8[offset])))
    ++offset;
  for (; offset < utf8.size(); ++offset) {
    if (IsContinuation(static_cast<unsigned char>(utf8[offset]))) continue;
    if (characters == 0) return offset;
    --characters;
  }
  return utf8.size();
}

std::string Windows1252OfUtf8(std::string_view utf8) {
  const auto& bytes = Windows1252Bytes();
  std::string out(utf8.size(), '\0');
  char* o = out.data();
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const unsigned char* const end = p + utf8.size();
  while (p < end) {
    // Runs of ASCII eight bytes at a time.
    std::uint64_t word;
    while (end - p >= 8 && (std::memcpy(&word, p, 8), (word & 0x8080808080808080ULL) == 0)) {
      std::memcpy(o, &word, 8);
      o += 8;
      p += 8;
    }
    if (p == end) break;
    const unsigned char lead = *p;
    if (lead < 0x80) {
      *o++ = static_cast<char>(lead);
      ++p;
      continue;
    }
    char32_t c = 0;
    std::size_t extra = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      c = lead & 0x1F;
      extra = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      c = lead & 0x0F;
      extra = 2;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      c = lead & 0x07;
      extra = 3;
    }
    bool ok = extra > 0 && static_cast<std::size_t>(end - p) > extra;
    for (std::size_t k = 1; ok && k <= extra; ++k) {
      ok = IsContinuation(p[k]);
      c = (c << 6) | (p[k] & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (ok && (c < kSmallest[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)) ok = false;
    if (!ok) {
      *o++ = '?';  // malformed: one byte, then on
      ++p;
      continue;
    }
    *o++ = c < bytes.size() ? static_cast<char>(bytes[c]) : '?';
    p += extra + 1;
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  // Text well beyond ASCII shrank by a third or more: give the room back.
  if (out.capacity() > out.size() + out.size() / 4) out.shrink_to_fit();
  return out;
}

}  // namespace quillarde
