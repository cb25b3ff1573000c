#include "values/Scrute.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "MemoryFileSystem.h"
#include "TempTree.h"
#include "support/AsUser.h"
#include "platform/CodePage.h"

namespace quillarde {
namespace {

using testing::MemoryFileSystem;
using testing::DeepChain;
using testing::RemoveDeepChain;
using testing::TempTree;
using Log = std::vector<std::string>;

// Wires every event and the yield into one log: "exec", "F path", "D path", "Y", "fin".
void Record(TScruteDossier& scanner, Log& log, bool yields = true) {
  scanner.OnExecute = [&log](TScruteDossier&) { log.push_back("exec"); };
  scanner.OnFinExecute = [&log](TScruteDossier&) { log.push_back("fin"); };
  scanner.OnFichier = [&log](TScruteDossier&, const std::string& nom) {
    log.push_back("F " + nom);
  };
  scanner.OnDossier = [&log](TScruteDossier&, const std::string& nom) {
    log.push_back("D " + nom);
  };
  if (yields) scanner.Yield = [&log] { log.push_back("Y"); };
}

TEST(Scrute, ConstructionValues) {
  MemoryFileSystem fs({});
  const TScruteDossier scanner(fs);
  EXPECT_EQ(scanner.Dossier, "c:\\");
  EXPECT_EQ(scanner.Filtre, "*.*");
  EXPECT_TRUE(scanner.SousDossier);
  EXPECT_EQ(scanner.MaxPenetration, 10000);
  EXPECT_FALSE(scanner.Arret);
  EXPECT_FALSE(scanner.OnFichier || scanner.OnDossier || scanner.OnExecute ||
               scanner.OnFinExecute || scanner.Yield);
}

TEST(Scrute, WalkOrderPathsAndYieldPoints) {
  MemoryFileSystem fs(
      {"c:\\a.txt", "c:\\b.doc", "c:\\sub\\c.txt", "c:\\sub\\deep\\d.txt", "c:\\z.txt"});
  TScruteDossier scanner(fs, PathStyle::Windows());
  Log log;
  Record(scanner, log);
  scanner.Filtre = "*.txt;*.doc";
  scanner.Execute();
  EXPECT_EQ(log, (Log{"exec", "Y", "F c:\\a.txt", "Y", "F c:\\z.txt",  // first piece
                      "Y", "F c:\\b.doc",                              // second piece
                      "D c:\\sub", "Y", "F c:\\sub\\c.txt", "D c:\\sub\\deep", "Y",
                      "F c:\\sub\\deep\\d.txt",
                      "Y",  // after deep
                      "Y",  // after sub
                      "fin"}));
  EXPECT_EQ(fs.openListings, 0);
}

TEST(Scrute, FilePassYieldsForDotsAndFolders) {
  MemoryFileSystem fs({"c:\\p\\x.txt", "c:\\p\\s\\"});
  TScruteDossier scanner(fs, PathStyle::Windows());
  Log log;
  Record(scanner, log);
  scanner.Dossier = "c:\\p";
  scanner.Execute();
  // ".", "..", x.txt and s in the file pass; ".", ".." in s; one after s.
  EXPECT_EQ(
      log, (Log{"exec", "Y", "Y", "Y", "F c:\\p\\x.txt", "Y", "D c:\\p\\s", "Y", "Y", "Y", "fin"}));
}

TEST(Scrute, StartFolderAndSeparators) {
  struct Case {
    const char* name;
    PathStyle style;
    const char* dossier;
    const char* listed;    // the folder the first listing opens
    const char* reported;  // the file a.txt in it
  };
  const Case cases[] = {
      {"drive root", PathStyle::Windows(), "c:\\", "c:\\", "c:\\a.txt"},
      {"folder", PathStyle::Windows(), "c:\\data", "c:\\data", "c:\\data\\a.txt"},
      {"folder with separator", PathStyle::Windows(), "c:\\data\\", "c:\\data", "c:\\data\\a.txt"},
      {"native root", PathStyle::Native(), "/", "/", "/a.txt"},
      {"native folder", PathStyle::Native(), "/data", "/data", "/data/a.txt"},
      {"native folder with separator", PathStyle::Native(), "/data/", "/data", "/data/a.txt"},
  };
  for (const auto& c : cases) {
    const std::string sep(1, c.style.separator);
    MemoryFileSystem fs(
        {std::string(c.listed) + (std::string(c.listed).ends_with(sep) ? "" : sep) + "a.txt"},
        c.style);
    TScruteDossier scanner(fs, c.style);
    Log log;
    Record(scanner, log, false);
    scanner.Dossier = c.dossier;
    scanner.Execute();
    EXPECT_EQ(log, (Log{"exec", std::string("F ") + c.reported, "fin"})) << c.name;
    ASSERT_FALSE(fs.listed.empty()) << c.name;
    EXPECT_EQ(fs.listed.front().first, c.listed) << c.name;
  }
}

TEST(Scrute, DepthLimits) {
  MemoryFileSystem fs(
      {"c:\\t\\f0.txt", "c:\\t\\s1\\f1.txt", "c:\\t\\s1\\s2\\f2.txt", "c:\\t\\s1\\s2\\s3\\f3.txt"});
  const Log all = {"exec",
                   "F c:\\t\\f0.txt",
                   "D c:\\t\\s1",
                   "F c:\\t\\s1\\f1.txt",
                   "D c:\\t\\s1\\s2",
                   "F c:\\t\\s1\\s2\\f2.txt",
                   "D c:\\t\\s1\\s2\\s3",
                   "F c:\\t\\s1\\s2\\s3\\f3.txt",
                   "fin"};
  struct Case {
    const char* name;
    bool sousDossier;
    std::int32_t maxPenetration;
    Log expected;
  };
  const Case cases[] = {
      {"whole tree", true, 10000, all},
      {"largest limit", true, INT32_MAX, all},
      {"level 0 only", true, 0, {"exec", "F c:\\t\\f0.txt", "D c:\\t\\s1", "fin"}},
      {"levels 0 and 1",
       true,
       1,
       {"exec", "F c:\\t\\f0.txt", "D c:\\t\\s1", "F c:\\t\\s1\\f1.txt", "D c:\\t\\s1\\s2", "fin"}},
      {"below zero", true, -1, {"exec", "fin"}},
      {"smallest limit", true, INT32_MIN, {"exec", "fin"}},
      {"no sub-folders", false, 10000, {"exec", "F c:\\t\\f0.txt", "D c:\\t\\s1", "fin"}},
      {"no sub-folders below zero", false, -1, {"exec", "fin"}},
  };
  for (const auto& c : cases) {
    TScruteDossier scanner(fs, PathStyle::Windows());
    Log log;
    Record(scanner, log, false);
    scanner.Dossier = "c:\\t";
    scanner.SousDossier = c.sousDossier;
    scanner.MaxPenetration = c.maxPenetration;
    scanner.Execute();
    EXPECT_EQ(log, c.expected) << c.name;
  }
}

TEST(Scrute, DepthLimitReadAtEveryVisit) {
  MemoryFileSystem fs({"c:\\t\\s1\\f1.txt", "c:\\t\\s1\\s2\\f2.txt"});
  TScruteDossier scanner(fs, PathStyle::Windows());
  Log log;
  Record(scanner, log, false);
  scanner.OnDossier = [&log](TScruteDossier& sender, const std::string& nom) {
    log.push_back("D " + nom);
    sender.MaxPenetration = 1;
  };
  scanner.Dossier = "c:\\t";
  scanner.Execute();
  EXPECT_EQ(log, (Log{"exec", "D c:\\t\\s1", "F c:\\t\\s1\\f1.txt", "D c:\\t\\s1\\s2", "fin"}));
}

TEST(Scrute, FilterPieces) {
  MemoryFileSystem fs({"c:\\p\\x.txt", "c:\\p\\y.doc", "c:\\p\\ b.doc", "c:\\p\\notes.txt\\",
                       "c:\\p\\notes.txt\\deeper\\"});
  const std::string folders[] = {"D c:\\p\\notes.txt", "D c:\\p\\notes.txt\\deeper"};
  struct Case {
    const char* name;
    const char* filtre;
    Log files;
  };
  const Case cases[] = {
      {"a file matching two pieces",
       "*.txt;*.*",
       {"F c:\\p\\x.txt", "F c:\\p\\x.txt", "F c:\\p\\y.doc", "F c:\\p\\ b.doc"}},
      {"blank after the separator", "*.txt; *.doc", {"F c:\\p\\x.txt", "F c:\\p\\ b.doc"}},
      {"empty filter", "", {}},
      {"separator at the end", "*.txt;", {"F c:\\p\\x.txt"}},
      {"two separators in a row", "y.doc;;x.txt", {"F c:\\p\\y.doc", "F c:\\p\\x.txt"}},
      {"a single name in another case", "X.TXT", {"F c:\\p\\x.txt"}},
  };
  for (const auto& c : cases) {
    TScruteDossier scanner(fs, PathStyle::Windows());
    Log log;
    Record(scanner, log, false);
    scanner.Dossier = "c:\\p";
    scanner.Filtre = c.filtre;
    scanner.Execute();
    Log expected = {"exec"};
    expected.insert(expected.end(), c.files.begin(), c.files.end());
    expected.insert(expected.end(), std::begin(folders), std::end(folders));
    expected.push_back("fin");
    EXPECT_EQ(log, expected) << c.name;
  }
}

TEST(Scrute, PropertiesSetInOnExecuteCount) {
  MemoryFileSystem fs({"c:\\a\\x.txt", "c:\\a\\y.doc", "c:\\a\\s\\z.doc"});
  TScruteDossier scanner(fs, PathStyle::Windows());
  Log log;
  Record(scanner, log, false);
  scanner.OnExecute = [&log](TScruteDossier& sender) {
    log.push_back("exec");
    sender.Dossier = "c:\\a\\";
    sender.Filtre = "*.doc";
    sender.SousDossier = false;
    sender.Arret = true;  // cleared by the run
  };
  scanner.Execute();
  EXPECT_EQ(log, (Log{"exec", "F c:\\a\\y.doc", "D c:\\a\\s", "fin"}));
  EXPECT_FALSE(scanner.Arret);
}

TEST(Scrute, StopRequests) {
  MemoryFileSystem fs(
      {"c:\\t\\x1.txt", "c:\\t\\x2.txt", "c:\\t\\y.doc", "c:\\t\\a\\in.txt", "c:\\t\\b\\"});
  struct Case {
    const char* name;
    const char* stopAfter;  // the log line whose event sets Arret
    int stopAtYield;        // or the yield (counted from 1) that sets it
    Log expected;
  };
  const Case cases[] = {
      {"in OnDossier: the folder is not entered",
       "D c:\\t\\a",
       0,
       {"exec", "F c:\\t\\x1.txt", "F c:\\t\\x2.txt", "F c:\\t\\y.doc", "D c:\\t\\a", "fin"}},
      {"in OnFichier: the rest of the listing and the other pieces",
       "F c:\\t\\x1.txt",
       0,
       {"exec", "F c:\\t\\x1.txt", "fin"}},
      {"in the first yield: no entry is looked at", nullptr, 1, {"exec", "fin"}},
      {"in a yield before a file", nullptr, 2, {"exec", "F c:\\t\\x1.txt", "fin"}},
  };
  for (const auto& c : cases) {
    TScruteDossier scanner(fs, PathStyle::Windows());
    Log log;
    Record(scanner, log, false);
    const std::string stopAfter = c.stopAfter ? c.stopAfter : "";
    auto stopOn = [&](TScruteDossier& sender, const char* kind, const std::string& nom) {
      log.push_back(kind + nom);
      if (log.back() == stopAfter) sender.Arret = true;
    };
    scanner.OnFichier = [&](TScruteDossier& s, const std::string& nom) { stopOn(s, "F ", nom); };
    scanner.OnDossier = [&](TScruteDossier& s, const std::string& nom) { stopOn(s, "D ", nom); };
    int yields = 0;
    scanner.Yield = [&] {
      if (++yields == c.stopAtYield) scanner.Arret = true;
    };
    scanner.Dossier = "c:\\t";
    scanner.Filtre = "*.txt;*.doc";
    scanner.Execute();
    EXPECT_EQ(log, c.expected) << c.name;
    EXPECT_TRUE(scanner.Arret) << c.name << ": the request stays until the next run";
    EXPECT_EQ(fs.openListings, 0) << c.name;
  }
}

TEST(Scrute, FailureInACallbackEndsTheRun) {
  MemoryFileSystem fs({"c:\\t\\a\\b\\x.txt", "c:\\t\\a\\b\\y.txt", "c:\\t\\c\\"});
  enum class Where { kOnFichier, kOnDossier, kYield };
  for (const Where where : {Where::kOnFichier, Where::kOnDossier, Where::kYield}) {
    TScruteDossier scanner(fs, PathStyle::Windows());
    Log log;
    Record(scanner, log, false);
    std::string lastFolder;
    std::string thrownIn;
    auto fail = [&] {
      thrownIn = lastFolder;
      throw std::runtime_error("invalid");
    };
    if (where == Where::kOnFichier)
      scanner.OnFichier = [&](TScruteDossier&, const std::string&) { fail(); };
    scanner.OnDossier = [&](TScruteDossier&, const std::string& nom) {
      lastFolder = nom;
      if (where == Where::kOnDossier && nom == "c:\\t\\a\\b") fail();
    };
    if (where == Where::kYield)
      scanner.Yield = [&] {
        if (lastFolder == "c:\\t\\a\\b") fail();
      };
    scanner.Dossier = "c:\\t";
    EXPECT_THROW(scanner.Execute(), std::runtime_error);
    EXPECT_EQ(thrownIn, "c:\\t\\a\\b") << static_cast<int>(where) << ": thrown deep in the walk";
    EXPECT_EQ(fs.openListings, 0) << static_cast<int>(where);
    EXPECT_EQ(fs.openFolders, 0) << static_cast<int>(where);
    EXPECT_EQ(std::count(log.begin(), log.end(), "fin"), 0) << static_cast<int>(where);
  }
}

// A folder is read once, however many pieces the filter has.
TEST(Scrute, EachFolderReadOnceWhateverThePieces) {
  MemoryFileSystem fs({"c:\\t\\a.txt", "c:\\t\\s\\b.doc", "c:\\t\\s\\u\\"});
  for (const char* filtre : {"*.txt", "*.txt;*.doc", "", ";*.doc", "*.txt;*.doc;*;b*"}) {
    TScruteDossier scanner(fs, PathStyle::Windows());
    scanner.Dossier = "c:\\t";
    scanner.Filtre = filtre;
    fs.listed.clear();
    scanner.Execute();
    EXPECT_EQ(fs.listed.size(), 3u) << filtre;
  }
}

// However deep the walk goes, the listings open at once do not grow with it.
TEST(Scrute, OpenListingsDoNotGrowWithDepth) {
  std::string deep = "c:\\t";
  for (int i = 0; i < 50; ++i) deep += "\\s";
  MemoryFileSystem fs({deep + "\\x.txt", "c:\\t\\s\\y.txt"});
  TScruteDossier scanner(fs, PathStyle::Windows());
  std::size_t files = 0;
  scanner.OnFichier = [&](TScruteDossier&, const std::string&) { ++files; };
  scanner.Dossier = "c:\\t";
  scanner.Filtre = "*.txt;*.*";
  scanner.Execute();
  EXPECT_EQ(files, 4u);
  EXPECT_EQ(fs.mostOpenListings, 1);
  EXPECT_EQ(fs.openFolders, 0);
}

// The folders are read on several threads, ahead of the reports: whatever their number, the
// reports, the yields and what a stop leaves are those of a walk that reads one folder after
// the other.
TEST(Scrute, TheSameWalkOnAnyNumberOfThreads) {
  std::vector<std::string> paths;
  for (int a = 0; a < 6; ++a)
    for (int b = 0; b < 7; ++b) {
      const std::string folder = "c:\\t\\d" + std::to_string(a) + "\\e" + std::to_string(b);
      for (int f = 0; f < 3; ++f) paths.push_back(folder + "\\f" + std::to_string(f) + ".txt");
      paths.push_back(folder + "\\g\\h.doc");
      paths.push_back(folder + "\\z" + std::to_string(b) + ".doc");
    }
  MemoryFileSystem fs({});
  for (const std::string& path : paths) fs.Add(path);
  const auto walk = [&](unsigned threads, int stopAtYield) {
    TScruteDossier scanner(fs, PathStyle::Windows());
    scanner.Threads = threads;
    Log log;
    Record(scanner, log);
    int yields = 0;
    scanner.Yield = [&] {
      log.push_back("Y");
      if (++yields == stopAtYield) scanner.Arret = true;
    };
    scanner.Dossier = "c:\\t";
    scanner.Filtre = "*.doc;f1*;*.txt";
    scanner.Execute();
    EXPECT_EQ(fs.openFolders, 0);
    return log;
  };
  const Log reference = walk(1, 0);
  const auto yields = std::count(reference.begin(), reference.end(), "Y");
  ASSERT_GT(yields, 200);
  for (const unsigned threads : {2u, 3u, 8u, 16u}) {
    EXPECT_EQ(walk(threads, 0), reference) << threads << " threads";
    for (const int stop : {1, 40, static_cast<int>(yields / 2), static_cast<int>(yields - 1)}) {
      const Log stopped = walk(threads, stop);
      // Up to the yield that stopped it, the same; then only the yields on the way back up.
      auto at = reference.begin();
      for (int seen = 0; seen < stop; ++at) seen += *at == "Y";
      const auto cut = static_cast<std::size_t>(at - reference.begin());
      ASSERT_GE(stopped.size(), cut);
      EXPECT_EQ(Log(stopped.begin(), stopped.begin() + static_cast<long>(cut)), Log(reference.begin(), at))
          << threads << " threads, stop at yield " << stop;
      EXPECT_EQ(Log(stopped.begin() + static_cast<long>(cut), stopped.end() - 1),
                Log(stopped.size() - cut - 1, "Y"));
      EXPECT_EQ(stopped.back(), "fin");
    }
  }
}

// What the threads prepare reaches the report of its own entry, and stays where it is after
// the run, so a report may keep looking at it. The entries of a folder larger than a thread
// reads at once come unprepared past that point, the sub-folders among them included.
TEST(Scrute, PreparedBytesReachTheirEntriesAndStayInPlace) {
  MemoryFileSystem fs({});
  for (int a = 0; a < 4; ++a)
    for (int f = 0; f < 3; ++f) fs.Add("c:\\t\\d" + std::to_string(a) + "\\f" + std::to_string(f) + ".txt");
  for (int f = 0; f < 5000; ++f) fs.Add("c:\\t\\big\\g" + std::to_string(f) + ".txt");
  fs.Add("c:\\t\\big\\zsub\\x.txt");  // listed after the 5000 files
  for (const unsigned threads : {1u, 2u, 8u}) {
    TScruteDossier scanner(fs, PathStyle::Windows());
    scanner.Threads = threads;
    scanner.Dossier = "c:\\t";
    scanner.OnPrepare = [](bool folder, const std::string& nom, std::string& out) {
      out += folder ? "D:" : "F:";
      out += nom;
    };
    struct Seen {
      std::string path;
      std::string_view prepared;
    };
    std::vector<Seen> seen;
    scanner.OnFichier = [&](TScruteDossier& s, const std::string& nom) { seen.push_back({nom, s.Prepared()}); };
    scanner.OnDossier = [&](TScruteDossier& s, const std::string& nom) { seen.push_back({nom + "\\", s.Prepared()}); };
    scanner.Execute();
    ASSERT_EQ(seen.size(), 4u + 12u + 1u + 5000u + 2u) << threads << " threads";
    std::size_t unprepared = 0;
    for (const Seen& s : seen) {
      if (s.prepared.empty()) {
        ++unprepared;
        EXPECT_TRUE(s.path.starts_with("c:\\t\\big\\")) << s.path;
        continue;
      }
      const bool folder = s.path.back() == '\\';
      EXPECT_EQ(s.prepared, (folder ? "D:" : "F:") + (folder ? s.path.substr(0, s.path.size() - 1) : s.path))
          << threads << " threads";
    }
    // Past the first 4096 entries ("." and ".." among them): files and the sub-folder's own
    // report; the file inside that sub-folder is read ahead again.
    EXPECT_EQ(unprepared, (2u + 5000u - 4096u) + 1u) << threads << " threads";
    scanner.ReleasePrepared();
  }
}

// On the real file system.

std::vector<std::string> Sorted(Log log) {
  std::sort(log.begin(), log.end());
  return log;
}

TEST(ScruteNative, HiddenEntriesAndAccentedNames) {
  TempTree tree;
  tree.File(".hidden.txt");
  tree.File(".hdir/in.txt");
  tree.File("a/b/c.txt");
  tree.File("été/à.txt");
  TScruteDossier scanner;
  Log log;
  Record(scanner, log, false);
  scanner.Dossier = tree.Path() + "/";
  scanner.Execute();
  const std::string r = tree.Path();
  EXPECT_EQ(Sorted(log), Sorted({"exec", "F " + r + "/.hidden.txt", "D " + r + "/.hdir",
                                 "F " + r + "/.hdir/in.txt", "D " + r + "/a", "D " + r + "/a/b",
                                 "F " + r + "/a/b/c.txt", "D " + r + std::string("/été"),
                                 "F " + r + std::string("/été/à.txt"), "fin"}));
}

TEST(ScruteNative, LinksAreReportedButNotEntered) {
  TempTree tree;
  tree.File("a/x.txt");
  tree.Link("..", "a/loop");      // back to the start folder
  tree.Link("x.txt", "a/alias");  // a file through a link
  TScruteDossier scanner;
  Log log;
  Record(scanner, log, false);
  scanner.Dossier = tree.Path();
  scanner.Execute();
  const std::string r = tree.Path();
  EXPECT_EQ(Sorted(log), Sorted({"exec", "D " + r + "/a", "F " + r + "/a/x.txt",
                                 "F " + r + "/a/alias", "D " + r + "/a/loop", "fin"}));
}

// As root every folder can be read: the walk runs as a user who may not read "locked", which
// is reported and then gives nothing, while the walk goes on beside it.
TEST(ScruteNative, UnreadableFoldersGiveNothing) {
  TempTree tree;
  tree.File("locked/inside.txt");
  tree.File("open/inside.txt");
  tree.File("z.txt");
  chmod(tree.Root().c_str(), 0755);
  std::filesystem::permissions(tree.Root() / "locked", std::filesystem::perms::none);
  const std::string walked = testing::AsUser([&] {
    TScruteDossier scanner;
    Log log;
    Record(scanner, log, false);
    scanner.Dossier = tree.Path();
    scanner.Execute();
    std::string text;
    for (const std::string& line : Sorted(log)) text += line + "\n";
    return text;
  });
  const std::string r = tree.Path();
  std::string expected;
  for (const std::string& line : Sorted({"exec", "D " + r + "/locked", "D " + r + "/open",
                                         "F " + r + "/open/inside.txt", "F " + r + "/z.txt", "fin"}))
    expected += line + "\n";
  EXPECT_EQ(walked, expected);
}

// Names the text cannot spell: the walk enters the real folders by their own names (so a
// folder "??" beside "日本" is walked once, and so is the other), the reports show "?", and
// the run counts them.
TEST(ScruteNative, NamesOutsideTheCodePageLeadToTheirOwnFolders) {
  TempTree tree;
  struct Case {
    const char* native;  // the folder's name as the file system spells it
    const char* shown;   // its text in the reports
    bool exact;
  };
  const Case cases[] = {
      {"??", "??", true},
      {"日本", "日本", true},                                       // every character is a text's
      {"\xff\xfe", "\xEF\xBF\xBD\xEF\xBF\xBD", false},              // not UTF-8: U+FFFD for each byte
      {"caf\xc3\xa9", "caf\xc3\xa9", true},                        // café
      {"line\nbreak", "line?break", false},                      // one name, never two lines
      {"cr\rlf\r\n", "cr?lf??", false},
      {"\xe2\x82\xac\xe2\x84\xa2", "\xe2\x82\xac\xe2\x84\xa2", true},  // € ™
  };
  for (const Case& c : cases) tree.File(std::string(c.native) + "/" + c.native + ".txt");
  TScruteDossier scanner;
  scanner.SousDossier = true;
  std::vector<std::string> files;
  std::vector<std::string> folders;
  scanner.OnFichier = [&](TScruteDossier&, const std::string& nom) { files.push_back(nom); };
  scanner.OnDossier = [&](TScruteDossier&, const std::string& nom) { folders.push_back(nom); };
  scanner.Dossier = tree.Path();
  scanner.Filtre = "*.txt;*";  // a file matched twice is one name met
  scanner.Execute();

  const std::string r = tree.Path() + "/";
  std::vector<std::string> expectedFolders;
  std::vector<std::string> expectedFiles;
  std::size_t inexact = 0;
  for (const Case& c : cases) {
    expectedFolders.push_back(r + c.shown);
    for (int twice = 0; twice < 2; ++twice)
      expectedFiles.push_back(r + c.shown + "/" + c.shown + ".txt");
    if (!c.exact) inexact += 2;  // the folder and its file
  }
  EXPECT_EQ(Sorted(folders), Sorted(expectedFolders));
  EXPECT_EQ(Sorted(files), Sorted(expectedFiles));
  EXPECT_EQ(scanner.NomsInexacts().count, inexact);
  ASSERT_EQ(scanner.NomsInexacts().first.size(), 3u);
  for (const std::string& path : scanner.NomsInexacts().first)
    EXPECT_TRUE(path.find('?') != std::string::npos || path.find("\xEF\xBF\xBD") != std::string::npos) << path;
}

TEST(ScruteNative, InexactNamesNotice) {
  EXPECT_EQ(InexactNamesNotice({}), "");
  EXPECT_EQ(InexactNamesNotice({1, {"/d/caf?"}}),
            std::string("1 nom de fichier ou de dossier apparaît avec \"\uFFFD\" à la place\r\n"
                        "d'octets qui ne sont pas du texte UTF-8, ou \"?\" à la place d'un saut "
                        "de ligne :\r\n/d/caf?"));
  EXPECT_EQ(InexactNamesNotice({5, {"/d/a?", "/d/b?", "/d/c?"}}),
            std::string("5 noms de fichiers ou de dossiers apparaissent avec \"\uFFFD\" à la place\r\n"
                        "d'octets qui ne sont pas du texte UTF-8, ou \"?\" à la place d'un saut "
                        "de ligne.\r\nLes premiers :\r\n/d/a?\r\n/d/b?\r\n/d/c?\r\n..."));
  EXPECT_TRUE(InexactNamesNotice({3, {"/d/a?", "/d/b?", "/d/c?"}}).ends_with("/d/c?"));
}

// A chain of folders far deeper than the system's path limit and the open-file limit: the walk
// goes to the bottom, with at most a few files open whatever the depth.
TEST(ScruteNative, DeepTreeUnderALowOpenFileLimit) {
  TempTree tree;
  constexpr int kDepth = 3000;
  DeepChain(tree.Root(), kDepth);
  const auto openFiles = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                         std::filesystem::directory_iterator());
  };
  const auto before = openFiles();
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit low = saved;
  low.rlim_cur = 256;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);

  TScruteDossier scanner;
  int folders = 0;
  std::string deepest;
  decltype(openFiles()) most = 0;
  scanner.OnDossier = [&](TScruteDossier&, const std::string&) {
    ++folders;
    if (folders % 100 == 0) most = std::max(most, openFiles());
  };
  scanner.OnFichier = [&](TScruteDossier&, const std::string& nom) { deepest = nom; };
  scanner.Dossier = tree.Path();
  scanner.Execute();
  setrlimit(RLIMIT_NOFILE, &saved);

  EXPECT_EQ(folders, kDepth);
  std::string expected = tree.Path();
  for (int i = 0; i < kDepth; ++i) expected += "/d";
  EXPECT_EQ(deepest, expected + "/end.txt");
  EXPECT_LE(most, before + 3);
  EXPECT_EQ(openFiles(), before);
  RemoveDeepChain(tree.Root(), kDepth);
}

