#include "common/SafeWrite.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "TempTree.h"
#include "common/Failure.h"
#include "platform/CodePage.h"
#include "support/AsUser.h"
#include "support/TestFiles.h"

namespace quillarde {
namespace {

using testing::AsUser;
using testing::Bytes;
using testing::Entries;
using testing::FailureOf;
using testing::PutBytes;
using testing::InChildProcess;
using testing::TempTree;
using testing::TestGroup;
using testing::TestUser;

struct stat StatusOf(const std::filesystem::path& path) {
  struct stat status {};
  lstat(path.c_str(), &status);
  return status;
}

std::string CannotCreate(const std::string& path, const char* reason) {
  return std::string("Impossible de créer le fichier \"") + path + std::string("\". ") + std::string(reason);
}

// Writes `bytes` to `path` the given way and commits.
void Save(const std::string& path, const std::string& bytes, bool unnamed) {
  SafeWriter out(path, {.streams = false, .unnamedTemporary = unnamed});
  out.Append(bytes);
  out.Commit();
}

constexpr bool kWays[] = {true, false};  // unnamed temporary, then named

const char* WayName(bool unnamed) { return unnamed ? "unnamed temporary" : "named temporary"; }

// --- Who may replace what ------------------------------------------------------------------

struct PermissionCase {
  const char* name;
  mode_t folderMode;
  bool fileOwnedByUser;
  gid_t fileGroup;  // 0: root's group, else the user's
  mode_t fileMode;
  const char* refusal;  // nullptr: saved
  bool inPlace;         // saved on the same file (same inode) rather than a new one
};

TEST(SafeWrite, ReplacesOnlyWhatTheUserMayWriteAndKeepsOwnerGroupAndMode) {
  const PermissionCase cases[] = {
      {"read-only file", 0755, true, 1, 0444, "Permission non accordée", false},
      {"another's file the user may not touch", 0755, false, 0, 0000, "Permission non accordée",
       false},
      {"another's file the user may write", 0755, false, 0, 0666, nullptr, true},
      {"own file of a group the user is not in", 0755, true, 0, 0664, nullptr, true},
      {"own file in a folder the user cannot write", 0555, true, 1, 0644, nullptr, true},
      {"read-only file in a read-only folder", 0555, true, 1, 0444, "Permission non accordée",
       false},
      {"own file", 0755, true, 1, 0640, nullptr, false},
      {"own executable file", 0755, true, 1, 0751, nullptr, false},
  };
  for (const PermissionCase& c : cases) {
    for (const bool unnamed : kWays) {
      SCOPED_TRACE(std::string(c.name) + ", " + WayName(unnamed));
      if (geteuid() != 0 && (!c.fileOwnedByUser || c.fileGroup == 0)) continue;  // needs root
      TempTree tree;
      chmod(tree.Root().c_str(), 0755);
      tree.Folder("d");
      const auto folder = tree.Root() / "d";
      const auto file = folder / "f.txt";
      PutBytes(file, "old bytes");
      [[maybe_unused]] const int owned =
          chown(file.c_str(), c.fileOwnedByUser ? TestUser() : 0, c.fileGroup ? TestGroup() : 0);
      [[maybe_unused]] const int folderOwned = chown(folder.c_str(), TestUser(), TestGroup());
      chmod(file.c_str(), c.fileMode);
      chmod(folder.c_str(), c.folderMode);
      const struct stat before = StatusOf(file);

      const std::string failure =
          AsUser([&] { return FailureOf([&] { Save(tree.Path("d/f.txt"), "new", unnamed); }); });

      EXPECT_EQ(failure, c.refusal ? CannotCreate(tree.Path("d/f.txt"), c.refusal) : "");
      EXPECT_EQ(Bytes(file), c.refusal ? "old bytes" : "new");
      const struct stat after = StatusOf(file);
      EXPECT_EQ(after.st_uid, before.st_uid);
      EXPECT_EQ(after.st_gid, before.st_gid);
      EXPECT_EQ(after.st_mode & 07777, c.fileMode);
      if (!c.refusal) {
        EXPECT_EQ(after.st_ino == before.st_ino, c.inPlace);
      }
      EXPECT_EQ(Entries(folder), std::vector<std::string>{"f.txt"});
    }
  }
}

TEST(SafeWrite, RootReplacingAnothersFileGivesItBackToItsOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  for (const bool unnamed : kWays) {
    SCOPED_TRACE(WayName(unnamed));
    TempTree tree;
    const auto file = tree.Root() / "f.txt";
    PutBytes(file, "old");
    ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
    chmod(file.c_str(), 04750);
    const struct stat before = StatusOf(file);
    Save(tree.Path("f.txt"), "new", unnamed);
    const struct stat after = StatusOf(file);
    EXPECT_EQ(Bytes(file), "new");
    EXPECT_NE(after.st_ino, before.st_ino);  // replaced whole
    EXPECT_EQ(after.st_uid, 65534u);
    EXPECT_EQ(after.st_gid, 65534u);
    EXPECT_EQ(after.st_mode & 07777, 04750u);
  }
}

// An access list in the system's binary form: the owner and one other user may write.
std::string AccessListLettingWrite(uid_t user) {
  std::string list;
  const auto put = [&list](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) list += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  put(2, 4);  // version
  const struct {
    std::uint16_t tag, permissions;
    std::uint32_t id;
  } entries[] = {{0x01, 6, ~0u}, {0x02, 6, user}, {0x04, 4, ~0u}, {0x10, 6, ~0u}, {0x20, 4, ~0u}};
  for (const auto& e : entries) {
    put(e.tag, 2);
    put(e.permissions, 2);
    put(e.id, 4);
  }
  return list;
}

std::string AccessListOf(const std::filesystem::path& path) {
  std::string list(1024, '\0');
  const ssize_t got = getxattr(path.c_str(), "system.posix_acl_access", list.data(), list.size());
  list.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
  return list;
}

TEST(SafeWrite, AccessListStaysWithTheReplacedFile) {
  for (const bool unnamed : kWays) {
    SCOPED_TRACE(WayName(unnamed));
    TempTree tree;
    chmod(tree.Root().c_str(), 0755);
    const auto file = tree.Root() / "f.txt";
    PutBytes(file, "old");
    const std::string list = AccessListLettingWrite(TestUser() == geteuid() ? 65534 : TestUser());
    if (setxattr(file.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) != 0)
      GTEST_SKIP() << "no access lists here: " << strerror(errno);
    const struct stat before = StatusOf(file);
    Save(tree.Path("f.txt"), "new", unnamed);
    EXPECT_NE(StatusOf(file).st_ino, before.st_ino);  // replaced whole
    EXPECT_EQ(AccessListOf(file), list);
    EXPECT_EQ(StatusOf(file).st_mode & 07777, before.st_mode & 07777);
    // The user the list names still may write it (as root, checked as that user).
    if (geteuid() == 0) {
      EXPECT_EQ(AsUser([&] { return FailureOf([&] { Save(tree.Path("f.txt"), "theirs", unnamed); }); }),
                "");
      EXPECT_EQ(Bytes(file), "theirs");
    }
  }
}

TEST(SafeWrite, FileWithSeveralLinksIsWrittenInPlaceKeepingThemAll) {
  for (const bool unnamed : kWays) {
    SCOPED_TRACE(WayName(unnamed));
    TempTree tree;
    PutBytes(tree.Root() / "a.txt", "old");
    tree.Folder("autre");
    std::filesystem::create_hard_link(tree.Root() / "a.txt", tree.Root() / "autre" / "b.txt");
    const ino_t inode = StatusOf(tree.Root() / "a.txt").st_ino;
    Save(tree.Path("a.txt"), std::string(3 << 20, 'n'), unnamed);
    EXPECT_EQ(Bytes(tree.Root() / "autre" / "b.txt"), std::string(3 << 20, 'n'));
    EXPECT_EQ(StatusOf(tree.Root() / "a.txt").st_ino, inode);
    EXPECT_EQ(StatusOf(tree.Root() / "a.txt").st_nlink, 2u);
    EXPECT_EQ(Entries(tree.Root()), (std::vector<std::string>{"a.txt", "autre"}));
  }
}

// --- Links ---------------------------------------------------------------------------------

TEST(SafeWrite, LinksAreFollowedAsARedirectionFollowsThem) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> links;  // name, what it points to
    const char* written;                                       // the name saved to
    const char* lands;    // the file that holds the new bytes, nullptr when refused
    const char* refusal;  // the system's reason
  };
  const Case cases[] = {
      {"link to a file", {{"lien", "vrai.txt"}}, "lien", "vrai.txt", nullptr},
      {"dangling link", {{"lien", "absent.txt"}}, "lien", "absent.txt", nullptr},
      {"dangling chain through a folder",
       {{"l1", "sous/l2"}, {"sous/l2", "../fait.txt"}},
       "l1",
       "fait.txt",
       nullptr},
      {"link loop", {{"a", "b"}, {"b", "a"}}, "a", nullptr, "Trop de niveaux de liens symboliques"},
      {"link into a missing folder", {{"lien", "nulle/part.txt"}}, "lien", nullptr,
       "Aucun fichier ou dossier de ce type"},
  };
  for (const Case& c : cases) {
    for (const bool unnamed : kWays) {
      SCOPED_TRACE(std::string(c.name) + ", " + WayName(unnamed));
      TempTree tree;
      tree.Folder("sous");
      PutBytes(tree.Root() / "vrai.txt", "old");
      for (const auto& [name, target] : c.links) tree.Link(target, name);
      const std::vector<std::string> before = Entries(tree.Root());
      EXPECT_EQ(FailureOf([&] { Save(tree.Path(c.written), "new", unnamed); }),
                c.refusal ? CannotCreate(tree.Path(c.written), c.refusal) : "");
      for (const auto& [name, target] : c.links)
        EXPECT_TRUE(std::filesystem::is_symlink(tree.Root() / name)) << name;
      if (c.lands) {
        EXPECT_EQ(Bytes(tree.Root() / c.lands), "new");
      } else {
        EXPECT_EQ(Entries(tree.Root()), before);
        EXPECT_EQ(Bytes(tree.Root() / "vrai.txt"), "old");
      }
    }
  }
}

