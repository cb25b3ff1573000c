// The table of awkward characters sent through every logic path that moves text: editor
// boundary, case mapping, generation, value tools, files in the three formats, find and
// replace, masks and the list builder over a tree of awkward names.

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "AwkwardText.h"
#include "FakeValueListHost.h"
#include "TempTree.h"
#include "common/BusyPointer.h"
#include "common/EditorBytes.h"
#include "support/ScriptedPrompts.h"
#include "common/TextLines.h"
#include "documents/DocumentFiles.h"
#include "documents/FileFormats.h"
#include "documents/FindReplace.h"
#include "generation/GenerationEngine.h"
#include "platform/CaseMapping.h"
#include "platform/CodePage.h"
#include "platform/Collation.h"
#include "platform/OemCodePage.h"
#include "values/FolderFilter.h"
#include "values/ListExtraction.h"
#include "values/Mask.h"
#include "values/ValueTools.h"
#include "Windows1252.h"

namespace quillarde {
namespace {

using ::quillarde::testing::Cp1252;
using ::quillarde::testing::Cp1252Bytes;

using testing::AwkwardTexts;
using testing::LineBreakCases;
using testing::OutsideWindows1252;
using testing::TempTree;

std::string Hex(std::string_view s) {
  std::string out;
  char buf[4];
  for (unsigned char c : s) {
    std::snprintf(buf, sizeof buf, "%02X ", c);
    out += buf;
  }
  return out.substr(0, 300);
}

// ---- the Windows-1252 edge -------------------------------------------------------------

// Every case that Windows-1252 can spell crosses to its bytes and back unchanged; the others
// lose exactly the characters the lossy question names.
TEST(AwkwardText, EveryCaseCrossesTheWindows1252EdgeAsTheLossyCheckSays) {
  for (const auto& c : AwkwardTexts()) {
    const std::string bytes = Windows1252BytesOf(c.text);
    const auto lossy = Windows1252LossyCharacters(c.text);
    if (lossy.empty()) {
      // A combining accent goes into its letter.
      EXPECT_EQ(Utf8OfWindows1252(bytes), ComposedUtf8(c.text)) << c.name;
      EXPECT_EQ(bytes.size(), CharactersIn(ComposedUtf8(c.text))) << c.name;
    } else {
      std::string announced;
      for (std::size_t i = 0; i < c.text.size();) {
        const Utf8Character ch = DecodeUtf8(c.text.data() + i, c.text.data() + c.text.size());
        i += ch.size;
        char32_t out = ch.value;
        for (const auto& l : lossy)
          if (l.character == ch.value) out = l.becomes;
        AppendUtf8(announced, out);
      }
      EXPECT_EQ(Utf8OfWindows1252(bytes), announced) << c.name;
    }
  }
  const std::string all = testing::Bytes(0x00, 0xFF);
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  EXPECT_EQ(Windows1252BytesOf(all), bytes);
  EXPECT_TRUE(Windows1252LossyCharacters(all).empty());
}

TEST(AwkwardText, CharactersOutsideWindows1252StayInTextsAndBecomeOneQuestionMarkInItsFiles) {
  for (const auto& c : OutsideWindows1252()) {
    EXPECT_EQ(MakeCopy("<NOMREP>", "nomrep", c.text), "<" + c.text + ">") << c.name;
    EXPECT_EQ(Windows1252BytesOf(c.text), "?") << c.name;
    EXPECT_EQ(Windows1252BytesOf("<" + c.text + "\xC3\xA9>"), "<?\xE9>") << c.name;
    EXPECT_EQ(BatchBytesOf(c.text), "?\r\n") << c.name;
  }
}

TEST(AwkwardText, DecomposedAccentsComposeIntoTheirWindows1252LetterInItsFiles) {
  // Text copied from a PDF, or names made on a Mac, carry accents as combining marks; texts
  // keep them, a Windows-1252 file holds the letter.
  struct Case {
    const char* name;
    std::string utf8, bytes;
  };
  const std::vector<Case> table = {
      {"e_acute", "e\xCC\x81" "cole", "\xE9" "cole"},
      {"capital_e_acute", "E\xCC\x81" "COLE", "\xC9" "COLE"},
      {"o_circumflex", "co\xCC\x82te", "c\xF4te"},
      {"c_cedilla", "franc\xCC\xA7" "ais", "fran\xE7" "ais"},
      {"i_diaeresis", "nai\xCC\x88ve", "na\xEFve"},
      {"y_diaeresis_capital", "Y\xCC\x88", "\x9F"},
      {"s_caron", "s\xCC\x8C", "\x9A"},
      {"no_letter_in_windows_1252", "e\xCC\x84", "e?"},  // ē
      {"two_marks", "e\xCC\x81\xCC\x81", "\xE9?"},
      {"mark_alone", "\xCC\x81" "a", "?a"},
      {"after_line_break", "\n\xCC\x81", "\n?"},
  };
  for (const auto& c : table) {
    EXPECT_EQ(Windows1252BytesOf(c.utf8), c.bytes) << c.name;
    EXPECT_EQ(Windows1252LossyCharacters(c.utf8).empty(), c.bytes.find('?') == std::string::npos)
        << c.name;
    EXPECT_EQ(MakeCopy("[NOMREP]", "NOMREP", c.utf8), "[" + c.utf8 + "]") << c.name;
  }
}

// ---- case mapping ----------------------------------------------------------------------

TEST(AwkwardText, CaseMappingPairsEveryWindows1252LetterAndNothingElse) {
  // Lower and upper letters of Windows-1252, as Unicode pairs them (independent of the table).
  const std::string lower = Cp1252("abcdefghijklmnopqrstuvwxyz\x9A\x9C\x9E\xFF") + testing::Bytes(0xE0, 0xF6) +
                            testing::Bytes(0xF8, 0xFE);
  const std::string upper = Cp1252("ABCDEFGHIJKLMNOPQRSTUVWXYZ\x8A\x8C\x8E\x9F") + testing::Bytes(0xC0, 0xD6) +
                            testing::Bytes(0xD8, 0xDE);
  ASSERT_EQ(lower.size(), upper.size());
  EXPECT_EQ(UpperText(lower), upper);
  EXPECT_EQ(LowerText(upper), lower);
  for (int b = 0; b < 256; ++b) {
    const std::string ch = testing::Bytes(static_cast<unsigned>(b), static_cast<unsigned>(b));
    if (lower.find(ch) != std::string::npos || upper.find(ch) != std::string::npos) continue;
    const char32_t c = UnicodeOf(static_cast<unsigned char>(b));
    EXPECT_EQ(UpperChar(c), c) << std::hex << b;
    EXPECT_EQ(LowerChar(c), c) << std::hex << b;
  }
}

// ---- generation ------------------------------------------------------------------------

struct PlaceholderCase {
  const char* name;
  std::string base;
  std::string placeholder;
  std::string copy;  // with the value V; empty: the check refuses the placeholder
};

TEST(AwkwardText, PlaceholderIgnoresWindows1252CaseOnly) {
  const std::vector<PlaceholderCase> table = {
      {"e_acute_lower_finds_upper", Cp1252("cd \xC9" "COLE \xE9" "cole \xC9" "cole ecole"), Cp1252("\xE9" "cole"),
       "cd V V V ecole"},
      {"e_acute_upper_finds_lower", Cp1252("cd \xE9" "cole"), Cp1252("\xC9" "COLE"), "cd V"},
      {"oe_ligature", Cp1252("\x8C" "UVRE \x9C" "uvre oeuvre"), Cp1252("\x9C" "uvre"), "V V oeuvre"},
      {"y_diaeresis", Cp1252("\xFF" "yyy \x9F" "YYY"), Cp1252("\xFFyyy"), "V V"},
      {"s_z_caron", Cp1252("\x8A\x8E" "ab \x9A\x9E" "AB"), Cp1252("\x9A\x9E" "ab"), "V V"},
      {"thorn_eth", Cp1252("\xDE\xD0xx \xFE\xF0XX"), Cp1252("\xFE\xF0xx"), "V V"},
      {"accent_in_place_differs", Cp1252("c\xF4te cot\xE9"), Cp1252("cot\xE9"), Cp1252("c\xF4te V")},
      {"superscript_is_not_a_digit", Cp1252("plan\xB2 plan2"), "plan2", Cp1252("plan\xB2 V")},
      {"ordinal_is_not_a_letter", Cp1252("no\xBAo nooo"), "nooo", Cp1252("no\xBAo V")},
      {"no_break_space_is_not_a_space", Cp1252("a\xA0" "bcd a bcd"), "a bcd", Cp1252("a\xA0" "bcd V")},
      {"sharp_s_and_micro_keep_their_case", Cp1252("\xDF\xB5xx SSMXX"), Cp1252("\xDF\xB5XX"), "V SSMXX"},
      {"euro_block", Cp1252("\x80\x85\x89\x99 x"), Cp1252("\x80\x85\x89\x99"), "V x"},
      {"nul_inside", std::string("a\0bcd", 5), std::string("A\0BCD", 5), "V"},
      {"tab_inside", "a\tBCD", "A\tbcd", "V"},
      {"missing_accent_refused", "ecole", Cp1252("\xE9" "cole"), ""},
      {"space_for_nbsp_refused", Cp1252("a\xA0" "bcd"), "a bcd", ""},
  };
  FileSystem& fs = NativeFileSystem();
  for (const auto& c : table) {
    GenerationRequest request;
    request.listMode = true;
    request.baseScript = c.base;
    request.placeholder = c.placeholder;
    request.valueList = "V\r\n";
    const auto refused = CheckGenerationRequest(request, fs);
    if (c.copy.empty()) {
      EXPECT_TRUE(refused.has_value()) << c.name;
      continue;
    }
    EXPECT_FALSE(refused.has_value()) << c.name << ": " << refused.value_or("");
    EXPECT_EQ(MakeCopy(c.base, c.placeholder, "V"), c.copy) << c.name;
  }
}

// The placeholder beyond Windows-1252: the same letters by Unicode's simple case folding (ICU's
// u_foldCase, the reference here), one character for one; what folds to two letters (ß to
// "ss") or only in Turkish (İ) is another text.
TEST(AwkwardText, PlaceholderFoldsAsUnicodeBeyondWindows1252) {
  struct Pair {
    const char* name;
    const char* typed;  // the placeholder
    const char* inBase;
  };
  const Pair pairs[] = {
      {"long s", "ſoleil", "SOLEIL"},       {"kelvin sign", "\u212Aelvin", "kelvin"},
      {"omega", "ΩMEGA", "ωmega"},          {"ohm sign", "\u2126mega", "ωMEGA"},
      {"sharp s", "straße", "STRASSE"},     {"dotted capital i", "İstanbul", "istanbul"},
      {"dotless small i", "ıstanbul", "ISTANBUL"}, {"double acute", "ŐRÜLT", "őrült"},
      {"polish l", "ŁÓDŹ", "łódź"},          {"armenian", "ԱԲԳԴ", "աբգդ"},
      {"deseret", "\U00010400\U00010401\U00010402\U00010403", "\U00010428\U00010429\U0001042A\U0001042B"},
      {"japanese has no case", "日本語だ", "日本語だ"},
  };
  // The reference: every character folded alone by ICU (Windows-1252's own letters fold the
  // same way there), compared character for character.
  const auto folded = [](std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
      const Utf8Character c = DecodeUtf8(text.data() + i, text.data() + text.size());
      out += static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c.value), U_FOLD_CASE_DEFAULT));
      i += c.size;
    }
    return out;
  };
  FileSystem& fs = NativeFileSystem();
  for (const Pair& p : pairs) {
    const bool same = folded(p.typed) == folded(p.inBase);
    const std::string base = std::string("[") + p.inBase + "]";
    GenerationRequest request;
    request.listMode = true;
    request.baseScript = base;
    request.placeholder = p.typed;
    request.valueList = "V\r\n";
    EXPECT_EQ(!CheckGenerationRequest(request, fs).has_value(), same) << p.name;
    EXPECT_EQ(MakeCopy(base, p.typed, "V"), same ? "[V]" : base) << p.name;
  }
  // The reference agrees with what a user expects of these pairs.
  EXPECT_EQ(folded("ſoleil"), folded("SOLEIL"));
  EXPECT_EQ(folded("\u212Aelvin"), folded("kelvin"));
  EXPECT_NE(folded("straße"), folded("STRASSE"));
  EXPECT_NE(folded("İstanbul"), folded("istanbul"));
}

