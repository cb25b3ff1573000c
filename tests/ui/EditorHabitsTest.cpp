// An editor's everyday habits through the main window: the shortcuts and access letters,
// "Enregistrer" and the window title, the recent files and the text size.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include "app/QtHelpWindow.h"
#include "app/QtTextBox.h"
#include "app/Unit1.h"
#include "common/QtText.h"
#include "documents/QtReplaceDialog.h"
#include "support/RecordingPrinter.h"
#include "WindowTestSupport.h"

using namespace quillarde;

namespace {

const QString kTitle = QString::fromUtf8("Générateur de scripts");

}  // namespace

class EditorHabitsTest : public QObject, public MainWindowFixture {
  Q_OBJECT

 private:
  QTemporaryDir files;

  QString Path(const QString& name) const { return files.path() + u'/' + name; }
  void Put(const QString& name, const QByteArray& bytes) {
    QFile file(Path(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  QByteArray Bytes(const QString& name) const {
    QFile file(Path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(absent)");
  }
  void AnswerOpen(const QString& name) {
    prompts->openAnswers.push_back(FileDialogAnswer{FromQt(Path(name)), 1, true});
  }
  QtTextBox* Show(DocumentTab tab) {
    if (tab == DocumentTab::ValueList) {
      form->CheckBox3->setChecked(true);
      form->CheckBox3Click();
    }
    QWidget* page = tab == DocumentTab::FinalScript  ? form->TabSheet1
                    : tab == DocumentTab::BaseScript ? form->TabSheet2
                                                     : form->TabSheet3;
    form->PageControl1->setCurrentWidget(page);
    QtTextBox* box = form->ActiveTextBox();
    box->setFocus();
    return box;
  }
  static int Zoom(QtTextBox* box) {
    return static_cast<int>(box->SendScintilla(QsciScintillaBase::SCI_GETZOOM));
  }

 private slots:
  void init() { QVERIFY(OpenWindow(true)); }
  void cleanup() { CloseWindow(); }

  // Every key belongs to one command; a key a text box or an edit box takes for itself is only
  // the window's when it does the same there. The menu titles' access letters are one each.
  void shortcutsClashWithNothing() {
    QMap<QString, QString> owner;  // key -> action
    for (QAction* action : form->findChildren<QAction*>())
      for (const QKeySequence& key : action->shortcuts()) {
        const QString name = key.toString(QKeySequence::PortableText);
        QVERIFY2(!owner.contains(name), qPrintable(name + u' ' + owner.value(name) + u' ' +
                                                   action->objectName()));
        owner.insert(name, action->objectName());
      }
    const QMap<QString, int> sameCommand{{U("EditUndo1"), QsciScintillaBase::SCI_UNDO},
                                         {U("EditRedo1"), QsciScintillaBase::SCI_REDO},
                                         {U("EditCut1"), QsciScintillaBase::SCI_CUT},
                                         {U("EditCopy1"), QsciScintillaBase::SCI_COPY},
                                         {U("EditPaste1"), QsciScintillaBase::SCI_PASTE},
                                         {U("EditSelectAll1"), QsciScintillaBase::SCI_SELECTALL}};
    for (const auto& [key, command] : QtTextBox::EditKeys()) {
      const QString name = key.toString(QKeySequence::PortableText);
      if (owner.contains(name))
        QVERIFY2(sameCommand.value(owner.value(name), -1) == command, qPrintable(name));
    }
    const std::pair<QKeySequence::StandardKey, const char*> lineKeys[] = {
        {QKeySequence::Undo, "EditUndo1"},      {QKeySequence::Redo, "EditRedo1"},
        {QKeySequence::Cut, "EditCut1"},        {QKeySequence::Copy, "EditCopy1"},
        {QKeySequence::Paste, "EditPaste1"},    {QKeySequence::SelectAll, "EditSelectAll1"},
        {QKeySequence::Delete, ""},             {QKeySequence::Backspace, ""},
        {QKeySequence::DeleteStartOfWord, ""},  {QKeySequence::DeleteEndOfWord, ""},
        {QKeySequence::DeleteEndOfLine, ""},    {QKeySequence::DeleteCompleteLine, ""},
        {QKeySequence::MoveToNextWord, ""},     {QKeySequence::MoveToPreviousWord, ""},
        {QKeySequence::SelectNextWord, ""},     {QKeySequence::SelectPreviousWord, ""},
        {QKeySequence::MoveToStartOfLine, ""},  {QKeySequence::MoveToEndOfLine, ""},
        {QKeySequence::SelectStartOfLine, ""},  {QKeySequence::SelectEndOfLine, ""},
        {QKeySequence::MoveToStartOfBlock, ""}, {QKeySequence::MoveToEndOfBlock, ""},
    };
    for (const auto& [standard, action] : lineKeys)
      for (const QKeySequence& key : QKeySequence::keyBindings(standard)) {
        const QString name = key.toString(QKeySequence::PortableText);
        if (owner.contains(name)) QCOMPARE(owner.value(name), U(action));
      }

    QSet<QChar> letters;
    for (QAction* title : form->MainMenu1->actions()) {
      const QString text = title->text();
      QCOMPARE(text.count(u'&'), 1);
      const QChar letter = text.at(text.indexOf(u'&') + 1).toLower();
      QVERIFY2(!letters.contains(letter), qPrintable(text));
      letters.insert(letter);
      // Within a menu and its submenus too, every item has one letter of its own.
      const QString faults = MenuLetterFaults(title->menu());
      QVERIFY2(faults.isEmpty(), qPrintable(faults));
    }
  }

  void newShortcutsFromTheKeyboard_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("F1 Aide") << int(Qt::Key_F1) << 0;
    QTest::newRow("Ctrl+F Remplacer") << int(Qt::Key_F) << ctrl;
    QTest::newRow("Ctrl+H Remplacer") << int(Qt::Key_H) << ctrl;
    QTest::newRow("F3 find next") << int(Qt::Key_F3) << 0;
    QTest::newRow("Ctrl+P Imprimer") << int(Qt::Key_P) << ctrl;
    QTest::newRow("Ctrl+Q Quitter") << int(Qt::Key_Q) << ctrl;
    QTest::newRow("Ctrl+Y Rétablir") << int(Qt::Key_Y) << ctrl;
    QTest::newRow("Ctrl+Maj+Z Rétablir") << int(Qt::Key_Z) << int(ctrl | Qt::ShiftModifier);
    QTest::newRow("Alt+F Fichier") << int(Qt::Key_F) << int(Qt::AltModifier);
  }
  // Each key typed in the base script, as a user does.
  void newShortcutsFromTheKeyboard() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    const QString row = QString::fromUtf8(QTest::currentDataTag());
    QtTextBox* box = Show(DocumentTab::BaseScript);
    SetText(box, "a \xC5\x93\xC2\xB2 b \xC5\x93\xC2\xB2");
    QtReplaceDialog* dialog = form->ReplaceDialog1;
    RecordingPrinter printer;
    printer.acceptDialog = false;
    form->PrintDialog1 = &printer;
    if (row.startsWith(U("Ctrl+F")) || row.startsWith(U("Ctrl+H"))) {
      // Shown already, the caret in the middle of its find text.
      form->Remplacer1->trigger();
      dialog->FindEdit->setText(U("ancien"));
      dialog->FindEdit->setCursorPosition(2);
      form->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(form.get()));
      box->setFocus();
    }
    if (row.startsWith(U("F3"))) dialog->FindEdit->setText(U("œ²"));
    if (row.contains(U("Rétablir"))) {
      QTest::keyClicks(box, U("x"));
      QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
      QVERIFY(form->EditRedo1->isEnabled());
    }
    const std::string before = box->LogicText();

    QTest::keyClick(box, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));

    if (row.startsWith(U("F1"))) {
      QVERIFY(form->HelpWindow());
      QTRY_VERIFY(form->HelpWindow()->isVisible());
    } else if (row.contains(U("Remplacer"))) {
      QTRY_COMPARE(QApplication::focusWidget(), dialog->FindEdit);
      QCOMPARE(dialog->FindEdit->selectedText(), U("ancien"));
    } else if (row.startsWith(U("F3"))) {
      QCOMPARE(box->LogicSelection().start, 2u);
      QCOMPARE(box->LogicSelection().length, 2u);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
      QCOMPARE(box->LogicSelection().start, 7u);
    } else if (row.contains(U("Imprimer"))) {
      QCOMPARE(printer.dialogsShown, 1);
    } else if (row.contains(U("Quitter"))) {
      QTRY_VERIFY(!form->isVisible());
      QVERIFY(prompts->asked.empty());  // quitting asks nothing
    } else if (row.contains(U("Rétablir"))) {
      QCOMPARE(box->LogicText(), "x" + before);
      QVERIFY(!form->EditRedo1->isEnabled());
    } else {
      QTRY_VERIFY(form->Fichier1->isVisible());
      form->Fichier1->close();
    }
    form->PrintDialog1 = nullptr;
  }

