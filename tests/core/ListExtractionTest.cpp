#include "values/ListExtraction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/ScriptedPrompts.h"
#include "common/TabTexts.h"
#include "common/TextLines.h"
#include "platform/CodePage.h"
#include "platform/Collation.h"
#include "values/Mask.h"
#include "FakeValueListHost.h"
#include "MemoryFileSystem.h"

namespace quillarde {
namespace {

namespace fs = std::filesystem;

using FakeHost = FakeValueListHost;

class RecordingView : public ListExtractionView {
 public:
  std::string upper, lower;
  std::vector<std::string> lowerHistory;
  bool stopShown = false;
  int browseFocused = 0;
  int repaints = 0;
  int filtersChanged = 0;
  std::function<void()> onFolderShown;  // called when a folder path reaches the lower line

  void SetUpperLine(const std::string& t) override { upper = t; }
  void SetLowerLine(const std::string& t) override {
    lower = t;
    lowerHistory.push_back(t);
    if (!t.empty() && t.find('/') != std::string::npos && onFolderShown) onFolderShown();
  }
  void RepaintNow() override { ++repaints; }
  void ShowStopButton() override { stopShown = true; }
  void HideStopButton() override { stopShown = false; }
  void FocusBrowseButton() override { ++browseFocused; }
  void FiltersChanged(const ListExtractionSettings&) override { ++filtersChanged; }
};

class CountingPointer : public BusyPointer {
 public:
  int shown = 0, restored = 0;
  void Show() override { ++shown; }
  void Restore() override { ++restored; }
};

// A temporary folder tree, removed with the fixture.
class ListExtractionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    root_ = fs::temp_directory_path() / ("quillarde-list-" + std::to_string(random()));
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  void File(const std::string& relative) {
    const fs::path path = root_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
  }
  void Folder(const std::string& relative) { fs::create_directories(root_ / relative); }
  // The path of an entry under the tree, as the run reports it.
  [[nodiscard]] std::string At(const std::string& relative = "") const {
    return root_.string() + "/" + relative;
  }

  // The common tree: files at levels 0 to 3, folders at levels 1 to 3.
  void CommonTree() {
    File("a.txt");
    File("b.doc");
    File("sub1/c.txt");
    File("sub1/deep/d.txt");
    File("sub1/deep/deeper/e.txt");
    File("sub2/a.txt");
  }

  ListExtractionSettings Settings() {
    ListExtractionSettings s;
    s.folder = At();
    return s;
  }

  void Run(ListExtractionSettings settings) { extraction_.Run(settings); }

