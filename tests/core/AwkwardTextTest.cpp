// The table of awkward characters sent through every logic path that moves text: editor
// boundary, case mapping, generation, value tools, files in the three formats, find and
// replace, masks and the list builder over a tree of awkward names.

#include <gtest/gtest.h>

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

namespace quillarde {
namespace {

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

// ---- editor boundary -------------------------------------------------------------------

TEST(AwkwardText, EveryCaseCrossesTheEditorBoundaryUnchanged) {
  for (const auto& c : AwkwardTexts()) {
    const std::string utf8 = ToUtf8(c.text);
    EXPECT_EQ(Windows1252OfUtf8(utf8), c.text) << c.name;
    EXPECT_EQ(CharactersIn(utf8), c.text.size()) << c.name;
    std::string written(Utf8SizeOf(c.text), '\0');
    EXPECT_EQ(WriteUtf8(c.text, written.data()), written.data() + written.size()) << c.name;
    EXPECT_EQ(written, utf8) << c.name;
  }
  const std::string all = testing::Bytes(0x00, 0xFF);
  EXPECT_EQ(Windows1252OfUtf8(ToUtf8(all)), all);
}

TEST(AwkwardText, CharactersOutsideWindows1252BecomeOneQuestionMarkEach) {
  for (const auto& c : OutsideWindows1252()) {
    const std::string expected = "?";
    EXPECT_EQ(Windows1252OfUtf8(c.text), expected) << c.name;
    EXPECT_EQ(Windows1252OfUtf8("<" + c.text + "\xC3\xA9>"), "<" + expected + "\xE9>") << c.name;
    EXPECT_EQ(FromUtf8(c.text), expected) << c.name;
  }
}

TEST(AwkwardText, DecomposedAccentsComposeIntoTheirWindows1252Letter) {
  // Text copied from a PDF, or names made on a Mac, carry accents as combining marks.
  struct Case {
    const char* name;
    std::string utf8, text;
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
    EXPECT_EQ(FromUtf8(c.utf8), c.text) << c.name;
    const std::string logic = Windows1252OfUtf8(c.utf8);
    std::u16string utf16;
    for (std::size_t i = 0; i < c.utf8.size();) {  // the UTF-16 form, by hand
      const auto lead = static_cast<unsigned char>(c.utf8[i]);
      if (lead < 0x80) {
        utf16 += char16_t(lead);
        ++i;
      } else {
        utf16 += char16_t(((lead & 0x1F) << 6) | (static_cast<unsigned char>(c.utf8[i + 1]) & 0x3F));
        i += 2;
      }
    }
    EXPECT_EQ(FromUtf16(utf16), c.text) << c.name;
    // The editor's own bytes keep one character per character: positions must agree there.
    EXPECT_EQ(logic.size(), CharactersIn(c.utf8)) << c.name;
  }
}

// ---- case mapping ----------------------------------------------------------------------

TEST(AwkwardText, CaseMappingPairsEveryWindows1252LetterAndNothingElse) {
  // Lower and upper letters of Windows-1252, as Unicode pairs them (independent of the table).
  const std::string lower = "abcdefghijklmnopqrstuvwxyz\x9A\x9C\x9E\xFF" + testing::Bytes(0xE0, 0xF6) +
                            testing::Bytes(0xF8, 0xFE);
  const std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\x8A\x8C\x8E\x9F" + testing::Bytes(0xC0, 0xD6) +
                            testing::Bytes(0xD8, 0xDE);
  ASSERT_EQ(lower.size(), upper.size());
  EXPECT_EQ(UpperText(lower), upper);
  EXPECT_EQ(LowerText(upper), lower);
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    if (lower.find(ch) != std::string::npos || upper.find(ch) != std::string::npos) continue;
    EXPECT_EQ(UpperChar(static_cast<unsigned char>(c)), c) << std::hex << c;
    EXPECT_EQ(LowerChar(static_cast<unsigned char>(c)), c) << std::hex << c;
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
      {"e_acute_lower_finds_upper", "cd \xC9" "COLE \xE9" "cole \xC9" "cole ecole", "\xE9" "cole",
       "cd V V V ecole"},
      {"e_acute_upper_finds_lower", "cd \xE9" "cole", "\xC9" "COLE", "cd V"},
      {"oe_ligature", "\x8C" "UVRE \x9C" "uvre oeuvre", "\x9C" "uvre", "V V oeuvre"},
      {"y_diaeresis", "\xFF" "yyy \x9F" "YYY", "\xFFyyy", "V V"},
      {"s_z_caron", "\x8A\x8E" "ab \x9A\x9E" "AB", "\x9A\x9E" "ab", "V V"},
      {"thorn_eth", "\xDE\xD0xx \xFE\xF0XX", "\xFE\xF0xx", "V V"},
      {"accent_in_place_differs", "c\xF4te cot\xE9", "cot\xE9", "c\xF4te V"},
      {"superscript_is_not_a_digit", "plan\xB2 plan2", "plan2", "plan\xB2 V"},
      {"ordinal_is_not_a_letter", "no\xBAo nooo", "nooo", "no\xBAo V"},
      {"no_break_space_is_not_a_space", "a\xA0" "bcd a bcd", "a bcd", "a\xA0" "bcd V"},
      {"sharp_s_and_micro_keep_their_case", "\xDF\xB5xx SSMXX", "\xDF\xB5XX", "V SSMXX"},
      {"euro_block", "\x80\x85\x89\x99 x", "\x80\x85\x89\x99", "V x"},
      {"nul_inside", std::string("a\0bcd", 5), std::string("A\0BCD", 5), "V"},
      {"tab_inside", "a\tBCD", "A\tbcd", "V"},
      {"missing_accent_refused", "ecole", "\xE9" "cole", ""},
      {"space_for_nbsp_refused", "a\xA0" "bcd", "a bcd", ""},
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

TEST(AwkwardText, CheckAndSubstitutionAgreeForEveryByte) {
  // A placeholder accepted by the check is always replaced, whatever its letters' case.
  FileSystem& fs = NativeFileSystem();
  for (int c = 1; c < 256; ++c) {
    if (c == '\r' || c == '\n') continue;
    const std::string placeholder = std::string("xyz") + static_cast<char>(c);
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
  std::vector<std::string> values = {"plan\xB2", "plan2", "c\xF4te", "cot\xE9", "a\xA0" "b",
                                     "a b", "\x9C" "uvre", "oeuvre", "\xC9" "cole", "\xE9" "cole",
                                     "1\xAA", "1a", std::string("a\0b", 3), "ab", ""};
  const auto before = values;
  SortCollectedValues(values);
  EXPECT_EQ(std::multiset<std::string>(values.begin(), values.end()),
            std::multiset<std::string>(before.begin(), before.end()));
  EXPECT_EQ(values.front(), "");
  for (std::size_t i = 1; i < values.size(); ++i)
    EXPECT_LE(CompareValues(values[i - 1], values[i]), 0) << Hex(values[i - 1]) << "| " << Hex(values[i]);
  EXPECT_EQ(CompareValues("\xC9" "cole", "\xE9" "cole"), 0);
  EXPECT_EQ(CompareValues("\x8C" "UVRE", "\x9C" "uvre"), 0);
  for (auto [a, b] : std::vector<std::pair<std::string, std::string>>{
           {"plan\xB2", "plan2"}, {"c\xF4te", "cot\xE9"}, {"a\xA0" "b", "a b"},
           {"\x9C" "uvre", "oeuvre"}, {"1\xAA", "1a"}, {std::string("a\0b", 3), "ab"},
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
  text += "\xC9" "cole\r\n\xE9" "cole\r\nplan2\r\nplan\xB2\r\n";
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
  const Lines lines = {"\xE9" "cole", "\xC9" "COLE", "\xC9" "cole", "plan2", "plan\xB2", "Plan2",
                       "c\xF4te", "cot\xE9", "C\xD4TE", "\x8C" "uvre", "oeuvre", "\x9C" "UVRE",
                       "a\xA0" "b", "a b", "", "\xFF", "\x9F"};
  const Lines distinct = SortDistinct(lines);
  std::set<std::string> got(distinct.begin(), distinct.end());
  const std::set<std::string> expected = {"\xE9" "cole", "plan2", "plan\xB2", "c\xF4te", "cot\xE9",
                                          "\x8C" "uvre", "oeuvre", "a\xA0" "b", "a b", "\xFF"};
  EXPECT_EQ(got, expected);
  EXPECT_EQ(distinct.size(), expected.size());
}

TEST(AwkwardText, FolderToolsCutAwkwardFolderNames) {
  const PathStyle w = PathStyle::Windows();
  const std::string line = "C:\\\xC9" "cole\\c\xF4te\xA0" "2\\plan\xB2.dwg";
  EXPECT_EQ(RemoveFirstFolder(line, w), "c\xF4te\xA0" "2\\plan\xB2.dwg");
  EXPECT_EQ(ExtractFolder(line, 1, w), "\xC9" "cole");
  EXPECT_EQ(ExtractFolder(line, 2, w), "c\xF4te\xA0" "2");
  EXPECT_EQ(ExtractFolder(line, 3, w), "");
  // A byte of 0x80-0x9F or a NUL is an ordinary character of a folder name.
  const std::string odd = std::string("\x80\\a\0b\\f", 7);
  EXPECT_EQ(RemoveFirstFolder(odd, w), std::string("a\0b\\f", 5));
  EXPECT_EQ(ExtractFolder(odd, 2, w), std::string("a\0b", 3));
  const PathStyle n = PathStyle::Native();
  EXPECT_EQ(ExtractFolder("/\xC9" "cole/c\xF4te/x", 2, n), "\xC9" "cole");
}

TEST(AwkwardText, FolderToolsOnCaseTwinsKeepOneEach) {
  NoBusyPointer pointer;
  FakeValueListHost host;
  host.text = "C:\\\xC9" "cole\\a\r\nC:\\\xE9" "cole\\b\r\nC:\\plan2\\c\r\nC:\\plan\xB2\\d\r\n";
  ScriptedPrompts prompts;
  prompts.inputAnswers.push_back("1");
  ExtractFolders(host, pointer, prompts, PathStyle::Windows());
  const auto lines = SplitLines(host.text);
  ASSERT_EQ(lines.size(), 3u) << host.text;
  EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()),
            (std::set<std::string>{"\xC9" "cole", "plan2", "plan\xB2"}));
}

// ---- files -----------------------------------------------------------------------------

class AwkwardFiles : public ::testing::Test {
 protected:
  TempTree tree;
  std::string Name(const std::string& n) { return tree.Path() + "/" + n; }
};

TEST_F(AwkwardFiles, PlainFilesKeepEveryByte) {
  for (const auto& c : AwkwardTexts()) {
    WritePlainFile(Name("p.txt"), c.text);
    EXPECT_EQ(ReadFileBytes(Name("p.txt")), c.text) << c.name;
    EXPECT_EQ(ReadPlainFile(Name("p.txt")), c.text) << c.name;
  }
  const std::string all = testing::Bytes(0x00, 0x09) + testing::Bytes(0x0B, 0x0C) +
                          testing::Bytes(0x0E, 0xFF);
  WritePlainFile(Name("all.txt"), all);
  EXPECT_EQ(ReadPlainFile(Name("all.txt")), all);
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

TEST_F(AwkwardFiles, BatchRoundTripKeepsAllButTheLossyBlock) {
  for (const auto& c : AwkwardTexts()) {
    const bool lossy = !OemLossyCharacters(c.text).empty();
    const bool hasBlock = std::any_of(c.text.begin(), c.text.end(), [](char ch) {
      const auto u = static_cast<unsigned char>(ch);
      return u >= 0x80 && u <= 0x9F && u != 0x83;
    });
    EXPECT_EQ(lossy, hasBlock) << c.name;
    WriteBatchFile(Name("b.bat"), c.text);
    std::string expected = c.text;
    if (!expected.empty() && !EndsWithLineBreak(expected)) expected += "\r\n";
    if (!lossy) EXPECT_EQ(ReadBatchFile(Name("b.bat")), expected) << c.name;
    else {
      // What the save's question announces is what the file gives back.
      std::string announced = expected;
      for (char& ch : announced)
        for (const auto& l : OemLossyCharacters(c.text))
          if (static_cast<unsigned char>(ch) == l.character) {
            ch = static_cast<char>(l.becomes);
            break;
          }
      EXPECT_EQ(ReadBatchFile(Name("b.bat")), announced) << c.name;
    }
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
    if (c < 0x80 || c > 0x9F) text += static_cast<char>(c);
  WritePlainFile(Name("in.txt"), text);
  const std::string command = "iconv -f CP1252 -t CP850 '" + ToUtf8(Name("in.txt")) + "' > '" +
                              ToUtf8(Name("ref.bat")) + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  WriteBatchFile(Name("ours.bat"), text);
  EXPECT_EQ(Hex(ReadFileBytes(Name("ours.bat"))), Hex(ReadFileBytes(Name("ref.bat")) + "\r\n"));
  EXPECT_EQ(ReadFileBytes(Name("ours.bat")), ReadFileBytes(Name("ref.bat")) + "\r\n");
  EXPECT_EQ(ReadBatchFile(Name("ref.bat")), text + "\r\n");
}

TEST_F(AwkwardFiles, WorkspaceFilesGiveTheTextBack) {
  for (const auto& c : AwkwardTexts()) {
    WriteWorkspaceFile(Name("w.wor"), c.text);
    EXPECT_EQ(StripHeaderLines(ReadPlainFile(Name("w.wor"))), c.text) << c.name;
  }
}

TEST_F(AwkwardFiles, AwkwardFileNamesAreWrittenAndRead) {
  for (const std::string n : {"\xE9" "t\xE9.txt", "plan\xB2.txt", "a\xA0" "b.txt", "\x9C" "uvre.bat",
                              "\x80uro.wor", "fin .txt"}) {
    WritePlainFile(Name(n), "x\xE9");
    EXPECT_EQ(ReadPlainFile(Name(n)), "x\xE9") << Hex(n);
    EXPECT_TRUE(std::filesystem::exists(tree.Root() / ToUtf8(n))) << Hex(n);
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
      {"e_acute_exact", "\xC9" "cole", "\xC9", true},
      {"e_acute_other_case", "\xC9" "cole", "\xE9", false},
      {"oe_other_case", "\x8C" "uvre", "\x9C", false},
      {"nbsp_not_space", "a\xA0" "b", "a b", false},
      {"nbsp_exact", "a\xA0" "b", "\xA0", true},
      {"superscript_not_digit", "plan\xB2", "plan2", false},
      {"accent_in_place", "c\xF4te", "cot\xE9", false},
      {"nul_inside", std::string("x\0y", 3), std::string("\0y", 2), true},
      {"euro", "1\x80", "\x80", true},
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
  const auto msg = NotFoundMessage("\xE9\xA0\x9C");
  EXPECT_NE(msg.find("\"\xE9\xA0\x9C\""), std::string::npos);
}

TEST(AwkwardText, SearchPatternsIgnoreCaseOfAccentedLettersToo) {
  // The directory listing compares names as the file system does: every letter without regard
  // to case, where the folder-filter masks look at a-z only.
  EXPECT_TRUE(MatchesSearchPattern("\xC9" "COLE.TXT", "\xE9" "cole.txt"));
  EXPECT_TRUE(MatchesSearchPattern("\x9C*", "\x8C" "uvre"));
  EXPECT_TRUE(MatchesSearchPattern("*\xFF", "a\x9F"));
  EXPECT_FALSE(MatchesSearchPattern("plan2.*", "plan\xB2.txt"));
  EXPECT_FALSE(MatchesSearchPattern("a b", "a\xA0" "b"));
  EXPECT_FALSE(MatchesSearchPattern("cot\xE9", "c\xF4te"));
}

// ---- masks -----------------------------------------------------------------------------

TEST(AwkwardText, MasksIgnoreCaseForAToZOnly) {
  struct Case {
    const char* mask;
    std::string subject;
    bool matches;
  };
  const std::vector<Case> table = {
      {"*\\\xE9*\\*", "C:\\\xE9" "cole\\", true},
      {"*\\\xE9*\\*", "C:\\\xC9" "cole\\", false},
      {"*\\\xC9*\\*", "C:\\\xE9" "cole\\", false},
      {"*\\\x9C*\\*", "C:\\\x8C" "uvre\\", false},
      {"*\\\xFF*", "C:\\\x9F", false},
      {"*\\[\xE0-\xFF]*", "C:\\\xC9", false},
      {"*\\[\xC0-\xDE]*", "C:\\\xE9", false},
      {"*\\[a-z]*", "C:\\\xE9", false},
      {"*\\PLAN?\\*", "C:\\plan\xB2\\", true},
      {"*\\plan2\\*", "C:\\plan\xB2\\", false},
      {"*\\a b\\*", "C:\\a\xA0" "b\\", false},
      {"*\\?\\*", "C:\\\x80\\", true},
      {"*\\c\xF4te\\*", "C:\\C\xF4TE\\", true},
      {"*\\c\xF4te\\*", "C:\\cot\xE9\\", false},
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
                          "\xE2\x82\xAC" "uro", "\xCE\xA9", "\xF0\x9F\x98\x80", "Case", "case"})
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
  // 15 awkward folders, a decomposed one, 3 raw names and the deep one; the list keeps one of
  // École and école, one of Case and case, and one of Ω and the emoji, which both read "?".
  EXPECT_EQ(lines.size(), 17u);
  for (const auto& l : lines) EXPECT_EQ(l, "f.txt");
}

TEST_F(AwkwardTree, FolderNamesKeepTheirWindows1252Characters) {
  ListExtractionSettings s;
  s.outputMode = OutputMode::FoldersOnly;
  s.extractLastFolder = true;
  const Lines lines = Run(s);
  const std::set<std::string> got(lines.begin(), lines.end());
  for (const std::string n : {"c\xF4te", "cot\xE9", "plan2", "plan\xB2", "a\xA0" "b", "a b", "\xAA",
                              "trail ", "\x80uro", "bad?name", "cr?name", "lf?name", "deep",
                              "\xE9t\xE9 d\xE9" "compos\xE9"})
    EXPECT_EQ(got.count(n), 1u) << Hex(n);
  // École and école, Case and case: one of each pair.
  EXPECT_EQ(got.count("\xC9" "cole") + got.count("\xE9" "cole"), 1u);
  EXPECT_EQ(got.count("Case") + got.count("case"), 1u);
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
  s.fileFilter = "plan\xB2.*";
  EXPECT_EQ(Run(s), (Lines{"plan\xB2.txt"}));
  s.fileFilter = "plan?.txt";
  EXPECT_EQ(Run(s).size(), 2u);
  // A file name written with combining accents is found by the letters a user types.
  tree.File("E\xCC\x81" "te\xCC\x81.txt");
  s.fileFilter = "\xE9t\xE9.TXT";
  EXPECT_EQ(Run(s), (Lines{"\xC9t\xE9.txt"}));
}

TEST_F(AwkwardTree, FolderFilterIgnoresCaseOfAToZOnly) {
  ListExtractionSettings s;
  s.allLevels = true;
  s.fileFilter = "f.txt";
  s.folderFilter = "\xE9*";
  Lines lines = Run(s);
  ASSERT_EQ(lines.size(), 2u);  // école, and été décomposé whose accents were combining marks
  EXPECT_NE(lines[0].find("/\xE9" "cole/"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("/\xE9t\xE9 d\xE9" "compos\xE9/"), std::string::npos) << lines[1];
  s.folderFilter = "C*";
  lines = Run(s);
  // côte, cot?, Case/case (one), cr?name
  EXPECT_EQ(lines.size(), 4u);
}

}  // namespace
}  // namespace quillarde
