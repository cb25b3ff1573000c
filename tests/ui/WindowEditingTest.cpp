// Editing in the main window: the Tab chain and the focus, the edit actions following the
// focused box, the clipboard pass, the boxes' length limit.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QMimeData>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <memory>

#include "app/QtTextBox.h"
#include "app/Unit1.h"
#include "WindowTestSupport.h"
#include "../core/Windows1252.h"

using namespace quillarde;
using quillarde::testing::Cp1252;

class WindowEditingTest : public QObject, public MainWindowFixture {
  Q_OBJECT

 private:
  // cut, copy, paste, select all, undo
  [[nodiscard]] QList<bool> states() const {
    return {form->EditCut1->isEnabled(), form->EditCopy1->isEnabled(),
            form->EditPaste1->isEnabled(), form->EditSelectAll1->isEnabled(),
            form->EditUndo1->isEnabled()};
  }

 private slots:
  void init() { QVERIFY(OpenWindow()); }
  void cleanup() { CloseWindow(); }

  // Tab leaves the editors as it leaves every other box, so the value buttons beside the list
  // are reached forwards too; Ctrl+Tab switches to the next tab.
  void tabLeavesTheEditors() {
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->CheckBox3->setChecked(true);
    form->PageControl1->setCurrentWidget(form->TabSheet3);
    SetText(form->RichEdit3, "a\r\nb");
    form->RichEdit3->setFocus();
    QTest::keyClick(form->RichEdit3, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->BitBtn1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->RichEdit3));
    QCOMPARE(TextOf(form->RichEdit3), std::string("a\r\nb"));
    QTest::keyClick(form->RichEdit3, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(form->PageControl1->currentWidget(), form->TabSheet1);  // wraps to the first tab
    QCOMPARE(TextOf(form->RichEdit3), std::string("a\r\nb"));
  }

