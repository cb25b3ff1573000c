// Protected values read back as they are: sh runs each copy, cmd's rules give the batch bytes.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "TempTree.h"
#include "generation/GenerationEngine.h"
#include "generation/ValuePreview.h"
#include "platform/CodePage.h"

namespace quillarde {
namespace {

std::string T(std::string_view utf8) { return std::string(utf8); }

CopyOptions Protect(ValueProtection protection) {
  CopyOptions options;
  options.protection = protection;
  return options;
}

std::string Copy(const std::string& base, const std::string& value, ValueProtection protection) {
  return MakeCopy(base, "NOMREP", value, Protect(protection), 1);
}

// The preview of a list under sh protection, the placeholder NOMREP, saved with CR LF or LF.
ValuePreviewRequest ShellPreview(const std::string& base, bool crLfLineEnds) {
  ValuePreviewRequest request;
  request.generation.listMode = true;
  request.generation.placeholder = "NOMREP";
  request.generation.baseScript = base;
  request.generation.protection = ValueProtection::Shell;
  request.crLfLineEnds = crLfLineEnds;
  return request;
}

// The awkward values; every one of them is safe for sh.
const std::vector<std::string>& AwkwardValues() {
  static const std::vector<std::string> values = {
      "%", "%%", "50% off", "R&D", "a^b", "x|y", "<in>", "(a)", "it's", "say \"hi\"", "$HOME",
      "`cmd`", "a\\b", "*", "?", "~user", " leading", "-rf", T("é"), T("a\xC2\xA0" "b"),
      "", "a b\tc", "back\\", "'", "\"", "$(id)", "a;b", "#x", "two\nlines", "!x", "a'b\"c",
  };
  return values;
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What `shell` (sh is dash here) prints when it runs `script`.
std::string RunShell(const testing::TempTree& tree, const std::string& script, const std::string& shell,
                     bool mustSucceed = true) {
  const auto file = tree.Root() / "copy.sh";
  const auto out = tree.Root() / "out";
  std::ofstream(file, std::ios::binary) << script;
  const std::string command = shell + " '" + file.string() + "' >'" + out.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  if (mustSucceed) {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << script;
  }
  return ReadAll(out);
}

std::string RunSh(const testing::TempTree& tree, const std::string& script) { return RunShell(tree, script, "sh"); }

// The text's CR LF line breaks as LF, as a script for sh is saved.
std::string WithLf(std::string text) {
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
  return text;
}

// Each line puts the placeholder somewhere else; sh must print `before`, the value, `after`.
struct ShellLine {
  const char* name;
  std::string line;
  std::string before;
  std::string after;
};

TEST(ValueProtection, ShellPrintsEveryValueBackByteForByte) {
  const std::vector<ShellLine> lines = {
      {"outside quotes", "printf '%s\\n' NOMREP", "", ""},
      {"inside double quotes", "printf '%s\\n' \"NOMREP\"", "", ""},
      {"inside single quotes", "printf '%s\\n' 'NOMREP'", "", ""},
      {"glued to a word", "printf '%s\\n' pre-NOMREP.txt", "pre-", ".txt"},
      {"after an escaped double quote", "printf '%s\\n' \"a\\\"NOMREP\"", "a\"", ""},
      {"a backslash inside single quotes ends nothing", "printf '%s\\n' 'a\\'NOMREP", "a\\", ""},
      {"after an escaped single quote", "printf '%s\\n' \\'NOMREP", "'", ""},
      {"single quote inside double quotes", "printf '%s\\n' \"it's NOMREP\"", "it's ", ""},
      {"twice, in and out", "printf '%s\\n' NOMREP\"NOMREP\"", "", ""},
      {"double quotes of a command substitution in double quotes",
       "printf '%s\\n' \"$(printf '%s' \"NOMREP\")\"", "", ""},
      {"outside quotes in a command substitution in double quotes",
       "printf '%s\\n' \"$(printf '%s' NOMREP)\"", "", ""},
      {"a subshell's parentheses inside the substitution",
       "printf '%s\\n' \"$( (printf '%s' \"NOMREP\") )\"", "", ""},
      {"back in the double quotes after the substitution", "printf '%s\\n' \"$(printf a)NOMREP\"", "a", ""},
      {"arithmetic is no substitution", "printf '%s\\n' \"$((1+1))NOMREP\"", "2", ""},
      {"arithmetic inside the substitution", "printf '%s\\n' \"$(printf %s $((1+1)))NOMREP\"", "2", ""},
  };
  testing::TempTree tree;
  for (const ShellLine& l : lines) {
    for (const std::string& value : AwkwardValues()) {
      const std::string copy = Copy(l.line, value, ValueProtection::Shell);
      const std::string twice = l.line.find("NOMREP\"NOMREP") != std::string::npos ? value : "";
      EXPECT_EQ(RunSh(tree, std::string(copy) + "\n"), std::string(l.before + value + twice + l.after) + "\n")
          << l.name << " [" << std::string(value) << "] -> " << std::string(copy);
    }
  }
}

// Many values built from the characters sh treats specially, each context in one sh run: every
// value must come back between its markers.
TEST(ValueProtection, ShellReadsBackMixedValues) {
  const std::string alphabet = "a Z9_-.'\"\\$`!*?[]{}()|&;<>#~=%^\t\n,@+:/\u00E9";
  std::mt19937 random(20261226);
  std::vector<std::string> values;
  for (int i = 0; i < 300; ++i) {
    std::string v;
    const std::size_t length = random() % 9;
    for (std::size_t k = 0; k < length; ++k) {
      const std::size_t at = random() % (alphabet.size() - 1);
      // The last two bytes are one character (é): take them together.
      v += at >= alphabet.size() - 2 ? alphabet.substr(alphabet.size() - 2) : alphabet.substr(at, 1);
    }
    values.push_back(v);
  }
  testing::TempTree tree;
  for (const char* line : {"printf '<%s>\\n' NOMREP", "printf '<%s>\\n' \"NOMREP\"", "printf '<%s>\\n' 'NOMREP'"}) {
    std::string script;
    std::string expected;
    for (const std::string& value : values) {
      script += Copy(line, value, ValueProtection::Shell) + "\n";
      expected += "<" + value + ">\n";
    }
    EXPECT_EQ(RunSh(tree, script), expected) << line;
  }
}

TEST(ValueProtection, ShellQuotesOnlyWhatNeedsIt) {
  const struct {
    std::string value;
    std::string outside, inDouble, inSingle;
  } rows[] = {
      {"plain_name-1.2/a:b,c+d@e=f", "plain_name-1.2/a:b,c+d@e=f", "plain_name-1.2/a:b,c+d@e=f",
       "plain_name-1.2/a:b,c+d@e=f"},
      {"it's", "'it'\\''s'", "it's", "it'\\''s"},
      {"$HOME", "'$HOME'", "\\$HOME", "$HOME"},
      {"a\\b", "'a\\b'", "a\\\\b", "a\\b"},
      {"say \"hi\"", "'say \"hi\"'", "say \\\"hi\\\"", "say \"hi\""},
      {"`cmd`", "'`cmd`'", "\\`cmd\\`", "`cmd`"},
      {"", "''", "", ""},
      {"-rf", "-rf", "-rf", "-rf"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(Copy("NOMREP", r.value, ValueProtection::Shell), r.outside) << r.value;
    EXPECT_EQ(Copy("\"NOMREP\"", r.value, ValueProtection::Shell), "\"" + r.inDouble + "\"") << r.value;
    EXPECT_EQ(Copy("'NOMREP'", r.value, ValueProtection::Shell), "'" + r.inSingle + "'") << r.value;
  }
}

// cmd: % doubles everywhere; ^ & | < > take a ^ outside double quotes; a value holding ", ! or
// a line break is written as it is (the preview flags it).
TEST(ValueProtection, BatchBytesFromCmdsRules) {
  const struct {
    std::string value;
    std::string outside;
    std::string inDouble;
  } rows[] = {
      {"%", "%%", "%%"},
      {"%%", "%%%%", "%%%%"},
      {"50% off", "50%% off", "50%% off"},
      {"R&D", "R^&D", "R&D"},
      {"a^b", "a^^b", "a^b"},
      {"x|y", "x^|y", "x|y"},
      {"<in>", "^<in^>", "<in>"},
      {"(a)", "(a)", "(a)"},
      {"it's", "it's", "it's"},
      {"say \"hi\"", "say \"hi\"", "say \"hi\""},
      {"!x", "!x", "!x"},
      {"50% & \"quoted\"", "50% & \"quoted\"", "50% & \"quoted\""},
      {"two\nlines", "two\nlines", "two\nlines"},
      {"$HOME", "$HOME", "$HOME"},
      {"`cmd`", "`cmd`", "`cmd`"},
      {"a\\b", "a\\b", "a\\b"},
      {"*", "*", "*"},
      {"?", "?", "?"},
      {"~user", "~user", "~user"},
      {" leading", " leading", " leading"},
      {"-rf", "-rf", "-rf"},
      {T("é"), T("é"), T("é")},
      {T("a\xC2\xA0" "b"), T("a\xC2\xA0" "b"), T("a\xC2\xA0" "b")},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(Copy("echo NOMREP", r.value, ValueProtection::Batch), "echo " + r.outside) << r.value;
    EXPECT_EQ(Copy("echo \"NOMREP\"", r.value, ValueProtection::Batch), "echo \"" + r.inDouble + "\"")
        << r.value;
  }
}

TEST(ValueProtection, BatchQuotesReadFromTheLineUpToTheOccurrence) {
  const struct {
    const char* name;
    std::string base;
    std::string copy;
  } rows[] = {
      {"closed quotes before", "echo \"x\" NOMREP", "echo \"x\" R^&D"},
      {"escaped quote opens nothing", "echo ^\"NOMREP", "echo ^\"R^&D"},
      {"caret inside quotes is plain", "echo \"x^\"NOMREP", "echo \"x^\"R^&D"},
      {"quotes of the line before do not count", "echo \"open\r\necho NOMREP", "echo \"open\r\necho R^&D"},
      {"two occurrences, in and out", "echo \"NOMREP\" NOMREP", "echo \"R&D\" R^&D"},
  };
  for (const auto& r : rows) EXPECT_EQ(Copy(r.base, "R&D", ValueProtection::Batch), r.copy) << r.name;
}

// Here-documents and the quotes of ordinary lines, each base a text with CR LF breaks saved with
// LF: every value the preview does not flag comes back exactly from dash and from bash, and the
// preview flags exactly the values sh's rules cannot carry through a here-document's body.
struct HereContext {
  const char* name;
  std::string base;
  std::string printed;                     // what the shell prints, NOMREP standing for the value
  bool noLineBreak = false;                // a line break cannot be carried (a body, a comment)
  std::vector<std::string> delimiters;     // of the bodies whose line is the value alone
  bool stripTabs = false;                  // <<-, the value starting its line
};

const std::vector<HereContext>& HereContexts() {
  static const std::vector<HereContext> contexts = {
      {"plain word", "printf '%s\\n' NOMREP", "NOMREP\n", false, {}},
      {"double quotes", "printf '%s\\n' \"NOMREP\"", "NOMREP\n", false, {}},
      {"single quotes", "printf '%s\\n' 'NOMREP'", "NOMREP\n", false, {}},
      {"here-document", "cat <<EOF\r\nNOMREP\r\nEOF", "NOMREP\n", true, {"EOF"}},
      {"quoted delimiter", "cat <<'EOF'\r\nNOMREP\r\nEOF", "NOMREP\n", true, {"EOF"}},
      {"double-quoted delimiter", "cat <<\"EOF\"\r\nNOMREP\r\nEOF", "NOMREP\n", true, {"EOF"}},
      {"partly quoted delimiter", "cat <<E\\OF\r\nNOMREP\r\nEOF", "NOMREP\n", true, {"EOF"}},
      {"blank before the delimiter", "cat << EOF\r\nNOMREP\r\nEOF", "NOMREP\n", true, {"EOF"}},
      {"<<- with tabs", "cat <<-EOF\r\n\tNOMREP\r\n\tEOF", "NOMREP\n", true, {"EOF"}, true},
      {"<<- quoted", "cat <<-'EOF'\r\n\t\tNOMREP\r\n\tEOF", "NOMREP\n", true, {"EOF"}, true},
      {"quotes of the body are text", "cat <<EOF\r\n\"q\" 's' NOMREP\r\nEOF", "\"q\" 's' NOMREP\n", true, {}},
      {"two here-documents on a line", "cat <<A; cat <<'B'\r\nNOMREP\r\nA\r\nNOMREP\r\nB",
       "NOMREP\nNOMREP\n", true, {"A", "B"}},
      {"after the body", "cat <<EOF >/dev/null\r\nx\r\nEOF\r\nprintf '%s\\n' \"NOMREP\"", "NOMREP\n", false, {}},
      {"<< in a comment", "# cat <<EOF\r\nprintf '%s\\n' NOMREP", "NOMREP\n", false, {}},
      {"a comment", "printf '%s\\n' \"NOMREP\" # copie de NOMREP\r\nprintf '%s\\n' \"NOMREP\"", "NOMREP\nNOMREP\n", true, {}},
      {"<< as a shift", "echo $((1<<2)) >/dev/null\r\nprintf '%s\\n' NOMREP", "NOMREP\n", false, {}},
  };
  return contexts;
}

// sh's rules: a line break may end a here-document's body and ends a comment whatever the
// quotes; a body line equal to the delimiter ends the body; <<- drops the value's leading tabs.
bool HereBodyCannotCarry(const HereContext& c, const std::string& value) {
  if (!c.noLineBreak) return false;
  if (value.find_first_of("\r\n") != std::string::npos) return true;
  if (c.delimiters.empty()) return false;
  const std::string line = c.stripTabs ? value.substr(std::min(value.find_first_not_of('\t'), value.size())) : value;
  return (c.stripTabs && value.starts_with('\t')) ||
         std::find(c.delimiters.begin(), c.delimiters.end(), line) != c.delimiters.end();
}

TEST(ValueProtection, HereDocumentsAndQuotesReadBackByDashAndBash) {
  std::vector<std::string> values = AwkwardValues();
  for (const char* more : {"EOF", "\tEOF", "\tx", "EOF ", "'EOF'", "A", "B", "a\tb", "\u0153", "\u65E5\u672C", "$x\\"})
    values.emplace_back(more);
  testing::TempTree tree;
  for (const HereContext& c : HereContexts()) {
    ValuePreviewRequest request = ShellPreview(c.base, false);
    const ValuePreview preview = PreviewValues(request, values);
    std::string script;
    std::string printed;
    for (const PreviewRow& row : preview.rows) {
      const std::string copy = PreviewCopy(request, row);
      EXPECT_EQ(copy, Copy(c.base, row.value, ValueProtection::Shell)) << c.name;
      EXPECT_EQ(row.Has(ValueFlag::Unsafe), HereBodyCannotCarry(c, row.value))
          << c.name << " [" << row.value << "] -> " << copy;
      if (row.Has(ValueFlag::Unsafe)) continue;
      script += WithLf(copy + "\r\n");
      printed += MakeCopy(c.printed, "NOMREP", row.value);
    }
    for (const char* shell : {"dash", "bash"}) EXPECT_EQ(RunShell(tree, script, shell), printed) << c.name << ", " << shell;
  }
}

// What the preview says of a value that breaks a here-document, and that the shell agrees.
TEST(ValueProtection, HereDocumentFaultsAsTheShellShowsThem) {
  const struct {
    const char* name;
    std::string base;
    std::string value;
    std::vector<std::string> texts;
    std::string exact;  // what dash would print if the value came through
  } rows[] = {
      {"a line equal to the delimiter", "cat <<EOF\r\nNOMREP\r\nEOF\r\necho fin", "EOF",
       {"non protégeable : une ligne du document en ligne devient son délimiteur « EOF »"}, "EOF\nfin\n"},
      {"the delimiter with the line's text", "cat <<'FIN'\r\nFINNOMREP\r\nFIN", "",
       {"vide : la valeur à remplacer disparaît",
        "non protégeable : une ligne du document en ligne devient son délimiteur « FIN »"}, "FIN\n"},
      {"<<- takes the value's tabs", "cat <<-EOF\r\n\tNOMREP$\r\n\tEOF", "\tx",
       {"non protégeable : <<- retire les tabulations au début de sa ligne", "espaces au début ou à la fin"},
       "\tx$\n"},
      {"a line break", "cat <<'EOF'\r\nNOMREP\r\nEOF", "a\nEOF",
       {"non protégeable, écrite telle quelle : « \n »"}, "a\nEOF\n"},
  };
  testing::TempTree tree;
  for (const auto& r : rows) {
    ValuePreviewRequest request = ShellPreview(r.base, false);
    const ValuePreview preview = PreviewValues(request, {r.value});
    ASSERT_EQ(preview.rows.size(), 1u);
    EXPECT_EQ(RowFlagTexts(preview.rows[0]), r.texts) << r.name;
    EXPECT_NE(RunShell(tree, WithLf(PreviewCopy(request, preview.rows[0]) + "\r\n"), "dash", false), r.exact)
        << r.name;
  }
}

// Saved with CR LF, sh reads a CR with the last word of each line: the preview says so for the
// values standing in such a word, and only for them.
TEST(ValueProtection, CrLfLineEndsFlagTheValueEndingALine) {
  const struct {
    const char* name;
    std::string base;
    bool flagged;
    std::string exact;  // what sh prints when the value comes through
  } rows[] = {
      {"last word", "printf '<%s>\\n' NOMREP", true, "<R&D>\n"},
      {"last word, quoted", "printf '<%s>\\n' \"NOMREP\"", true, "<R&D>\n"},
      {"glued to the last word", "printf '<%s>\\n' 'NOMREP'.txt", true, "<R&D.txt>\n"},
      {"a word follows", "printf '<%s>\\n' NOMREP ''", false, "<R&D>\n"},
      {"an operator follows", "printf '<%s>\\n' \"NOMREP\";", false, "<R&D>\n"},
      {"a here-document's body", "cat <<EOF\r\n<NOMREP>\r\nEOF", true, "<R&D>\n"},
      {"a comment runs nothing", "printf '<%s>\\n' x # NOMREP", false, "<x>\n"},
  };
  testing::TempTree tree;
  for (const auto& r : rows) {
    ValuePreviewRequest request = ShellPreview(r.base, true);
    const ValuePreview preview = PreviewValues(request, {"R&D"});
    ASSERT_EQ(preview.rows.size(), 1u);
    const PreviewRow& row = preview.rows[0];
    EXPECT_EQ(row.Has(ValueFlag::Unsafe), r.flagged) << r.name;
    EXPECT_EQ(row.crBeforeLineEnd, r.flagged) << r.name;
    // The CR may break the line in other ways ("\r: not found"): only the value is looked at.
    const std::string printed = RunShell(tree, PreviewCopy(request, row) + "\r\n", "sh", false);
    EXPECT_EQ(printed.find(r.exact) != std::string::npos, !r.flagged) << r.name << ": " << printed;
    request.crLfLineEnds = false;
    EXPECT_FALSE(PreviewValues(request, {"R&D"}).rows[0].Has(ValueFlag::Unsafe)) << r.name;
  }
  const PreviewRow flagged = [] {
    PreviewRow row;
    row.flags = 1U << static_cast<unsigned>(ValueFlag::Unsafe);
    row.crBeforeLineEnd = true;
    return row;
  }();
  EXPECT_EQ(RowFlagTexts(flagged),
            std::vector<std::string>{"non protégeable : sh lit avec elle le CR de la fin de ligne CR LF"});
}

// Old-style backquotes: sh first takes a backslash off each \\ \` \$ of their text, then runs it
// as a command of its own. Each base sets x; every value the preview does not flag must come
// back from dash and from bash exactly, and the preview flags exactly what the rule says.
TEST(ValueProtection, BackquotesReadBackByDashAndBash) {
  enum class Flagged { Never, LineBreak, DoubleQuote, NotPlain };
  const struct {
    const char* name;
    std::string base;
    std::string printed;  // x, NOMREP standing for the value
    Flagged flagged;
  } rows[] = {
      {"backquotes", "x=`printf '%s' NOMREP`", "NOMREP", Flagged::Never},
      {"double quotes inside", "x=`printf '%s' \"NOMREP\"`", "NOMREP", Flagged::Never},
      {"single quotes inside", "x=`printf '%s' 'NOMREP'`", "NOMREP", Flagged::Never},
      {"backquotes in double quotes", "x=\"`printf '%s' NOMREP`\"", "NOMREP", Flagged::DoubleQuote},
      {"double quotes inside backquotes in double quotes", "x=\"`printf '%s' \"NOMREP\"`\"", "NOMREP",
       Flagged::DoubleQuote},
      {"in a command substitution", "x=$(y=`printf '%s' NOMREP`; printf '%s' \"$y\")", "NOMREP", Flagged::Never},
      {"a command substitution inside", "x=`printf '%s' \"$(printf '%s' NOMREP)\"`", "NOMREP", Flagged::Never},
      {"an escaped quote inside", "x=`printf '%s' \"\\\\\"NOMREP\"`", "\"NOMREP", Flagged::Never},
      {"after the backquotes", "x=`printf a`NOMREP", "aNOMREP", Flagged::Never},
      {"a backquote inside single quotes opens nothing", "x='`'NOMREP", "`NOMREP", Flagged::Never},
      {"a backquote in a comment opens nothing", "x=NOMREP # `NOMREP", "NOMREP", Flagged::LineBreak},
      {"nested backquotes", "x=`printf '%s' \\`printf '%s' NOMREP\\``", "NOMREP", Flagged::NotPlain},
  };
  std::vector<std::string> values = AwkwardValues();
  for (const char* more : {"x`id`y", "a\\\\b", "\\`", "\\$x", "\\\"", "\\'", "\u0153", "\u65E5\u672C", "plain-1.2"})
    values.emplace_back(more);
  const auto flagged = [](Flagged rule, const std::string& value) {
    switch (rule) {
      case Flagged::Never: return false;
      case Flagged::LineBreak: return value.find('\n') != std::string::npos;
      case Flagged::DoubleQuote: return value.find('"') != std::string::npos;
      case Flagged::NotPlain:
        return std::any_of(value.begin(), value.end(), [](char c) {
          return static_cast<unsigned char>(c) < 0x80 && !std::isalnum(static_cast<unsigned char>(c)) &&
                 std::string_view("_./:,+@=-").find(c) == std::string_view::npos;
        });
    }
    return true;
  };
  testing::TempTree tree;
  for (const auto& r : rows) {
    ValuePreviewRequest request = ShellPreview(r.base, false);
    const ValuePreview preview = PreviewValues(request, values);
    std::string script;
    std::string printed;
    for (const PreviewRow& row : preview.rows) {
      const std::string copy = PreviewCopy(request, row);
      EXPECT_EQ(copy, Copy(r.base, row.value, ValueProtection::Shell)) << r.name;
      EXPECT_EQ(row.Has(ValueFlag::Unsafe), flagged(r.flagged, row.value)) << r.name << " [" << row.value << "] -> " << copy;
      if (row.Has(ValueFlag::Unsafe)) continue;
      script += copy + "\nprintf '<%s>\\n' \"$x\"\n";
      printed += "<" + MakeCopy(r.printed, "NOMREP", row.value) + ">\n";
    }
    for (const char* shell : {"dash", "bash"}) EXPECT_EQ(RunShell(tree, script, shell), printed) << r.name << ", " << shell;
  }
}

// What the preview shows for a double quote inside "`...`", and the nested case.
TEST(ValueProtection, BackquoteFaultsSayWhichCharacters) {
  const struct {
    std::string base;
    std::string value;
    std::vector<std::string> texts;
  } rows[] = {
      {"x=\"`printf '%s' NOMREP`\"", "a\"b$", {"non protégeable, écrite telle quelle : « \" »"}},
      {"x=\"`printf '%s' NOMREP`\"", "a b$", {"caractères spéciaux protégés : «  $ »", "modifiée par la protection"}},
      {"x=`printf \\`printf NOMREP\\``", "a b", {"non protégeable, écrite telle quelle : «   »"}},
  };
  for (const auto& r : rows) {
    ValuePreviewRequest request = ShellPreview(r.base, false);
    const ValuePreview preview = PreviewValues(request, {r.value});
    ASSERT_EQ(preview.rows.size(), 1u);
    EXPECT_EQ(RowFlagTexts(preview.rows[0]), r.texts) << r.base << " [" << r.value << "]";
  }
}

TEST(ValueProtection, NoneIsTheCopyOfBefore) {
  for (const std::string& value : AwkwardValues()) {
    const std::string base = "echo \"NOMREP\" 'nomrep' NomRep~n\r\n";
    EXPECT_EQ(MakeCopy(base, "NOMREP", value, CopyOptions{}, 7), MakeCopy(base, "NOMREP", value))
        << value;
  }
}

}  // namespace
}  // namespace quillarde
