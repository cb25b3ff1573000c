// "Enregistrer sous..." through the main window on files an unprivileged user may or may not
// write: the save runs in a child process that has given root up.

#include <QAction>
#include <QTabWidget>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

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
};

}  // namespace quillarde

QTEST_MAIN(quillarde::SavePermissionsTest)
#include "SavePermissionsTest.moc"