TEST(AwkwardText, CheckAndSubstitutionAgreeForEveryByte) {
  // A placeholder accepted by the check is always replaced, whatever its letters' case.
  FileSystem& fs = NativeFileSystem();
  for (int c = 1; c < 256; ++c) {
    if (c == '\r' || c == '\n') continue;
    const std::string placeholder =
        "xyz" + testing::Bytes(static_cast<unsigned>(c), static_cast<unsigned>(c));
    const std::string base = "[" + UpperText(placeholder) + "]";
    GenerationRequest request;
    request.listMode = true;
    request.baseScript = base;
    request.placeholder = placeholder;
    request.valueList = "V\r\n";
    EXPECT_FALSE(CheckGenerationRequest(request, fs).has_value()) << std::hex << c;
    EXPECT_EQ(MakeCopy(base, placeholder, "V"), "[V]") << std::hex << c;
  }
}

TEST(AwkwardText, ValuesAreCopiedByteForByte) {
  for (const auto& c : AwkwardTexts()) {
    EXPECT_EQ(MakeCopy("<NOMREP>", "nomrep", c.text), "<" + c.text + ">") << c.name;
    EXPECT_EQ(MakeCopy(c.text + "NOMREP" + c.text, "NOMREP", "v"), c.text + "v" + c.text) << c.name;
  }
}

