#include "values/ValueTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "common/Failure.h"
#include "support/ScriptedPrompts.h"
#include "common/TabTexts.h"
#include "common/TextLines.h"
#include "platform/CodePage.h"
#include "platform/Collation.h"

namespace quillarde {
namespace {

// Counts Show/Restore and remembers how deep the busy pointer was at each write.
class CountingPointer : public BusyPointer {
 public:
  void Show() override {
    ++shows;
    ++depth;
  }
  void Restore() override {
    ++restores;
    --depth;
  }
  int shows = 0;
  int restores = 0;
  int depth = 0;
};

class FakeHost : public ValueListHost {
 public:
  explicit FakeHost(std::string initial = {}, CountingPointer* watched = nullptr)
      : text(std::move(initial)), pointer(watched) {}
  std::string ValueListText() override { return text; }
  void SetValueListText(const std::string& newText) override {
    ++writes;
    if (pointer) depthAtWrite = pointer->depth;
    if (refuseWrite) throw Failure("refus");
    text = newText;
  }
  Lines& UndoSnapshot() override { return snapshot; }
  void SetStatusText(const std::string& newStatus) override { status = newStatus; }

  std::string text;
  Lines snapshot;
  std::string status = "avant";
  int writes = 0;
  int depthAtWrite = -1;
  bool refuseWrite = false;
  CountingPointer* pointer;
};

struct FolderRow {
  const char* name;
  const char* line;
  const char* removeFirst;
  const char* n1;
  const char* n2;
  const char* n3;
};

void CheckFolderRows(const std::vector<FolderRow>& rows, PathStyle style) {
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(RemoveFirstFolder(row.line, style), row.removeFirst);
    EXPECT_EQ(ExtractFolder(row.line, 0, style), "");
    EXPECT_EQ(ExtractFolder(row.line, 1, style), row.n1);
    EXPECT_EQ(ExtractFolder(row.line, 2, style), row.n2);
    EXPECT_EQ(ExtractFolder(row.line, 3, style), row.n3);
  }
}

TEST(FolderRules, WindowsStyle) {
  CheckFolderRows(
      {
          {"drive, two folders, file", R"(C:\Data\Projets\Plan.dwg)", R"(Projets\Plan.dwg)", "Data",
           "Projets", ""},
          {"no drive, trailing separator", R"(Data\Projets\)", R"(Projets\)", "Data", "Projets",
           ""},
          {"file in drive root", R"(C:\Plan.dwg)", "Plan.dwg", "", "", ""},
          {"drive root alone", R"(C:\)", "", "", "", ""},
          {"no separator", "Plan.dwg", "Plan.dwg", "", "", ""},
          {"drive letter without separator", R"(C:Data\Plan.dwg)", "Plan.dwg", "C:Data", "", ""},
          {"slashes are ordinary", "D:/Data/Plan.dwg", "D:/Data/Plan.dwg", "", "", ""},
          {"any first character before :\\", R"(#:\a\b)", "b", "a", "", ""},
          {"network path", R"(\\serveur\partage\f.txt)", R"(\serveur\partage\f.txt)", "", "",
           "serveur"},
      },
      PathStyle::Windows());
}

TEST(FolderRules, NativeStyle) {
  CheckFolderRows(
      {
          {"absolute path: the root gives an empty first folder", "/Data/Projets/Plan.dwg",
           "Data/Projets/Plan.dwg", "", "Data", "Projets"},
          {"relative, trailing separator", "Data/Projets/", "Projets/", "Data", "Projets", ""},
          {"root alone", "/", "", "", "", ""},
          {"no separator", "Plan.dwg", "Plan.dwg", "", "", ""},
          {"no drive prefix natively", "C:/Data/Plan.dwg", "Data/Plan.dwg", "C:", "Data", ""},
          {"backslashes are ordinary", R"(C:\Data\Plan.dwg)", R"(C:\Data\Plan.dwg)", "", "", ""},
      },
      PathStyle{'/', false});
}

TEST(FolderRules, RepeatedRemoveFirstFolderEndsWithoutSeparators) {
  std::string line = R"(C:\a\b\c\f.txt)";
  for (const char* expected : {R"(b\c\f.txt)", R"(c\f.txt)", "f.txt", "f.txt"}) {
    line = RemoveFirstFolder(line, PathStyle::Windows());
    EXPECT_EQ(line, expected);
  }
}

TEST(QuoteRules, QuoteLine) {
  EXPECT_EQ(QuoteLine("abc"), R"("abc")");
  EXPECT_EQ(QuoteLine(R"(a"b)"), R"("a""b")");
  EXPECT_EQ(QuoteLine(QuoteLine("abc")), R"("""abc""")");
  EXPECT_EQ(QuoteLine(" "), R"(" ")");
}

TEST(QuoteRules, UnquoteLine) {
  struct Row {
    const char* name;
    const char* line;
    const char* expected;
  };
  const Row rows[] = {
      {"not starting with a quote", R"(ab"c")", R"(ab"c")"},
      {"plain quoted", R"("abc")", "abc"},
      {"text after the closing mark is lost", R"("abc"def)", "abc"},
      {"no closing mark drops the last character", R"("abc)", "ab"},
      {"two quotes alone", R"("")", R"("")"},
      {"one quote alone", R"(")", R"(")"},
      {"quote and one letter", R"("a)", R"("a)"},
      {"doubled quote inside", R"("a""b")", R"(a"b)"},
      {"twice quoted, once removed", R"("""abc""")", R"("abc")"},
      {"doubled quote at the end, unclosed", R"("a"")", "a"},
      {"no closing mark drops the last accented letter whole", "\"ab\u00E9", "ab"},
      {"no closing mark drops the last Japanese character whole", "\"\u65E5\u672C", "\u65E5"},
      {"no closing mark drops an emoji whole", "\"x\U0001F600", "x"},
      {"quote and one accented letter", "\"\u0153", "\"\u0153"},
      {"empty line", "", ""},
  };
  for (const auto& row : rows) EXPECT_EQ(UnquoteLine(row.line), row.expected) << row.name;
}

TEST(QuoteTools, QuoteKeepsBreaksEmptyLinesAndMissingFinalBreak) {
  FakeHost host("abc\r\n\r\n  \r\nx\"y");
  host.snapshot = {"old"};
  QuoteValues(host);
  EXPECT_EQ(host.text, "\"abc\"\r\n\r\n\"  \"\r\n\"x\"\"y\"");
  EXPECT_EQ(host.snapshot, (Lines{"abc", "", "  ", "x\"y"}));
  EXPECT_EQ(host.writes, 1);
  EXPECT_EQ(host.status, "avant");

  host.text = "a\r\n\r\n";
  QuoteValues(host);
  EXPECT_EQ(host.text, "\"a\"\r\n\r\n");
}

TEST(QuoteTools, QuoteTwiceThenUnquoteTwice) {
  FakeHost host("abc\r\n");
  QuoteValues(host);
  QuoteValues(host);
  EXPECT_EQ(host.text, "\"\"\"abc\"\"\"\r\n");
  UnquoteValues(host);
  EXPECT_EQ(host.text, "\"abc\"\r\n");
  EXPECT_EQ(host.snapshot, Lines{"\"\"\"abc\"\"\""});
  UnquoteValues(host);
  EXPECT_EQ(host.text, "abc\r\n");
  EXPECT_EQ(host.status, "avant");
}

TEST(QuoteTools, EmptyListOnlyReplacesTheSnapshot) {
  FakeHost host;
  host.snapshot = {"old"};
  QuoteValues(host);
  EXPECT_EQ(host.text, "");
  EXPECT_TRUE(host.snapshot.empty());
  host.snapshot = {"old"};
  UnquoteValues(host);
  EXPECT_TRUE(host.snapshot.empty());
}

TEST(SortTools, KeepDuplicatesAndEmptyLinesDescendingIsTheExactReverse) {
  const ScopedCollationLocale french("fr_FR");
  CountingPointer pointer;
  const std::string original = "b\r\n\r\nB\r\na";
  FakeHost ascending(original, &pointer);
  SortValuesAscending(ascending, pointer);
  const Lines up = SplitLines(ascending.text);
  ASSERT_EQ(up.size(), 4u);
  EXPECT_EQ(up[0], "");
  EXPECT_EQ(up[1], "a");
  EXPECT_TRUE((up[2] == "b" && up[3] == "B") || (up[2] == "B" && up[3] == "b"));
  EXPECT_TRUE(EndsWithLineBreak(ascending.text));
  EXPECT_EQ(ascending.snapshot, (Lines{"b", "", "B", "a"}));
  EXPECT_EQ(ascending.depthAtWrite, 1);
  EXPECT_EQ(ascending.status, "avant");

  FakeHost descending(original, &pointer);
  SortValuesDescending(descending, pointer);
  Lines down = SplitLines(descending.text);
  std::reverse(down.begin(), down.end());
  EXPECT_EQ(down, up);
  EXPECT_EQ(pointer.shows, 2);
  EXPECT_EQ(pointer.restores, 2);
}

TEST(SortTools, CaseIsIgnored) {
  const ScopedCollationLocale french("fr_FR");
  NoBusyPointer pointer;
  FakeHost host("pomme\r\nBanane\r\ncerise\r\nabricot\r\nPoire\r\n");
  SortValuesAscending(host, pointer);
  EXPECT_EQ(host.text, "abricot\r\nBanane\r\ncerise\r\nPoire\r\npomme\r\n");
  SortValuesDescending(host, pointer);
  EXPECT_EQ(host.text, "pomme\r\nPoire\r\ncerise\r\nBanane\r\nabricot\r\n");
}

TEST(SortTools, EmptyListOnlyReplacesTheSnapshot) {
  NoBusyPointer pointer;
  FakeHost host;
  host.snapshot = {"old"};
  SortValuesAscending(host, pointer);
  EXPECT_EQ(host.text, "");
  EXPECT_TRUE(host.snapshot.empty());
}

TEST(SortTools, PointerComesBackWhenTheWriteFails) {
  CountingPointer pointer;
  FakeHost host("b\r\na\r\n", &pointer);
  host.refuseWrite = true;
  EXPECT_THROW(SortValuesAscending(host, pointer), Failure);
  EXPECT_EQ(pointer.depth, 0);
  EXPECT_EQ(host.text, "b\r\na\r\n");
}

TEST(SortDistinctRule, DropsRepeatsKeepingTheFirstAndTheLeadingEmptyLine) {
  const ScopedCollationLocale french("fr_FR");
  EXPECT_EQ(SortDistinct({"b", "B", "", "a", "A", "", "c"}), (Lines{"a", "b", "c"}));
  EXPECT_EQ(SortDistinct({"Zoo", "zoo", "ZOO"}), Lines{"Zoo"});
  EXPECT_EQ(SortDistinct({"zoo", "Zoo"}), Lines{"zoo"});
  EXPECT_EQ(SortDistinct({""}), Lines{});
  // Accents are not case: they stay apart, after the plain letter.
  EXPECT_EQ(SortDistinct({std::string("écrire"), std::string("école"), "Ecole", "ECOLE"}),
            (Lines{"Ecole", std::string("école"), std::string("écrire")}));
  // Nor are compatibility forms: a superscript, an ordinal or a no-break space makes another
  // line, after the plain one, whichever came first.
  EXPECT_EQ(SortDistinct({std::string("plan².txt"), "plan2.txt", std::string("Nº"), "no",
                          std::string("a\u00A0b"), "a b", std::string("PLAN².TXT")}),
            (Lines{"a b", std::string("a\u00A0b"), "no", std::string("Nº"), "plan2.txt",
                   std::string("plan².txt")}));
  EXPECT_EQ(SortDistinct({}), Lines{});
}

// Many lines with long shared beginnings, lines that begin others, and lines equal but for
// case, against a plain stable sort by CompareValues.
TEST(SortDistinctRule, AgreesWithAStableSortByCompareValues) {
  const ScopedCollationLocale french("fr_FR");
  std::mt19937 random(7);
  const std::string alphabet[] = {"a", "A", "b", "B", "z", "_", "\\", "1", "9", " "};
  Lines lines;
  for (int i = 0; i < 4000; ++i) {
    std::string line = random() % 2 ? "C:\\Projets\\Client_" : "";
    const int length = static_cast<int>(random() % 24);
    for (int j = 0; j < length; ++j) line += alphabet[random() % std::size(alphabet)];
    lines.push_back(line);
    if (random() % 4 == 0) lines.push_back(line.substr(0, random() % (line.size() + 1)));
  }
  Lines expected = lines;
  std::stable_sort(
      expected.begin(), expected.end(),
      [](const std::string& a, const std::string& b) { return CompareValues(a, b) < 0; });

  NoBusyPointer pointer;
  FakeHost host(WriteList(lines));
  SortValuesAscending(host, pointer);
  const Lines sorted = SplitLines(host.text);
  ASSERT_EQ(sorted.size(), expected.size());
  for (std::size_t i = 0; i < sorted.size(); ++i)
    ASSERT_EQ(CompareValues(sorted[i], expected[i]), 0) << i << ": " << sorted[i];

  Lines distinct;
  for (const auto& line : expected)
    if (distinct.empty() || CompareValues(distinct.back(), line) != 0) distinct.push_back(line);
  if (!distinct.empty() && distinct.front().empty()) distinct.erase(distinct.begin());
  EXPECT_EQ(SortDistinct(lines), distinct);
}

TEST(RemoveFirstFolders, EmptyListDoesNothingAtAll) {
  CountingPointer pointer;
  FakeHost host("", &pointer);
  host.snapshot = {"kept"};
  RemoveFirstFolders(host, pointer, PathStyle::Windows());
  EXPECT_EQ(host.writes, 0);
  EXPECT_EQ(host.snapshot, Lines{"kept"});
  EXPECT_EQ(host.status, "avant");
  EXPECT_EQ(pointer.shows, 0);
}

TEST(RemoveFirstFolders, CutsSortsWithoutRepeatsAndCounts) {
  const ScopedCollationLocale french("fr_FR");
  CountingPointer pointer;
  FakeHost host("C:\\A\\B\\f\r\nC:\\a\\b\\F\r\nD:\\x\r\nC:\\", &pointer);
  RemoveFirstFolders(host, pointer, PathStyle::Windows());
  EXPECT_EQ(host.text, "B\\f\r\nx\r\n");
  EXPECT_EQ(host.snapshot, (Lines{"C:\\A\\B\\f", "C:\\a\\b\\F", "D:\\x", "C:\\"}));
  EXPECT_EQ(host.status, "Le nombre de lignes de la liste de valeurs est : 2");
  EXPECT_EQ(host.depthAtWrite, 1);
  EXPECT_EQ(pointer.depth, 0);
  EXPECT_EQ(host.writes, 1);

  RemoveFirstFolders(host, pointer, PathStyle::Windows());
  EXPECT_EQ(host.text, "f\r\nx\r\n");
}

class ExtractFoldersTest : public ::testing::Test {
 protected:
  const ScopedCollationLocale french{"fr_FR"};
  CountingPointer pointer;
  FakeHost host{"C:\\A\\x\r\nC:\\a\\y\r\nC:\\B\\z", &pointer};
  ScriptedPrompts prompts;

  void Run(std::optional<std::string> entry) {
    prompts.inputAnswers.push_back(std::move(entry));
    RunCommand(prompts, [&] { ExtractFolders(host, pointer, prompts, PathStyle::Windows()); });
  }
};

TEST_F(ExtractFoldersTest, FirstFolderWithoutRegardToCase) {
  Run("1");
  ASSERT_EQ(prompts.asked.size(), 1u);
  EXPECT_EQ(prompts.asked[0].kind, ScriptedPrompts::Kind::InputBox);
  EXPECT_EQ(prompts.asked[0].caption, std::string("Choix du numéro du dossier"));
  EXPECT_EQ(prompts.asked[0].text, std::string("Veuillez indiquer le rang du dossier désiré"));
  EXPECT_EQ(prompts.asked[0].initial, "1");
  EXPECT_EQ(host.text, "A\r\nB\r\n");
  EXPECT_EQ(host.status, "Le nombre de lignes de la liste de valeurs est : 2");
  EXPECT_EQ(host.snapshot, (Lines{"C:\\A\\x", "C:\\a\\y", "C:\\B\\z"}));
  EXPECT_EQ(host.depthAtWrite, 1);
  EXPECT_EQ(pointer.depth, 0);
}

TEST_F(ExtractFoldersTest, LeadingZerosGiveTheSameRank) {
  host.text = "C:\\a\\b\\c\\f\r\n";
  Run("007");
  EXPECT_EQ(host.text, "");
  host.text = "a\\b\\c\\d\\e\\f\\g\\h\r\n";
  Run("007");
  EXPECT_EQ(host.text, "g\r\n");
  host.text = "a\\b\\c\\d\\e\\f\\g\\h\r\n";
  Run("7");
  EXPECT_EQ(host.text, "g\r\n");
}

TEST_F(ExtractFoldersTest, RankZeroOrTooHighEmptiesTheListAndUndoBringsItBack) {
  for (const char* entry : {"0", "3", "2147483647"}) {
    SCOPED_TRACE(entry);
    const std::string before = host.text;
    Run(entry);
    EXPECT_EQ(host.text, "");
    EXPECT_EQ(host.status, "Le nombre de lignes de la liste de valeurs est : 0");
    UndoValueTool(host);
    EXPECT_EQ(SplitLines(host.text), SplitLines(before));
  }
}

TEST_F(ExtractFoldersTest, CancelChangesNothing) {
  host.snapshot = {"kept"};
  Run(std::nullopt);
  EXPECT_EQ(host.writes, 0);
  EXPECT_EQ(host.snapshot, Lines{"kept"});
  EXPECT_EQ(host.status, "avant");
  EXPECT_EQ(pointer.shows, 0);
}

TEST_F(ExtractFoldersTest, EmptyListShowsNoInputBox) {
  host.text = "";
  host.snapshot = {"kept"};
  Run("1");
  EXPECT_TRUE(prompts.asked.empty());
  EXPECT_EQ(host.snapshot, Lines{"kept"});
  EXPECT_EQ(host.writes, 0);
}

TEST_F(ExtractFoldersTest, NonDigitEntriesAreRefusedAfterTheSnapshot) {
  for (const char* entry : {"abc", "-1", "1.5", " 1", "+1"}) {
    SCOPED_TRACE(entry);
    prompts.asked.clear();
    host.snapshot = {"old"};
    Run(entry);
    ASSERT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(prompts.asked[1].kind, ScriptedPrompts::Kind::Message);
    EXPECT_EQ(prompts.asked[1].text, std::string("Le numéro saisie n'est pas valide."));
    EXPECT_EQ(host.writes, 0);
    EXPECT_EQ(host.snapshot, (Lines{"C:\\A\\x", "C:\\a\\y", "C:\\B\\z"}));
    EXPECT_EQ(host.status, "avant");
  }
  EXPECT_EQ(pointer.shows, 0);
}

TEST_F(ExtractFoldersTest, UnconvertibleEntriesEndInTheErrorBox) {
  for (const char* entry : {"", "99999999999", "2147483648", "000002147483648"}) {
    SCOPED_TRACE(entry);
    prompts.asked.clear();
    host.snapshot = {"old"};
    Run(entry);
    ASSERT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(prompts.asked[1].kind, ScriptedPrompts::Kind::ApplicationError);
    EXPECT_EQ(prompts.asked[1].text,
              "'" + std::string(entry) + std::string("' n'est pas une valeur entière correcte."));
    EXPECT_EQ(host.writes, 0);
    EXPECT_EQ(host.snapshot, (Lines{"C:\\A\\x", "C:\\a\\y", "C:\\B\\z"}));
  }
  EXPECT_EQ(pointer.shows, 0);
}

TEST(UndoTool, IsAnExchange) {
  FakeHost host("a\r\nb");
  UndoValueTool(host);
  EXPECT_EQ(host.text, "");
  EXPECT_EQ(host.snapshot, (Lines{"a", "b"}));
  UndoValueTool(host);
  EXPECT_EQ(host.text, "a\r\nb\r\n");
  EXPECT_TRUE(host.snapshot.empty());
  EXPECT_EQ(host.status, "avant");
}

TEST(UndoTool, TwiceAfterASortComesBackToTheSortedList) {
  NoBusyPointer pointer;
  FakeHost host("b\r\na\r\n");
  SortValuesAscending(host, pointer);
  UndoValueTool(host);
  EXPECT_EQ(host.text, "b\r\na\r\n");
  UndoValueTool(host);
  EXPECT_EQ(host.text, "a\r\nb\r\n");
}

TEST(LineCount, Message) {
  EXPECT_EQ(LineCountMessage(0), "Le nombre de lignes de la liste de valeurs est : 0");
  EXPECT_EQ(LineCountMessage(1234567), "Le nombre de lignes de la liste de valeurs est : 1234567");
}

}  // namespace
}  // namespace quillarde