  // F3 with nothing to look for asks for it; Rétablir also works in an edit box.
  void findNextWithoutTextAndRedoInALineBox() {
    QtTextBox* box = Show(DocumentTab::BaseScript);
    QTest::keyClick(box, Qt::Key_F3);
    QTRY_VERIFY(form->ReplaceDialog1->isVisible());
    form->ReplaceDialog1->close();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->Edit2->setFocus();
    TypeText(form->Edit2, U("VAL°"));
    QTest::keyClick(form->Edit2, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(form->Edit2->text() != U("VAL°"));
    form->EditRedo1->trigger();
    QCOMPARE(form->Edit2->text(), U("VAL°"));
  }

  void saveWritesTheFileItCameFrom_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("saved");
    const int base = int(DocumentTab::BaseScript);
    QTest::newRow("batch") << base << U("sauve.bat") << QByteArray("echo \x82\xFF""a\r\n")
                           << QByteArray("xecho \x82\xFF""a\r\n");
    QTest::newRow("workspace") << int(DocumentTab::FinalScript) << U("a.wor")
                               << QByteArray("!Workspace\r\n!Version 300\r\n!Charset WindowsLatin1\r\nl\xE9\r\n")
                               << QByteArray("!Workspace\r\n!Version 300\r\n!Charset WindowsLatin1\r\nxl\xE9\r\n");
    QTest::newRow("utf-8 from another program") << base << U("u.txt")
                                                << QByteArray("\xE6\x97\xA5\xE6\x9C\xAC \xC5\x93\r\n")
                                                << QByteArray("x\xE6\x97\xA5\xE6\x9C\xAC \xC5\x93\r\n");
    // A mark another program wrote comes back: nothing changed but the typed letter.
    QTest::newRow("utf-8 with a byte-order mark")
        << base << U("bom é.txt")
        << QByteArray("\xEF\xBB\xBF" "bom \xC3\xA9t\xC3\xA9\xC2\xA0\xC5\x93 \xE6\x97\xA5\xE6\x9C\xAC\r\n")
        << QByteArray("\xEF\xBB\xBF" "xbom \xC3\xA9t\xC3\xA9\xC2\xA0\xC5\x93 \xE6\x97\xA5\xE6\x9C\xAC\r\n");
    QTest::newRow("value list with a byte-order mark")
        << int(DocumentTab::ValueList) << U("v-bom.txt")
        << QByteArray("\xEF\xBB\xBF" "m\xC2\xB2\r\n\xC5\x93uf")
        << QByteArray("\xEF\xBB\xBF" "xm\xC2\xB2\r\n\xC5\x93uf");
    QTest::newRow("windows-1252") << base << U("w.scr") << QByteArray("\xE9t\xE9\xA0\r\n")
                                  << QByteArray("x\xE9t\xE9\xA0\r\n");
    QTest::newRow("value list in utf-8") << int(DocumentTab::ValueList) << U("v.txt")
                                         << QByteArray("n\xC2\xB0\xC2\xB2\r\n")
                                         << QByteArray("xn\xC2\xB0\xC2\xB2\r\n");
  }
  // Ctrl+S writes the tab to its file again, in the format it was read in, without a dialog.
  void saveWritesTheFileItCameFrom() {
    QFETCH(int, tab);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, saved);
    QCOMPARE(form->windowTitle(), kTitle);
    QVERIFY(!form->isWindowModified());
    Put(name, bytes);
    QtTextBox* box = Show(DocumentTab(tab));
    AnswerOpen(name);
    QTest::keyClick(box, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(form->windowTitle(), name + U("[*] - ") + kTitle);
    QVERIFY(!form->isWindowModified());
    QTest::keyClicks(box, U("x"));
    QVERIFY(form->isWindowModified());
    QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(Bytes(name), saved);
    QVERIFY(!form->isWindowModified());
    QCOMPARE(prompts->fileDialogs.size(), 1u);  // the open dialog alone
    QVERIFY(!form->TabChanged(DocumentTab(tab)));
  }