TEST(AwkwardText, SortedValuesKeepDistinctCharactersApart) {
  // Only letter case makes two values equal; the sort keeps all of them (no repeats dropped).
  std::vector<std::string> values = {Cp1252("plan\xB2"), "plan2", Cp1252("c\xF4te"), Cp1252("cot\xE9"), Cp1252("a\xA0" "b"),
                                     "a b", Cp1252("\x9C" "uvre"), "oeuvre", Cp1252("\xC9" "cole"), Cp1252("\xE9" "cole"),
                                     Cp1252("1\xAA"), "1a", std::string("a\0b", 3), "ab", ""};
  const auto before = values;
  SortCollectedValues(values);
  EXPECT_EQ(std::multiset<std::string>(values.begin(), values.end()),
            std::multiset<std::string>(before.begin(), before.end()));
  EXPECT_EQ(values.front(), "");
  for (std::size_t i = 1; i < values.size(); ++i)
    EXPECT_LE(CompareValues(values[i - 1], values[i]), 0) << Hex(values[i - 1]) << "| " << Hex(values[i]);
  EXPECT_EQ(CompareValues(Cp1252("\xC9" "cole"), Cp1252("\xE9" "cole")), 0);
  EXPECT_EQ(CompareValues(Cp1252("\x8C" "UVRE"), Cp1252("\x9C" "uvre")), 0);
  for (auto [a, b] : std::vector<std::pair<std::string, std::string>>{
           {Cp1252("plan\xB2"), "plan2"}, {Cp1252("c\xF4te"), Cp1252("cot\xE9")}, {Cp1252("a\xA0" "b"), "a b"},
           {Cp1252("\x9C" "uvre"), "oeuvre"}, {Cp1252("1\xAA"), "1a"}, {std::string("a\0b", 3), "ab"},
           {"a\tb", "a b"}, {"fin ", "fin"}})
    EXPECT_NE(CompareValues(a, b), 0) << Hex(a) << "| " << Hex(b);
}

