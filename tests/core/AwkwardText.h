#pragma once
// One table of awkward characters, in Windows-1252 bytes, that every path moving text is fed
// with: French typography (no-break space, œ, superscripts, ordinals, accents that differ only
// in place), the 0x80-0x9F block, control bytes, long and blank lines. Test files of the logic
// and of the windows include it, so all paths meet the same cases.

#include <string>
#include <vector>

namespace quillarde::testing {

struct AwkwardText {
  const char* name;
  std::string text;  // Windows-1252 bytes; line breaks CR LF unless the case is about them
};

inline std::string Bytes(unsigned first, unsigned last) {
  std::string out;
  for (unsigned c = first; c <= last; ++c) out += static_cast<char>(c);
  return out;
}

// Lines of one text each, with CR LF only where a case is about line breaks.
inline const std::vector<AwkwardText>& AwkwardTexts() {
  static const std::vector<AwkwardText> table = {
      {"no_break_space", "prix\xA0" "100\xA0\x80 ; \xAB\xA0oui\xA0\xBB"},
      {"ligatures", "\x9C" "uvre \x8C" "uvre c\x9Cur"},
      {"superscripts", "plan\xB9 plan\xB2 plan\xB3 plan2"},
      {"ordinals", "1\xAA 2\xBA no\xBA"},
      {"e_acute_both_cases", "\xE9" "cole \xC9" "cole \xC9" "COLE"},
      {"accents_in_place", "cote c\xF4te cot\xE9 c\xF4t\xE9"},
      {"block_80_9F", Bytes(0x80, 0x9F)},
      {"block_A0_FF", Bytes(0xA0, 0xFF)},
      {"y_diaeresis_s_z_caron", "\xFF\x9F \x9A\x8A \x9E\x8E"},
      {"nul", std::string("a\0b\0", 4)},
      {"tab", "a\tb\t"},
      {"control_bytes", Bytes(0x01, 0x09) + Bytes(0x0B, 0x0C) + Bytes(0x0E, 0x1F) + "\x7F"},
      {"long_line", std::string(5000, 'x') + "\xE9"},
      {"trailing_spaces", "fin   \r\nencore \t "},
      {"empty_lines", "\r\n\r\nmilieu\r\n\r\n"},
      {"quotes", "\"a\"\"b\" \x93" "c\x94 \x91" "d\x92"},
      {"backslashes", "C:\\\xC9" "cole\\c\xF4te\\"},
  };
  return table;
}

// Texts whose line breaks are not CR LF: reading turns each lone CR or LF into CR LF.
struct LineBreakCase {
  const char* name;
  std::string bytes;  // as in a file
  std::string text;   // as the text reads
};

inline const std::vector<LineBreakCase>& LineBreakCases() {
  static const std::vector<LineBreakCase> table = {
      {"lone_cr", "a\rb", "a\r\nb"},
      {"lone_lf", "a\nb", "a\r\nb"},
      {"lf_cr", "a\n\rb", "a\r\n\r\nb"},
      {"cr_cr_lf", "a\r\r\nb", "a\r\n\r\nb"},
      {"final_lone_cr", "a\r", "a\r\n"},
      {"only_breaks", "\n\r\n\r", "\r\n\r\n\r\n"},
  };
  return table;
}

// Characters outside Windows-1252, as UTF-8: each becomes one "?" in a text.
inline const std::vector<AwkwardText>& OutsideWindows1252() {
  static const std::vector<AwkwardText> table = {
      {"omega", "\xCE\xA9"},
      {"emoji", "\xF0\x9F\x98\x80"},
      {"cjk", "\xE4\xB8\xAD"},
  };
  return table;
}

}  // namespace quillarde::testing
