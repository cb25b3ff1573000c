#pragma once
// One table of awkward characters that every path moving text is fed with: French typography
// (no-break space, œ, superscripts, ordinals, accents that differ only in place), the whole of
// Windows-1252 (its 0x80-0x9F block included), control bytes, long and blank lines, and what
// Windows-1252 cannot write (Japanese, Greek, Hungarian and Polish letters, an emoji, a
// combining accent, U+FFFD, a byte-order mark). Test files of the logic and of the windows
// include it, so all paths meet the same cases. The cases written as Windows-1252 bytes are
// turned into the UTF-8 texts the program holds.

#include <string>
#include <vector>

#include "Windows1252.h"

namespace quillarde::testing {

struct AwkwardText {
  const char* name;
  std::string text;  // UTF-8; line breaks CR LF unless the case is about them
};

// The Windows-1252 characters of the bytes first..last, as a text.
inline std::string Bytes(unsigned first, unsigned last) {
  std::string out;
  for (unsigned c = first; c <= last; ++c) out += static_cast<char>(c);
  return Cp1252(out);
}

// Lines of one text each, with CR LF only where a case is about line breaks.
inline const std::vector<AwkwardText>& AwkwardTexts() {
  static const std::vector<AwkwardText> table = {
      {"no_break_space", Cp1252("prix\xA0" "100\xA0\x80 ; \xAB\xA0oui\xA0\xBB")},
      {"ligatures", Cp1252("\x9C" "uvre \x8C" "uvre c\x9Cur")},
      {"superscripts", Cp1252("plan\xB9 plan\xB2 plan\xB3 plan2")},
      {"ordinals", Cp1252("1\xAA 2\xBA no\xBA")},
      {"e_acute_both_cases", Cp1252("\xE9" "cole \xC9" "cole \xC9" "COLE")},
      {"accents_in_place", Cp1252("cote c\xF4te cot\xE9 c\xF4t\xE9")},
      {"block_80_9F", Bytes(0x80, 0x9F)},
      {"block_A0_FF", Bytes(0xA0, 0xFF)},
      {"y_diaeresis_s_z_caron", Cp1252("\xFF\x9F \x9A\x8A \x9E\x8E")},
      {"nul", std::string("a\0b\0", 4)},
      {"tab", "a\tb\t"},
      {"control_bytes", Bytes(0x01, 0x09) + Bytes(0x0B, 0x0C) + Bytes(0x0E, 0x1F) + "\x7F"},
      {"long_line", std::string(5000, 'x') + Cp1252("\xE9")},
      {"trailing_spaces", "fin   \r\nencore \t "},
      {"empty_lines", "\r\n\r\nmilieu\r\n\r\n"},
      {"quotes", Cp1252("\"a\"\"b\" \x93" "c\x94 \x91" "d\x92")},
      {"backslashes", Cp1252("C:\\\xC9" "cole\\c\xF4te\\")},
      {"japanese", "日本 東京都"},
      {"greek_omega", "Ω ω ΩMEGA ωmega"},
      {"hungarian_o", "ő Ő Erdős"},
      {"polish_l", "Łódź łza"},
      {"emoji", "😀 fin 🇫🇷"},
      {"combining_accent", "e\u0301cole E\u0301COLE"},
      {"replacement_character", "\uFFFD?\uFFFD"},
      {"byte_order_mark_inside", "a\uFEFFb"},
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

// Characters outside Windows-1252: each becomes one "?" in a file of that code page.
inline const std::vector<AwkwardText>& OutsideWindows1252() {
  static const std::vector<AwkwardText> table = {
      {"omega", "\xCE\xA9"},
      {"emoji", "\xF0\x9F\x98\x80"},
      {"cjk", "\xE4\xB8\xAD"},
  };
  return table;
}

}  // namespace quillarde::testing
