#include "cli/GenOptions.h"

#include <gtest/gtest.h>

#include "platform/CodePage.h"

namespace quillarde {
namespace {

using Kind = GenCommand::Kind;

TEST(GenOptions, BothOptionFormsOperandsAndTheEndOfOptions) {
  const GenCommand c = ParseGenCommand({"--base=b.bat", "--placeholder", "--NOM", "--folder",
                                        "Éléments/", "--filter=*.txt;a b", "--format", "batch",
                                        "--output", "-", "--sort", "--quiet", "--dry-run",
                                        "--lossy", "--append", "f.wor"});
  ASSERT_EQ(c.kind, Kind::Generate) << c.usageError;
  const GenRequest& r = c.generate;
  EXPECT_EQ(r.baseFile, "b.bat");
  EXPECT_EQ(r.placeholder, "--NOM");  // a value is taken whatever it looks like
  EXPECT_EQ(r.folder, std::string("Éléments/"));
  EXPECT_EQ(r.filter, "*.txt;a b");
  EXPECT_FALSE(r.listFile);
  EXPECT_EQ(r.format, OutputFormat::Batch);
  EXPECT_EQ(r.outputFile, "-");
  EXPECT_TRUE(r.sort && r.quiet && r.dryRun && r.lossy);
  EXPECT_EQ(r.appendFile, "f.wor");

  const GenCommand plain = ParseGenCommand({"--base", "b", "--list", "l"});
  EXPECT_EQ(plain.generate.format, OutputFormat::Plain);
  EXPECT_EQ(plain.generate.outputFile, "-");
  EXPECT_FALSE(plain.generate.placeholder);  // left to the check, as an empty box is

  EXPECT_EQ(ParseGenCommand({"--base", "b", "--list", "l", "--", "--help"}).kind, Kind::BadUsage);
  EXPECT_EQ(ParseGenCommand({"-h"}).kind, Kind::Help);
  EXPECT_EQ(ParseGenCommand({"list", "-v"}).kind, Kind::Version);
}

// A value is read after its option whatever it looks like; help and version count only where
// an option stands, and end the parsing there.
TEST(GenOptions, HelpAndVersionOnlyWhereAnOptionStands) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    Kind kind;
  };
  const Case cases[] = {
      {"placeholder -v", {"--base", "b", "--list", "l", "--placeholder", "-v"}, Kind::Generate},
      {"placeholder --version", {"--base", "b", "--list", "l", "--placeholder", "--version"},
       Kind::Generate},
      {"output -h", {"--base", "b", "--list", "l", "--output", "-h"}, Kind::Generate},
      {"-o --help", {"--base", "b", "--list", "l", "-o", "--help"}, Kind::Generate},
      {"base=--help", {"--base=--help", "--list", "l"}, Kind::Generate},
      {"list output -v", {"list", "d", "--output", "-v"}, Kind::List},
      {"file filter -h", {"list", "d", "--file-filter", "-h"}, Kind::List},
      {"help after a bad option value", {"--base", "b", "--help", "--format", "doc"}, Kind::Help},
      {"help before the required options", {"--help"}, Kind::Help},
      {"help abbreviated", {"--he"}, Kind::Help},
      {"version abbreviated in list", {"list", "--vers"}, Kind::Version},
      {"help in a group of short options", {"-vh"}, Kind::Version},
      {"unknown option before help", {"--inconnue", "--help"}, Kind::BadUsage},
      {"help after the end of options", {"--base", "b", "--list", "l", "--", "-h"}, Kind::BadUsage},
  };
  for (const Case& c : cases) {
    const GenCommand g = ParseGenCommand(c.args);
    EXPECT_EQ(g.kind, c.kind) << c.name << ": " << g.usageError;
  }
  const GenCommand placeholder =
      ParseGenCommand({"--base", "b", "--list", "l", "--placeholder", "-v"});
  EXPECT_EQ(placeholder.generate.placeholder, "-v");
  EXPECT_EQ(ParseGenCommand({"--base", "b", "--list", "l", "-o", "--help"}).generate.outputFile,
            "--help");
  EXPECT_EQ(ParseGenCommand({"--base", "b", "--list", "l", "-o-h"}).generate.outputFile, "-h");
  EXPECT_EQ(ParseGenCommand({"list", "d", "-o", "-v"}).list.outputFile, "-v");
}