// --- New files, abandoned writes ---------------------------------------------------------

TEST(SafeWrite, NewFileTakesTheCreationMask) {
  const mode_t mask = umask(0);
  umask(mask);
  for (const bool unnamed : kWays) {
    SCOPED_TRACE(WayName(unnamed));
    TempTree tree;
    Save(tree.Path("neuf.txt"), "x", unnamed);
    EXPECT_EQ(StatusOf(tree.Root() / "neuf.txt").st_mode & 07777, 0666 & ~mask);
  }
}

TEST(SafeWrite, WriterDroppedBeforeItsCommitLeavesTheOldFileOrNoFile) {
  for (const bool unnamed : kWays) {
    SCOPED_TRACE(WayName(unnamed));
    TempTree tree;
    PutBytes(tree.Root() / "ancien.txt", "old");
    {
      SafeWriter replacing(tree.Path("ancien.txt"), {.unnamedTemporary = unnamed});
      SafeWriter creating(tree.Path("neuf.txt"), {.unnamedTemporary = unnamed});
      EXPECT_TRUE(replacing.Atomic());
      replacing.Append(std::string(3 << 20, 'n'));  // past the buffer: on disk already
      creating.Append(std::string(3 << 20, 'n'));
    }
    EXPECT_EQ(Bytes(tree.Root() / "ancien.txt"), "old");
    EXPECT_EQ(Entries(tree.Root()), std::vector<std::string>{"ancien.txt"});
  }

  // In place, the old bytes go only once new ones are written.
  TempTree tree;
  PutBytes(tree.Root() / "a.txt", "old");
  std::filesystem::create_hard_link(tree.Root() / "a.txt", tree.Root() / "b.txt");
  {
    SafeWriter inPlace(tree.Path("a.txt"));
    EXPECT_FALSE(inPlace.Atomic());
    inPlace.Append("new");
  }
  EXPECT_EQ(Bytes(tree.Root() / "b.txt"), "old");
}