  ScopedCollationLocale french_{"fr_FR"};
  fs::path root_;
  FakeHost host_;
  ScriptedPrompts prompts_;
  RecordingView view_;
  CountingPointer pointer_;
  ListExtraction extraction_{host_, prompts_, view_, pointer_, NativeFileSystem(),
                             PathStyle::Native()};
};

TEST_F(ListExtractionTest, FolderToAnalyseMustBeGivenAndExist) {
  struct Row {
    const char* name;
    std::string folder;
    std::string message;
  } rows[] = {
      {"empty", "", std::string("Vous devez spécifier un dossier à analyser")},
      {"missing", At("nowhere"), std::string("Le dossier spécifié n'existe pas")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    prompts_.asked.clear();
    host_.text = "old\r\n";
    ListExtractionSettings s = Settings();
    s.folder = row.folder;
    Run(s);
    ASSERT_EQ(prompts_.asked.size(), 1u);
    EXPECT_EQ(prompts_.asked[0].kind, ScriptedPrompts::Kind::Message);
    EXPECT_EQ(prompts_.asked[0].text, row.message);
    EXPECT_EQ(host_.text, "old\r\n");
    EXPECT_EQ(host_.snapshot, Lines{"kept"});
    EXPECT_EQ(pointer_.shown, 0);
  }
}

TEST(ListExtractionDepth, DepthLimitFollowsTheEnabledControls) {
  struct Row {
    const char* name;
    bool includeSub, all, allEnabled;
    int depth;
    bool depthEnabled;
    int expected;
  } rows[] = {
      {"sub-folders excluded", false, true, false, 7, false, 0},
      {"all levels", true, true, true, 7, false, 100},
      {"depth box", true, false, true, 7, true, 7},
      {"depth box above range", true, false, true, 500, true, 100},
      {"all checked but disabled keeps the last limit", true, true, false, 7, false, 42},
      {"depth box disabled keeps the last limit", true, false, true, 7, false, 42},
  };
  for (const Row& row : rows) {
    ListExtractionSettings s;
    s.includeSubFolders = row.includeSub;
    s.allLevels = row.all;
    s.allLevelsEnabled = row.allEnabled;
    s.depth = row.depth;
    s.depthEnabled = row.depthEnabled;
    EXPECT_EQ(DepthLimit(s, 42), row.expected) << row.name;
  }
}

TEST_F(ListExtractionTest, FoldersGoOneLevelDeeperThanFiles) {
  CommonTree();
  struct Row {
    const char* name;
    OutputMode mode;
    bool includeSub;
    int depth;
    std::vector<std::string> expected;
  } rows[] = {
      {"files, depth 0", OutputMode::FilesOnly, true, 0, {At("a.txt"), At("b.doc")}},
      {"files, sub-folders excluded", OutputMode::FilesOnly, false, 5, {At("a.txt"), At("b.doc")}},
      {"files, depth 1",
       OutputMode::FilesOnly,
       true,
       1,
       {At("a.txt"), At("b.doc"), At("sub1/c.txt"), At("sub2/a.txt")}},
      {"folders, depth 0", OutputMode::FoldersOnly, true, 0, {At("sub1/"), At("sub2/")}},
      {"folders, sub-folders excluded", OutputMode::FoldersOnly, false, 5,
       {At("sub1/"), At("sub2/")}},
      {"folders, depth 1",
       OutputMode::FoldersOnly,
       true,
       1,
       {At("sub1/"), At("sub1/deep/"), At("sub2/")}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ListExtractionSettings s = Settings();
    s.outputMode = row.mode;
    s.includeSubFolders = row.includeSub;
    s.depth = row.depth;
    Run(s);
    EXPECT_EQ(host_.text, WriteList(row.expected));
    EXPECT_EQ(host_.status, LineCountMessage(row.expected.size()));
  }
}

TEST_F(ListExtractionTest, FolderFilterKeepsMatchingFoldersAndAllBelowThem) {
  CommonTree();
  const std::string startName = root_.filename().string();
  const std::vector<std::string> everyFile = {At("a.txt"),           At("b.doc"),
                                              At("sub1/c.txt"),      At("sub1/deep/d.txt"),
                                              At("sub1/deep/deeper/e.txt"), At("sub2/a.txt")};
  const std::vector<std::string> everyFolder = {At("sub1/"), At("sub1/deep/"),
                                                At("sub1/deep/deeper/"), At("sub2/")};
  struct Row {
    const char* name;
    std::string filter;
    std::vector<std::string> files, folders;
  } rows[] = {
      {"one name",
       "sub1",
       {At("sub1/c.txt"), At("sub1/deep/d.txt"), At("sub1/deep/deeper/e.txt")},
       {At("sub1/"), At("sub1/deep/"), At("sub1/deep/deeper/")}},
      {"letter case ignored",
       "DEEP",
       {At("sub1/deep/d.txt"), At("sub1/deep/deeper/e.txt")},
       {At("sub1/deep/"), At("sub1/deep/deeper/")}},
      {"two pieces",
       "sub2;deeper",
       {At("sub1/deep/deeper/e.txt"), At("sub2/a.txt")},
       {At("sub1/deep/deeper/"), At("sub2/")}},
      {"consecutive folders",
       "sub1/deep",
       {At("sub1/deep/d.txt"), At("sub1/deep/deeper/e.txt")},
       {At("sub1/deep/"), At("sub1/deep/deeper/")}},
      {"the start folder's own name", startName, everyFile, everyFolder},
      {"no match", "none", {}, {}},
  };
  for (const Row& row : rows) {
    for (const OutputMode mode : {OutputMode::FilesOnly, OutputMode::FoldersOnly}) {
      SCOPED_TRACE(std::string(row.name) +
                   (mode == OutputMode::FilesOnly ? ", files" : ", folders"));
      ListExtractionSettings s = Settings();
      s.allLevels = true;
      s.folderFilter = row.filter;
      s.outputMode = mode;
      host_.text.clear();
      Run(s);
      EXPECT_EQ(SplitLines(host_.text), mode == OutputMode::FilesOnly ? row.files : row.folders);
    }
  }
}

TEST_F(ListExtractionTest, AllLevelsMeansOneHundredLevels) {
  // A chain of 103 nested folders, one file in each: files come from levels 0 to 100,
  // folders from levels 1 to 101.
  std::string chain;
  for (int level = 0; level <= 102; ++level) {
    File(chain + "f.txt");
    chain += "x/";
  }
  ListExtractionSettings s = Settings();
  s.allLevels = true;
  Run(s);
  std::string deepest;
  for (int level = 1; level <= 100; ++level) deepest += "x/";
  EXPECT_EQ(CountLines(host_.text), 101u);
  EXPECT_EQ(SplitLines(host_.text).back(), At(deepest + "f.txt"));
  s.outputMode = OutputMode::FoldersOnly;
  host_.text.clear();
  Run(s);
  EXPECT_EQ(CountLines(host_.text), 101u);
  EXPECT_EQ(SplitLines(host_.text).back(), At(deepest + "x/"));
}

TEST_F(ListExtractionTest, OutputFormsOfARun) {
  File("plan.final.txt");
  File("zz/.profile");
  File("one/a.txt");
  File("two/a.txt");
  ListExtractionSettings s = Settings();
  s.allLevels = true;
  s.withoutPath = true;
  s.withoutExtension = true;
  s.extractLastFolder = true;  // not applied: it belongs to the folders mode
  Run(s);
  // Sorted by full path, then reduced; equal forms stay where their paths put them.
  EXPECT_EQ(host_.text, WriteList({"a", "plan.final", "a", ""}));

  s.outputMode = OutputMode::FoldersOnly;
  Run(s);
  EXPECT_EQ(host_.text, WriteList({"one", "two", "zz"}));
}

TEST(ListExtractionForms, OutputFormTable) {
  struct Row {
    const char* entry;
    OutputMode mode;
    bool extractLast, withoutPath, withoutExtension;
    const char* expected;
  } rows[] = {
      {"C:\\Data\\Projets\\", OutputMode::FoldersOnly, true, false, false, "Projets"},
      {"C:\\Data\\Projets\\", OutputMode::FoldersOnly, false, true, true, "C:\\Data\\Projets\\"},
      {"C:\\Data\\plan.txt", OutputMode::FilesOnly, false, true, false, "plan.txt"},
      {"C:plan.txt", OutputMode::FilesOnly, false, true, false, "plan.txt"},
      {"C:\\Data\\plan.txt", OutputMode::FilesOnly, false, false, true, "C:\\Data\\plan"},
      {"C:\\Data.old\\notes", OutputMode::FilesOnly, false, false, true, "C:\\Data.old\\notes"},
      {"C:\\Data\\plan.final.txt", OutputMode::FilesOnly, false, true, true, "plan.final"},
      {"C:\\Data\\.profile", OutputMode::FilesOnly, false, true, true, ""},
      {"C:\\Data\\plan.txt", OutputMode::FilesOnly, true, false, false, "C:\\Data\\plan.txt"},
  };
  for (const Row& row : rows) {
    ListExtractionSettings s;
    s.outputMode = row.mode;
    s.extractLastFolder = row.extractLast;
    s.withoutPath = row.withoutPath;
    s.withoutExtension = row.withoutExtension;
    EXPECT_EQ(OutputForm(row.entry, s, PathStyle::Windows()), row.expected) << row.entry;
  }
  ListExtractionSettings s;
  s.withoutExtension = true;
  // Natively a colon is an ordinary character.
  EXPECT_EQ(OutputForm("/d/a:b.txt", s, PathStyle::Native()), "/d/a:b");
}

TEST_F(ListExtractionTest, ReplacingAsksFirstAndNoKeepsEverything) {
  File("a.txt");
  host_.text = "old\r\n";
  ListExtractionSettings s = Settings();
  s.folderFilter = "";
  prompts_.confirmAnswers = {false};
  extraction_.Run(s);
  ASSERT_EQ(prompts_.asked.size(), 1u);
  EXPECT_EQ(prompts_.asked[0].kind, ScriptedPrompts::Kind::Confirm);
  EXPECT_EQ(prompts_.asked[0].text,
            std::string("Vous allez écraser le texte qui apparaît dans l'onglet \"Liste de "
                     "valeurs\",\r\ndésirez-vous continuer ?"));
  EXPECT_EQ(host_.text, "old\r\n");
  EXPECT_EQ(host_.snapshot, Lines{"kept"});
  EXPECT_EQ(host_.status, "");
  EXPECT_EQ(s.folderFilter, "*");  // the one change a refusal keeps
  EXPECT_EQ(pointer_.shown, 0);

  prompts_.confirmAnswers = {true};
  extraction_.Run(s);
  EXPECT_EQ(host_.text, WriteList({At("a.txt")}));
  EXPECT_TRUE(host_.snapshot.empty());
}

TEST_F(ListExtractionTest, AddingKeepsTheOldLinesFirstWithoutAsking) {
  File("a.txt");
  File("b.txt");
  struct Row {
    const char* name;
    std::string old;
    std::string expected;
  } rows[] = {
      {"ends with a break", "z\r\n\r\ny\r\n", "z\r\n\r\ny\r\n"},
      {"no final break: the first entry starts its own line", "z\r\ny", "z\r\ny\r\n"},
      {"empty list", "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    host_.text = row.old;
    ListExtractionSettings s = Settings();
    s.addToCurrentList = true;
    prompts_.asked.clear();
    Run(s);
    EXPECT_TRUE(prompts_.asked.empty());
    const std::string expected = row.expected + WriteList({At("a.txt"), At("b.txt")});
    EXPECT_EQ(host_.text, expected);
    EXPECT_EQ(view_.upper, std::string("Nombre de valeurs dans la liste : ") +
                               std::to_string(CountLines(expected)));
    EXPECT_EQ(host_.status, LineCountMessage(CountLines(expected)));
  }
  // An empty entry after a list without a final break stays an empty line.
  host_.text = "z";
  ListExtractionSettings s = Settings();
  s.addToCurrentList = true;
  s.withoutPath = s.withoutExtension = true;
  File(".hidden");
  Run(s);
  EXPECT_EQ(host_.text, WriteList({"z", "", "a", "b"}));
}

TEST_F(ListExtractionTest, NothingFoundEmptiesTheListAndTheSnapshot) {
  CommonTree();
  host_.text = "old\r\n";
  ListExtractionSettings s = Settings();
  s.fileFilter = "*.none";
  Run(s);
  EXPECT_EQ(host_.text, "");
  EXPECT_TRUE(host_.snapshot.empty());
  EXPECT_EQ(view_.upper, std::string("Nombre de valeurs dans la liste : 0"));
  EXPECT_EQ(host_.status, LineCountMessage(0));
  // The tidy end of every run.
  EXPECT_EQ(view_.lower, "");
  EXPECT_FALSE(view_.stopShown);
  EXPECT_EQ(view_.browseFocused, 1);
  EXPECT_EQ(pointer_.shown, 1);
  EXPECT_EQ(pointer_.restored, 1);
  EXPECT_EQ(view_.repaints, 1);
}

TEST_F(ListExtractionTest, RepeatsAreKeptOnce) {
  File("a.txt");
  File("b.doc");
  ListExtractionSettings s = Settings();
  s.fileFilter = "*.txt;*.*";
  Run(s);
  EXPECT_EQ(host_.text, WriteList({At("a.txt"), At("b.doc")}));

  // Paths equal but for letter case are different files here: each stays once, however many
  // filters report it, in the form asked for.
  File("Case.txt");
  File("case.txt");
  File("Élan/f.txt");
  File("élan/f.txt");
  s.allLevels = true;
  s.fileFilter = "c*;C*;*.TXT";
  Run(s);
  std::vector<std::string> lines = SplitLines(host_.text);
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{At("Case.txt"), At("a.txt"), At("case.txt"),
                                             At("Élan/f.txt"), At("élan/f.txt")}));

  s.withoutPath = true;
  Run(s);
  lines = SplitLines(host_.text);
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{"Case.txt", "a.txt", "case.txt", "f.txt", "f.txt"}));
}