TEST(GenOptions, UniquePrefixesOfLongOptions) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string error;  // empty: accepted
  };
  const Case cases[] = {
      {"sor is sort", {"--base", "b", "--list", "l", "--sor"}, ""},
      {"pl= is placeholder", {"--base", "b", "--list", "l", "--pl=--x"}, ""},
      {"fol is folder", {"--base", "b", "--fol", "-"}, ""},
      {"fo is folder or format", {"--base", "b", "--fo", "x"}, "option ambiguë : --fo (--folder, --format)"},
      {"f names three", {"--base", "b", "--f", "x"}, "option ambiguë : --f (--folder, --filter, --format)"},
      {"folders only in list", {"--base", "b", "--folders"}, "--folders ne s'emploie qu'avec list"},
      {"folder in list begins two", {"list", "d", "--folder"},
       "option ambiguë : --folder (--folders, --folder-filter)"},
      {"files exact beats file-filter", {"list", "d", "--files"}, ""},
      {"dep= is depth", {"list", "d", "--dep=3"}, ""},
      {"empty name", {"--base", "b", "--=x"}, "option inconnue : --"},
      {"unknown short", {"--base", "b", "-x"}, "option inconnue : -x"},
      {"short output needs a value", {"--base", "b", "--list", "l", "-o"},
       "l'option -o demande une valeur"},
  };
  for (const Case& c : cases) {
    const GenCommand g = ParseGenCommand(c.args);
    if (c.error.empty()) {
      EXPECT_NE(g.kind, Kind::BadUsage) << c.name << ": " << g.usageError;
    } else {
      EXPECT_EQ(g.kind, Kind::BadUsage) << c.name;
      EXPECT_EQ(g.usageError, c.error) << c.name;
    }
  }
  EXPECT_TRUE(ParseGenCommand({"--base", "b", "--list", "l", "--sor"}).generate.sort);
  EXPECT_EQ(ParseGenCommand({"--base", "b", "--list", "l", "--pl=--x"}).generate.placeholder, "--x");
  EXPECT_EQ(ParseGenCommand({"list", "d", "--dep=3"}).list.settings.depth, 3);
}

// Every option of the table reaches the parser, the help and the completion.
TEST(GenOptions, TheTableMakesTheHelpTheManualAndTheCompletion) {
  const std::string help = GenHelpText();
  const std::string manual = GenManualPage("1.2", "2026-12-24");
  const std::string completion = GenBashCompletion();
  for (const GenOption& o : GenOptionTable()) {
    const std::string name(o.name);
    std::string roffName;
    for (char c : name) roffName += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(help.find("--" + name), std::string::npos) << name;
    EXPECT_NE(help.find(std::string(o.help.substr(0, 20))), std::string::npos) << name;
    EXPECT_NE(manual.find("\\fB\\-\\-" + roffName + "\\fR"), std::string::npos) << name;
    EXPECT_NE(completion.find("--" + name), std::string::npos) << name;
    // Each one is known to its command: a missing value, never an unknown option.
    std::vector<std::string> args;
    if (o.command == GenCommandName::List) args = {"list", "d"};
    args.push_back("--" + name);
    const GenCommand g = ParseGenCommand(args);
    EXPECT_EQ(g.usageError.find("inconnue"), std::string::npos) << name << ": " << g.usageError;
  }
  for (const std::string& line : [&] {
         std::vector<std::string> lines;
         for (std::size_t at = 0, end; at < help.size(); at = end + 1) {
           end = help.find('\n', at);
           lines.push_back(help.substr(at, end - at));
         }
         return lines;
       }()) {
    std::size_t characters = 0;
    for (char c : line) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    EXPECT_LE(characters, 79u) << line;
  }
}