// --- Pipes, devices, descriptors -----------------------------------------------------------

TEST(SafeWrite, StreamsAreWrittenDirectlyWhenTheCallerTakesThem) {
  TempTree tree;
  ASSERT_EQ(mkfifo((tree.Root() / "tube").c_str(), 0644), 0);
  EXPECT_EQ(FailureOf([&] { SafeWriter refused(tree.Path("tube")); }),
            CannotCreate(tree.Path("tube"), "Ce n'est pas un fichier ordinaire"));

  std::string received;
  std::thread reader([&] { received = Bytes(tree.Root() / "tube"); });
  {
    SafeWriter out(tree.Path("tube"), {.streams = true});
    EXPECT_FALSE(out.Atomic());
    out.Append(std::string("café\r\n"));
    out.Append(std::string(2 << 20, 'x'));
    out.Commit();
  }
  reader.join();
  const std::string head = std::string("café\r\n");
  EXPECT_EQ(received.size(), head.size() + (2 << 20));
  EXPECT_EQ(received.substr(0, head.size()), head);
  EXPECT_EQ(received.find_first_not_of('x', head.size()), std::string::npos);
  EXPECT_EQ(Entries(tree.Root()), std::vector<std::string>{"tube"});

  SafeWriter null("/dev/null", {.streams = true});
  null.Append("x");
  null.Commit();

  // A shell's >(...) is /dev/fd/N, a link to "pipe:[...]" that names no file: written all the same.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  {
    SafeWriter out("/dev/fd/" + std::to_string(ends[1]), {.streams = true});
    out.Append("par le tube");
    out.Commit();
  }
  close(ends[1]);
  char got[32] = {};
  EXPECT_EQ(read(ends[0], got, sizeof got), 11);
  EXPECT_EQ(std::string(got), "par le tube");
  close(ends[0]);
}

