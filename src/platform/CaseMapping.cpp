#include "platform/CaseMapping.h"

#include <array>

namespace quillarde {

namespace {

struct Tables {
  std::array<unsigned char, 256> upper{};
  std::array<unsigned char, 256> lower{};
};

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

}  // namespace

unsigned char UpperChar(unsigned char c) { return kTables.upper[c]; }
unsigned char LowerChar(unsigned char c) { return kTables.lower[c]; }

std::string UpperText(std::string_view text) {
  std::string out(text);
  for (char& ch : out) ch = static_cast<char>(kTables.upper[static_cast<unsigned char>(ch)]);
  return out;
}

std::string LowerText(std::string_view text) {
  std::string out(text);
  for (char& ch : out) ch = static_cast<char>(kTables.lower[static_cast<unsigned char>(ch)]);
  return out;
}

}  // namespace quillarde