// ---- value tools -----------------------------------------------------------------------

TEST(AwkwardText, QuotesRoundTripEveryLine) {
  for (const auto& c : AwkwardTexts())
    for (const std::string& line : SplitLines(c.text)) {
      if (line.empty()) continue;
      EXPECT_EQ(UnquoteLine(QuoteLine(line)), line) << c.name;
    }
}

TEST(AwkwardText, QuoteToolsEditLinesInPlaceAndUndoRestoresTheBytes) {
  for (const auto& c : AwkwardTexts()) {
    FakeValueListHost host;
    host.text = c.text + "\r\n";
    QuoteValues(host);
    const std::string quoted = host.text;
    UnquoteValues(host);
    EXPECT_EQ(host.text, c.text + "\r\n") << c.name;
    UndoValueTool(host);
    EXPECT_EQ(host.text, quoted) << c.name;
  }
}

TEST(AwkwardText, SortToolsAreExactReversesAndKeepEveryLine) {
  std::string text;
  for (const auto& c : AwkwardTexts()) text += c.text + "\r\n";
  text += Cp1252("\xC9" "cole\r\n\xE9" "cole\r\nplan2\r\nplan\xB2\r\n");
  NoBusyPointer pointer;
  FakeValueListHost up, down;
  up.text = down.text = text;
  SortValuesAscending(up, pointer);
  SortValuesDescending(down, pointer);
  auto upLines = SplitLines(up.text);
  auto downLines = SplitLines(down.text);
  std::reverse(downLines.begin(), downLines.end());
  EXPECT_EQ(upLines, downLines);
  auto original = SplitLines(text);
  std::sort(original.begin(), original.end());
  std::sort(upLines.begin(), upLines.end());
  EXPECT_EQ(upLines, original);
  UndoValueTool(up);
  EXPECT_EQ(up.text, text);
}

TEST(AwkwardText, DistinctSortDropsCaseRepeatsOnly) {
  const Lines lines = {Cp1252("\xE9" "cole"), Cp1252("\xC9" "COLE"), Cp1252("\xC9" "cole"), "plan2", Cp1252("plan\xB2"), "Plan2",
                       Cp1252("c\xF4te"), Cp1252("cot\xE9"), Cp1252("C\xD4TE"), Cp1252("\x8C" "uvre"), "oeuvre", Cp1252("\x9C" "UVRE"),
                       Cp1252("a\xA0" "b"), "a b", "", Cp1252("\xFF"), Cp1252("\x9F")};
  const Lines distinct = SortDistinct(lines);
  std::set<std::string> got(distinct.begin(), distinct.end());
  const std::set<std::string> expected = {Cp1252("\xE9" "cole"), "plan2", Cp1252("plan\xB2"), Cp1252("c\xF4te"), Cp1252("cot\xE9"),
                                          Cp1252("\x8C" "uvre"), "oeuvre", Cp1252("a\xA0" "b"), "a b", Cp1252("\xFF")};
  EXPECT_EQ(got, expected);
  EXPECT_EQ(distinct.size(), expected.size());
}

TEST(AwkwardText, FolderToolsCutAwkwardFolderNames) {
  const PathStyle w = PathStyle::Windows();
  const std::string line = Cp1252("C:\\\xC9" "cole\\c\xF4te\xA0" "2\\plan\xB2.dwg");
  EXPECT_EQ(RemoveFirstFolder(line, w), Cp1252("c\xF4te\xA0" "2\\plan\xB2.dwg"));
  EXPECT_EQ(ExtractFolder(line, 1, w), Cp1252("\xC9" "cole"));
  EXPECT_EQ(ExtractFolder(line, 2, w), Cp1252("c\xF4te\xA0" "2"));
  EXPECT_EQ(ExtractFolder(line, 3, w), "");
  // A byte of 0x80-0x9F or a NUL is an ordinary character of a folder name.
  const std::string odd = Cp1252(std::string("\x80\\a\0b\\f", 7));
  EXPECT_EQ(RemoveFirstFolder(odd, w), std::string("a\0b\\f", 5));
  EXPECT_EQ(ExtractFolder(odd, 2, w), std::string("a\0b", 3));
  const PathStyle n = PathStyle::Native();
  EXPECT_EQ(ExtractFolder(Cp1252("/\xC9" "cole/c\xF4te/x"), 2, n), Cp1252("\xC9" "cole"));
}