// A list long enough to be written on several threads: each path once, in the order of the
// comparison, paths equal but for letter case in the order they were met, whatever slices the
// list was cut into (the runs of equal keys cross any place a cut could fall).
TEST(ListExtractionLong, LongListsAreTheSortedDistinctPaths) {
  const ScopedCollationLocale french("fr_FR");
  testing::MemoryFileSystem fs({});
  std::vector<std::string> met;  // in the order the walk meets them
  for (int folder = 0; folder < 660; ++folder) {
    char name[32];
    std::snprintf(name, sizeof name, "c:\\t\\d%03d \u00e9\\", folder);
    for (int file = 0; file < 50; ++file) {
      // One to three spellings of a name: runs of equal keys of uneven lengths.
      int spellings = 1 + (file * 7 + folder) % 3;
      for (const char* form : {"f%02d.txt", "F%02d.TXT", "F%02d.txt"}) {
        if (spellings-- == 0) break;
        char f[16];
        std::snprintf(f, sizeof f, form, 49 - file);
        fs.Add(name + std::string(f));
        met.push_back(name + std::string(f));
      }
    }
  }
  ASSERT_GE(met.size(), ListExtraction::kEntriesOnThreads);
  FakeHost host;
  ScriptedPrompts prompts;
  NoListExtractionView view;
  NoBusyPointer pointer;
  ListExtraction extraction(host, prompts, view, pointer, fs, PathStyle::Windows());
  ListExtractionSettings settings;
  settings.folder = "c:\\t";
  settings.allLevels = true;
  settings.fileFilter = "*.txt;f*";  // every file reported twice
  host.text.clear();
  extraction.Run(settings);
  std::vector<std::string> expected = met;
  SortValues(expected);
  const std::vector<std::string> lines = SplitLines(host.text);
  EXPECT_EQ(lines.size(), expected.size());
  const auto differ = std::mismatch(lines.begin(), lines.end(), expected.begin(), expected.end());
  EXPECT_TRUE(differ.first == lines.end() && differ.second == expected.end())
      << "line " << (differ.first - lines.begin()) << ": "
      << (differ.first == lines.end() ? "(none)" : *differ.first) << " instead of "
      << (differ.second == expected.end() ? "(none)" : *differ.second);
  EXPECT_TRUE(host.text == WriteList(expected)) << "the lines' ends differ";
}

