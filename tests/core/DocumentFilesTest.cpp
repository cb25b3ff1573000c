#include "documents/DocumentFiles.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TempTree.h"
#include "common/Failure.h"
#include "platform/CodePage.h"
#include "support/AsUser.h"
#include "support/TestFiles.h"

namespace quillarde {
namespace {

using testing::Bytes;
using testing::FailureOf;
using testing::PutBytes;
using testing::TempTree;

// The same as an unprivileged user (see AsUser.h).
template <class Action>
std::string FailureAsUser(const TempTree& tree, Action&& action) {
  chmod(tree.Root().c_str(), 0755);
  return testing::AsUser([&] { return FailureOf(action); });
}

std::string FrenchNoSuchFile() { return FromUtf8("Aucun fichier ou dossier de ce type"); }

TEST(DocumentFiles, ThreeFormatsWriteAndReadBackTheirBytes) {
  TempTree tree;
  const std::string text = FromUtf8(
      "@echo off\r\nrem café ¹²³ ª º œ\xC2\xA0"
      "fin\r\n\r\necho été");
  struct Row {
    const char* name;
    void (*write)(const std::string&, std::string_view);
    std::string bytes;
    std::string (*read)(const std::string&);
    std::string readBack;
  };
  const Row rows[] = {
      {"plain", WritePlainFile, text, ReadPlainFile, text},
      {"batch", WriteBatchFile,
       "@echo off\r\nrem caf\x82 \xFB\xFD\xFC \xA6 \xA7 o\xFF"
       "fin\r\n\r\necho \x82t\x82\r\n",
       ReadBatchFile,
       FromUtf8("@echo off\r\nrem café ¹²³ ª º o\xC2\xA0"
                "fin\r\n\r\necho été\r\n")},
      {"workspace", WriteWorkspaceFile,
       "!Workspace\r\n!Version 300\r\n!Charset WindowsLatin1\r\n" + text, ReadPlainFile,
       "!Workspace\r\n!Version 300\r\n!Charset WindowsLatin1\r\n" + text},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = tree.Path(std::string(row.name) + ".out");
    row.write(path, text);
    EXPECT_EQ(Bytes(ToUtf8(path)), row.bytes);
    EXPECT_EQ(row.read(path), row.readBack);
  }
}

TEST(DocumentFiles, AnyFileIsReadWholeAndSavedBackUnchanged) {
  TempTree tree;
  std::string bytes;
  for (int round = 0; round < 3; ++round)
    for (int b = 0; b < 256; ++b)
      if (b != '\r' && b != '\n') bytes += static_cast<char>(b);
  bytes += "\r\n";
  bytes += std::string(3, '\0') + "after NUL\r\n";
  const auto in = tree.Root() / "binary.dat";
  PutBytes(in, bytes);
  const std::string text = ReadPlainFile(tree.Path("binary.dat"));
  EXPECT_EQ(text, bytes);
  WritePlainFile(tree.Path("copy.dat"), text);
  EXPECT_EQ(Bytes(tree.Root() / "copy.dat"), bytes);
}

TEST(DocumentFiles, LongBatchLineRoundTripsOnDisk) {
  TempTree tree;
  std::string line;
  while (line.size() < 2000) line += FromUtf8("é à ¹ ");
  line.resize(2000);
  WriteBatchFile(tree.Path("long.bat"), line);
  const std::string bytes = Bytes(tree.Root() / "long.bat");
  EXPECT_EQ(bytes.size(), 2002u);
  EXPECT_EQ(bytes.find('\xE9'), std::string::npos);  // converted to the end, not left as it was
  EXPECT_EQ(ReadBatchFile(tree.Path("long.bat")), line + "\r\n");
}

TEST(DocumentFiles, EmptyTextsGiveEmptyFilesAndBack) {
  TempTree tree;
  WritePlainFile(tree.Path("p"), "");
  WriteBatchFile(tree.Path("b"), "");
  EXPECT_EQ(Bytes(tree.Root() / "p"), "");
  EXPECT_EQ(Bytes(tree.Root() / "b"), "");
  EXPECT_EQ(ReadPlainFile(tree.Path("p")), "");
  EXPECT_EQ(ReadBatchFile(tree.Path("b")), "");
}

TEST(DocumentFiles, ReadFailuresNameTheFullPathAndTheReason) {
  TempTree tree;
  tree.Folder("dossier");
  const std::string missing = tree.Path("absent.txt");
  EXPECT_EQ(FailureOf([&] { (void)ReadPlainFile(missing); }),
            FromUtf8("Impossible d'ouvrir le fichier \"") + missing + "\". " + FrenchNoSuchFile());
  EXPECT_EQ(FailureOf([&] { (void)ReadBatchFile(tree.Path("dossier")); }),
            FromUtf8("Impossible d'ouvrir le fichier \"") + tree.Path("dossier") +
                FromUtf8("\". Est un dossier"));
  // A relative name is named from the current folder.
  const std::string cwd = FromUtf8(std::filesystem::current_path().string());
  EXPECT_EQ(FailureOf([&] { (void)ReadPlainFile("pas-ici.txt"); }),
            FromUtf8("Impossible d'ouvrir le fichier \"") + cwd + "/pas-ici.txt\". " +
                FrenchNoSuchFile());
}

TEST(DocumentFiles, DevicesAndPipesAreNeitherReadNorReplaced) {
  TempTree tree;
  ASSERT_EQ(mkfifo((tree.Root() / "tube").c_str(), 0644), 0);
  const std::string notRegular = FromUtf8("\". Ce n'est pas un fichier ordinaire");
  EXPECT_EQ(FailureOf([&] { (void)ReadPlainFile(tree.Path("tube")); }),
            FromUtf8("Impossible d'ouvrir le fichier \"") + tree.Path("tube") + notRegular);
  EXPECT_EQ(FailureOf([&] { (void)ReadBatchFile("/dev/zero"); }),
            FromUtf8("Impossible d'ouvrir le fichier \"/dev/zero") + notRegular);
  EXPECT_EQ(FailureOf([&] { WritePlainFile("/dev/null", "x"); }),
            FromUtf8("Impossible de créer le fichier \"/dev/null") + notRegular);
  EXPECT_EQ(FailureOf([&] { WritePlainFile(tree.Path("tube"), "x"); }),
            FromUtf8("Impossible de créer le fichier \"") + tree.Path("tube") + notRegular);
  struct stat status {};
  ASSERT_EQ(stat("/dev/null", &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));
  EXPECT_EQ(std::filesystem::status(tree.Root() / "tube").type(), std::filesystem::file_type::fifo);
}

TEST(DocumentFiles, UnreadableFileIsRefused) {
  TempTree tree;
  PutBytes(tree.Root() / "secret.txt", "x");
  chmod((tree.Root() / "secret.txt").c_str(), 0);
  EXPECT_EQ(FailureAsUser(tree, [&] { (void)ReadPlainFile(tree.Path("secret.txt")); }),
            FromUtf8("Impossible d'ouvrir le fichier \"") + tree.Path("secret.txt") +
                FromUtf8("\". Permission non accordée"));
}

TEST(DocumentFiles, SaveReplacesAndKeepsPermissionsWithoutLeavingFilesBeside) {
  TempTree tree;
  const auto target = tree.Root() / "run.bat";
  PutBytes(target, "old\r\n");
  chmod(target.c_str(), 0751);
  WriteBatchFile(tree.Path("run.bat"), "new");
  EXPECT_EQ(Bytes(target), "new\r\n");
  struct stat status {};
  ASSERT_EQ(stat(target.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0751u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree.Root()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(DocumentFiles, SaveThroughALinkReplacesTheFileItPointsTo) {
  TempTree tree;
  PutBytes(tree.Root() / "real.txt", "old");
  tree.Link("real.txt", "link.txt");
  WritePlainFile(tree.Path("link.txt"), "new");
  EXPECT_TRUE(std::filesystem::is_symlink(tree.Root() / "link.txt"));
  EXPECT_EQ(Bytes(tree.Root() / "real.txt"), "new");
}

TEST(DocumentFiles, FailedSavesLeaveTheOldFileAndNameTheReason) {
  TempTree tree;
  tree.Folder("dossier.txt");
  EXPECT_EQ(FailureOf([&] { WritePlainFile(tree.Path("dossier.txt"), "x"); }),
            FromUtf8("Impossible de créer le fichier \"") + tree.Path("dossier.txt") +
                FromUtf8("\". Est un dossier"));
  EXPECT_EQ(FailureOf([&] { WriteWorkspaceFile(tree.Path("absent/x.wor"), "x"); }),
            FromUtf8("Impossible de créer le fichier \"") + tree.Path("absent/x.wor") + "\". " +
                FrenchNoSuchFile());

  // The disk fills up halfway through: the old file stays as it was, nothing is left beside it.
  const auto target = tree.Root() / "gros.txt";
  PutBytes(target, "old bytes\r\n");
  struct rlimit saved {};
  getrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  const std::string failure =
      FailureOf([&] { WriteBatchFile(tree.Path("gros.txt"), std::string(100000, 'x')); });
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, SIG_DFL);
  EXPECT_EQ(failure, FromUtf8("Impossible de créer le fichier \"") + tree.Path("gros.txt") +
                         FromUtf8("\". Fichier trop gros"));
  EXPECT_EQ(Bytes(target), "old bytes\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree.Root()),
                          std::filesystem::directory_iterator()),
            2);  // the folder and the old file
}

TEST(DocumentFiles, ReadOnlyFolderTakesNoNewFileButItsWritableFilesAreSaved) {
  TempTree tree;
  tree.Folder("ro");
  PutBytes(tree.Root() / "ro" / "a.txt", "old");
  chmod((tree.Root() / "ro" / "a.txt").c_str(), 0666);
  chmod((tree.Root() / "ro").c_str(), 0555);
  EXPECT_EQ(FailureAsUser(tree, [&] { WritePlainFile(tree.Path("ro/a.txt"), "new"); }), "");
  EXPECT_EQ(Bytes(tree.Root() / "ro" / "a.txt"), "new");
  EXPECT_EQ(FailureAsUser(tree, [&] { WritePlainFile(tree.Path("ro/b.txt"), "new"); }),
            FromUtf8("Impossible de créer le fichier \"") + tree.Path("ro/b.txt") +
                FromUtf8("\". Permission non accordée"));
  EXPECT_FALSE(std::filesystem::exists(tree.Root() / "ro" / "b.txt"));
}

TEST(DocumentFiles, FrenchNamesCrossToTheFileSystemAsUtf8) {
  TempTree tree;
  const std::string name = FromUtf8(
      "Été œuvre ¹²³ ª º\xC2\xA0"
      "café.bat");
  WriteBatchFile(tree.Path() + "/" + name, FromUtf8("échec"));
  EXPECT_EQ(Bytes(tree.Root() / ToUtf8(name)),
            "\x82"
            "chec\r\n");
  EXPECT_EQ(ReadBatchFile(tree.Path() + "/" + name), FromUtf8("échec\r\n"));
}

}  // namespace
}  // namespace quillarde