TEST(AwkwardText, FolderToolsOnCaseTwinsKeepOneEach) {
  NoBusyPointer pointer;
  FakeValueListHost host;
  host.text = Cp1252("C:\\\xC9" "cole\\a\r\nC:\\\xE9" "cole\\b\r\nC:\\plan2\\c\r\nC:\\plan\xB2\\d\r\n");
  ScriptedPrompts prompts;
  prompts.inputAnswers.push_back("1");
  ExtractFolders(host, pointer, prompts, PathStyle::Windows());
  const auto lines = SplitLines(host.text);
  ASSERT_EQ(lines.size(), 3u) << host.text;
  EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()),
            (std::set<std::string>{Cp1252("\xC9" "cole"), "plan2", Cp1252("plan\xB2")}));
}

// ---- files -----------------------------------------------------------------------------

class AwkwardFiles : public ::testing::Test {
 protected:
  TempTree tree;
  std::string Name(const std::string& n) { return tree.Path() + "/" + n; }
};

// What a file of Windows-1252 gives back of a text: the text itself when the code page spells
// it, else the text with "?" for what the lossy question names.
std::string ThroughWindows1252(const std::string& text) {
  return Utf8OfWindows1252(Windows1252BytesOf(text));
}

TEST_F(AwkwardFiles, PlainFilesKeepEveryCharacterInBothEncodings) {
  for (const auto& c : AwkwardTexts()) {
    WritePlainFile(Name("p.txt"), c.text);
    EXPECT_EQ(ReadFileBytes(Name("p.txt")), Windows1252BytesOf(c.text)) << c.name;
    EXPECT_EQ(ReadPlainFile(Name("p.txt")), ThroughWindows1252(c.text)) << c.name;
    if (Windows1252LossyCharacters(c.text).empty()) {
      EXPECT_EQ(ReadPlainFile(Name("p.txt")), ComposedUtf8(c.text)) << c.name;
    }
    WriteUtf8File(Name("u.txt"), c.text);
    EXPECT_EQ(ReadFileBytes(Name("u.txt")), c.text) << c.name;
    TextEncoding encoding = TextEncoding::Windows1252;
    const std::string back = ReadPlainFile(Name("u.txt"), encoding);
    // An ASCII file is both; a UTF-8 one holding only a byte-order mark reads without it.
    if (SkipAscii(c.text) == c.text.size()) {
      EXPECT_EQ(back, c.text) << c.name;
    } else {
      EXPECT_EQ(encoding, TextEncoding::Utf8) << c.name;
      EXPECT_EQ(back, c.text) << c.name;
    }
  }
  const std::string all = testing::Bytes(0x00, 0x09) + testing::Bytes(0x0B, 0x0C) +
                          testing::Bytes(0x0E, 0xFF);
  WritePlainFile(Name("all.txt"), all);
  EXPECT_EQ(ReadPlainFile(Name("all.txt")), all);
  WriteUtf8File(Name("all-utf8.txt"), all);
  EXPECT_EQ(ReadPlainFile(Name("all-utf8.txt")), all);
}

TEST_F(AwkwardFiles, AByteOrderMarkMakesAFileUtf8AndIsNoCharacter) {
  std::ofstream(Name("bom.txt"), std::ios::binary) << "\xEF\xBB\xBF" "caf\xC3\xA9\r\n";
  std::ofstream(Name("bom-ascii.txt"), std::ios::binary) << "\xEF\xBB\xBF" "abc";
  TextEncoding encoding = TextEncoding::Windows1252;
  EXPECT_EQ(ReadPlainFile(Name("bom.txt"), encoding), "caf\xC3\xA9\r\n");
  EXPECT_EQ(encoding, TextEncoding::Utf8);
  EXPECT_EQ(ReadPlainFile(Name("bom-ascii.txt"), encoding), "abc");
  EXPECT_EQ(encoding, TextEncoding::Utf8);
  // Windows-1252 bytes that happen to be no UTF-8: read as Windows-1252.
  std::ofstream(Name("w.txt"), std::ios::binary) << "P\xE8re No\xEBl";
  EXPECT_EQ(ReadPlainFile(Name("w.txt"), encoding), "Père Noël");
  EXPECT_EQ(encoding, TextEncoding::Windows1252);
  // A UTF-8 file with one bad byte: UTF-8 only with a byte-order mark, U+FFFD for the byte.
  std::ofstream(Name("bad.txt"), std::ios::binary) << "\xEF\xBB\xBF" "P\xC3\xA8re \xFF";
  EXPECT_EQ(ReadPlainFile(Name("bad.txt"), encoding), "Père \xEF\xBF\xBD");
}