TEST_F(ListExtractionTest, EmptyFileFilterBecomesAllFiles) {
  File("a.txt");
  ListExtractionSettings s = Settings();
  s.fileFilter = "";
  extraction_.Run(s);
  EXPECT_EQ(s.fileFilter, "*.*");
  EXPECT_EQ(view_.filtersChanged, 1);
  EXPECT_EQ(host_.text, WriteList({At("a.txt")}));
}

TEST_F(ListExtractionTest, StopLoadsWhatWasFoundSorted) {
  for (int i = 0; i < 20; ++i) File("d" + std::to_string(100 + i) + "/f.txt");
  File("z.txt");
  ListExtractionSettings s = Settings();
  s.depth = 1;
  int folders = 0;
  auto now = std::chrono::steady_clock::time_point{};
  extraction_.SetClock([&now] { return now += std::chrono::seconds(1); });  // each one shown
  view_.onFolderShown = [&] {
    if (++folders == 3) extraction_.Stop();
  };
  Run(s);
  // z.txt of the start folder comes first in the walk, then the files of the folders visited
  // before the stop (the third folder is reported but not entered).
  const Lines lines = SplitLines(host_.text);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
  EXPECT_EQ(lines.back(), At("z.txt"));
  EXPECT_EQ(host_.status, LineCountMessage(3));
  EXPECT_FALSE(view_.stopShown);
  EXPECT_FALSE(extraction_.Running());

  // The next run starts afresh.
  view_.onFolderShown = nullptr;
  Run(s);
  EXPECT_EQ(CountLines(host_.text), 21u);
}

