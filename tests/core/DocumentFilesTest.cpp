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
#include "Windows1252.h"
#include "support/AsUser.h"
#include "support/TestFiles.h"

namespace quillarde {
namespace {

using testing::Bytes;
using testing::Cp1252;
using testing::Cp1252Bytes;
using testing::FailureOf;
using testing::PutBytes;
using testing::TempTree;

// The same as an unprivileged user (see AsUser.h).
template <class Action>
std::string FailureAsUser(const TempTree& tree, Action&& action) {
  chmod(tree.Root().c_str(), 0755);
  return testing::AsUser([&] { return FailureOf(action); });
}

std::string FrenchNoSuchFile() { return std::string("Aucun fichier ou dossier de ce type"); }

TEST(DocumentFiles, ThreeFormatsWriteAndReadBackTheirBytes) {
  TempTree tree;
  const std::string text = std::string(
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
      {"plain", WritePlainFile, Cp1252Bytes(text), ReadPlainFile, text},
      {"batch", WriteBatchFile,
       "@echo off\r\nrem caf\x82 \xFB\xFD\xFC \xA6 \xA7 o\xFF"
       "fin\r\n\r\necho \x82t\x82\r\n",
       ReadBatchFile,
       std::string("@echo off\r\nrem café ¹²³ ª º o\xC2\xA0"
                "fin\r\n\r\necho été\r\n")},
      {"workspace", WriteWorkspaceFile,
       "!Workspace\r\n!Version 300\r\n!Charset WindowsLatin1\r\n" + Cp1252Bytes(text), ReadPlainFile,
       "!Workspace\r\n!Version 300\r\n!Charset WindowsLatin1\r\n" + text},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = tree.Path(std::string(row.name) + ".out");
    row.write(path, text);
    EXPECT_EQ(Bytes(std::string(path)), row.bytes);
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
  EXPECT_EQ(text, Cp1252(bytes));
  WritePlainFile(tree.Path("copy.dat"), text);
  EXPECT_EQ(Bytes(tree.Root() / "copy.dat"), bytes);
}

TEST(DocumentFiles, LongBatchLineRoundTripsOnDisk) {
  TempTree tree;
  std::string bytes1252;
  while (bytes1252.size() < 2000) bytes1252 += "\xE9 \xE0 \xB9 ";
  bytes1252.resize(2000);
  const std::string line = Cp1252(bytes1252);
  WriteBatchFile(tree.Path("long.bat"), line);
  const std::string bytes = Bytes(tree.Root() / "long.bat");
  EXPECT_EQ(bytes.size(), 2002u);
  EXPECT_EQ(bytes.find('\xE9'), std::string::npos);  // converted to the end, not left as it was
  EXPECT_EQ(ReadBatchFile(tree.Path("long.bat")), line + "\r\n");
}

// A line longer than the writers' 1 MB pieces, with "e" and a combining acute accent placed
// across the end of the first piece: the pair is one "é" in every format.
TEST(DocumentFiles, AccentAfterItsLetterStaysWithItInALineLongerThanAPiece) {
  TempTree tree;
  constexpr std::size_t kPiece = std::size_t{1} << 20;
  struct Row {
    const char* name;
    void (*write)(const std::string&, std::string_view);
    std::string header;
    char acute;  // "é" in the file's code page
  };
  const Row rows[] = {
      {"plain", WritePlainFile, "", '\xE9'},
      {"batch", WriteBatchFile, "", '\x82'},
      {"workspace", WriteWorkspaceFile, "!Workspace\r\n!Version 300\r\n!Charset WindowsLatin1\r\n",
       '\xE9'},
  };
  for (const Row& row : rows)
    for (const std::size_t letterAt : {kPiece - 2, kPiece - 1, kPiece}) {
      SCOPED_TRACE(std::string(row.name) + " " + std::to_string(letterAt));
      const std::string text = std::string(letterAt, 'a') + "e\xCC\x81z\r\n";
      const std::string path = tree.Path(std::string(row.name) + ".out");
      row.write(path, text);
      EXPECT_EQ(Bytes(std::string(path)),
                row.header + std::string(letterAt, 'a') + row.acute + "z\r\n");
    }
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
            std::string("Impossible d'ouvrir le fichier \"") + missing + "\". " + FrenchNoSuchFile());
  EXPECT_EQ(FailureOf([&] { (void)ReadBatchFile(tree.Path("dossier")); }),
            std::string("Impossible d'ouvrir le fichier \"") + tree.Path("dossier") +
                std::string("\". Est un dossier"));
  // A relative name is named from the current folder.
  const std::string cwd = std::string(std::filesystem::current_path().string());
  EXPECT_EQ(FailureOf([&] { (void)ReadPlainFile("pas-ici.txt"); }),
            std::string("Impossible d'ouvrir le fichier \"") + cwd + "/pas-ici.txt\". " +
                FrenchNoSuchFile());
}

TEST(DocumentFiles, DevicesAndPipesAreNeitherReadNorReplaced) {
  TempTree tree;
  ASSERT_EQ(mkfifo((tree.Root() / "tube").c_str(), 0644), 0);
  const std::string notRegular = std::string("\". Ce n'est pas un fichier ordinaire");
  EXPECT_EQ(FailureOf([&] { (void)ReadPlainFile(tree.Path("tube")); }),
            std::string("Impossible d'ouvrir le fichier \"") + tree.Path("tube") + notRegular);
  EXPECT_EQ(FailureOf([&] { (void)ReadBatchFile("/dev/zero"); }),
            std::string("Impossible d'ouvrir le fichier \"/dev/zero") + notRegular);
  EXPECT_EQ(FailureOf([&] { WritePlainFile("/dev/null", "x"); }),
            std::string("Impossible de créer le fichier \"/dev/null") + notRegular);
  EXPECT_EQ(FailureOf([&] { WritePlainFile(tree.Path("tube"), "x"); }),
            std::string("Impossible de créer le fichier \"") + tree.Path("tube") + notRegular);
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
            std::string("Impossible d'ouvrir le fichier \"") + tree.Path("secret.txt") +
                std::string("\". Permission non accordée"));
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
            std::string("Impossible de créer le fichier \"") + tree.Path("dossier.txt") +
                std::string("\". Est un dossier"));
  EXPECT_EQ(FailureOf([&] { WriteWorkspaceFile(tree.Path("absent/x.wor"), "x"); }),
            std::string("Impossible de créer le fichier \"") + tree.Path("absent/x.wor") + "\". " +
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
  EXPECT_EQ(failure, std::string("Impossible de créer le fichier \"") + tree.Path("gros.txt") +
                         std::string("\". Fichier trop gros"));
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
            std::string("Impossible de créer le fichier \"") + tree.Path("ro/b.txt") +
                std::string("\". Permission non accordée"));
  EXPECT_FALSE(std::filesystem::exists(tree.Root() / "ro" / "b.txt"));
}

TEST(DocumentFiles, FrenchNamesCrossToTheFileSystemAsUtf8) {
  TempTree tree;
  const std::string name = std::string(
      "Été œuvre ¹²³ ª º\xC2\xA0"
      "café.bat");
  WriteBatchFile(tree.Path() + "/" + name, std::string("échec"));
  EXPECT_EQ(Bytes(tree.Root() / std::string(name)),
            "\x82"
            "chec\r\n");
  EXPECT_EQ(ReadBatchFile(tree.Path() + "/" + name), std::string("échec\r\n"));
}

}  // namespace
}  // namespace quillarde