TEST(SafeWrite, BorrowedDescriptorIsWrittenAndLeftOpen) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  {
    SafeWriter out(ends[1], "sortie");
    out.Append("abc");
    out.Commit();
  }
  EXPECT_EQ(write(ends[1], "d", 1), 1);
  close(ends[1]);
  char got[8] = {};
  EXPECT_EQ(read(ends[0], got, sizeof got), 4);
  EXPECT_EQ(std::string(got), "abcd");
  close(ends[0]);

  // A closed descriptor names the writer's name in the failure.
  SafeWriter broken(ends[1], "sortie");
  broken.Append("x");
  EXPECT_EQ(FailureOf([&] { broken.Commit(); }).rfind(std::string("Impossible de créer le fichier \""), 0),
            0u);
}

// --- Interruptions ---------------------------------------------------------------------------

TEST(SafeWrite, TerminationInTheMiddleOfAWriteLeavesTheOldFileAndNoTemporary) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    for (const bool unnamed : kWays) {
      SCOPED_TRACE(std::string(strsignal(signal)) + ", " + WayName(unnamed));
      TempTree tree;
      PutBytes(tree.Root() / "final.txt", "old whole");
      int ready[2];
      ASSERT_EQ(pipe(ready), 0);
      const pid_t child = fork();
      if (child == 0) {
        close(ready[0]);
        RemoveTemporariesOnSignals();
        SafeWriter out(tree.Path("final.txt"), {.unnamedTemporary = unnamed});
        const std::string piece(1 << 20, 'n');
        for (int i = 0; i < 4; ++i) out.Append(piece);
        if (write(ready[1], "w", 1) != 1) _exit(2);
        // Goes on writing until the signal comes.
        for (int i = 0; i < 256; ++i) out.Append(piece);
        for (;;) pause();
      }
      close(ready[1]);
      char byte = 0;
      ASSERT_EQ(read(ready[0], &byte, 1), 1);
      close(ready[0]);
      if (!unnamed) {
        EXPECT_EQ(Entries(tree.Root()).size(), 2u);  // the temporary exists
      }
      kill(child, signal);
      int status = 0;
      waitpid(child, &status, 0);
      EXPECT_TRUE(WIFSIGNALED(status));
      if (WIFSIGNALED(status)) {
        EXPECT_EQ(WTERMSIG(status), signal);
      }
      EXPECT_EQ(Bytes(tree.Root() / "final.txt"), "old whole");
      EXPECT_EQ(Entries(tree.Root()), std::vector<std::string>{"final.txt"});
    }
  }
}