TEST_F(ListExtractionTest, InvalidFolderFilterEndsTheRunAndLeavesTheList) {
  CommonTree();
  host_.text = "old\r\n";
  ListExtractionSettings s = Settings();
  s.folderFilter = "ok;[x";
  s.outputMode = OutputMode::FoldersOnly;
  try {
    Run(s);
    FAIL() << "no failure";
  } catch (const EMaskException& failure) {
    EXPECT_EQ(std::string(failure.what()), std::string("'*/[x/*' est un masque incorrect à (7)"));
  }
  EXPECT_EQ(host_.text, "old\r\n");
  EXPECT_TRUE(host_.snapshot.empty());
  EXPECT_EQ(host_.status, "");
  EXPECT_EQ(view_.upper, std::string("Exploration du dossier :"));  // keeps its last text
  EXPECT_EQ(view_.lower, "");
  EXPECT_FALSE(view_.stopShown);
  EXPECT_EQ(view_.browseFocused, 1);
  EXPECT_EQ(pointer_.restored, pointer_.shown);
  EXPECT_FALSE(extraction_.Running());

  // Files only tests the folder filter only for files: a walk without files ends normally.
  fs::remove_all(root_);
  Folder("empty/inner");
  s.outputMode = OutputMode::FilesOnly;
  Run(s);
  EXPECT_EQ(host_.text, "");
}