  // A tab with no file yet asks as "Enregistrer sous..." does, then keeps the file it chose;
  // a batch save that would change characters asks first, and "Non" writes nothing.
  void saveWithoutAFileAndTheLossQuestion() {
    QtTextBox* box = Show(DocumentTab::BaseScript);
    TypeText(box, U("echo œ"));
    QCOMPARE(form->windowTitle(), kTitle + U("[*]"));
    QVERIFY(form->isWindowModified());
    prompts->saveAnswers.push_back(FileDialogAnswer{FromQt(Path(U("neuf.bat"))), 1, true});
    form->FileSave1->trigger();
    QCOMPARE(prompts->fileDialogs.size(), 1u);
    QCOMPARE(prompts->asked.at(0).text, std::string("Enregistrer un script de base"));
    QCOMPARE(Bytes(U("neuf.bat")), QByteArray("echo o\r\n"));  // œ asked about and accepted
    QCOMPARE(form->windowTitle(), U("neuf.bat[*] - ") + kTitle);
    QVERIFY(!form->isWindowModified());
    TypeText(box, U("日"));
    prompts->confirmAnswers.push_back(false);
    QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(prompts->asked.back().kind, ScriptedPrompts::Kind::Confirm);
    QCOMPARE(Bytes(U("neuf.bat")), QByteArray("echo o\r\n"));
    QVERIFY(form->isWindowModified());
    QCOMPARE(prompts->fileDialogs.size(), 1u);
    // The title follows the active tab.
    Show(DocumentTab::FinalScript);
    QCOMPARE(form->windowTitle(), kTitle);
    QVERIFY(!form->isWindowModified());
  }