TEST(ScruteNative, FailureClosesEveryListing) {
  TempTree tree;
  tree.File("a/b/c/d/e/f/g/x.txt");
  const auto openFiles = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                         std::filesystem::directory_iterator());
  };
  const auto before = openFiles();
  TScruteDossier scanner;
  decltype(openFiles()) during = 0;
  scanner.OnFichier = [&](TScruteDossier&, const std::string&) {
    during = openFiles();
    throw std::runtime_error("invalid");
  };
  scanner.Dossier = tree.Path();
  EXPECT_THROW(scanner.Execute(), std::runtime_error);
  EXPECT_GT(during, 0);
  EXPECT_LE(during, before + 3);  // a chain: a folder, its sub-folder and its listing at most
  EXPECT_EQ(openFiles(), before);
}

TEST(ScruteNative, RootFolderIsListed) {
  TScruteDossier scanner;
  Log log;
  Record(scanner, log, false);
  scanner.Dossier = "/";
  scanner.Filtre = "";
  scanner.SousDossier = false;
  scanner.Execute();
  EXPECT_NE(std::find(log.begin(), log.end(), "D /tmp"), log.end());
  for (const std::string& line : log) EXPECT_FALSE(line.starts_with("D //")) << line;
}

}  // namespace
}  // namespace quillarde
