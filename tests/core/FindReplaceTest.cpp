#include "documents/FindReplace.h"

#include "common/EditorBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Failure.h"
#include "platform/CodePage.h"

namespace quillarde {
namespace {

// A text box as the three commands see it.
struct Box {
  std::string text;
  TextSelection selection;
};

// Runs one command ('F' find next, 'R' replace, 'A' replace all) and notes its outcome:
// 'F' found, 'N' not found (with the message), '-' nothing, 'A' replace all changed the text,
// 'a' replace all left it as it was.
char Apply(Box& box, char command, const std::string& find, const std::string& replacement,
         std::string* message = nullptr, std::size_t* firstLine = nullptr) {
  if (command == 'A') {
    ReplaceAllResult all = ReplaceAllInText(box.text, find, replacement);
    if (all.changed) box.text = std::move(all.text);
    box.selection = all.caret;
    return all.changed ? 'A' : 'a';
  }
  FindResult result = command == 'F' ? FindNextInText(box.text, box.selection, find)
                                     : ReplaceNextInText(box.text, box.selection, find, replacement);
  switch (result.outcome) {
    case FindOutcome::Nothing:
      return '-';
    case FindOutcome::NotFound:
      if (message) *message = result.message;
      return 'N';
    case FindOutcome::Found:
      if (command == 'R') {
        // The window puts the replacement over the replaced stretch alone: the same text.
        // Positions count characters: the stretch in bytes first.
        std::string spliced = box.text;
        const std::size_t from = Utf8OffsetOf(spliced, result.replaced.start);
        const std::size_t to = Utf8OffsetOf(spliced, result.replaced.start + result.replaced.length);
        spliced.replace(from, to - from, replacement);
        EXPECT_EQ(spliced, result.text);
        box.text = std::move(result.text);
      }
      box.selection = result.selection;
      if (firstLine) *firstLine = result.firstLine;
      return 'F';
  }
  return '?';
}

struct Case {
  const char* name;
  const char* text;
  TextSelection selection;
  const char* find;
  const char* replacement;
  const char* commands;
  const char* outcomes;
  const char* expectedText;
  TextSelection expectedSelection;
  std::size_t expectedFirstLine = 0;  // after the last command that found something
};

TEST(FindReplace, CommandsOverATable) {
  const Case cases[] = {
      {"successive finds, then no wrap-around", "un deux un trois un", {0, 0}, "un", "", "FFFF",
       "FFFN", "un deux un trois un", {17, 2}},
      {"find starts after the selection", "aaaa", {0, 2}, "a", "", "F", "F", "aaaa", {2, 1}},
      {"find at the caret itself", "abab", {2, 0}, "ab", "", "F", "F", "abab", {2, 2}},
      {"caret at the very end", "abc", {3, 0}, "a", "", "F", "N", "abc", {3, 0}},
      {"letter case kept", "Remplacer REMPLACER", {0, 0}, "remplacer", "x", "FR", "NN",
       "Remplacer REMPLACER", {0, 0}},
      {"accented case kept", "ÉTÉ", {0, 0}, "été", "x", "FRA", "NNa", "ÉTÉ", {3, 0}},
      {"accents differing in place", "élève", {0, 0}, "éléve", "", "F", "N", "élève", {0, 0}},
      {"inside a longer word", "bonjour", {0, 0}, "jour", "", "F", "F", "bonjour", {3, 4}},
      {"a line break counts two", "ab\r\ncd\r\nab", {1, 0}, "ab", "", "F", "F", "ab\r\ncd\r\nab",
       {8, 2}, 2},
      {"first line of a find", "x\r\ny\r\nz\r\nyes", {0, 0}, "yes", "", "F", "F",
       "x\r\ny\r\nz\r\nyes", {9, 3}, 3},
      {"replace the selected occurrence", "x1 x2 x3", {3, 2}, "x", "y", "R", "F", "x1 y2 x3",
       {4, 0}},
      {"replace with nothing selected", "x1 x2", {1, 0}, "x", "yy", "R", "F", "x1 yy2", {5, 0}},
      {"find then replace takes the found one", "ab ab", {1, 0}, "ab", "c", "FR", "FF", "ab c",
       {4, 0}},
      {"a by ab three times, then not found", "aaa", {0, 0}, "a", "ab", "RRRR", "FFFN", "ababab",
       {6, 0}},
      {"replacement holding the find text", "a a", {0, 0}, "a", "aa", "RRR", "FFN", "aa aa",
       {5, 0}},
      {"replace keeps the caret line", "a\r\nb\r\nb", {3, 0}, "b", "cc", "R", "F",
       "a\r\ncc\r\nb", {5, 0}, 1},
      {"replace all aa by b in aaa", "aaa", {0, 0}, "aa", "b", "A", "A", "ba", {2, 0}},
      {"replace all before the caret", "a-a-a", {5, 0}, "a", "bb", "A", "A", "bb-bb-bb", {8, 0}},
      {"replace all never searches what it inserted", "aaa", {1, 1}, "a", "aa", "A", "A",
       "aaaaaa", {6, 0}},
      {"replace all adds no line break", "a\r\nb\r\n", {0, 0}, "b", "c", "A", "A", "a\r\nc\r\n",
       {6, 0}},
      {"replace all without a match", "abc\r\n", {1, 0}, "z", "y", "A", "a", "abc\r\n", {5, 0}},
      {"replace all by nothing", "a, b, c", {0, 0}, ", ", "", "A", "A", "abc", {3, 0}},
      {"empty find text", "abc", {1, 1}, "", "x", "FRA", "--a", "abc", {3, 0}},
      {"find longer than the text", "ab", {0, 0}, "abc", "x", "FRA", "NNa", "ab", {2, 0}},
      {"find made of spaces", "a b  c   d", {0, 0}, "  ", "_", "FRA", "FFA", "a b_c_ d", {8, 0}},
      {"French characters", "cœur\u00A0¹²³ nº ª œ", {0, 0}, "œ", "oe", "FRA", "FFA",
       "coeur\u00A0¹²³ nº ª oe", {17, 0}},
      {"no-break space is not a space", "a\u00A0b", {0, 0}, " ", "_", "FA", "Na", "a\u00A0b",
       {3, 0}},
      {"superscripts", "x² x2 x²", {1, 0}, "x²", "y³", "RR", "FN", "x² x2 y³", {8, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Box box{std::string(c.text), c.selection};
    std::string outcomes;
    std::size_t firstLine = 0;
    for (const char* command = c.commands; *command; ++command)
      outcomes += Apply(box, *command, std::string(c.find), std::string(c.replacement), nullptr, &firstLine);
    EXPECT_EQ(outcomes, c.outcomes);
    EXPECT_EQ(box.text, std::string(c.expectedText));
    EXPECT_EQ(box.selection.start, c.expectedSelection.start);
    EXPECT_EQ(box.selection.length, c.expectedSelection.length);
    EXPECT_EQ(firstLine, c.expectedFirstLine);
  }
}

TEST(FindReplace, NotFoundMessageNamesTheFindTextAsTyped) {
  for (const char* find : {"abc", " ", "a \"b\"", "cœur\u00A0¹", "C:\\"}) {
    SCOPED_TRACE(find);
    Box box{"zzz", {0, 0}};
    std::string found, replaced;
    EXPECT_EQ(Apply(box, 'F', std::string(find), "", &found), 'N');
    EXPECT_EQ(Apply(box, 'R', std::string(find), "x", &replaced), 'N');
    const std::string expected = std::string("La chaîne \"") + std::string(find) + "\" est introuvable.";
    EXPECT_EQ(found, expected);
    EXPECT_EQ(replaced, expected);
  }
}

TEST(FindReplace, ManyMatchesOverManyLines) {
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "copy NOMREP\\a.txt NOMREP\r\n";
  const ReplaceAllResult all = ReplaceAllInText(text, "NOMREP", "Dossier");
  EXPECT_EQ(all.replacements, 200000u);
  EXPECT_EQ(all.text.size(), text.size() + 200000u);
  EXPECT_EQ(all.text.substr(0, 30), "copy Dossier\\a.txt Dossier\r\nco");
  EXPECT_EQ(all.caret.start, all.text.size());

  const FindResult last = FindNextInText(text, {text.size() - 10, 0}, "NOMREP");
  ASSERT_EQ(last.outcome, FindOutcome::Found);
  EXPECT_EQ(last.firstLine, 99999u);
}

TEST(FindReplace, AResultBeyondTheLongestLengthChangesNothing) {
  EXPECT_THROW((void)ReplaceAllInText("aaaa", "a", "bb", 7), Failure);
  EXPECT_EQ(ReplaceAllInText("aaaa", "a", "bb", 8).text, "bbbbbbbb");
  EXPECT_THROW((void)ReplaceNextInText("aaaa", {0, 0}, "a", "bbbb", 6), Failure);
  EXPECT_EQ(ReplaceNextInText("aaaa", {0, 0}, "a", "bbb", 6).text, "bbbaaa");
}

}  // namespace
}  // namespace quillarde