TEST(SafeWrite, FileSizeLimitFailsTheSaveInsteadOfEndingTheProgram) {
  for (const bool unnamed : kWays) {
    SCOPED_TRACE(WayName(unnamed));
    TempTree tree;
    PutBytes(tree.Root() / "gros.txt", "old bytes");
    int status = 0;
    const std::string failure = InChildProcess(
        [&] {
          PrepareSaving();
          const rlimit small{1 << 20, 1 << 20};
          setrlimit(RLIMIT_FSIZE, &small);
          return FailureOf([&] { Save(tree.Path("gros.txt"), std::string(3 << 20, 'x'), unnamed); });
        },
        false, &status);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(failure, CannotCreate(tree.Path("gros.txt"), "Fichier trop gros"));
    EXPECT_EQ(Bytes(tree.Root() / "gros.txt"), "old bytes");
    EXPECT_EQ(Entries(tree.Root()), std::vector<std::string>{"gros.txt"});
  }
}

// --- A full disk -----------------------------------------------------------------------------

// A file written in place (here: a second hard link) keeps its old bytes when the disk has no
// room for the new ones, however the caller hands them over; what fits leaves no room taken.
TEST(SafeWrite, FullDiskLeavesAFileWrittenInPlaceWhole) {
  constexpr std::size_t kBig = std::size_t{3} << 20;  // more than the disk has left
  constexpr std::size_t kSmall = std::size_t{256} << 10;
  struct Row {
    const char* name;
    bool linked;
    std::size_t size;
    std::size_t told;   // SafeWriteOptions::expectedSize
    std::size_t piece;  // size of each Append
    bool fits;
    std::size_t oldSize = 0;  // 0: "ancien" and a line break
  };
  const Row rows[] = {
      {"in place, one piece", true, kBig, 0, kBig, false},
      {"in place, small pieces, size told", true, kBig, kBig, 64 << 10, false},
      {"in place, fits", true, kSmall, kSmall, 4 << 10, true},
      {"in place, fits, size told too large", true, kSmall, 2 * kSmall, 4 << 10, true},
      {"in place, shorter than the old bytes", true, kSmall, kSmall, 4 << 10, true, 2 * kSmall},
      {"replaced atomically", false, kBig, 0, 64 << 10, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempTree tree;
    const auto disk = tree.Root() / "disque";
    std::filesystem::create_directory(disk);
    const std::string path = (disk / "script.txt").string();
    const std::string report = InChildProcess(
        [&]() -> std::string {
          // A small disk seen by this child alone.
          if (unshare(CLONE_NEWNS) != 0 ||
              mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
              mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=4m") != 0)
            return std::string("skip: ") + strerror(errno);
          const std::string old = row.oldSize ? std::string(row.oldSize, 'o') : "ancien\r\n";
          PutBytes(path, old);
          if (row.linked) std::filesystem::create_hard_link(path, disk / "lien.txt");
          PutBytes(disk / "plein", std::string(std::size_t{3} << 20, 'p'));
          const std::vector<std::string> before = Entries(disk);
          const std::string bytes(row.size, 'n');
          const std::string failure = FailureOf([&] {
            SafeWriter out(path, {.expectedSize = row.told});
            for (std::size_t at = 0; at < bytes.size(); at += row.piece)
              out.Append(std::string_view(bytes).substr(at, row.piece));
            out.Commit();
          });
          std::string seen;
          if (failure != (row.fits ? "" : CannotCreate(path, "Aucun espace disponible sur le périphérique")))
            seen += "failure: " + failure + "\n";
          const std::string expected = row.fits ? bytes : old;
          if (Bytes(path) != expected) seen += "bytes: " + std::to_string(Bytes(path).size()) + "\n";
          if (row.linked && Bytes(disk / "lien.txt") != expected) seen += "link differs\n";
          if (Entries(disk) != before) seen += "entries changed\n";
          const auto blocks = static_cast<std::size_t>(StatusOf(path).st_blocks) * 512;
          if (blocks > (Bytes(path).size() + 4095) / 4096 * 4096)
            seen += "room kept: " + std::to_string(blocks) + "\n";
          return seen;
        },
        false);
    if (report.starts_with("skip: ")) GTEST_SKIP() << "no small disk to fill: " << report;
    EXPECT_EQ(report, "");
  }
}

}  // namespace
}  // namespace quillarde
