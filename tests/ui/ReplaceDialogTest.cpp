// Find and replace through the main window and its replace dialog, offscreen.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "app/QtTextBox.h"
#include "app/Unit1.h"
#include "support/ScriptedPrompts.h"
#include "documents/QtReplaceDialog.h"
#include "platform/CodePage.h"
#include "WindowTestSupport.h"

using namespace quillarde;

namespace {

std::string NumberedLines(int count, const char* last = nullptr) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "ligne " + std::to_string(i) + "\r\n";
  if (last) text += last;
  return text;
}

}  // namespace

class ReplaceDialogTest : public QObject, public MainWindowFixture {
  Q_OBJECT

 private:
  QtReplaceDialog* dialog = nullptr;

  void Open(const char* find, const char* replacement = "") {
    form->Remplacer1->trigger();
    QVERIFY(dialog->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), dialog);
    dialog->FindEdit->setText(U(find));
    dialog->ReplaceEdit->setText(U(replacement));
  }
  void SetText(QtTextBox* box, const char* utf8, LogicRange selection = {}) {
    box->SetLogicText(std::string(utf8));
    box->SetLogicSelection(selection);
  }
  static std::string TextOf(QtTextBox* box) { return std::string(box->LogicText()); }
  static std::pair<std::size_t, std::size_t> Selection(QtTextBox* box) {
    const LogicRange r = box->LogicSelection();
    return {r.start, r.length};
  }
  std::size_t Informations() const {
    std::size_t n = 0;
    for (const auto& a : prompts->asked) n += a.kind == ScriptedPrompts::Kind::Information;
    return n;
  }
  std::string LastInformation() const {
    for (auto a = prompts->asked.rbegin(); a != prompts->asked.rend(); ++a)
      if (a->kind == ScriptedPrompts::Kind::Information) return std::string(a->text);
    return {};
  }

 private slots:
  void init() {
    QVERIFY(OpenWindow());
    dialog = form->ReplaceDialog1;
    QVERIFY(dialog);
  }
  void cleanup() { CloseWindow(); }

  void commandsAndTheirTexts() {
    QCOMPARE(form->Remplacer1->text(), U("R&emplacer"));
    QVERIFY(form->Remplacer1->shortcut().isEmpty());
    QCOMPARE(form->ToolButton13->toolTip(), U("Remplacer"));
    QVERIFY(!dialog->isVisible());

    form->ToolButton13->click();
    QVERIFY(dialog->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), dialog);
    QVERIFY(!dialog->isModal());
    QCOMPARE(dialog->windowTitle(), U("Remplacer"));
    QCOMPARE(dialog->FindLabel->text(), U("&Rechercher :"));
    QCOMPARE(dialog->ReplaceLabel->text(), U("Rem&placer par :"));
    QCOMPARE(dialog->FindNextButton->text(), U("&Suivant"));
    QCOMPARE(dialog->ReplaceButton->text(), U("Re&mplacer"));
    QCOMPARE(dialog->ReplaceAllButton->text(), U("Remplacer &tout"));
    QCOMPARE(dialog->CancelButton->text(), U("Annuler"));
    QVERIFY(dialog->FindNextButton->isDefault());
    QVERIFY(dialog->findChildren<QCheckBox*>().isEmpty());  // no case, word or direction choice
    QCOMPARE(dialog->FindEdit->text(), QString());
    QCOMPARE(dialog->ReplaceEdit->text(), QString());
    // Nothing to look for: the three commands are not offered.
    QVERIFY(!dialog->FindNextButton->isEnabled());
    QVERIFY(!dialog->ReplaceButton->isEnabled());
    QVERIFY(!dialog->ReplaceAllButton->isEnabled());
    QVERIFY(dialog->CancelButton->isEnabled());
    QCOMPARE(QApplication::focusWidget(), dialog->FindEdit);
  }

  void dialogKeptBetweenOpenings() {
    Open("chercher", "trouver");
    const QPoint place = dialog->pos();
    // Escape closes; the texts stay for the next opening.
    QTest::keyClick(dialog->FindEdit, Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
    form->ToolButton13->click();
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->FindEdit->text(), U("chercher"));
    QCOMPARE(dialog->ReplaceEdit->text(), U("trouver"));
    QCOMPARE(dialog->FindEdit->selectedText(), U("chercher"));
    // The close box and the cancel button close as well, the texts kept.
    dialog->close();
    QVERIFY(!dialog->isVisible());
    form->Remplacer1->trigger();
    QCOMPARE(dialog->ReplaceEdit->text(), U("trouver"));
    dialog->CancelButton->click();
    QVERIFY(!dialog->isVisible());
    // "Remplacer" on a shown dialog only brings it forward.
    form->Remplacer1->trigger();
    dialog->FindEdit->setCursorPosition(2);
    form->Remplacer1->trigger();
    QCOMPARE(dialog->FindEdit->cursorPosition(), 2);
    QCOMPARE(dialog->pos(), place);
    QCOMPARE(form->findChildren<QtReplaceDialog*>().size(), 1);
    // The window stays usable while the dialog is shown.
    QVERIFY(form->isEnabled());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
  }

  void successiveFindsThenTheInformationBox() {
    SetText(form->RichEdit1, "un deux\r\nun trois un");
    Open("un");
    const std::pair<std::size_t, std::size_t> expected[] = {{0, 2}, {9, 2}, {18, 2}};
    for (const auto& match : expected) {
      dialog->FindNextButton->click();
      QCOMPARE(Selection(form->RichEdit1), match);
      QTRY_COMPARE(QApplication::focusWidget(), form->RichEdit1);
    }
    QCOMPARE(Informations(), 0u);
    dialog->FindNextButton->click();
    QCOMPARE(Informations(), 1u);
    QCOMPARE(LastInformation(), std::string("La chaîne \"un\" est introuvable."));
    QCOMPARE(Selection(form->RichEdit1), (std::pair<std::size_t, std::size_t>{18, 2}));
    QCOMPARE(TextOf(form->RichEdit1), std::string("un deux\r\nun trois un"));
  }

  void informationBoxNamesTheTextAsTyped_data() {
    QTest::addColumn<QString>("find");
    QTest::newRow("case differs") << U("UN");
    QTest::newRow("quotes and spaces") << U(" \"un\" ");
    QTest::newRow("longer than the text") << U("un deux trois quatre cinq");
    QTest::newRow("French") << U("cœur\u00A0¹²³ ª º");
  }
  void informationBoxNamesTheTextAsTyped() {
    QFETCH(QString, find);
    SetText(form->RichEdit1, "un deux");
    Open("");
    dialog->FindEdit->setText(find);
    dialog->FindNextButton->click();
    dialog->ReplaceButton->click();
    QCOMPARE(Informations(), 2u);
    const std::string expected = "La chaîne \"" + find.toStdString() + "\" est introuvable.";
    QCOMPARE(LastInformation(), expected);
    QCOMPARE(std::string(prompts->asked.front().text), expected);
    QCOMPARE(TextOf(form->RichEdit1), std::string("un deux"));
  }

  void targetSwitchedWithTheTab() {
    SetText(form->RichEdit1, "base: mot");
    SetText(form->RichEdit2, "final: mot mot");
    Open("mot", "MOT");
    dialog->FindNextButton->click();
    QCOMPARE(Selection(form->RichEdit1), (std::pair<std::size_t, std::size_t>{6, 3}));
    form->PageControl1->setCurrentWidget(form->TabSheet1);
    QVERIFY(dialog->isVisible());
    dialog->FindNextButton->click();
    QCOMPARE(Selection(form->RichEdit2), (std::pair<std::size_t, std::size_t>{7, 3}));
    QCOMPARE(Selection(form->RichEdit1), (std::pair<std::size_t, std::size_t>{6, 3}));
    dialog->ReplaceAllButton->click();
    QCOMPARE(TextOf(form->RichEdit2), std::string("final: MOT MOT"));
    QCOMPARE(TextOf(form->RichEdit1), std::string("base: mot"));
  }

  void hiddenValueListIsNoTarget() {
    form->CheckBox3->click();  // list mode: the value list tab shows and becomes active
    QCOMPARE(form->PageControl1->currentWidget(), form->TabSheet3);
    SetText(form->RichEdit3, "valeur");
    SetText(form->RichEdit1, "valeur");
    SetText(form->RichEdit2, "valeur");
    Open("valeur", "x");
    form->CheckBox3->click();  // the tab hides while the dialog stays open
    QVERIFY(!form->PageControl1->isTabVisible(form->PageControl1->indexOf(form->TabSheet3)));
    QVERIFY(form->ActiveTextBox() != form->RichEdit3);
    QtTextBox* shown = form->ActiveTextBox();
    dialog->ReplaceAllButton->click();
    QCOMPARE(TextOf(shown), std::string("x"));
    QCOMPARE(TextOf(form->RichEdit3), std::string("valeur"));
  }

  void firstVisibleLineAfterAFind() {
    form->resize(640, 480);
    SetText(form->RichEdit1, NumberedLines(300, "cible").c_str());
    Open("");
    dialog->FindEdit->setText(U("ligne 120"));
    dialog->FindNextButton->click();
    QCOMPARE(form->RichEdit1->FirstVisibleLine(), 120u);
    // Going back up: the line of the match comes to the top again.
    form->RichEdit1->SetLogicSelection({0, 0});
    dialog->FindEdit->setText(U("ligne 3"));
    dialog->FindNextButton->click();
    QCOMPARE(form->RichEdit1->FirstVisibleLine(), 3u);
    // The last line cannot reach the top: the text scrolls as far as it can.
    dialog->FindEdit->setText(U("cible"));
    dialog->FindNextButton->click();
    form->RichEdit1->SetFirstVisibleLine(300);
    const std::size_t bottom = form->RichEdit1->FirstVisibleLine();
    dialog->FindEdit->setText(U("ligne 0"));
    form->RichEdit1->SetLogicSelection({0, 0});
    dialog->FindNextButton->click();
    dialog->FindEdit->setText(U("cible"));
    dialog->FindNextButton->click();
    QCOMPARE(form->RichEdit1->FirstVisibleLine(), bottom);
    QVERIFY(bottom > 200 && bottom < 300);
    // Replace scrolls the same way, to the line of the caret.
    form->RichEdit1->SetLogicSelection({0, 0});
    dialog->FindEdit->setText(U("ligne 150"));
    dialog->ReplaceEdit->setText(U("LIGNE"));
    dialog->ReplaceButton->click();
    QCOMPARE(form->RichEdit1->FirstVisibleLine(), 150u);
  }

  void matchFarToTheRightIsScrolledIntoView() {
    SetText(form->RichEdit1, (std::string(600, 'x') + "cible").c_str());
    Open("cible");
    QCOMPARE(form->RichEdit1->horizontalScrollBar()->value(), 0);
    dialog->FindNextButton->click();
    QTRY_VERIFY(form->RichEdit1->horizontalScrollBar()->value() > 0);
  }

  void aMillionLines() {
    SetText(form->RichEdit1, NumberedLines(1000000, "fin").c_str());
    Open("fin", "FIN");
    dialog->FindNextButton->click();
    QCOMPARE(Selection(form->RichEdit1).second, 3u);
    QVERIFY(form->RichEdit1->FirstVisibleLine() > 999000);
    dialog->ReplaceAllButton->click();
    const std::string text = form->RichEdit1->LogicText();
    QCOMPARE(text.substr(text.size() - 5), std::string("\r\nFIN"));
    QCOMPARE(Informations(), 0u);
  }

  void replaceOneByOne() {
    SetText(form->RichEdit1, "aaa");
    Open("a", "ab");
    dialog->FindEdit->setFocus();
    for (int i = 0; i < 3; ++i) dialog->ReplaceButton->click();
    QCOMPARE(TextOf(form->RichEdit1), std::string("ababab"));
    QCOMPARE(Selection(form->RichEdit1), (std::pair<std::size_t, std::size_t>{6, 0}));
    QCOMPARE(Informations(), 0u);
    QVERIFY(dialog->isAncestorOf(QApplication::focusWidget()));  // focus stays in the dialog
    dialog->ReplaceButton->click();
    QCOMPARE(LastInformation(), std::string("La chaîne \"a\" est introuvable."));
    QCOMPARE(TextOf(form->RichEdit1), std::string("ababab"));

    // A selected occurrence is the one replaced; with a caret the next one, at once.
    SetText(form->RichEdit1, "x1 x2\r\nx3", {3, 2});
    dialog->FindEdit->setText(U("x"));
    dialog->ReplaceEdit->setText(U("é"));
    dialog->ReplaceButton->click();
    QCOMPARE(TextOf(form->RichEdit1), std::string("x1 é2\r\nx3"));
    dialog->ReplaceButton->click();
    QCOMPARE(TextOf(form->RichEdit1), std::string("x1 é2\r\né3"));
    QCOMPARE(Selection(form->RichEdit1), (std::pair<std::size_t, std::size_t>{8, 0}));
  }

  // A selection made leftwards (Shift+Left, a drag to the left) has its caret at its start:
  // find next still goes on after its end, and replace still takes the selected occurrence.
  void selectionMadeLeftwards() {
    SetText(form->RichEdit1, "ab ab ab");
    Open("ab", "X");
    for (const bool replace : {false, true}) {
      form->RichEdit1->setFocus();
      form->RichEdit1->SetLogicSelection({5, 0});
      QTest::keyClick(form->RichEdit1, Qt::Key_Left, Qt::ShiftModifier);
      QTest::keyClick(form->RichEdit1, Qt::Key_Left, Qt::ShiftModifier);
      QCOMPARE(Selection(form->RichEdit1), (std::pair<std::size_t, std::size_t>{3, 2}));
      (replace ? dialog->ReplaceButton : dialog->FindNextButton)->click();
      QCOMPARE(TextOf(form->RichEdit1), std::string(replace ? "ab X ab" : "ab ab ab"));
      QCOMPARE(Selection(form->RichEdit1),
               (replace ? std::pair<std::size_t, std::size_t>{4, 0}
                        : std::pair<std::size_t, std::size_t>{6, 2}));
    }
    QCOMPARE(Informations(), 0u);
  }

  // Each press changes only its match, after multibyte characters and line breaks, and is a
  // step of its own that undo takes back.
  void replaceNextStepByStep() {
    SetText(form->RichEdit1, "é€\r\nab œ\r\nab\r\n");
    Open("ab", "¹²³");
    dialog->ReplaceButton->click();
    QCOMPARE(TextOf(form->RichEdit1), std::string("é€\r\n¹²³ œ\r\nab\r\n"));
    QCOMPARE(Selection(form->RichEdit1), (std::pair<std::size_t, std::size_t>{7, 0}));
    dialog->ReplaceButton->click();
    QCOMPARE(TextOf(form->RichEdit1), std::string("é€\r\n¹²³ œ\r\n¹²³\r\n"));
    QCOMPARE(Selection(form->RichEdit1), (std::pair<std::size_t, std::size_t>{14, 0}));
    QCOMPARE(Informations(), 0u);

    form->activateWindow();
    form->RichEdit1->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), form->RichEdit1);
    form->EditUndo1->trigger();
    QCOMPARE(TextOf(form->RichEdit1), std::string("é€\r\n¹²³ œ\r\nab\r\n"));
    form->EditUndo1->trigger();
    QCOMPARE(TextOf(form->RichEdit1), std::string("é€\r\nab œ\r\nab\r\n"));
    form->UpdateEditActions();
    QVERIFY(!form->EditUndo1->isEnabled());
  }

  void replaceAllIsOneUndoableStep() {
    SetText(form->RichEdit1, "a-a-a\r\n", {2, 1});
    Open("a", "bb");
    dialog->ReplaceAllButton->click();
    QCOMPARE(TextOf(form->RichEdit1), std::string("bb-bb-bb\r\n"));
    QCOMPARE(Selection(form->RichEdit1), (std::pair<std::size_t, std::size_t>{10, 0}));
    QCOMPARE(prompts->asked.size(), 0u);
    // A second press finds nothing: the text stays exactly as it is.
    dialog->FindEdit->setText(U("a"));
    dialog->ReplaceAllButton->click();
    QCOMPARE(TextOf(form->RichEdit1), std::string("bb-bb-bb\r\n"));
    QCOMPARE(prompts->asked.size(), 0u);

    form->activateWindow();
    form->RichEdit1->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), form->RichEdit1);
    form->UpdateEditActions();
    QVERIFY(form->EditUndo1->isEnabled());
    form->EditUndo1->trigger();
    QCOMPARE(TextOf(form->RichEdit1), std::string("a-a-a\r\n"));
  }

  void aResultBeyondTheLongestLengthChangesNothing() {
    SetText(form->RichEdit1, "aaaa");
    form->RichEdit1->setMaxLength(8);
    Open("a", "bbb");
    dialog->ReplaceAllButton->click();
    dialog->ReplaceEdit->setText(U("bbbbbb"));
    dialog->ReplaceButton->click();
    QCOMPARE(TextOf(form->RichEdit1), std::string("aaaa"));
    QCOMPARE(prompts->asked.size(), 2u);
    QCOMPARE(prompts->asked.back().kind, ScriptedPrompts::Kind::ApplicationError);
    QCOMPARE(std::string(prompts->asked.back().text), std::string("Erreur d'insertion de ligne RichEdit."));
    dialog->ReplaceEdit->setText(U("bb"));
    dialog->ReplaceAllButton->click();
    QCOMPARE(TextOf(form->RichEdit1), std::string("bbbbbbbb"));
  }

  void fromTheKeyboard() {
    SetText(form->RichEdit1, "un un un");
    form->Remplacer1->trigger();
    QTRY_COMPARE(QApplication::focusWidget(), dialog->FindEdit);
    QTest::keyClicks(dialog->FindEdit, U("un"));
    QTest::keyClick(dialog->FindEdit, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dialog->ReplaceEdit);
    QTest::sendKeyEvent(QTest::Click, dialog->ReplaceEdit, Qt::Key_unknown, U("œ"), Qt::NoModifier);
    QTest::keyClick(dialog->ReplaceEdit, Qt::Key_Return);  // find next, the default button
    QCOMPARE(Selection(form->RichEdit1), (std::pair<std::size_t, std::size_t>{0, 2}));
    QTRY_COMPARE(QApplication::focusWidget(), form->RichEdit1);
    form->ToolButton13->click();  // back to the dialog
    QTRY_COMPARE(QApplication::activeWindow(), dialog);
    dialog->ReplaceEdit->setFocus();
    QTest::keyClick(dialog->ReplaceEdit, Qt::Key_M, Qt::AltModifier);  // Re&mplacer
    QTRY_COMPARE(TextOf(form->RichEdit1), std::string("œ un un"));
    QTest::keyClick(dialog->ReplaceEdit, Qt::Key_T, Qt::AltModifier);  // Remplacer &tout
    QTRY_COMPARE(TextOf(form->RichEdit1), std::string("œ œ œ"));
    QTest::keyClick(dialog->ReplaceEdit, Qt::Key_R, Qt::AltModifier);  // &Rechercher :
    QCOMPARE(QApplication::focusWidget(), dialog->FindEdit);
    // With the find field emptied, Enter finds nothing and says nothing.
    dialog->FindEdit->clear();
    QTest::keyClick(dialog->FindEdit, Qt::Key_Return);
    QCOMPARE(Informations(), 0u);
    QTest::keyClick(dialog->FindEdit, Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
  }

  void awkwardCharacters_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no-break space") << U("a\u00A0b a b") << U("\u00A0") << U("_") << U("a_b a b");
    QTest::newRow("œ and Œ") << U("cœur Cœur CŒUR") << U("œ") << U("oe") << U("coeur Coeur CŒUR");
    QTest::newRow("superscripts") << U("m² m2 m³") << U("²") << U("³") << U("m³ m2 m³");
    QTest::newRow("ª and º") << U("1º 1ª 1o") << U("º") << U("er") << U("1er 1ª 1o");
    QTest::newRow("accent in place") << U("élève élevé") << U("élève") << U("x") << U("x élevé");
    QTest::newRow("combining accent typed") << U("été") << U("e\u0301t") << U("E") << U("Eé");
    QTest::newRow("outside Windows-1252") << U("a?b") << U("\u0151") << U("o") << U("a?b");
    QTest::newRow("pasted line break") << U("a\r\nb\r\nab") << U("a\nb") << U("c") << U("c\r\nab");
    QTest::newRow("backslashes") << U("C:\\a\\b\\") << U("\\") << U("/") << U("C:/a/b/");
  }
  void awkwardCharacters() {
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(QString, expected);
    const std::string logic = std::string(text.toStdString());
    form->RichEdit1->SetLogicText(logic);
    QCOMPARE(form->RichEdit1->LogicText(), logic);  // the editor hands it back unchanged
    Open("");
    dialog->FindEdit->setText(find);
    dialog->ReplaceEdit->setText(replacement);
    dialog->ReplaceAllButton->click();
    QCOMPARE(U(TextOf(form->RichEdit1).c_str()), expected);
  }

  void screenshot() {
    const QString dir = qEnvironmentVariable("QUILLARDE_SCREENSHOT_DIR");
    if (dir.isEmpty()) QSKIP("QUILLARDE_SCREENSHOT_DIR is not set");
    QDir().mkpath(dir);
    form->showNormal();
    form->resize(640, 480);
    SetText(form->RichEdit1,
            "md D:\\copie\\NomRep\r\ncopy C:\\travail\\nomrep\\liste.txt D:\\copie\\NOMREP\r\n"
            "echo NOMREP fait");
    Open("NOMREP", "Dossier");
    dialog->FindNextButton->click();
    dialog->move(form->pos() + QPoint(150, 200));
    QTest::qWait(50);
    // Offscreen windows have no frame: the dialog is drawn over the window with a plain title.
    QPixmap picture = form->grab();
    const QPixmap over = dialog->grab();
    const QPoint at = dialog->pos() - form->pos();
    QPainter painter(&picture);
    const int title = 20;
    const QRect frame(at.x() - 1, at.y() - title - 1, over.width() + 2, over.height() + title + 2);
    painter.fillRect(frame, QColor(0, 84, 153));
    painter.setPen(Qt::white);
    painter.drawText(frame.adjusted(8, 1, 0, 0).topLeft() + QPoint(0, 14), dialog->windowTitle());
    painter.drawPixmap(at, over);
    painter.end();
    QVERIFY(picture.save(dir + U("/replace-dialog.png")));
  }
};

QTEST_MAIN(ReplaceDialogTest)
#include "ReplaceDialogTest.moc"