  void panelTabOrderSkipsHiddenControls() {
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    auto order = [this] {
      QStringList names;
      form->Edit1->setFocus();
      for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        names << QApplication::focusWidget()->objectName();
      }
      return names;
    };
    QCOMPARE(order().mid(0, 5), (QStringList{U("Button1"), U("CheckBox1"), U("Edit2"),
                                             U("CheckBox2"), U("CheckBox3")}));
    form->CheckBox2->setChecked(true);
    QCOMPARE(order(), (QStringList{U("Button1"), U("CheckBox1"), U("Edit2"), U("CheckBox2"),
                                   U("Edit3"), U("Button2")}));
  }

  void keyboardFocusStartsInTheBaseScript() {
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QCOMPARE(QApplication::focusWidget(), form->RichEdit1);
    QTest::keyClicks(QApplication::focusWidget(), U("echo"));
    QCOMPARE(TextOf(form->RichEdit1), std::string("echo"));
  }

  // The window's own shortcuts work from inside an editor; its edit keys act on the editor.
  void shortcutsFromAnEditor() {
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QSignalSpy opened(form->FileOpen1, &QAction::triggered);
    form->RichEdit1->setFocus();
    QTest::keyClick(form->RichEdit1, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(opened.count(), 1);
    SetText(form->RichEdit1, "abc");
    QTest::keyClick(form->RichEdit1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form->RichEdit1, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), U("abc"));
  }

  // The menu bar, a menu and the tool bar take the focus only in passing: the edit actions
  // stay with the box the user was in. The tool bar is never in the Tab chain.
  void editActionsSurviveTheMenus() {
    QApplication::clipboard()->setText(U("collé"));
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->RichEdit1->setFocus();
    QTest::keyClicks(form->RichEdit1, U("abc"));
    form->RichEdit1->SetLogicSelection({0, 2});
    const QList<bool> all{true, true, true, true, true};
    QCOMPARE(states(), all);

    form->MainMenu1->setFocus();  // Alt or F10
    QCOMPARE(states(), all);
    form->dition1->popup(form->mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(form->dition1->isVisible());
    form->dition1->setFocus();
    QTest::keyClick(form->dition1, Qt::Key_Down);
    QCOMPARE(states(), all);
    form->dition1->close();
    form->ToolButton6->setFocus();
    QCOMPARE(states(), all);
    form->EditCopy1->trigger();
    QCOMPARE(QApplication::clipboard()->text(), U("ab"));
    form->EditCut1->trigger();
    QCOMPARE(TextOf(form->RichEdit1), std::string("c"));

    // Another control of the window: no box, no edit action.
    form->CheckBox1->setFocus();
    QCOMPARE(states(), (QList<bool>{false, false, false, false, false}));
    form->MainMenu1->setFocus();
    QCOMPARE(states(), (QList<bool>{false, false, false, false, false}));

    for (QToolButton* button : form->ToolBar1->findChildren<QToolButton*>())
      QVERIFY2(!(button->focusPolicy() & Qt::TabFocus), qPrintable(button->objectName()));
    form->Edit2->setFocus();
    for (int i = 0; i < 30; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QVERIFY(!form->ToolBar1->isAncestorOf(QApplication::focusWidget()));
    }
  }

  void editActionsFollowTheFocusedBox() {
    QApplication::clipboard()->setText(U("collé"));
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->CheckBox1->setFocus();
    QCOMPARE(states(), (QList<bool>{false, false, false, false, false}));

    form->Edit2->setFocus();
    QCOMPARE(states(), (QList<bool>{false, false, true, false, false}));
    QTest::keyClicks(form->Edit2, U("abcd"));
    QCOMPARE(states(), (QList<bool>{false, false, true, true, true}));
    form->Edit2->setSelection(0, 2);
    QCOMPARE(states(), (QList<bool>{true, true, true, true, true}));
    form->Edit2->setReadOnly(true);
    form->UpdateEditActions();
    QCOMPARE(states(), (QList<bool>{false, true, false, true, false}));
    form->Edit2->setReadOnly(false);
    form->UpdateEditActions();

    // The actions act on the focused box.
    form->EditCut1->trigger();
    QCOMPARE(form->Edit2->text(), U("cd"));
    QCOMPARE(QApplication::clipboard()->text(), U("ab"));
    form->EditSelectAll1->trigger();
    QCOMPARE(form->Edit2->selectedText(), U("cd"));
    form->EditPaste1->trigger();
    QCOMPARE(form->Edit2->text(), U("ab"));

    form->RichEdit1->setFocus();
    QCOMPARE(states(), (QList<bool>{false, false, true, false, false}));
    QTest::keyClicks(form->RichEdit1, U("texte"));
    QCOMPARE(states(), (QList<bool>{false, false, true, true, true}));
    form->EditUndo1->trigger();
    QCOMPARE(ShownText(form->RichEdit1), QString());

    // A clipboard holding files holds no text to paste, neither for the command nor for the
    // boxes' own keys.
    auto* files = new QMimeData;
    files->setUrls({QUrl::fromLocalFile(U("/tmp/a.txt"))});
    files->setText(U("/tmp/a.txt"));
    QApplication::clipboard()->setMimeData(files);
    QCOMPARE(form->EditPaste1->isEnabled(), false);
    SetText(form->RichEdit1, "base");
    for (QWidget* box : std::initializer_list<QWidget*>{form->Edit2, form->RichEdit1}) {
      box->setFocus();
      QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
      QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    }
    QCOMPARE(form->Edit2->text(), U("ab"));
    QCOMPARE(ShownText(form->RichEdit1), U("base"));
    QVERIFY(!form->RichEdit1->CanPaste());
    // Nor from the edit box's own menu.
    bool pasteOffered = true;
    int pasteItems = 0;
    auto* poll = new QTimer(form.get());
    connect(poll, &QTimer::timeout, [&, poll] {
      if (QWidget* popup = QApplication::activePopupWidget()) {
        poll->stop();
        for (QAction* a : popup->actions())
          if (a->text().startsWith(U("Co&ller"))) {
            ++pasteItems;
            pasteOffered = a->isEnabled();
          }
        popup->close();
      }
    });
    poll->start(10);
    QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                form->Edit2->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(form->Edit2, &menuEvent);
    QTRY_COMPARE(pasteItems, 1);
    QVERIFY(!pasteOffered);
  }

  void clipboardPassKeepsPlainTextOnly() {
    QClipboard* clipboard = QApplication::clipboard();
    auto* rich = new QMimeData;
    rich->setHtml(U("<b>gras</b> et <i>italique</i>"));
    rich->setText(U("gras et italique\nligne 2"));
    clipboard->setMimeData(rich);
    form->ApplicationEvents1Activate();
    QCOMPARE(clipboard->mimeData()->formats(), QStringList{U("text/plain")});
    QCOMPARE(clipboard->text(), U("gras et italique\nligne 2"));

    // A mouse press in a box runs the pass and empties the status text.
    rich = new QMimeData;
    rich->setHtml(U("<p>x</p>"));
    rich->setText(U("x"));
    clipboard->setMimeData(rich);
    form->SetStatusText("Le script a ...");
    QTest::mouseClick(form->Edit2, Qt::LeftButton);
    QCOMPARE(clipboard->mimeData()->formats(), QStringList{U("text/plain")});
    QCOMPARE(form->StatusText(), QString());
    // Any button, in any of the six boxes.
    form->CheckBox2->setChecked(true);
    for (QWidget* box : std::initializer_list<QWidget*>{
             form->Edit1, form->Edit3, form->RichEdit1->viewport(), form->RichEdit2->viewport()}) {
      form->SetStatusText("encore");
      QTest::mouseClick(box, Qt::RightButton);
      QCOMPARE(form->StatusText(), QString());
    }
    form->CheckBox3->setChecked(true);
    form->SetStatusText("encore");
    QTest::mouseClick(form->RichEdit3->viewport(), Qt::MiddleButton);
    QCOMPARE(form->StatusText(), QString());
    // Elsewhere it stays.
    form->SetStatusText("encore");
    QTest::mouseClick(form->CheckBox1, Qt::LeftButton);
    QCOMPARE(form->StatusText(), U("encore"));
  }

  void clipboardPassLeavesFilesAndNoText() {
    QClipboard* clipboard = QApplication::clipboard();
    auto* files = new QMimeData;
    files->setUrls({QUrl::fromLocalFile(U("/tmp/a.txt")), QUrl::fromLocalFile(U("/tmp/b"))});
    files->setText(U("/tmp/a.txt\n/tmp/b"));
    files->setData(U("x-special/gnome-copied-files"), "copy\nfile:///tmp/a.txt");
    clipboard->setMimeData(files);
    const QStringList before = clipboard->mimeData()->formats();
    form->ApplicationEvents1Activate();
    QCOMPARE(clipboard->mimeData()->formats(), before);
    QCOMPARE(clipboard->mimeData()->urls().size(), 2);

    auto* image = new QMimeData;
    image->setData(U("image/png"), QByteArray("\x89PNG", 4));
    clipboard->setMimeData(image);
    form->ApplicationEvents1Activate();
    QCOMPARE(clipboard->mimeData()->formats(), QStringList{U("image/png")});
  }

  void textBoxesRefuseTextBeyondTheirLength() {
    form->RichEdit1->setMaxLength(6);
    SetText(form->RichEdit1, "abcd");
    form->RichEdit1->setFocus();
    form->RichEdit1->SetLogicSelection({4, 0});
    QTest::keyClicks(form->RichEdit1, U("efgh"));
    QCOMPARE(ShownText(form->RichEdit1), U("abcdef"));
    QApplication::clipboard()->setText(U("xy"));
    form->RichEdit1->paste();
    QCOMPARE(ShownText(form->RichEdit1), U("abcdef"));
    // Replacing a selection by text of its own length fits.
    form->RichEdit1->selectAll();
    QApplication::clipboard()->setText(U("123456"));
    form->RichEdit1->paste();
    QCOMPARE(ShownText(form->RichEdit1), U("123456"));
  }
};

QTEST_MAIN(WindowEditingTest)
#include "WindowEditingTest.moc"
