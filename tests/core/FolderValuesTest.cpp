#include "generation/FolderValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "MemoryFileSystem.h"
#include "TempTree.h"

namespace quillarde {
namespace {

using testing::MemoryFileSystem;
using testing::TempTree;
using Values = std::vector<std::string>;

TEST(FolderValues, ValuesOfPaths) {
  struct Case {
    const char* name;
    PathStyle style;
    const char* path;
    const char* ofFolder;
    const char* ofFile;
  };
  const Case cases[] = {
      {"windows", PathStyle::Windows(), "C:\\Data\\S1\\x.txt", "x.txt", "S1"},
      {"windows drive root", PathStyle::Windows(), "C:\\x.txt", "x.txt", "C:"},
      {"windows relative", PathStyle::Windows(), "S1\\x.txt", "x.txt", "S1"},
      {"native", PathStyle::Native(), "/data/S1/x.txt", "x.txt", "S1"},
      {"native root", PathStyle::Native(), "/x.txt", "x.txt", ""},
      {"no separator", PathStyle::Native(), "x.txt", "x.txt", ""},
      {"backslash in a native name", PathStyle::Native(), "/d/a\\b/x", "x", "a\\b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FolderValueOfFolder(c.path, c.style), c.ofFolder) << c.name;
    EXPECT_EQ(FolderValueOfFile(c.path, c.style), c.ofFile) << c.name;
  }
}

TEST(FolderValues, ParentFolderBoxText) {
  EXPECT_EQ(ParentFolderBoxText("C:\\", PathStyle::Windows()), "C:\\");
  EXPECT_EQ(ParentFolderBoxText("C:\\Data", PathStyle::Windows()), "C:\\Data\\");
  EXPECT_EQ(ParentFolderBoxText("/", PathStyle::Native()), "/");
  EXPECT_EQ(ParentFolderBoxText("/data", PathStyle::Native()), "/data/");
}

TEST(FolderValues, ScannerAsTheFormSetsItAndTheOptionsChangeIt) {
  MemoryFileSystem fs({});
  FolderValues source(fs, PathStyle::Windows());
  TScruteDossier& scanner = source.ScruteDossier1;
  EXPECT_EQ(scanner.Dossier, "c:\\");
  EXPECT_EQ(scanner.Filtre, "*.*");
  EXPECT_FALSE(scanner.SousDossier);
  EXPECT_EQ(scanner.MaxPenetration, 10000);
  EXPECT_TRUE(scanner.OnDossier && scanner.OnFichier);
  EXPECT_FALSE(scanner.OnExecute || scanner.OnFinExecute);
  EXPECT_FALSE(source.FilterOption());
  EXPECT_FALSE(source.Scanning());

  source.SetFilterOption(true);
  EXPECT_TRUE(scanner.SousDossier);
  EXPECT_EQ(scanner.MaxPenetration, 1);
  source.SetFilterOption(false);
  EXPECT_FALSE(scanner.SousDossier);
  EXPECT_EQ(scanner.MaxPenetration, 1) << "never set back";

  source.SetFilterFileName("x.txt");
  EXPECT_EQ(scanner.Filtre, "x.txt");
  EXPECT_FALSE(scanner.SousDossier);
  source.FileChosen("C:\\Docs\\y.txt");
  EXPECT_EQ(scanner.Filtre, "y.txt");
  EXPECT_TRUE(scanner.SousDossier);
  EXPECT_FALSE(source.FilterOption()) << "a file choice leaves the check box alone";
}

// One folder-mode run over `parent`, the way the generation command makes it.
Values Collect(FolderValues& source, const std::string& parent) {
  source.SetParentFolder(parent);
  Values values;
  source.Collect(values);
  std::sort(values.begin(), values.end());
  return values;
}

TEST(FolderValuesNative, WithoutFilterEveryDirectSubFolder) {
  TempTree tree;
  tree.Folder("P/A/deeper");
  tree.Folder("P/B");
  tree.Folder("P/.H");
  tree.File("P/f.txt");
  FolderValues source;
  EXPECT_EQ(Collect(source, tree.Path("P")), (Values{".H", "A", "B"}));
  EXPECT_EQ(Collect(source, tree.Path("P") + "/"), (Values{".H", "A", "B"}));
  EXPECT_EQ(Collect(source, tree.Path("P/B")), Values{}) << "no sub-folder, no value";
}

TEST(FolderValuesNative, WithFilterOneValuePerMatchingFile) {
  TempTree tree;
  tree.File("P/x.txt");
  tree.File("P/S1/x.txt");
  tree.File("P/S2/other.txt");
  tree.File("P/S3/deeper/x.txt");
  tree.File("P/S4/a.txt");
  tree.File("P/S4/b.txt");
  tree.File("P/S5/.X.TXT");
  struct Case {
    const char* name;
    const char* filter;
    Values expected;
  };
  const Case cases[] = {
      {"one name", "x.txt", {"P", "S1"}},
      {"a wildcard", "*.txt", {"P", "S1", "S2", "S4", "S4", "S5"}},
      {"two names", "a.txt;b.txt", {"S4", "S4"}},
      {"a hidden file in another case", ".x.txt", {"S5"}},
  };
  for (const auto& c : cases) {
    FolderValues source;
    source.SetFilterOption(true);
    source.SetFilterFileName(c.filter);
    EXPECT_EQ(Collect(source, tree.Path("P") + "/"), c.expected) << c.name;
  }
}

// In folder mode a sub-folder whose name is not UTF-8 gives its value with U+FFFD, and the run
// ends with one notice; a name in any script is a value as it is.
TEST(FolderValuesNative, NamesShownWithQuestionMarksAreNoticed) {
  TempTree tree;
  tree.Folder("P/??");
  tree.Folder("P/日本");
  tree.Folder("P/\xE9t\xE9");
  tree.Folder("P/ok");
  FolderValues source;
  EXPECT_EQ(Collect(source, tree.Path("P")), (Values{"??", "ok", "日本", "\uFFFDt\uFFFD"}));
  EXPECT_TRUE(source.Notice().starts_with("1 nom ")) << source.Notice();
  EXPECT_NE(source.Notice().find(tree.Path("P") + "/\uFFFDt\uFFFD"), std::string::npos);
  tree.Folder("P/ok/\xE9t\xE9");  // deeper: not met
  std::filesystem::remove(tree.Root() / "P/\xE9t\xE9");
  EXPECT_EQ(Collect(source, tree.Path("P")), (Values{"??", "ok", "日本"}));
  EXPECT_EQ(source.Notice(), "");
}

TEST(FolderValues, WindowsDriveRoot) {
  MemoryFileSystem fs({"C:\\x.txt", "C:\\S1\\x.txt", "C:\\S2\\"});
  FolderValues source(fs, PathStyle::Windows());
  EXPECT_EQ(Collect(source, "C:\\"), (Values{"S1", "S2"}));
  EXPECT_EQ(fs.listed.front().first, "C:\\");
  source.SetFilterOption(true);
  source.SetFilterFileName("x.txt");
  EXPECT_EQ(Collect(source, "C:\\"), (Values{"C:", "S1"}));
}

TEST(FolderValues, HandlersFollowTheOptionAsHeld) {
  MemoryFileSystem fs({"c:\\p\\s\\x.txt"});
  FolderValues source(fs, PathStyle::Windows());
  source.SetParentFolder("c:\\p");
  source.ScruteDossier1.SousDossier = true;  // a file choice, the check box unticked
  source.SetFilterFileName("x.txt");
  Values values;
  source.Collect(values);
  EXPECT_EQ(values, Values{"s"}) << "folders count, files do not";
}

TEST(FolderValues, ScanningOnlyDuringTheScan) {
  MemoryFileSystem fs({"c:\\p\\s\\"});
  FolderValues source(fs, PathStyle::Windows());
  source.SetParentFolder("c:\\p");
  bool seen = false;
  source.ScruteDossier1.Yield = [&] { seen = source.Scanning(); };
  Values values;
  source.Collect(values);
  EXPECT_TRUE(seen);
  EXPECT_FALSE(source.Scanning());

  source.ScruteDossier1.Yield = [] { throw std::runtime_error("stop"); };
  EXPECT_THROW(source.Collect(values), std::runtime_error);
  EXPECT_FALSE(source.Scanning()) << "also after a failure";
  // A report outside a scan has nowhere to go and is dropped.
  source.ScruteDossier1Dossier(source.ScruteDossier1, "c:\\p\\t");
  EXPECT_EQ(values, Values{"s"});
}

}  // namespace
}  // namespace quillarde