  // The last eight files opened or saved, newest first, each once; a file that is gone shows
  // the open error box and leaves the list; the list outlives the window.
  void recentFiles() {
    const QString deep = U("un dossier au nom très long/et encore un autre dossier/puis un troisième");
    QVERIFY(QDir(files.path()).mkpath(deep));
    QStringList names;
    for (int i = 0; i < 9; ++i) names << U("récent-%1 œ&².txt").arg(i);
    names << deep + U("/fin.bat");
    for (const QString& name : names) Put(name, QByteArray("contenu\r\n"));
    QtTextBox* box = Show(DocumentTab::BaseScript);
    for (const QString& name : names) {
      AnswerOpen(name);
      form->FileOpen1->trigger();
    }
    AnswerOpen(names[5]);
    form->FileOpen1->trigger();
    QStringList expected{Path(names[5]), Path(names[9])};
    for (int i = 8; expected.size() < 8; --i)
      if (i != 5) expected << Path(names[i]);
    QCOMPARE(form->RecentFiles(), expected);

    emit form->RecentMenu->aboutToShow();
    const QList<QAction*> items = form->RecentMenu->actions();
    QCOMPARE(items.size(), 8);
    // Numbered letters, the paths' own '&' shown as they are.
    QVERIFY2(MenuLetterFaults(form->RecentMenu).isEmpty(), qPrintable(MenuLetterFaults(form->RecentMenu)));
    QCOMPARE(items[0]->text(), U("&1 ") + QDir::toNativeSeparators(Path(names[5])).replace(U("&"), U("&&")));
    const QString shortened = items[1]->text();
    QVERIFY2(shortened.contains(QChar(0x2026)) && shortened.endsWith(U("troisième/fin.bat")),
             qPrintable(shortened));
    QVERIFY(shortened.size() < Path(names[9]).size());

    // Into the active tab, exactly as "Ouvrir...": the question first, since it holds text.
    Show(DocumentTab::FinalScript);
    SetText(form->RichEdit2, "garder");
    prompts->confirmAnswers.push_back(true);
    items[1]->trigger();
    QCOMPARE(prompts->asked.back().kind, ScriptedPrompts::Kind::Confirm);
    QCOMPARE(form->RichEdit2->LogicText(), std::string("contenu\r\n"));
    QCOMPARE(form->windowTitle(), U("fin.bat[*] - ") + kTitle);
    QCOMPARE(form->RecentFiles().value(0), Path(names[9]));

    // A file that is gone: looked for before the question about the tab's text (which stays),
    // the error box "Ouvrir..." gives for it, and the entry leaves the list.
    QVERIFY(QFile::remove(Path(names[7])));
    emit form->RecentMenu->aboutToShow();
    const std::size_t asked = prompts->asked.size();
    form->RecentMenu->actions().value(form->RecentFiles().indexOf(Path(names[7])))->trigger();
    QCOMPARE(prompts->asked.size(), asked + 1);
    QCOMPARE(prompts->asked.back().kind, ScriptedPrompts::Kind::ApplicationError);
    const std::string gone = prompts->asked.back().text;
    QCOMPARE(form->RichEdit2->LogicText(), std::string("contenu\r\n"));
    QVERIFY(!form->RecentFiles().contains(Path(names[7])));
    AnswerOpen(names[7]);
    form->FileOpen1->trigger();
    QCOMPARE(prompts->asked.back().kind, ScriptedPrompts::Kind::ApplicationError);
    QCOMPARE(prompts->asked.back().text, gone);
    QVERIFY(QString::fromStdString(gone).startsWith(U("Impossible d'ouvrir le fichier \"") + Path(names[7])));
    const QStringList kept = form->RecentFiles();
    QCOMPARE(kept.size(), 7);
    Q_UNUSED(box);

    CloseWindow();
    QVERIFY(OpenWindow());
    QCOMPARE(form->RecentFiles(), kept);
  }

