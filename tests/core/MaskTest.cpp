#include "values/Mask.h"

#include <gtest/gtest.h>

#include "platform/CodePage.h"
#include "values/FolderFilter.h"

namespace quillarde {
namespace {

std::string Repeat(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(Mask, Matching) {
  struct Row {
    const char* name;
    std::string mask;
    std::string subject;
    bool matches;
  };
  const Row rows[] = {
      {"range takes both cases", R"(*\[a-c]*\*)", R"(C:\Beta\)", true},
      {"accented literal matches itself", std::string(R"(*\é*\*)"), std::string(R"(C:\école\)"), true},
      {"accented letters keep their case", std::string(R"(*\é*\*)"), std::string(R"(C:\École\)"), false},
      {"accented set member keeps its case", std::string("[é]"), std::string("É"), false},
      {"? takes one character", R"(*\a?\*)", R"(C:\ab\)", true},
      {"? takes exactly one", R"(*\a?\*)", R"(C:\a\)", false},
      {"? takes a backslash", "a?b", R"(a\b)", true},
      {"? after * is dropped", "x*?", "x", true},
      {"? between * and a literal is dropped", "a*?b", "ab", true},
      {"? alone is kept", "a?b", "ab", false},
      {"a-z ignore case", "abc", "ABC", true},
      {"A-Z ignore case", "ABC", "abc", true},
      {"whole subject only", "abc", "abcd", false},
      {"empty mask, empty subject", "", "", true},
      {"empty mask, some subject", "", "a", false},
      {"star matches empty", "*", "", true},
      {"stars in a row act as one", "**a", "a", true},
      {"star spans folders", R"(*\x\*)", R"(C:\a\b\x\c\)", true},
      {"backtracking", "*ab", "aab", true},
      {"backtracking across runs", "a*b*c", "aXbYbZc", true},
      {"order of literals", "a*b*c", "acb", false},
      {"negated set", "[!a-c]", "d", true},
      {"negated set excludes", "[!a-c]", "B", false},
      {"reversed range adds nothing", "[z-a]", "a", false},
      {"reversed range beside a member", "[z-ax]", "X", true},
      {"] after - is a bound", "[a-]]", "]", true},
      {"] after - bound covers Z", "[a-]]", "z", true},
      {"[ inside a set is a member", "[[]", "[", true},
      {"- later in a set is a member", "[a-c-]", "-", true},
      {"set takes one character", "[ab]", "ab", false},
  };
  for (const auto& row : rows)
    EXPECT_EQ(MatchesMask(row.mask, row.subject), row.matches) << row.name;
}

TEST(Mask, InvalidMasksAndTheirPositions) {
  struct Row {
    const char* name;
    std::string mask;
    int position;
  };
  const Row rows[] = {
      {"empty set", R"(*\[]\*)", 4},
      {"unclosed set", R"(*\[x\*)", 7},
      {"only ! in a set", "[!]", 3},
      {"- first in a set", "[-a]", 2},
      {"- first after !", "[!-a]", 3},
      {"bound missing at the end", "[a-", 4},
      {"[ at the end", "[", 2},
      {"] taken as a bound leaves the set open", "[a-]", 5},
      {"31st marked literal", Repeat("*a", 31), 62},
      {"31st mark on the end", Repeat("*a", 30) + "*", 62},
      {"31st marked set: its ]", Repeat("*a", 30) + "*[bc]", 65},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    try {
      (void)MatchesMask(row.mask, "");  // compiled before the subject is looked at
      ADD_FAILURE() << "compiled";
    } catch (const EMaskException& e) {
      EXPECT_EQ(e.what(), "'" + row.mask + std::string("' est un masque incorrect à (") +
                              std::to_string(row.position) + ")");
    }
  }
}

TEST(Mask, ThirtyMarksCompile) {
  EXPECT_TRUE(MatchesMask(Repeat("*a", 30), Repeat("a", 30)));
  EXPECT_TRUE(MatchesMask(Repeat("*a", 29) + "*", Repeat("xa", 29) + "yz"));
  EXPECT_TRUE(MatchesMask(Repeat("*?", 40), ""));  // dropped "?" after "*": one run
}

TEST(Mask, ManyRunsAgainstALongSubjectStayLinear) {
  const std::string mask = Repeat("*a", 29) + "*b";
  const std::string subject(200000, 'a');
  EXPECT_FALSE(MatchesMask(mask, subject));
  EXPECT_TRUE(MatchesMask(mask, subject + "b"));
  EXPECT_FALSE(MatchesMask(Repeat("*a", 29) + "*", Repeat("ab", 28)));
}

TEST(Mask, CompiledOnceMatchesMany) {
  TMask mask(R"(*\projets\*)");
  EXPECT_TRUE(mask.Matches(R"(C:\Projets\)"));
  EXPECT_TRUE(mask.Matches(R"(C:\x\PROJETS\y\)"));
  EXPECT_FALSE(mask.Matches(R"(C:\Projets2\)"));
  const TMask moved = std::move(mask);
  EXPECT_TRUE(moved.Matches(R"(\projets\)"));
}

TEST(FolderFilter, Split) {
  using Pieces = std::vector<std::string>;
  struct Row {
    const char* text;
    Pieces pieces;
  };
  const Row rows[] = {
      {"", {""}},
      {"a", {"a"}},
      {";", {""}},
      {"a;b;", {"a", "b"}},
      {";a", {"", "a"}},
      {"a; b", {"a", " b"}},
      {"a;;b", {"a", "", "b"}},
      {" ", {" "}},
  };
  for (const auto& row : rows) EXPECT_EQ(SplitFolderFilter(row.text), row.pieces) << row.text;
}

struct EntryRow {
  const char* name;
  std::vector<std::string> pieces;
  const char* path;
  bool folder;  // a folder entry, or else a file entry
  bool selected;
};

void CheckEntries(const std::vector<EntryRow>& rows, PathStyle style) {
  for (const auto& row : rows) {
    const bool selected = row.folder ? FolderEntrySelected(row.pieces, row.path, style)
                                     : FileEntrySelected(row.pieces, row.path, style);
    EXPECT_EQ(selected, row.selected) << row.name;
  }
}

TEST(FolderFilter, WindowsEntries) {
  CheckEntries(
      {
          {"one folder name, case ignored", {"projets"}, R"(C:\Data\Projets\Plans)", true, true},
          {"name must be whole", {"Proj"}, R"(C:\Data\Projets)", true, false},
          {"the entry's own name counts", {"Projets"}, R"(C:\Data\Projets)", true, true},
          {"consecutive folders", {R"(Projets\2020)"}, R"(C:\Projets\2020\a)", true, true},
          {"any piece selects", {"x", "Data"}, R"(C:\Data)", true, true},
          {"star selects every folder", {"*"}, R"(C:\a)", true, true},
          {"empty piece: network path", {""}, R"(\\serveur\partage)", true, true},
          {"empty piece: drive path", {""}, R"(C:\Data\x)", true, false},
          {"file judged by its folder", {"Data"}, R"(C:\Data\f.txt)", false, true},
          {"file's own name ignored", {"f.txt"}, R"(C:\Data\f.txt)", false, false},
          {"star: file in drive root", {"*"}, R"(C:\f.txt)", false, true},
          {"drive root rule needs the piece to match C:", {"data"}, R"(C:\f.txt)", false, false},
          {"drive root rule with the drive", {"c:"}, R"(C:\f.txt)", false, true},
          {"star: file one folder down", {"*"}, R"(C:\Data\f.txt)", false, true},
          {"star: relative folder part with one separator", {"*"}, R"(Data\f.txt)", false, false},
          {"colon cuts the folder part", {"*"}, "C:f.txt", false, false},
          {"drive root rule counts characters, not bytes", {"\xC3\xA9\xC3\xA9"},
           "\xC3\xA9\xC3\xA9\\f.txt", false, true},
      },
      PathStyle::Windows());
}

TEST(FolderFilter, StartFolderNameSelectsTheWholeWalk) {
  const std::vector<std::string> pieces = SplitFolderFilter("Projets");
  for (const char* folder : {R"(C:\Projets\a)", R"(C:\Projets\a\b)"})
    EXPECT_TRUE(FolderEntrySelected(pieces, folder, PathStyle::Windows())) << folder;
  for (const char* file : {R"(C:\Projets\f.txt)", R"(C:\Projets\a\b\g.txt)"})
    EXPECT_TRUE(FileEntrySelected(pieces, file, PathStyle::Windows())) << file;
}

TEST(FolderFilter, NativeEntries) {
  CheckEntries(
      {
          {"folder name", {"Projets"}, "/home/Projets/x", true, true},
          {"folder name, case ignored", {"projets"}, "/home/Projets", true, true},
          {"file in the root through the root rule", {"*"}, "/f.txt", false, true},
          {"empty piece matches the root's empty name", {""}, "/f.txt", false, true},
          {"named piece: file in the root", {"home"}, "/f.txt", false, false},
          {"file one folder down", {"*"}, "/home/f.txt", false, true},
          {"backslash is ordinary", {"a"}, R"(/x\a\y/f)", false, false},
          {"colon is ordinary", {"a:b"}, "/a:b/f", false, true},
          {"no folder part", {"*"}, "f.txt", false, false},
      },
      PathStyle{'/', false});
}

TEST(FolderFilter, InvalidPieceFailsWithTheWrappedMask) {
  try {
    (void)FolderEntrySelected({"[x"}, R"(C:\a)", PathStyle::Windows());
    ADD_FAILURE() << "no failure";
  } catch (const EMaskException& e) {
    EXPECT_EQ(e.what(), std::string(R"('*\[x\*' est un masque incorrect à (7))"));
  }
  EXPECT_THROW((void)FileEntrySelected({"[]"}, R"(C:\a\f)", PathStyle::Windows()), EMaskException);
  // The pieces are tried in order and the first success ends the test.
  EXPECT_TRUE(FolderEntrySelected({"a", "[x"}, R"(C:\a)", PathStyle::Windows()));
}

}  // namespace
}  // namespace quillarde