TEST_F(AwkwardFiles, LoneBreaksBecomeCrLfInEveryFormat) {
  for (const auto& c : LineBreakCases()) {
    EXPECT_EQ(PlainTextOf(c.bytes), c.text) << c.name;
    std::string batch = c.text;
    if (!EndsWithLineBreak(batch)) batch += "\r\n";
    EXPECT_EQ(BatchTextOf(c.bytes), batch) << c.name;
    EXPECT_EQ(StripHeaderLines(PlainTextOf("!Workspace\r\n" + c.bytes)), c.text) << c.name;
  }
}

TEST_F(AwkwardFiles, BatchRoundTripKeepsAllButWhatTheLossyQuestionNames) {
  for (const auto& c : AwkwardTexts()) {
    const auto lossy = OemLossyCharacters(c.text);
    const std::string bytes = Windows1252BytesOf(c.text);
    const bool hasBlock = std::any_of(bytes.begin(), bytes.end(), [](char ch) {
      const auto u = static_cast<unsigned char>(ch);
      return u >= 0x80 && u <= 0x9F && u != 0x83;
    });
    EXPECT_EQ(!lossy.empty(), hasBlock || !Windows1252LossyCharacters(c.text).empty()) << c.name;
    WriteBatchFile(Name("b.bat"), c.text);
    std::string expected = c.text;
    if (!expected.empty() && !EndsWithLineBreak(expected)) expected += "\r\n";
    if (lossy.empty()) {
      EXPECT_EQ(ReadBatchFile(Name("b.bat")), ComposedUtf8(expected)) << c.name;
      continue;
    }
    // What the save's question announces is what the file gives back (a combining accent of
    // the table goes into its letter).
    const std::string composed = ComposedUtf8(expected);
    std::string announced;
    for (std::size_t i = 0; i < composed.size();) {
      const Utf8Character ch = DecodeUtf8(composed.data() + i, composed.data() + composed.size());
      i += ch.size;
      char32_t out = ch.value;
      for (const auto& l : lossy)
        if (l.character == ch.value) out = l.becomes;
      AppendUtf8(announced, out);
    }
    EXPECT_EQ(ReadBatchFile(Name("b.bat")), announced) << c.name;
  }
}

TEST_F(AwkwardFiles, BatchBytesAgreeWithIconvForCodePage850) {
  std::FILE* probe = popen("iconv -f CP850 -t CP850 </dev/null 2>/dev/null && echo ok", "r");
  char buf[8] = {};
  const bool haveIconv = probe && std::fgets(buf, sizeof buf, probe) && std::string(buf) == "ok\n";
  if (probe) pclose(probe);
  if (!haveIconv) GTEST_SKIP() << "iconv with CP850 is not on this machine";
  // Every byte that both code pages hold, outside the lossy block, through iconv.
  std::string text;
  for (int c = 0x20; c < 256; ++c)
    if (c < 0x80 || c > 0x9F) text += testing::Bytes(static_cast<unsigned>(c), static_cast<unsigned>(c));
  WritePlainFile(Name("in.txt"), text);
  const std::string command = "iconv -f CP1252 -t CP850 '" + std::string(Name("in.txt")) + "' > '" +
                              std::string(Name("ref.bat")) + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  WriteBatchFile(Name("ours.bat"), text);
  EXPECT_EQ(Hex(ReadFileBytes(Name("ours.bat"))), Hex(ReadFileBytes(Name("ref.bat")) + "\r\n"));
  EXPECT_EQ(ReadFileBytes(Name("ours.bat")), ReadFileBytes(Name("ref.bat")) + "\r\n");
  EXPECT_EQ(ReadBatchFile(Name("ref.bat")), text + "\r\n");
}

TEST_F(AwkwardFiles, WorkspaceFilesGiveTheTextBack) {
  for (const auto& c : AwkwardTexts()) {
    WriteWorkspaceFile(Name("w.wor"), c.text);
    EXPECT_EQ(StripHeaderLines(ReadPlainFile(Name("w.wor"))), ThroughWindows1252(c.text)) << c.name;
  }
}

TEST_F(AwkwardFiles, AwkwardFileNamesAreWrittenAndRead) {
  for (const std::string& n : std::vector<std::string>{Cp1252("\xE9" "t\xE9.txt"), Cp1252("plan\xB2.txt"), Cp1252("a\xA0" "b.txt"), Cp1252("\x9C" "uvre.bat"),
                              Cp1252("\x80uro.wor"), "fin .txt", "日本.txt", "Łódź 😀.txt"}) {
    WritePlainFile(Name(n), Cp1252("x\xE9"));
    EXPECT_EQ(ReadPlainFile(Name(n)), Cp1252("x\xE9")) << Hex(n);
    EXPECT_TRUE(std::filesystem::exists(tree.Root() / std::string(n))) << Hex(n);
  }
}

// ---- find and replace ------------------------------------------------------------------