TEST_F(ListExtractionTest, SecondRunCannotStartDuringAWalk) {
  File("a.txt");
  File("sub/b.txt");
  ListExtractionSettings s = Settings();
  s.depth = 1;
  int nested = 0;
  extraction_.SetYield([&] {
    if (nested++ == 0) {
      ListExtractionSettings other = Settings();
      other.folder = "";  // would ask something if it started
      extraction_.Run(other);
    }
  });
  Run(s);
  EXPECT_TRUE(prompts_.asked.empty());
  EXPECT_EQ(host_.text, WriteList({At("a.txt"), At("sub/b.txt")}));
}

// Names the text cannot spell are listed with U+FFFD or "?", each from its own folder, and one
// notice says so at the end; a name in any script is listed as it is.
TEST_F(ListExtractionTest, NamesShownWithQuestionMarksAreListedAndNoticed) {
  File("?\?/plain.txt");
  File("日本/other.txt");
  File("\xE9t\xE9/bad.txt");
  File("a\nb.txt");
  ListExtractionSettings s = Settings();
  s.includeSubFolders = true;
  s.depth = 1;
  Run(s);
  EXPECT_EQ(host_.text, At("?\?/plain.txt") + "\r\n" + At("a?b.txt") + "\r\n" +
                            At("日本/other.txt") + "\r\n" + At("\uFFFDt\uFFFD/bad.txt") + "\r\n");
  ASSERT_EQ(prompts_.asked.size(), 1u);
  EXPECT_EQ(prompts_.asked[0].kind, ScriptedPrompts::Kind::Information);
  EXPECT_TRUE(prompts_.asked[0].text.starts_with("2 noms ")) << prompts_.asked[0].text;
  EXPECT_NE(prompts_.asked[0].text.find(At("a?b.txt")), std::string::npos);

  prompts_.asked.clear();  // a run that meets none says nothing
  fs::remove_all(root_ / "\xE9t\xE9");
  fs::remove(root_ / "a\nb.txt");
  Run(s);
  EXPECT_TRUE(prompts_.asked.size() == 1 && prompts_.asked[0].kind == ScriptedPrompts::Kind::Confirm);
}

