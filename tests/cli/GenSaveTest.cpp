// quillarde-gen's output file under faults: permissions, links, signals, a file-size limit.
// The real executable, run as an unprivileged user where permissions matter.

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../core/TempTree.h"
#include "support/AsUser.h"
#include "support/TestFiles.h"

namespace quillarde {
namespace {

using testing::AsUser;
using testing::Bytes;
using testing::Entries;
using testing::PutBytes;
using testing::TempTree;
using testing::TestGroup;
using testing::TestUser;

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// A base of `baseSize` bytes and `values` values: each copy is the base and a line break.
void PutInputs(const TempTree& tree, std::size_t baseSize, int values) {
  PutBytes(tree.Root() / "base.txt", "NOMREP" + std::string(baseSize - 6, 'b'));
  std::string list;
  for (int i = 0; i < values; ++i) list += "VALEUR\r\n";
  PutBytes(tree.Root() / "values.txt", list);
}

const std::vector<std::string> kGenerate = {"--base", "base.txt", "--placeholder", "NOMREP",
                                            "--list", "values.txt", "--quiet"};

struct GenResult {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string err;
};

// Runs `prefix` (shell words, e.g. "umask 027;") then quillarde-gen in the tree's root.
GenResult Gen(const TempTree& tree, const std::vector<std::string>& args, const std::string& prefix = "") {
  const auto io = tree.Root() / ".io";
  std::filesystem::create_directories(io);
  const auto err = io / "err";
  std::string command = "cd " + Quote(tree.Root().string()) + " && " + prefix + " exec " +
                        Quote(QUILLARDE_GEN);
  for (const auto& a : kGenerate) command += " " + Quote(a);
  for (const auto& a : args) command += " " + Quote(a);
  command += " </dev/null >/dev/null 2>" + Quote(err.string());
  const int raw = std::system(command.c_str());
  GenResult r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.err = Bytes(err);
  std::error_code ignored;
  std::filesystem::remove(err, ignored);
  std::filesystem::remove(io, ignored);  // stays when another user made it
  return r;
}

// The same as an unprivileged user.
GenResult GenAsUser(const TempTree& tree, const std::vector<std::string>& args) {
  std::filesystem::create_directories(tree.Root() / ".io");
  chmod((tree.Root() / ".io").c_str(), 0777);
  GenResult r;
  const std::string status = AsUser([&] {
    const GenResult inside = Gen(tree, args);
    return std::to_string(inside.status) + "\n" + inside.err;
  });
  r.status = std::stoi(status);
  r.err = status.substr(status.find('\n') + 1);
  return r;
}

std::string CannotCreate(const TempTree& tree, const std::string& name, const char* reason) {
  return "quillarde-gen: Impossible de créer le fichier \"" + (tree.Root() / name).string() +
         "\". " + reason;
}

TEST(GenSave, OutputFileIsWrittenAsAShellRedirectionWouldWriteIt) {
  struct Case {
    const char* name;
    mode_t folderMode;
    mode_t fileMode;
    bool hardLinked;
    const char* refusal;  // nullptr: written
  };
  const Case cases[] = {
      {"read-only file", 0755, 0444, false, "Permission non accordée"},
      {"file with a second link", 0755, 0644, true, nullptr},
      {"writable file in a read-only folder", 0555, 0644, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    chmod(tree.Root().c_str(), 0755);
    tree.Folder("d");
    PutInputs(tree, 12, 2);
    const auto out = tree.Root() / "d" / "final.txt";
    PutBytes(out, "ancien");
    if (c.hardLinked) std::filesystem::create_hard_link(out, tree.Root() / "d" / "copie.txt");
    for (const auto& path : {out, tree.Root() / "d"})
      [[maybe_unused]] const int owned = chown(path.c_str(), TestUser(), TestGroup());
    chmod(out.c_str(), c.fileMode);
    chmod((tree.Root() / "d").c_str(), c.folderMode);
    const std::vector<std::string> before = Entries(tree.Root() / "d");

    const GenResult r = GenAsUser(tree, {"--output", "d/final.txt"});

    const std::string copies = "VALEURbbbbbb\r\nVALEURbbbbbb\r\n";
    if (c.refusal) {
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, CannotCreate(tree, "d/final.txt", c.refusal) + "\n");
      EXPECT_EQ(Bytes(out), "ancien");
    } else {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(Bytes(out), copies);
    }
    if (c.hardLinked) {
      EXPECT_EQ(Bytes(tree.Root() / "d" / "copie.txt"), Bytes(out));
    }
    struct stat status {};
    stat(out.c_str(), &status);
    EXPECT_EQ(status.st_mode & 07777, c.fileMode);
    EXPECT_EQ(status.st_uid, TestUser());
    EXPECT_EQ(Entries(tree.Root() / "d"), before);
  }
}

// A folder that is there but cannot be read is a failure, not an empty script or list that
// takes the output's place with success.
TEST(GenSave, UnreadableFolderFailsAndKeepsTheOutput) {
  TempTree tree;
  chmod(tree.Root().c_str(), 0755);
  PutInputs(tree, 12, 2);
  tree.Folder("d\u00E9p\u00F4t/sous");
  const auto folder = tree.Root() / "d\u00E9p\u00F4t";
  chmod(folder.c_str(), 0300);  // searchable, not listable
  const auto out = tree.Root() / "final.txt";
  PutBytes(out, "ancien");
  [[maybe_unused]] const int owned = chown(out.c_str(), TestUser(), TestGroup());
  const std::string reason =
      "quillarde-gen: Impossible de lire le dossier \"" + folder.string() + "\". Permission non accordée\n";
  const std::string gen = "cd " + Quote(tree.Root().string()) + " && exec " + Quote(QUILLARDE_GEN) + " ";
  const std::string folderRun = gen + "--base base.txt --placeholder NOMREP --folder " + Quote(folder.filename().string());
  const std::vector<std::string> commands = {
      folderRun + " -o final.txt",
      folderRun + " --filter '*' -o final.txt",
      folderRun + " --dry-run",
      gen + "list " + Quote(folder.string()) + " --folders -o final.txt",
  };
  const auto io = tree.Root() / ".io";
  std::filesystem::create_directories(io);
  chmod(io.c_str(), 0777);
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    const std::string result = AsUser([&] {
      const int raw = std::system((command + " </dev/null >/dev/null 2>" + Quote((io / "err").string())).c_str());
      return std::to_string(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1) + "\n" + Bytes(io / "err");
    });
    EXPECT_EQ(result, "1\n" + reason);
    EXPECT_EQ(Bytes(out), "ancien");
  }
  chmod(folder.c_str(), 0755);
}

TEST(GenSave, DanglingLinkCreatesItsFileAndLinkLoopIsRefused) {
  TempTree tree;
  PutInputs(tree, 8, 1);
  tree.Link("vrai/final.txt", "lien");
  tree.Folder("vrai");
  tree.Link("boucle2", "boucle1");
  tree.Link("boucle1", "boucle2");
  EXPECT_EQ(Gen(tree, {"--output", "lien"}).status, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(tree.Root() / "lien"));
  EXPECT_EQ(Bytes(tree.Root() / "vrai" / "final.txt"), "VALEURbb\r\n");

  const GenResult loop = Gen(tree, {"--output", "boucle1"});
  EXPECT_EQ(loop.status, 1);
  EXPECT_EQ(loop.err,
            CannotCreate(tree, "boucle1", "Trop de niveaux de liens symboliques") + "\n");
}

TEST(GenSave, NewFileTakesTheShellsCreationMask) {
  TempTree tree;
  PutInputs(tree, 8, 1);
  EXPECT_EQ(Gen(tree, {"--output", "neuf.txt"}, "umask 027;").status, 0);
  struct stat status {};
  ASSERT_EQ(stat((tree.Root() / "neuf.txt").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST(GenSave, FileSizeLimitFailsTheWriteWithItsReason) {
  TempTree tree;
  PutInputs(tree, 1000, 3000);  // 3 MB
  PutBytes(tree.Root() / "final.txt", "ancien");
  const GenResult r = Gen(tree, {"--output", "final.txt"}, "ulimit -f 1024;");
  EXPECT_EQ(r.status, 1);  // not killed by the limit's signal
  EXPECT_EQ(r.err, CannotCreate(tree, "final.txt", "Fichier trop gros") + "\n");
  EXPECT_EQ(Bytes(tree.Root() / "final.txt"), "ancien");
  EXPECT_EQ(Entries(tree.Root()), (std::vector<std::string>{"base.txt", "final.txt", "values.txt"}));
}

// The size of the file quillarde-gen `pid` is writing into `folder` (not yet in place), or -1.
long long SizeBeingWritten(pid_t pid, const std::filesystem::path& folder) {
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  DIR* listing = opendir(fds.c_str());
  if (!listing) return -1;
  long long size = -1;
  while (const dirent* entry = readdir(listing)) {
    const std::string fd = fds + "/" + entry->d_name;
    char target[4096];
    const ssize_t got = readlink(fd.c_str(), target, sizeof target - 1);
    if (got <= 0) continue;
    const std::string name(target, static_cast<std::size_t>(got));
    // An unnamed temporary shows as "folder/#inode (deleted)", a named one as "final.txt.XXXXXX".
    if (name.rfind(folder.string() + "/", 0) != 0) continue;
    if (name.find('#') == std::string::npos && name.find("final.txt.") == std::string::npos)
      continue;
    struct stat status {};
    if (stat(fd.c_str(), &status) == 0) size = status.st_size;
  }
  closedir(listing);
  return size;
}

TEST(GenSave, SignalInTheMiddleOfABigWriteLeavesTheOldFileWholeAndNoTemporary) {
  constexpr std::size_t kBase = 1000;
  constexpr int kValues = 200000;  // 200 MB
  constexpr long long kTotal = static_cast<long long>(kBase + 2) * kValues;  // CR LF after each
  TempTree tree;
  PutInputs(tree, kBase, kValues);
  const std::string old = "ancien script final\r\n";
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    bool caught = false;
    // The write is caught between its first and its last byte; a run that slips through
    // (finished before it was seen) is run again.
    for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
      PutBytes(tree.Root() / "final.txt", old);
      const pid_t child = fork();
      if (child == 0) {
        if (chdir(tree.Root().c_str()) != 0) _exit(126);
        std::vector<std::string> words = {QUILLARDE_GEN};
        words.insert(words.end(), kGenerate.begin(), kGenerate.end());
        words.insert(words.end(), {"--output", "final.txt"});
        std::vector<char*> argv;
        for (auto& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
      }
      int status = 0;
      for (;;) {
        if (waitpid(child, &status, WNOHANG) == child) break;
        const long long size = SizeBeingWritten(child, tree.Root());
        if (size <= 0 || size >= kTotal) continue;
        kill(child, SIGSTOP);
        const long long stopped = SizeBeingWritten(child, tree.Root());
        if (stopped > 0 && stopped < kTotal) {
          caught = true;
          kill(child, signal);
        }
        kill(child, SIGCONT);
        if (caught) {
          waitpid(child, &status, 0);
          break;
        }
      }
      if (!caught) continue;
      EXPECT_TRUE(WIFSIGNALED(status));
      if (WIFSIGNALED(status)) {
        EXPECT_EQ(WTERMSIG(status), signal);
      }
      EXPECT_EQ(Bytes(tree.Root() / "final.txt"), old);
      EXPECT_EQ(Entries(tree.Root()),
                (std::vector<std::string>{"base.txt", "final.txt", "values.txt"}));
    }
    EXPECT_TRUE(caught) << "every run ended before its write could be interrupted";
  }
}

}  // namespace
}  // namespace quillarde
