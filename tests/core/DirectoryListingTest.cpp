#include "platform/DirectoryListing.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "TempTree.h"
#include "support/AsUser.h"
#include "platform/CodePage.h"
#include "Windows1252.h"

namespace quillarde {
namespace {

using ::quillarde::testing::Cp1252;
using ::quillarde::testing::Cp1252Bytes;

using testing::TempTree;

TEST(MatchesSearchPattern, WindowsNameRules) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*.*", "readme", true},    {"*.*", ".", true},           {"*.*", "..", true},
      {"*", "a.b.c", true},       {"*.txt", "a.txt", true},     {"*.txt", "a.txt.bak", false},
      {"*.txt", ".txt", true},    {"*.txt", "atxt", false},     {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYc", true},   {"a*b*c", "acb", false},      {"?.txt", "a.txt", true},
      {"?.txt", "ab.txt", false}, {"?.txt", ".txt", false},     {"??", "..", true},
      {"X.TXT", "x.txt", true},   {"x.txt", "X.Txt", true},     {"x.txt", "x.txt2", false},
      {"x.txt", "ax.txt", false}, {"[ab].txt", "a.txt", false}, {"[ab].txt", "[ab].txt", true},
      {"a.*", "a", true},         {"a.*", "ab", false},         {"a.*", "a.b", true},
      {"*b.*", "x.yb", true},     {" *.doc", " a.doc", true},   {" *.doc", "a.doc", false},
      {"", "a", false},           {"*.", "a.", true},           {"sub/x", "x", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchesSearchPattern(c.pattern, c.name), c.matches)
        << '"' << c.pattern << "\" against \"" << c.name << '"';
}

TEST(MatchesSearchPattern, AccentedLettersIgnoreCase) {
  EXPECT_TRUE(MatchesSearchPattern(std::string("été*"), std::string("ÉTÉ.txt")));
  EXPECT_TRUE(MatchesSearchPattern(std::string("œ?"), std::string("Œx")));
  EXPECT_FALSE(MatchesSearchPattern(std::string("e*"), std::string("été")));
}

struct Listed {
  std::string name;
  bool isFolder;
  bool isLink;
  friend bool operator==(const Listed&, const Listed&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Listed& l) {
    return out << l.name << (l.isFolder ? " folder" : " file") << (l.isLink ? " link" : "");
  }
};

std::vector<Listed> ListAll(const std::string& folder, const std::string& pattern) {
  std::vector<Listed> out;
  const auto listing = NativeFileSystem().List(folder, pattern);
  DirectoryEntry entry;
  while (listing->Next(entry)) out.push_back({entry.name, entry.isFolder, entry.isLink});
  std::sort(out.begin(), out.end(),
            [](const Listed& a, const Listed& b) { return a.name < b.name; });
  return out;
}

std::size_t OpenFiles() {
  return static_cast<std::size_t>(std::distance(
      std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator()));
}

TEST(NativeListing, EntriesKindsDotsAndHidden) {
  TempTree tree;
  tree.File("a.txt");
  tree.File(".hidden");
  tree.Folder("sub");
  tree.Folder(".hdir");
  tree.Link("sub", "to-sub");
  tree.Link("a.txt", "to-a");
  tree.Link("missing", "broken");
  const std::vector<Listed> all = {
      {".", true, false},        {"..", true, false},     {".hdir", true, false},
      {".hidden", false, false}, {"a.txt", false, false}, {"broken", false, true},
      {"sub", true, false},      {"to-a", false, true},   {"to-sub", true, true},
  };
  EXPECT_EQ(ListAll(tree.Path(), "*.*"), all);
  EXPECT_EQ(ListAll(tree.Path(), "*"), all);
  EXPECT_EQ(ListAll(tree.Path(), "*.txt"), (std::vector<Listed>{{"a.txt", false, false}}));
  EXPECT_EQ(ListAll(tree.Path(), "A.TXT"), (std::vector<Listed>{{"a.txt", false, false}}));
  EXPECT_EQ(ListAll(tree.Path(), "?"), (std::vector<Listed>{{".", true, false}}));
  EXPECT_EQ(ListAll(tree.Path(), ""), std::vector<Listed>{});
}

TEST(NativeListing, FoldersThatGiveNothing) {
  TempTree tree;
  tree.File("a.txt");
  EXPECT_EQ(ListAll(tree.Path("missing"), "*.*"), std::vector<Listed>{});
  EXPECT_EQ(ListAll(tree.Path("a.txt"), "*.*"), std::vector<Listed>{});
  EXPECT_EQ(ListAll("", "*.*"), std::vector<Listed>{});
  // A NUL would cut the path short and list the folder in front of it.
  EXPECT_EQ(ListAll(tree.Path() + std::string("\0/x", 3), "*.*"), std::vector<Listed>{});
}

// As root every folder can be read: the listing runs as a user who may not read "locked".
TEST(NativeListing, UnreadableFolderGivesNothing) {
  TempTree tree;
  tree.File("locked/inside.txt");
  tree.File("open/inside.txt");
  chmod(tree.Root().c_str(), 0755);
  std::filesystem::permissions(tree.Root() / "locked", std::filesystem::perms::none);
  const auto names = [](const std::vector<Listed>& listed) {
    std::string text;
    for (const Listed& l : listed) text += l.name + ";";
    return text;
  };
  const std::string seen = testing::AsUser([&] {
    return "locked: " + names(ListAll(tree.Path("locked"), "*.*")) +
           " open: " + names(ListAll(tree.Path("open"), "*.*"));
  });
  EXPECT_EQ(seen, "locked:  open: .;..;inside.txt;");
}

TEST(NativeListing, NamesCrossTheCodePage) {
  TempTree tree;
  tree.File("été/É.TXT");
  tree.File("日本.txt");
  tree.File("\xff.bin");
  tree.Folder("\xC0\xAF");  // an overlong "/" must not become a path step
  EXPECT_EQ(ListAll(tree.Path(), "*.*"), (std::vector<Listed>{{".", true, false},
                                                              {"..", true, false},
                                                              {std::string("été"), true, false},
                                                              {"日本.txt", false, false},
                                                              {"\uFFFD.bin", false, false},
                                                              {"\uFFFD\uFFFD", true, false}}));
  // A name opens again by its text, and matches without regard to case; one shown with U+FFFD
  // names no folder.
  EXPECT_EQ(ListAll(tree.Path() + "/" + std::string("été"), std::string("é.txt")),
            (std::vector<Listed>{{std::string("É.TXT"), false, false}}));
  EXPECT_EQ(ListAll(tree.Path() + "/\uFFFD\uFFFD", "*.*"), std::vector<Listed>{});
  EXPECT_EQ(ListAll(tree.Path(), "日本.TXT"), (std::vector<Listed>{{"日本.txt", false, false}}));
}

TEST(NativeListing, ClosingIsDestruction) {
  TempTree tree;
  tree.File("a.txt");
  const std::size_t before = OpenFiles();
  {
    const auto first = NativeFileSystem().List(tree.Path(), "*.*");
    const auto second = NativeFileSystem().List(tree.Path(), "*.*");
    EXPECT_EQ(OpenFiles(), before + 2);
  }
  EXPECT_EQ(OpenFiles(), before);
}

TEST(NativeFolderExists, FoldersOnly) {
  TempTree tree;
  tree.File("a.txt");
  tree.Folder("été");
  tree.Link("été", "link");
  EXPECT_TRUE(NativeFileSystem().FolderExists(tree.Path()));
  EXPECT_TRUE(NativeFileSystem().FolderExists(tree.Path() + "/" + std::string("été")));
  EXPECT_TRUE(NativeFileSystem().FolderExists(tree.Path("link")));
  EXPECT_TRUE(NativeFileSystem().FolderExists("/"));
  EXPECT_FALSE(NativeFileSystem().FolderExists(tree.Path("a.txt")));
  EXPECT_FALSE(NativeFileSystem().FolderExists(tree.Path("missing")));
  EXPECT_FALSE(NativeFileSystem().FolderExists(""));
}

}  // namespace
}  // namespace quillarde