TEST_F(ListExtractionTest, ProgressShowsTheFolderBeingExplored) {
  File("sub/a.txt");
  extraction_.SetTextWidth([](const std::string& text) { return static_cast<int>(text.size()); });
  ListExtractionSettings s = Settings();
  Run(s);
  EXPECT_NE(std::find(view_.lowerHistory.begin(), view_.lowerHistory.end(), At("sub")),
            view_.lowerHistory.end());
  EXPECT_EQ(view_.lowerHistory.back(), "");
}

// The lower line shows the folder being explored at most once a slice, and only a folder it
// shows is measured and shortened.
TEST_F(ListExtractionTest, ProgressLineShowsAFolderOnceASlice) {
  for (int i = 0; i < 30; ++i) Folder("d" + std::to_string(100 + i));
  int measured = 0;
  extraction_.SetTextWidth([&measured](const std::string& text) {
    ++measured;
    return static_cast<int>(text.size());
  });
  struct Case {
    const char* name;
    std::chrono::milliseconds step;  // how far the clock moves at each reading
    std::size_t shown;               // folder paths that reach the lower line
  } cases[] = {{"a frozen clock shows the first folder only", std::chrono::milliseconds(0), 1},
               {"a slice between readings shows each folder", std::chrono::milliseconds(15), 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto now = std::chrono::steady_clock::time_point{};
    extraction_.SetClock([&now, step = c.step] { return now += step; });
    view_.lowerHistory.clear();
    measured = 0;
    host_.text.clear();
    Run(Settings());
    const auto folders = std::count_if(view_.lowerHistory.begin(), view_.lowerHistory.end(),
                                       [](const std::string& t) { return t.starts_with("/"); });
    EXPECT_EQ(static_cast<std::size_t>(folders), c.shown);
    EXPECT_EQ(static_cast<std::size_t>(measured), c.shown);  // short paths: one measure each
  }
}

TEST(ListExtractionDisplay, ShorteningCutsFromTheLeft) {
  const TextWidth width = [](const std::string& text) { return static_cast<int>(text.size()); };
  struct Row {
    const char* path;
    int maxWidth;
    PathStyle style;
    const char* expected;
  } rows[] = {
      {"C:\\aaaaaa\\bbbbbb\\c", 18, PathStyle::Windows(), "C:\\aaaaaa\\bbbbbb\\c"},
      {"C:\\aaaaaa\\bbbbbb\\c", 17, PathStyle::Windows(), "C:\\...\\bbbbbb\\c"},
      {"C:\\aaaaaa\\bbbbbb\\c", 14, PathStyle::Windows(), "C:\\...\\c"},
      {"C:\\aaaaaa\\bbbbbb\\c", 7, PathStyle::Windows(), "...\\c"},
      {"C:\\aaaaaa\\bbbbbb\\c", 4, PathStyle::Windows(), "c"},
      {"C:\\aaaaaa\\bbbbbb\\c", 0, PathStyle::Windows(), "c"},
      // The short forms of C:\a\b\c: the second step is wider than the first.
      {"C:\\a\\b\\c", 7, PathStyle::Windows(), "...\\c"},
      {"C:\\c", 3, PathStyle::Windows(), "\\c"},
      {"\\\\srv\\share\\c", 12, PathStyle::Windows(), "\\...\\share\\c"},
      {"/aaaaaa/bbbbbb/c", 13, PathStyle::Native(), "/.../bbbbbb/c"},
      {"/aaaaaa/bbbbbb/c", 6, PathStyle::Native(), "/.../c"},
      {"/aaaaaa/bbbbbb/c", 5, PathStyle::Native(), ".../c"},
      {"/aaaaaa/bbbbbb/c", 1, PathStyle::Native(), "c"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(ShortenPathForDisplay(row.path, row.maxWidth, width, row.style), row.expected)
        << row.path << " in " << row.maxWidth;
  // Without a way to measure, the path is shown whole.
  EXPECT_EQ(ShortenPathForDisplay("C:\\a\\b\\c", 0, {}, PathStyle::Windows()), "C:\\a\\b\\c");
}

}  // namespace
}  // namespace quillarde
