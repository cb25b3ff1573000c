// Unsaved texts through the real window: typed into each tab, the process killed with SIGKILL,
// taken back at the next start byte for byte; a save that catches up, and a quit.

#include <signal.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>

#include "app/QtTextBox.h"
#include "app/Unit1.h"
#include "common/QtText.h"
#include "documents/Recovery.h"
#include "WindowTestSupport.h"

using namespace quillarde;

namespace {

// Set in the child the test starts: the state folder, and the file it opens first.
const char* const kChildFolder = "QUILLARDE_TEST_RECOVERY_FOLDER";
const char* const kChildFile = "QUILLARDE_TEST_RECOVERY_FILE";

// A file with a NUL, which no keyboard types; the rest is typed.
const QByteArray kFileBytes("a\0b\r\n", 5);
const QString kTypedBase = QString::fromUtf8("œ\u00A0n°²日本");
const QString kTypedFinal = QString::fromUtf8("echo \u00A0é");
const QString kTypedValues = QString::fromUtf8("Łódź\u00A0x");

std::string Utf8(const QString& text) { return FromQt(text); }

std::string ReadBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}
const std::string kBase = Utf8(kTypedBase) + std::string(kFileBytes.constData(), 5);

// The child: the real window, a text typed into each tab, then it waits to be killed once the
// three snapshots are written.
int TypeAndWait() {
  const QString folder = qEnvironmentVariable(kChildFolder);
  ScriptedPrompts prompts;
  TForm1 form(&prompts);
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 2;
  if (!form.StartRecovery(FromQt(folder))) return 3;
  form.CheckBox3->setChecked(true);
  form.CheckBox3Click();
  form.OpenDroppedFile(DocumentTab::BaseScript, qEnvironmentVariable(kChildFile));
  form.PageControl1->setCurrentWidget(form.TabSheet2);
  form.RichEdit1->setFocus();
  TypeText(form.RichEdit1, kTypedBase);
  form.PageControl1->setCurrentWidget(form.TabSheet1);
  TypeText(form.RichEdit2, kTypedFinal);
  form.PageControl1->setCurrentWidget(form.TabSheet3);
  TypeText(form.RichEdit3, kTypedValues);
  RecoveryFolder names(FromQt(folder));
  const QStringList snapshots{ToQt(names.PathOf(DocumentTab::FinalScript)),
                              ToQt(names.PathOf(DocumentTab::BaseScript)),
                              ToQt(names.PathOf(DocumentTab::ValueList))};
  for (;;) {
    QTest::qWait(50);
    if (std::all_of(snapshots.begin(), snapshots.end(), [](const QString& p) { return QFileInfo::exists(p); })) {
      std::printf("ready\n");
      std::fflush(stdout);
      break;
    }
  }
  for (;;) QTest::qWait(1000);
}

}  // namespace

class RecoveryWindowTest : public QObject, public MainWindowFixture {
  Q_OBJECT

 private:
  QTemporaryDir state;
  std::string Folder() const { return FromQt(state.path() + QStringLiteral("/quillarde")); }

 private slots:
  void cleanup() { CloseWindow(); }

