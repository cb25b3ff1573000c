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
  EXPECT_EQ(r.folder, FromUtf8("Éléments/"));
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

  EXPECT_EQ(ParseGenCommand({"--base", "b", "--", "--help"}).kind, Kind::BadUsage);
  EXPECT_EQ(ParseGenCommand({"-h"}).kind, Kind::Help);
  EXPECT_EQ(ParseGenCommand({"list", "-v"}).kind, Kind::Version);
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