TEST(AwkwardText, FindKeepsCaseOfAccentedLettersToo) {
  struct Case {
    const char* name;
    std::string text, find;
    bool found;
  };
  const std::vector<Case> table = {
      {"e_acute_exact", Cp1252("\xC9" "cole"), Cp1252("\xC9"), true},
      {"e_acute_other_case", Cp1252("\xC9" "cole"), Cp1252("\xE9"), false},
      {"oe_other_case", Cp1252("\x8C" "uvre"), Cp1252("\x9C"), false},
      {"nbsp_not_space", Cp1252("a\xA0" "b"), "a b", false},
      {"nbsp_exact", Cp1252("a\xA0" "b"), Cp1252("\xA0"), true},
      {"superscript_not_digit", Cp1252("plan\xB2"), "plan2", false},
      {"accent_in_place", Cp1252("c\xF4te"), Cp1252("cot\xE9"), false},
      {"nul_inside", std::string("x\0y", 3), std::string("\0y", 2), true},
      {"euro", Cp1252("1\x80"), Cp1252("\x80"), true},
  };
  for (const auto& c : table) {
    const auto r = FindNextInText(c.text, {}, c.find);
    EXPECT_EQ(r.outcome == FindOutcome::Found, c.found) << c.name;
    const auto all = ReplaceAllInText(c.text, c.find, "#");
    EXPECT_EQ(all.replacements, c.found ? 1u : 0u) << c.name;
  }
}

TEST(AwkwardText, ReplaceAllMovesAwkwardTextsByteForByte) {
  for (const auto& c : AwkwardTexts()) {
    const auto r = ReplaceAllInText("[X][X]", "X", c.text);
    EXPECT_EQ(r.text, "[" + c.text + "][" + c.text + "]") << c.name;
    if (c.text.empty()) continue;
    const auto back = ReplaceAllInText(r.text, c.text, "X");
    EXPECT_EQ(back.text, "[X][X]") << c.name;
  }
  const auto msg = NotFoundMessage("é\u00A0œ日本");
  EXPECT_NE(msg.find("\"é\u00A0œ日本\""), std::string::npos);
}

TEST(AwkwardText, SearchPatternsIgnoreCaseOfAccentedLettersToo) {
  // The directory listing compares names as the file system does: every letter without regard
  // to case, where the folder-filter masks look at a-z only.
  EXPECT_TRUE(MatchesSearchPattern(Cp1252("\xC9" "COLE.TXT"), Cp1252("\xE9" "cole.txt")));
  EXPECT_TRUE(MatchesSearchPattern(Cp1252("\x9C*"), Cp1252("\x8C" "uvre")));
  EXPECT_TRUE(MatchesSearchPattern(Cp1252("*\xFF"), Cp1252("a\x9F")));
  EXPECT_FALSE(MatchesSearchPattern("plan2.*", Cp1252("plan\xB2.txt")));
  EXPECT_FALSE(MatchesSearchPattern("a b", Cp1252("a\xA0" "b")));
  EXPECT_FALSE(MatchesSearchPattern(Cp1252("cot\xE9"), Cp1252("c\xF4te")));
}

// ---- masks -----------------------------------------------------------------------------

TEST(AwkwardText, MasksIgnoreCaseForAToZOnly) {
  struct Case {
    std::string mask;
    std::string subject;
    bool matches;
  };
  const std::vector<Case> table = {
      {Cp1252("*\\\xE9*\\*"), Cp1252("C:\\\xE9" "cole\\"), true},
      {Cp1252("*\\\xE9*\\*"), Cp1252("C:\\\xC9" "cole\\"), false},
      {Cp1252("*\\\xC9*\\*"), Cp1252("C:\\\xE9" "cole\\"), false},
      {Cp1252("*\\\x9C*\\*"), Cp1252("C:\\\x8C" "uvre\\"), false},
      {Cp1252("*\\\xFF*"), Cp1252("C:\\\x9F"), false},
      {Cp1252("*\\[\xE0-\xFF]*"), Cp1252("C:\\\xC9"), false},
      {Cp1252("*\\[\xC0-\xDE]*"), Cp1252("C:\\\xE9"), false},
      {"*\\[a-z]*", Cp1252("C:\\\xE9"), false},
      {"*\\PLAN?\\*", Cp1252("C:\\plan\xB2\\"), true},
      {"*\\plan2\\*", Cp1252("C:\\plan\xB2\\"), false},
      {"*\\a b\\*", Cp1252("C:\\a\xA0" "b\\"), false},
      {"*\\?\\*", Cp1252("C:\\\x80\\"), true},
      {Cp1252("*\\c\xF4te\\*"), Cp1252("C:\\C\xF4TE\\"), true},
      {Cp1252("*\\c\xF4te\\*"), Cp1252("C:\\cot\xE9\\"), false},
      {"a?c", std::string("a\0c", 3), true},
  };
  for (const auto& c : table)
    EXPECT_EQ(MatchesMask(c.mask, c.subject), c.matches) << Hex(c.mask) << "| " << Hex(c.subject);
}

// ---- the list builder over awkward names ------------------------------------------------