  // The three text boxes grow and shrink together, between 50 % and 400 %, from the keys, the
  // menu and Ctrl+wheel; the panel keeps its size; the size outlives the window.
  void textSize() {
    QtTextBox* box = Show(DocumentTab::BaseScript);
    const QSize panel = form->Panel1->size();
    const QSize window = form->size();
    QCOMPARE(form->TextPercent(), 100);
    QCOMPARE(Zoom(form->RichEdit1), 0);
    QTest::keyClick(box, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(form->TextPercent(), 110);
    const int grown = Zoom(form->RichEdit1);
    QVERIFY(grown > 0);
    for (QtTextBox* other : {form->RichEdit2, form->RichEdit3}) QCOMPARE(Zoom(other), grown);
    QTest::keyClick(box, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(form->TextPercent(), 90);
    QTest::keyClick(box, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(form->TextPercent(), 100);
    for (int i = 0; i < 30; ++i) form->ZoomIn1->trigger();
    QCOMPARE(form->TextPercent(), 400);
    QVERIFY(!form->ZoomIn1->isEnabled());
    QWheelEvent down(QPointF(5, 5), form->RichEdit2->viewport()->mapToGlobal(QPointF(5, 5)),
                     QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ControlModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(form->RichEdit2->viewport(), &down);
    QCOMPARE(form->TextPercent(), 300);
    for (int i = 0; i < 30; ++i) form->ZoomOut1->trigger();
    QCOMPARE(form->TextPercent(), 50);
    QVERIFY(Zoom(form->RichEdit3) < 0);
    QCOMPARE(form->Panel1->size(), panel);
    QCOMPARE(form->size(), window);
    CloseWindow();
    QVERIFY(OpenWindow());
    QCOMPARE(form->TextPercent(), 50);
    QCOMPARE(Zoom(form->RichEdit2), Zoom(form->RichEdit1));
    QVERIFY(Zoom(form->RichEdit2) < 0);
  }
};

QTEST_MAIN(EditorHabitsTest)
#include "EditorHabitsTest.moc"
