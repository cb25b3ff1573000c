// Protected values read back as they are: sh runs each copy, cmd's rules give the batch bytes.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "TempTree.h"
#include "generation/GenerationEngine.h"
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

// What sh prints when it runs `script`.
std::string RunSh(const testing::TempTree& tree, const std::string& script) {
  const auto file = tree.Root() / "copy.sh";
  const auto out = tree.Root() / "out";
  std::ofstream(file, std::ios::binary) << script;
  const std::string command = "sh '" + file.string() + "' >'" + out.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << script;
  return ReadAll(out);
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

TEST(ValueProtection, NoneIsTheCopyOfBefore) {
  for (const std::string& value : AwkwardValues()) {
    const std::string base = "echo \"NOMREP\" 'nomrep' NomRep~n\r\n";
    EXPECT_EQ(MakeCopy(base, "NOMREP", value, CopyOptions{}, 7), MakeCopy(base, "NOMREP", value))
        << value;
  }
}

}  // namespace
}  // namespace quillarde
