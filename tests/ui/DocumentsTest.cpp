// Opening and saving through the main window: its actions, menu, tool buttons and shortcut,
// with the dialogs answered by scripted prompts, and Qt's own file dialog behind the real ones.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/QtTextBox.h"
#include "app/Unit1.h"
#include "common/QtPrompts.h"
#include "common/QtText.h"
#include "support/ScriptedPrompts.h"
#include "platform/CodePage.h"
#include "platform/OemCodePage.h"
#include "WindowTestSupport.h"
#include "../core/Windows1252.h"

namespace quillarde {

using ::quillarde::testing::Cp1252;
using ::quillarde::testing::Cp1252Bytes;

namespace {

void PutBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(std::string(path), std::ios::binary) << bytes;
}

std::string Bytes(const std::string& path) {
  std::ifstream in(std::string(path), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Count(int lines) {
  return "Le nombre de lignes de la liste de valeurs est : " + std::to_string(lines);
}

// Awkward characters of French texts that the DOS code page has too, and some it lacks.
const char* const kAwkward =
    "rem café où « à » ¹²³ ª º n°\xC2\xA0"
    "5 ÿ ç É â";
const char* const kLossy = "rem œuvre Ÿ 5 €";

// Batch bytes as the code page table gives them.
std::string BatchOf(const std::string& text) {
  std::string out;
  for (const char c : Cp1252Bytes(text)) out += static_cast<char>(AnsiToOem(static_cast<unsigned char>(c)));
  if (!text.empty() && !text.ends_with("\r\n")) out += "\r\n";
  return out;
}

}  // namespace

class DocumentsTest : public QObject, public MainWindowFixture {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir;

  std::string Path(const char* name) const { return FromQt(dir->filePath(U(name))); }
  QtTextBox* Box(QWidget* tab) const {
    return tab == form->TabSheet1   ? form->RichEdit2
           : tab == form->TabSheet2 ? form->RichEdit1
                                    : form->RichEdit3;
  }
  void Show(QWidget* tab) {
    if (tab == form->TabSheet3 && !form->CheckBox3->isChecked()) form->CheckBox3->click();
    form->PageControl1->setCurrentWidget(tab);
  }
  void Answer(std::deque<std::optional<FileDialogAnswer>>& answers, const std::string& path,
              int entry) {
    answers.push_back(FileDialogAnswer{path, entry, true});
  }

 private slots:
  void init() {
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(OpenWindow(true));
  }
  void cleanup() {
    CloseWindow();
    dir.reset();
  }

  void commandsInMenuToolBarAndKeyboard() {
    QCOMPARE(form->FileOpen1->text(), U("&Ouvrir..."));
    QCOMPARE(form->FileOpen1->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    QCOMPARE(form->FileOpen1->toolTip(), U("Ouvrir"));
    QCOMPARE(form->FileSaveAs1->text(), U("Enregistrer &sous..."));
    QVERIFY(form->FileSaveAs1->shortcut().isEmpty());
    QCOMPARE(form->FileSaveAs1->toolTip(), U("Enregistrer sous"));
    QCOMPARE(form->Fichier1->actions().value(0), form->FileOpen1);
    QCOMPARE(form->Fichier1->actions().value(1), form->FileSave1);
    QCOMPARE(form->Fichier1->actions().value(2), form->FileSaveAs1);
    QCOMPARE(form->ToolButton1->defaultAction(), form->FileOpen1);
    QCOMPARE(form->ToolButton3->defaultAction(), form->FileSaveAs1);

    // Each way in opens the dialog of the active tab.
    Show(form->TabSheet1);
    form->ToolButton1->click();
    QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
    Show(form->TabSheet3);
    form->FileOpen1->trigger();
    form->ToolButton3->click();
    Show(form->TabSheet2);
    form->FileSaveAs1->trigger();
    std::vector<std::pair<std::string, std::string>> seen;
    for (const FileDialogRequest& r : prompts->fileDialogs) seen.emplace_back(r.title, r.filter);
    const std::string seven =
        "Fichier Batch (*.bat)|*.bat|Fichier texte (*.txt)|*.txt|Texte UTF-8 (*.txt)|*.txt|"
        "Fichier Script WinHex (*.whs)|*.whs|Workspace (*.wor)|*.wor|Tous les fichiers "
        "(*.*)|*.*|Autocad Script (*.scr)|*.scr";
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Ouvrir un script final", "Tous les fichiers (*.*)|*.*"},
        {"Ouvrir un script final", "Tous les fichiers (*.*)|*.*"},
        {"Ouvrir une liste de valeurs", "Fichier texte (*.txt)|*.txt"},
        {"Enregistrer une liste de valeurs", "Fichier texte (*.txt)|*.txt|Texte UTF-8 (*.txt)|*.txt"},
        {"Enregistrer un script de base", seven},
    };
    QCOMPARE(seen, expected);
  }

  void noBreakSpaceKeepsItsBytes_data() {
    QTest::addColumn<int>("tab");     // 0 final script, 1 base script, 2 value list
    QTest::addColumn<QByteArray>("file");  // the file opened, then saved under `entry`
    QTest::addColumn<QByteArray>("text");  // the tab's text in between, as Windows-1252 bytes
    QTest::addColumn<int>("entry");
    // 0xA0 in a text, 0xFF in the DOS code page.
    QTest::newRow("batch") << 1 << QByteArray("echo 5\xFF\x80\r\nset A=\xFF\r\n")
                           << QByteArray("echo 5\xA0\xC7\r\nset A=\xA0\r\n") << 1;
    QTest::newRow("plain") << 0 << QByteArray("5\xA0\x80 \xA0\xA0") << QByteArray("5\xA0\x80 \xA0\xA0") << 2;
    QTest::newRow("value list") << 2 << QByteArray("a\xA0" "b\r\n\xA0\r\n")
                                << QByteArray("a\xA0" "b\r\n\xA0\r\n") << 1;
  }
  // A no-break space goes through the editor as it is, opened and saved again.
  void noBreakSpaceKeepsItsBytes() {
    QFETCH(int, tab);
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, text);
    QFETCH(int, entry);
    QWidget* const tabs[] = {form->TabSheet1, form->TabSheet2, form->TabSheet3};
    Show(tabs[tab]);
    const char* const names[] = {"espace.txt", "espace.bat", "espace.txt"};
    PutBytes(Path(names[tab]), file.toStdString());
    Answer(prompts->openAnswers, Path(names[tab]), 1);
    form->FileOpen1->trigger();
    QCOMPARE(Box(tabs[tab])->LogicText(), Cp1252(text.toStdString()));
    Answer(prompts->saveAnswers, Path("copie"), entry);
    form->FileSaveAs1->trigger();
    QCOMPARE(Bytes(Path("copie")), file.toStdString());
  }

  // From the keyboard alone: the menu "Fichier" opened with F10, then the item's access key.
  void saveFromTheMenuByKeyboard() {
    Show(form->TabSheet2);
    form->RichEdit1->SetLogicText("clavier");
    form->RichEdit1->setFocus();
    Answer(prompts->saveAnswers, Path("clavier.txt"), 2);
    // Alt alone takes the keyboard to the menu bar, Down opens "Fichier", S is "Enregistrer
    // &sous...".
    QTest::keyPress(form->RichEdit1, Qt::Key_Alt);
    QTest::keyRelease(form->RichEdit1, Qt::Key_Alt);
    QTimer::singleShot(0, [] {
      if (QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
        QTest::keyClick(menu, Qt::Key_S);
    });
    QTest::keyClick(form->MainMenu1, Qt::Key_Down);
    QTRY_COMPARE(Bytes(Path("clavier.txt")), std::string("clavier"));
  }

  void openIntoEachTab() {
    const std::string awkward = std::string(kAwkward);
    PutBytes(Path("script.BAT"), "@echo off\r\necho caf\x82\r\n" + BatchOf(awkward));
    PutBytes(Path("liste.bat"), "caf\x82\r\n" + Cp1252Bytes(awkward) + "\r\n");
    PutBytes(Path("espace.wor"),
             "!Workspace\r\n!Version 300\r\n!Charset WindowsLatin1\r\n" + Cp1252Bytes(awkward));
    struct Case {
      QWidget* tab;
      const char* file;
      std::string text;
      int valueLines;
    };
    const Case cases[] = {
        {form->TabSheet1, "script.BAT", std::string("@echo off\r\necho café\r\n") + awkward + "\r\n",
         0},
        {form->TabSheet2, "espace.wor", awkward, 0},
        {form->TabSheet3, "liste.bat", Cp1252("caf\x82\r\n") + awkward + "\r\n", 2},
    };
    for (const Case& c : cases) {
      Show(c.tab);
      Answer(prompts->openAnswers, Path(c.file), 1);
      QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
      QCOMPARE(ToQt(Box(c.tab)->LogicText()), ToQt(c.text));
      QCOMPARE(Box(c.tab)->LogicSelection().start, 0u);
      QCOMPARE(form->StatusText(), ToQt(Count(c.valueLines)));
    }
    QCOMPARE(prompts->asked.size(), 3u);  // the three dialogs, no confirmation
  }

  void saveFromEachTabUnderTwoEntries() {
    const std::string text = std::string(kAwkward) + "\r\n" + std::string(kLossy);
    struct Case {
      QWidget* tab;
      const char* file;
      int entry;
      std::string bytes;
    };
    const std::string workspace = "!Workspace\r\n!Version 300\r\n!Charset WindowsLatin1\r\n";
    const Case cases[] = {
        {form->TabSheet1, "final.bat", 1, BatchOf(text)},
        {form->TabSheet1, "final.wor", 5, workspace + Cp1252Bytes(text)},
        {form->TabSheet2, "base.txt", 2, Cp1252Bytes(text)},
        {form->TabSheet2, "base.wor", 5, Cp1252Bytes(text)},
        {form->TabSheet2, "base-utf8.txt", 3, text},
        {form->TabSheet3, "liste-utf8.txt", 2, text},
        {form->TabSheet3, "liste.bat", 1, Cp1252Bytes(text)},
        {form->TabSheet3, "liste.txt", 1, Cp1252Bytes(text)},
    };
    for (const Case& c : cases) {
      Show(c.tab);
      Box(c.tab)->SetLogicText(text);
      Box(c.tab)->SetLogicSelection({3, 2});
      form->SetStatusText("avant");
      Answer(prompts->saveAnswers, Path(c.file), c.entry);
      // "œ", "Ÿ" and "€" have no place in the DOS code page: the batch save asks first.
      prompts->confirmAnswers = {true};
      form->ToolButton3->click();
      QCOMPARE(QByteArray::fromStdString(Bytes(Path(c.file))), QByteArray::fromStdString(c.bytes));
      QCOMPARE(Box(c.tab)->LogicSelection().start, 3u);
      QCOMPARE(form->StatusText(), U("avant"));
    }
    const std::vector<std::string> extensions = {"txt", "bat", "wor", "txt", "wor", "txt", "txt", "bat"};
    std::vector<std::string> given;
    for (const FileDialogRequest& r : prompts->fileDialogs) given.push_back(r.defaultExtension);
    QCOMPARE(given, extensions);
    QCOMPARE(prompts->fileDialogs.back().fileName, Path("liste.bat"));
    // The one loss question came with the batch save of the final script.
    int questions = 0;
    for (const auto& a : prompts->asked)
      if (a.kind == ScriptedPrompts::Kind::Confirm) ++questions;
    QCOMPARE(questions, 1);
  }

  // The question before a batch save names the characters the DOS code page lacks, in the
  // singular for one (however often it comes).
  void batchSaveQuestionCountsTheCharacters_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("question");
    QTest::newRow("one character, twice")
        << U("prix 5 €\r\nencore €")
        << U("Ce caractère n'existe pas dans la page de codes DOS et sera changé dans le fichier "
             "(entre parenthèses, la première ligne où il apparaît) :\r\n"
             "« € » devient « ? » (ligne 1)\r\nDésirez-vous continuer ?");
    QTest::newRow("two characters")
        << U("prix 5 €\r\nœuvre")
        << U("Ces caractères n'existent pas dans la page de codes DOS et seront changés dans le "
             "fichier (entre parenthèses, la première ligne où chacun apparaît) :\r\n"
             "« € » devient « ? » (ligne 1)\r\n« œ » devient « o » (ligne 2)\r\n"
             "Désirez-vous continuer ?");
  }
  void batchSaveQuestionCountsTheCharacters() {
    QFETCH(QString, text);
    QFETCH(QString, question);
    Show(form->TabSheet2);
    form->RichEdit1->SetLogicText(FromQt(text));
    Answer(prompts->saveAnswers, Path("question.bat"), 1);
    prompts->confirmAnswers = {false};
    form->FileSaveAs1->trigger();
    QCOMPARE(prompts->asked.back().kind, ScriptedPrompts::Kind::Confirm);
    QCOMPARE(ToQt(prompts->asked.back().text), question);
    QVERIFY(!QFileInfo::exists(ToQt(Path("question.bat"))));
  }

  // Whatever a file holds comes back unchanged from a plain save: NUL bytes, controls, every byte.
  void anyFileSavesBackUnchanged() {
    std::string bytes = std::string("a\0b\r\n\0\0after\r\n", 14);
    for (int b = 1; b < 256; ++b)
      if (b != '\r' && b != '\n') bytes += static_cast<char>(b);
    PutBytes(Path("brut.dat"), bytes);
    Show(form->TabSheet1);
    Answer(prompts->openAnswers, Path("brut.dat"), 1);
    form->FileOpen1->trigger();
    Answer(prompts->saveAnswers, Path("copie.dat"), 6);
    form->FileSaveAs1->trigger();
    QCOMPARE(ToQt(Bytes(Path("copie.dat"))), ToQt(bytes));
  }

  void confirmedOpenEmptiesTheValueListUndo() {
    Show(form->TabSheet3);
    form->RichEdit3->SetLogicText("b\r\na\r\n");
    form->BitBtn4->click();  // ascending sort keeps a snapshot
    QVERIFY(!form->UndoSnapshot().empty());
    PutBytes(Path("v.txt"), "x\ny\n");
    Answer(prompts->openAnswers, Path("v.txt"), 1);
    prompts->confirmAnswers = {false};
    form->FileOpen1->trigger();
    QVERIFY(!form->UndoSnapshot().empty());
    QCOMPARE(form->RichEdit3->LogicText(), std::string("a\r\nb\r\n"));
    Answer(prompts->openAnswers, Path("v.txt"), 1);
    prompts->confirmAnswers = {true};
    form->FileOpen1->trigger();
    QVERIFY(form->UndoSnapshot().empty());
    QCOMPARE(form->RichEdit3->LogicText(), std::string("x\r\ny\r\n"));
    QCOMPARE(form->StatusText(), ToQt(Count(2)));
  }

  void failuresShowTheErrorBoxAndKeepTheText() {
    Show(form->TabSheet2);
    form->RichEdit1->SetLogicText("garder");
    Answer(prompts->openAnswers, Path("absent.txt"), 1);
    form->FileOpen1->trigger();
    QCOMPARE(prompts->asked.back().kind, ScriptedPrompts::Kind::ApplicationError);
    QCOMPARE(std::string(prompts->asked.back().text), "Impossible d'ouvrir le fichier \"" +
                                                     std::string(Path("absent.txt")) +
                                                     "\". Aucun fichier ou dossier de ce type.");
    QCOMPARE(form->StatusText(), U("Chargement en cours"));
    QCOMPARE(form->RichEdit1->LogicText(), std::string("garder"));

    QDir(dir->path()).mkdir(QStringLiteral("dossier.txt"));
    Answer(prompts->saveAnswers, Path("dossier.txt"), 2);
    form->FileSaveAs1->trigger();
    QCOMPARE(prompts->asked.back().kind, ScriptedPrompts::Kind::ApplicationError);
    QCOMPARE(
        std::string(prompts->asked.back().text),
        "Impossible de créer le fichier \"" + std::string(Path("dossier.txt")) + "\". Est un dossier.");
    QCOMPARE(form->RichEdit1->LogicText(), std::string("garder"));
  }

  // Qt's own dialog behind the real prompts: title, list, entry, name and extension handed in,
  // and its question before an existing file is replaced.
  void realSaveDialog() {
    QTranslator french;
    if (french.load(QStringLiteral("qtbase_fr"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      QApplication::installTranslator(&french);
    PutBytes(Path("existe.whs"), "x");
    QtPrompts real;
    FileDialogRequest request;
    request.title = "Enregistrer un script final";
    request.filter =
        "Fichier Batch (*.bat)|*.bat|Fichier texte (*.txt)|*.txt|Fichier Script WinHex "
        "(*.whs)|*.whs";
    request.entry = 3;
    request.fileName = Path("existe.whs");
    request.defaultExtension = "whs";

    QString title, filter, suffix, question;
    bool replaced = false;
    WhenModal([&](QWidget* w) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      QVERIFY(dialog);
      title = dialog->windowTitle();
      filter = dialog->selectedNameFilter();
      suffix = dialog->defaultSuffix();
      const QString dir = qEnvironmentVariable("QUILLARDE_SCREENSHOT_DIR");
      if (!dir.isEmpty()) dialog->grab().save(dir + QStringLiteral("/SaveDialog.png"));
      // The name typed is that of an existing file: Qt asks; "&Non" keeps the dialog open.
      WhenModal([&](QWidget* box) {
        auto* message = qobject_cast<QMessageBox*>(box);
        question = message ? message->text() : QString();
        for (QAbstractButton* b : message->buttons())
          if (message->buttonRole(b) == QMessageBox::NoRole) b->click();
        QTimer::singleShot(50, dialog, [&, dialog] {
          replaced = !dialog->isVisible();
          dialog->reject();
        });
      });
      QMetaObject::invokeMethod(dialog, "accept");
    });
    const std::optional<FileDialogAnswer> answer = real.ChooseDocumentToSave(request);
    QApplication::removeTranslator(&french);
    QCOMPARE(title, U("Enregistrer un script final"));
    QCOMPARE(filter, U("Fichier Script WinHex (*.whs)"));
    QCOMPARE(suffix, U("whs"));
    QVERIFY2(question.contains(U("existe.whs")), qPrintable(question));
    QVERIFY2(question.contains(U("existe déjà")), qPrintable(question));
    QVERIFY(!replaced);
    QVERIFY(!answer);
  }

  // The window with its real boxes, as a user drives it: a name typed in the open dialog, then a
  // batch save that would lose characters, declined.
  void realBoxesThroughTheWindow() {
    const QString shots = qEnvironmentVariable("QUILLARDE_SCREENSHOT_DIR");
    form.reset();
    TForm1 window;
    window.show();
    window.resize(700, 500);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PutBytes(Path("script.bat"), "@echo off\r\necho caf\x82 \x90t\x82\r\nrem \xC9\xCD\xBB\r\n");
    WhenModal([&](QWidget* w) {
      auto* name = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      QVERIFY(name);
      name->setText(dir->filePath(QStringLiteral("script.bat")));
      QTest::keyClick(name, Qt::Key_Return);
    });
    window.FileOpen1->trigger();
    QCOMPARE(ToQt(window.RichEdit1->LogicText()), U("@echo off\r\necho café Été\r\nrem +-+\r\n"));
    QTest::qWait(50);
    if (!shots.isEmpty()) window.grab().save(shots + QStringLiteral("/documents-opened.png"));

    window.RichEdit1->SetLogicText(std::string("echo Prix : 5 €\r\necho « Œuvre »"));
    QString question;
    WhenModal([&](QWidget* w) {
      auto* name = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      QVERIFY(name);
      name->setText(QStringLiteral("perte"));
      WhenModal([&](QWidget* box) {
        auto* message = qobject_cast<QMessageBox*>(box);
        QVERIFY(message);
        question = message->text();
        if (!shots.isEmpty())
          message->grab().save(shots + QStringLiteral("/documents-loss-question.png"));
        for (QAbstractButton* b : message->buttons())
          if (b->text() == U("&Non")) b->click();
      });
      QTest::keyClick(name, Qt::Key_Return);
    });
    window.FileSaveAs1->trigger();
    QVERIFY2(question.contains(U("« € » devient « ? » (ligne 1)")), qPrintable(question));
    QVERIFY2(question.contains(U("« Œ » devient « O » (ligne 2)")), qPrintable(question));
    // The first save dialog opens on "Fichier Batch (*.bat)": "perte" would be perte.bat.
    QVERIFY(!QFileInfo::exists(dir->filePath(QStringLiteral("perte.txt"))));
    QVERIFY(!QFileInfo::exists(dir->filePath(QStringLiteral("perte.bat"))));
  }

  // Qt's save dialog through the window: a name typed without an extension takes that of the
  // entry the user leaves shown (for "Tous les fichiers (*.*)" the one remembered from the last
  // save, "txt" at start), so the file's name tells the format it was written in.
  void realSaveDialogNamesTheFileAfterTheEntry_data() {
    QTest::addColumn<QList<int>>("before");  // an earlier save named "avant": its presses
    // Presses of Down (1) and Up (-1) in the type list, which opens on the entry last chosen.
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray plain("echo P\xE8re No\xEBl");
    const QByteArray batch("echo P\x8Are No\x89l\r\n");
    const QList<int> none;
    const QList<int> workspace{1, 1, 1, 1};
    const QList<int> everyFile{1, 1, 1, 1, 1};
    QTest::newRow("batch, as the dialog opens") << none << none << U("sauvegarde") << QStringList{U("sauvegarde.bat")} << batch;
    QTest::newRow("text") << none << QList<int>{1} << U("sauvegarde") << QStringList{U("sauvegarde.txt")} << plain;
    QTest::newRow("UTF-8 text") << none << QList<int>{1, 1} << U("sauvegarde") << QStringList{U("sauvegarde.txt")}
                                << QByteArray("echo P\xC3\xA8re No\xC3\xABl");
    QTest::newRow("WinHex") << none << QList<int>{1, 1, 1} << U("sauvegarde") << QStringList{U("sauvegarde.whs")} << plain;
    QTest::newRow("workspace") << none << workspace << U("sauvegarde") << QStringList{U("sauvegarde.wor")}
                               << "!Workspace\r\n!Version 300\r\n!Charset WindowsLatin1\r\n" + plain;
    QTest::newRow("every file, at start") << none << everyFile << U("sauvegarde") << QStringList{U("sauvegarde.txt")} << plain;
    QTest::newRow("every file, after a workspace save")
        << workspace << QList<int>{1} << U("sauvegarde") << QStringList{U("avant.wor"), U("sauvegarde.wor")} << plain;
    QTest::newRow("every file, after an every-file save")
        << everyFile << none << U("sauvegarde") << QStringList{U("avant.txt"), U("sauvegarde")} << plain;
    QTest::newRow("Autocad") << none << QList<int>{1, 1, 1, 1, 1, 1} << U("sauvegarde") << QStringList{U("sauvegarde.scr")} << plain;
    QTest::newRow("batch picked again") << none << QList<int>{1, 1, -1, -1} << U("sauvegarde") << QStringList{U("sauvegarde.bat")} << batch;
    QTest::newRow("a name with its own extension") << none << none << U("notes.txt") << QStringList{U("notes.txt")} << batch;
  }
  void realSaveDialogNamesTheFileAfterTheEntry() {
    QFETCH(QList<int>, before);
    QFETCH(QList<int>, keys);
    QFETCH(QString, typed);
    QFETCH(QStringList, files);
    QFETCH(QByteArray, bytes);
    form.reset();
    TForm1 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.PageControl1->setCurrentWidget(window.TabSheet1);
    window.RichEdit2->SetLogicText(std::string("echo Père Noël"));
    const QString folder = dir->path();
    auto save = [&](const QList<int>& presses, const QString& name) {
      WhenModal([&, presses, name](QWidget* w) {
        auto* dialog = qobject_cast<QDialog*>(w);
        auto* types = w->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* nameBox = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Whatever goes wrong here closes the dialog: the file then missing says so.
        if (!dialog || !types || !nameBox) {
          w->close();
          return;
        }
        QApplication::setActiveWindow(w);
        types->setFocus();
        for (const int key : presses) QTest::keyClick(types, key > 0 ? Qt::Key_Down : Qt::Key_Up);
        // Typed as a user types it, into the focused box: the name last saved, which the
        // dialog shows selected, gives way to it.
        nameBox->setFocus();
        if (!nameBox->hasFocus()) {
          dialog->reject();
          return;
        }
        nameBox->selectAll();
        QTest::keyClicks(nameBox, folder + u'/' + name);
        QTest::keyClick(nameBox, Qt::Key_Return);
      });
      window.FileSaveAs1->trigger();
    };
    if (!before.isEmpty()) save(before, U("avant"));
    save(keys, typed);
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), files);
    QCOMPARE(ToQt(Bytes(FromQt(dir->filePath(files.back())))), ToQt(std::string(bytes.constData(), bytes.size())));
  }

  void realOpenDialogAcceptsAnyName() {
    QtPrompts real;
    FileDialogRequest request;
    request.title = "Ouvrir un script de base";
    request.filter = "Tous les fichiers (*.*)|*.*";
    request.fileName = Path("nouveau.txt");
    WhenModal([&](QWidget* w) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      QVERIFY(dialog);
      QMetaObject::invokeMethod(dialog, "accept");
    });
    const std::optional<FileDialogAnswer> answer = real.ChooseDocumentToOpen(request);
    QVERIFY(answer);
    QCOMPARE(answer->fileName, Path("nouveau.txt"));
    QCOMPARE(answer->entry, 1);
    QVERIFY(answer->nameFits);
  }
};

}  // namespace quillarde

QTEST_MAIN(quillarde::DocumentsTest)
#include "DocumentsTest.moc"