TEST(GenOptions, ListOptionsBecomeTheDialogsSettings) {
  struct Case {
    std::vector<std::string> args;
    OutputMode mode;
    bool lastFolder, withoutPath, withoutExtension, all;
    int depth;
  };
  for (const Case& c : std::vector<Case>{
           {{"list", "d"}, OutputMode::FilesOnly, false, false, false, false, 0},
           {{"list", "--folders", "d", "--no-path"}, OutputMode::FoldersOnly, true, false, false, false, 0},
           {{"list", "d", "--files", "--no-path", "--no-extension", "--depth=100"},
            OutputMode::FilesOnly, false, true, true, false, 100},
           {{"list", "d", "--all", "--no-extension"}, OutputMode::FilesOnly, false, false, true, true, 0},
       }) {
    const GenCommand g = ParseGenCommand(c.args);
    ASSERT_EQ(g.kind, Kind::List) << g.usageError;
    const ListExtractionSettings& s = g.list.settings;
    EXPECT_EQ(s.folder, "d");
    EXPECT_EQ(s.outputMode, c.mode);
    EXPECT_EQ(s.extractLastFolder, c.lastFolder);
    EXPECT_EQ(s.withoutPath, c.withoutPath);
    EXPECT_EQ(s.withoutExtension, c.withoutExtension);
    EXPECT_EQ(s.allLevels, c.all);
    EXPECT_EQ(s.depth, c.depth);
    EXPECT_TRUE(s.includeSubFolders);
    EXPECT_EQ(s.folderFilter, "*");
    EXPECT_EQ(s.fileFilter, "*.*");
  }
  EXPECT_EQ(ParseGenCommand({"list", "d", "--folder-filter", "", "--file-filter", ""})
                .list.settings.folderFilter,
            "");  // the run gives the defaults, as the dialog's does
}

}  // namespace
}  // namespace quillarde

namespace quillarde {
namespace {

TEST(GenOptions, ProtectionAndDerivedForms) {
  const struct {
    std::vector<std::string> extra;
    Kind kind;
    ValueProtection protection;
    bool derived;
  } rows[] = {
      {{}, Kind::Generate, ValueProtection::None, false},
      {{"--protect", "none"}, Kind::Generate, ValueProtection::None, false},
      {{"--protect=batch"}, Kind::Generate, ValueProtection::Batch, false},
      {{"--protect", "sh", "--derived"}, Kind::Generate, ValueProtection::Shell, true},
      {{"--pro", "sh", "--der"}, Kind::Generate, ValueProtection::Shell, true},
      {{"--protect", "--derived"}, Kind::BadUsage, ValueProtection::None, false},
      {{"--protect", "cmd"}, Kind::BadUsage, ValueProtection::None, false},
      {{"--protect"}, Kind::BadUsage, ValueProtection::None, false},
      {{"--derived=yes"}, Kind::BadUsage, ValueProtection::None, false},
      {{"--d"}, Kind::BadUsage, ValueProtection::None, false},  // --derived or --dry-run
  };
  for (const auto& r : rows) {
    std::vector<std::string> args = {"--base", "b", "--list", "l"};
    args.insert(args.end(), r.extra.begin(), r.extra.end());
    const GenCommand c = ParseGenCommand(args);
    EXPECT_EQ(c.kind, r.kind) << testing::PrintToString(r.extra) << c.usageError;
    if (c.kind != Kind::Generate) continue;
    EXPECT_EQ(c.generate.protection, r.protection) << testing::PrintToString(r.extra);
    EXPECT_EQ(c.generate.derived, r.derived) << testing::PrintToString(r.extra);
  }
  EXPECT_EQ(ParseGenCommand({"--base", "b", "--list", "l", "--protect", "cmd"}).usageError,
            "protection inconnue : cmd (none, batch ou sh)");
}

}  // namespace
}  // namespace quillarde
