// "Enregistrer sous..." through the main window on files an unprivileged user may or may not
// write: the save runs in a child process that has given root up.

#include <QAction>
#include <QTabWidget>
#include <QTest>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "WindowTestSupport.h"
#include "core/TempTree.h"
#include "support/AsUser.h"
#include "support/TestFiles.h"

namespace quillarde {

class SavePermissionsTest : public QObject, public MainWindowFixture {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(OpenWindow()); }
  void cleanup() { CloseWindow(); }

  void saveWritesOnlyWhereTheUserMay_data() {
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<bool>("hardLinked");
    QTest::addColumn<QString>("reason");  // empty: saved
    QTest::newRow("read-only file") << 0755 << 0444 << false << U("Permission non accordée");
    QTest::newRow("file with a second link") << 0755 << 0644 << true << QString();
    QTest::newRow("writable file in a read-only folder") << 0555 << 0644 << false << QString();
  }

  void saveWritesOnlyWhereTheUserMay() {
    QFETCH(int, folderMode);
    QFETCH(int, fileMode);
    QFETCH(bool, hardLinked);
    QFETCH(QString, reason);
    testing::TempTree tree;
    chmod(tree.Root().c_str(), 0755);
    tree.Folder("d");
    const auto folder = tree.Root() / "d";
    const auto file = folder / "script.txt";
    testing::PutBytes(file, "ancien");
    if (hardLinked) std::filesystem::create_hard_link(file, folder / "autre.txt");
    for (const auto& path : {file, folder})
      [[maybe_unused]] const int owned = chown(path.c_str(), testing::TestUser(), testing::TestGroup());
    chmod(file.c_str(), static_cast<mode_t>(fileMode));
    chmod(folder.c_str(), static_cast<mode_t>(folderMode));
    const std::vector<std::string> before = testing::Entries(folder);

    form->PageControl1->setCurrentWidget(form->TabSheet2);
    SetText(form->RichEdit1, "nouveau é");
    prompts->saveAnswers.push_back(FileDialogAnswer{tree.Path("d/script.txt"), 2, true});
    const std::string box = testing::AsUser([&] {
      form->FileSaveAs1->trigger();
      const auto& last = prompts->asked.back();
      return last.kind == ScriptedPrompts::Kind::ApplicationError ? last.text : std::string();
    });

    const std::string saved = "nouveau \xE9";  // Windows-1252 in the file
    if (reason.isEmpty()) {
      QCOMPARE(ToQt(box), QString());
      QCOMPARE(testing::Bytes(file), saved);
    } else {
      QCOMPARE(ToQt(box), U("Impossible de créer le fichier \"") + ToQt(tree.Path("d/script.txt")) +
                              U("\". ") + reason + u'.');
      QCOMPARE(testing::Bytes(file), std::string("ancien"));
    }
    if (hardLinked) QCOMPARE(testing::Bytes(folder / "autre.txt"), saved);
    struct stat status {};
    QCOMPARE(stat(file.c_str(), &status), 0);
    QCOMPARE(status.st_mode & 07777, static_cast<mode_t>(fileMode));
    QCOMPARE(status.st_uid, testing::TestUser());
    QCOMPARE(testing::Entries(folder), before);
  }

  // A full disk: a file the user may write but whose owner is another (written in place) keeps
  // its old bytes, and the error box gives the reason.
  void fullDiskKeepsAFileWrittenInPlace_data() {
    QTest::addColumn<bool>("valueList");
    QTest::addColumn<int>("entry");
    QTest::newRow("final script, batch") << false << 1;
    QTest::newRow("final script, plain text") << false << 2;
    QTest::newRow("final script, UTF-8") << false << 3;
    QTest::newRow("final script, workspace") << false << 5;
    QTest::newRow("value list") << true << 1;
  }

  void fullDiskKeepsAFileWrittenInPlace() {
    QFETCH(bool, valueList);
    QFETCH(int, entry);
    testing::TempTree tree;
    chmod(tree.Root().c_str(), 0755);
    tree.Folder("disque");
    const auto disk = tree.Root() / "disque";
    const auto file = disk / "script.txt";
    form->PageControl1->setCurrentWidget(valueList ? form->TabSheet3 : form->TabSheet1);
    std::string text;
    for (int i = 0; i < 4000; ++i) text += "copy é à ² " + std::to_string(i) + "\r\n";
    (valueList ? form->RichEdit3 : form->RichEdit2)->SetLogicText(text);
    prompts->saveAnswers.push_back(FileDialogAnswer{file.string(), entry, true});
    const std::string seen = testing::InChildProcess(
        [&]() -> std::string {
          // A small disk of this child's own, nearly full, and root's file in it.
          if (unshare(CLONE_NEWNS) != 0 ||
              mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
              mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k,mode=0777") != 0)
            return std::string("skip: ") + std::strerror(errno);
          testing::PutBytes(file, "ancien\r\n");
          chmod(file.c_str(), 0666);
          testing::PutBytes(disk / "plein", std::string(40000, 'p'));
          if (setgroups(0, nullptr) != 0 || setgid(testing::TestGroup()) != 0 ||
              setuid(testing::TestUser()) != 0)
            return "could not drop privileges";
          form->FileSaveAs1->trigger();
          const auto& last = prompts->asked.back();
          return (last.kind == ScriptedPrompts::Kind::ApplicationError ? last.text : "no error box") +
                 "|" + testing::Bytes(file);
        },
        false);
    if (seen.starts_with("skip: ")) QSKIP("no small disk to fill here");
    QCOMPARE(ToQt(seen), U("Impossible de créer le fichier \"") + ToQt(file.string()) +
                             U("\". Aucun espace disponible sur le périphérique.|ancien\r\n"));
  }
};

}  // namespace quillarde

QTEST_MAIN(quillarde::SavePermissionsTest)
#include "SavePermissionsTest.moc"