class AwkwardTree : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* n : {"c\xC3\xB4te", "cot\xC3\xA9", "\xC3\x89" "cole", "\xC3\xA9" "cole",
                          "plan2", "plan\xC2\xB2", "a\xC2\xA0" "b", "a b", "\xC2\xAA", "trail ",
                          "\xE2\x82\xAC" "uro", "\xCE\xA9", "\xF0\x9F\x98\x80", "Case", "case",
                          "日本", "Łódź", "ő"})
      tree.File(std::string(n) + "/f.txt");
    tree.File("plan2.txt");
    tree.File("plan\xC2\xB2.txt");
    for (const char* raw : {"bad\xE9name", "cr\rname", "lf\nname"}) {
      std::filesystem::create_directory(tree.Root() / raw);
      std::ofstream(tree.Root() / raw / "f.txt").put('x');
    }
    tree.File("e\xCC\x81t\xC3\xA9 de\xCC\x81" "compose\xCC\x81/f.txt");  // as a Mac names it
    std::string deep = "deep";
    for (int i = 0; i < 40; ++i) deep += "/d" + std::to_string(i);
    tree.File(deep + "/f.txt");
  }

  Lines Run(ListExtractionSettings settings) {
    FakeValueListHost host;
    ScriptedPrompts prompts;
    NoListExtractionView view;
    NoBusyPointer pointer;
    ListExtraction extraction(host, prompts, view, pointer);
    settings.folder = tree.Path() + "/";
    extraction.Run(settings);
    return SplitLines(host.text);
  }

  TempTree tree;
};

TEST_F(AwkwardTree, FilesOfEveryFolderComeOutOneLineEach) {
  ListExtractionSettings s;
  s.allLevels = true;
  s.withoutPath = true;
  s.fileFilter = "f.txt";
  const Lines lines = Run(s);
  // 18 awkward folders, a decomposed one, 3 raw names and the deep one; École and école, Case
  // and case are different folders here and both stay.
  EXPECT_EQ(lines.size(), 23u);
  for (const auto& l : lines) EXPECT_EQ(l, "f.txt");
}

TEST_F(AwkwardTree, FolderNamesKeepTheirWindows1252Characters) {
  ListExtractionSettings s;
  s.outputMode = OutputMode::FoldersOnly;
  s.extractLastFolder = true;
  const Lines lines = Run(s);
  const std::set<std::string> got(lines.begin(), lines.end());
  for (const std::string& n : std::vector<std::string>{Cp1252("c\xF4te"), Cp1252("cot\xE9"), "plan2", Cp1252("plan\xB2"), Cp1252("a\xA0" "b"), "a b", Cp1252("\xAA"),
                              "trail ", Cp1252("\x80uro"), "bad\uFFFDname", "cr?name", "lf?name", "deep",
                              "e\xCC\x81t\xC3\xA9 de\xCC\x81" "compose\xCC\x81", "\xCE\xA9",
                              "\xF0\x9F\x98\x80", "日本", "Łódź", "ő"})
    EXPECT_EQ(got.count(n), 1u) << Hex(n);
  // École and école, Case and case: both of each pair.
  EXPECT_EQ(got.count(Cp1252("\xC9" "cole")) + got.count(Cp1252("\xE9" "cole")), 2u);
  EXPECT_EQ(got.count("Case") + got.count("case"), 2u);
  for (const auto& l : lines) {
    EXPECT_EQ(l.find('\r'), std::string::npos);
    EXPECT_EQ(l.find('\n'), std::string::npos);
  }
}

TEST_F(AwkwardTree, FileFilterMatchesSuperscriptAndDigitApart) {
  ListExtractionSettings s;
  s.withoutPath = true;
  s.fileFilter = "PLAN2.TXT";
  EXPECT_EQ(Run(s), (Lines{"plan2.txt"}));
  s.fileFilter = Cp1252("plan\xB2.*");
  EXPECT_EQ(Run(s), (Lines{Cp1252("plan\xB2.txt")}));
  s.fileFilter = "plan?.txt";
  EXPECT_EQ(Run(s).size(), 2u);
  // A file name written with combining accents is found by the letters a user types.
  tree.File("E\xCC\x81" "te\xCC\x81.txt");
  s.fileFilter = Cp1252("\xE9t\xE9.TXT");
  EXPECT_EQ(Run(s), (Lines{"E\xCC\x81" "te\xCC\x81.txt"}));
}

TEST_F(AwkwardTree, FolderFilterIgnoresCaseOfAToZOnly) {
  ListExtractionSettings s;
  s.allLevels = true;
  s.fileFilter = "f.txt";
  s.folderFilter = Cp1252("\xE9*");
  Lines lines = Run(s);
  ASSERT_EQ(lines.size(), 2u);  // école, and été décomposé whose accents were combining marks
  EXPECT_NE(lines[0].find(Cp1252("/\xE9" "cole/")), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("/e\xCC\x81t\xC3\xA9 de\xCC\x81" "compose\xCC\x81/"), std::string::npos)
      << lines[1];
  s.folderFilter = "C*";
  lines = Run(s);
  // côte, cot?, Case, case, cr?name
  EXPECT_EQ(lines.size(), 5u);
}

}  // namespace
}  // namespace quillarde
