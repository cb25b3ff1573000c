// The window's own texts where Qt draws them: the file-type lists of the real file dialogs show
// each entry exactly as the program names it, and still list what the entry's pattern means.

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "common/QtPrompts.h"
#include "common/QtText.h"
#include "platform/CodePage.h"

namespace quillarde {

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Runs `inspect` on the file dialog once it is up; `inspect` must close it.
void WhenDialogShows(std::function<void(QFileDialog&)> inspect) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, inspect] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      poll->stop();
      poll->deleteLater();
      inspect(*dialog);
    }
  });
  poll->start(10);
}

QStringList ShownEntries(QFileDialog& dialog) {
  QStringList entries;
  if (auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
    for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
  return entries;
}

// The patterns the dialog lists files by, for the entry shown.
QStringList ListedPatterns(QFileDialog& dialog) {
  auto* model = dialog.findChild<QFileSystemModel*>();
  return model ? model->nameFilters() : QStringList{};
}

const char* const kSixEntries =
    "Fichier Batch (*.bat)|*.bat|Fichier texte (*.txt)|*.txt|Fichier Script WinHex (*.whs)|*.whs|"
    "Workspace (*.wor)|*.wor|Tous les fichiers (*.*)|*.*|Autocad Script (*.scr)|*.scr";

}  // namespace

class FormTextsTest : public QObject {
  Q_OBJECT

 private slots:
  void fileTypeListsShowTheirEntriesAsNamed_data() {
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("patterns");
    const QStringList six{U("Fichier Batch (*.bat)"),         U("Fichier texte (*.txt)"),
                          U("Fichier Script WinHex (*.whs)"), U("Workspace (*.wor)"),
                          U("Tous les fichiers (*.*)"),       U("Autocad Script (*.scr)")};
    QTest::newRow("save, script tabs, every entry") << true << U(kSixEntries) << 5 << six
                                                    << QStringList{U("*")};
    QTest::newRow("save, script tabs, batch entry") << true << U(kSixEntries) << 1 << six
                                                    << QStringList{U("*.bat")};
    QTest::newRow("save, value list") << true << U("Fichier texte (*.txt)|*.txt") << 1
                                      << QStringList{U("Fichier texte (*.txt)")}
                                      << QStringList{U("*.txt")};
    QTest::newRow("open, script tabs") << false << U("Tous les fichiers (*.*)|*.*") << 1
                                       << QStringList{U("Tous les fichiers (*.*)")}
                                       << QStringList{U("*")};
    QTest::newRow("open, value list") << false << U("Fichier texte (*.txt)|*.txt") << 1
                                      << QStringList{U("Fichier texte (*.txt)")}
                                      << QStringList{U("*.txt")};
  }
  void fileTypeListsShowTheirEntriesAsNamed() {
    QFETCH(bool, save);
    QFETCH(QString, filter);
    QFETCH(int, entry);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, patterns);
    QtPrompts real;
    FileDialogRequest request;
    request.title = "Titre";
    request.filter = FromQt(filter);
    request.entry = entry;
    request.fileName = FromQt(QDir::tempPath() + U("/sortie"));
    QStringList entries, listed;
    QString current;
    WhenDialogShows([&](QFileDialog& dialog) {
      entries = ShownEntries(dialog);
      listed = ListedPatterns(dialog);
      if (auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        current = combo->currentText();
      QMetaObject::invokeMethod(&dialog, "accept");
    });
    const auto answer = save ? real.ChooseDocumentToSave(request) : real.ChooseDocumentToOpen(request);
    QCOMPARE(entries, shown);
    QCOMPARE(current, shown.value(entry - 1));
    QCOMPARE(listed, patterns);
    QVERIFY(answer);
    QCOMPARE(answer->entry, entry);
  }

  // The file choice of the filter file name: one entry, as named, listing every name.
  void filterFileChoiceShowsItsEntryAsNamed() {
    QtPrompts real;
    QStringList entries, listed;
    WhenDialogShows([&](QFileDialog& dialog) {
      entries = ShownEntries(dialog);
      listed = ListedPatterns(dialog);
      dialog.reject();
    });
    QVERIFY(!real.ChooseFileToOpen(FromUtf8("Tous les fichiers (*.*)|*.*")));
    QCOMPARE(entries, QStringList{U("Tous les fichiers (*.*)")});
    QCOMPARE(listed, QStringList{U("*")});
  }
};

}  // namespace quillarde

QTEST_MAIN(quillarde::FormTextsTest)
#include "FormTextsTest.moc"