  void typedTextsSurviveAKill() {
    QTemporaryDir files;
    const QString opened = files.filePath(QStringLiteral("nul.txt"));
    {
      QFile file(opened);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(kFileBytes);
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildFolder), ToQt(Folder()));
    environment.insert(QString::fromLatin1(kChildFile), opened);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted());
    QByteArray said;
    while (!said.contains("ready") && child.waitForReadyRead(120000)) said += child.readAll();
    QVERIFY2(said.contains("ready"), said.constData());
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished());
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    // The next start: the window as at any start, the texts offered back.
    MakeWindow();
    QVERIFY(ShowWindow());
    QVERIFY(form->StartRecovery(Folder()));
    for (QtTextBox* box : {form->RichEdit1, form->RichEdit2, form->RichEdit3})
      QVERIFY(!box->HoldsText());
    QCOMPARE(form->PageControl1->currentWidget(), form->TabSheet2);
    QVERIFY(form->Recover1->isEnabled());
    {
      // A second instance meanwhile keeps its hands off them.
      TForm1 second(prompts.get());
      QVERIFY(!second.StartRecovery(Folder()));
      QVERIFY(!second.Recover1->isEnabled());
    }
    form->Recover1->trigger();
    QCOMPARE(form->RichEdit1->LogicText(), kBase);
    QCOMPARE(form->RichEdit2->LogicText(), Utf8(kTypedFinal));
    QCOMPARE(form->RichEdit3->LogicText(), Utf8(kTypedValues));
    QCOMPARE(form->StatusText(), U("Textes repris : Script final, Script de base, Liste de valeurs"));
    QVERIFY(!form->Recover1->isEnabled());
    QCOMPARE(form->windowTitle(), U("nul.txt[*] - Générateur de scripts"));
    QVERIFY(form->isWindowModified());
    // One step that "Annuler" takes back.
    form->RichEdit2->undo();
    QVERIFY(!form->RichEdit2->HoldsText());
    // The base script still belongs to its file: "Enregistrer" writes it there, in the file's
    // Windows-1252 after the question about the characters it lacks.
    form->FileSave1->trigger();
    QCOMPARE(prompts->asked.back().kind, ScriptedPrompts::Kind::Confirm);
    QFile file(opened);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("\x9C\xA0n\xB0\xB2??a\0b\r\n", 12));
  }

  // A save that catches up removes the tab's snapshot; quitting keeps what is left at once.
  void saveRemovesAndQuitKeeps() {
    QVERIFY(OpenWindow(true));
    QVERIFY(form->StartRecovery(Folder()));
    RecoveryFolder names(Folder());
    const QString base = ToQt(names.PathOf(DocumentTab::BaseScript));
    const QString final = ToQt(names.PathOf(DocumentTab::FinalScript));
    form->RichEdit1->setFocus();
    TypeText(form->RichEdit1, U("garder œ"));
    form->KeepUnsavedTexts();
    QTRY_VERIFY(QFileInfo::exists(base));
    QTemporaryDir files;
    prompts->saveAnswers.push_back(
        FileDialogAnswer{FromQt(files.filePath(U("s.txt"))), 2, true});
    QTest::keyClick(form->RichEdit1, Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(!QFileInfo::exists(base));
    form->PageControl1->setCurrentWidget(form->TabSheet1);
    TypeText(form->RichEdit2, U("fin"));
    QVERIFY(!QFileInfo::exists(final));
    form->close();
    QVERIFY(QFileInfo::exists(final));
    QVERIFY(!QFileInfo::exists(base));
  }

  // A big text's snapshot is still being written when the text is saved, and another tab's when
  // the window quits: the save's removal comes after the write, the quit waits for its write,
  // and nothing half written stays.
  void writesInFlightAtASaveAndAtTheQuit() {
    QVERIFY(OpenWindow(true));
    QVERIFY(form->StartRecovery(Folder()));
    RecoveryFolder names(Folder());
    const QString base = ToQt(names.PathOf(DocumentTab::BaseScript));
    const QString final = ToQt(names.PathOf(DocumentTab::FinalScript));
    std::string big;
    while (big.size() < (64U << 20)) big += "copy C:\\travail\\élève\u00A0œuvre² NOMREP\r\n";
    form->RichEdit1->SetLogicText(big);
    form->RichEdit1->setFocus();
    TypeText(form->RichEdit1, U("x"));
    form->KeepUnsavedTexts();
    QTemporaryDir files;
    prompts->saveAnswers.push_back(FileDialogAnswer{FromQt(files.filePath(U("grand.txt"))), 2, true});
    QTest::keyClick(form->RichEdit1, Qt::Key_S, Qt::ControlModifier);
    form->PageControl1->setCurrentWidget(form->TabSheet1);
    form->RichEdit2->SetLogicText(big);
    TypeText(form->RichEdit2, U("\u00A0fin"));
    const std::string finalText = form->RichEdit2->LogicText();
    form->close();
    QVERIFY(!QFileInfo::exists(base));
    const auto kept = ParseSnapshot(ReadBytes(final));
    QVERIFY(kept.has_value());
    QVERIFY(kept->text == finalText);
    QCOMPARE(QDir(ToQt(Folder())).entryList({U("*.part")}, QDir::Files | QDir::Hidden), QStringList());
  }
};

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (qEnvironmentVariableIsSet(kChildFolder)) return TypeAndWait();
  RecoveryWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "RecoveryWindowTest.moc"
