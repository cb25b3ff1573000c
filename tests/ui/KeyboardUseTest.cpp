// The main window used from the keyboard alone: the menu bar reached with Alt and the arrows,
// with the focus in each of the six boxes.

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/QtHelpWindow.h"
#include "app/QtTextBox.h"
#include "app/Unit1.h"
#include "common/QtText.h"
#include "documents/QtReplaceDialog.h"
#include "support/ScriptedPrompts.h"
#include "values/Unit4.h"
#include "../core/FakeValueListHost.h"
#include "WindowTestSupport.h"

using namespace quillarde;

namespace {

// Alt pressed and released alone, as a user opens the menu bar from the keyboard.
void PressAlt(QWidget* focus) {
  QTest::keyPress(focus, Qt::Key_Alt, Qt::AltModifier);
  QTest::keyRelease(focus, Qt::Key_Alt, Qt::NoModifier);
}

}  // namespace

class KeyboardUseTest : public QObject, public MainWindowFixture {
  Q_OBJECT

 private:

  // The box named `name`, made reachable and focused, holding `text`.
  QWidget* FocusBox(const QString& name, const QString& text) {
    form->CheckBox3->setChecked(name == U("RichEdit3"));
    form->CheckBox3Click();
    form->CheckBox2->setChecked(name == U("Edit3"));
    form->CheckBox2Click();
    if (name == U("RichEdit2")) form->PageControl1->setCurrentWidget(form->TabSheet1);
    if (name == U("RichEdit1")) form->PageControl1->setCurrentWidget(form->TabSheet2);
    auto* box = form->findChild<QWidget*>(name);
    box->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(box))
      line->setText(text);
    else
      static_cast<QtTextBox*>(box)->SetLogicText(FromQt(text));
    return box;
  }

 private slots:
  void init() { QVERIFY(OpenWindow(true)); }
  void cleanup() { CloseWindow(); }

  void contextMenuFromTheKeyboard_data() { menuFromTheKeyboard_data(); }
  // Shift+F10 opens the box's own menu, as the Menu key does.
  void contextMenuFromTheKeyboard() {
    QFETCH(QString, box);
    QWidget* focus = FocusBox(box, U("Œuvre\u00A0n°²"));
    QStringList items;
    QString faults;
    QTimer::singleShot(0, this, [&] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        for (QAction* action : menu->actions())
          if (!action->isSeparator()) items << action->text().section(u'\t', 0, 0);
        faults = MenuLetterFaults(menu);
        menu->close();
      }
    });
    QTest::keyClick(focus, Qt::Key_F10, Qt::ShiftModifier);
    QVERIFY2(items.size() >= 5, qPrintable(items.join(u'|')));  // undo, cut, copy, paste, select all...
    // The same French items in every box, each reached by its own letter.
    QCOMPARE(items, (QStringList{U("&Annuler"), U("&Rétablir"), U("Co&uper"), U("&Copier"),
                                 U("Co&ller"), U("&Supprimer"), U("&Tout sélectionner")}));
    QVERIFY2(faults.isEmpty(), qPrintable(faults));
  }

  void otherBoxesMenus_data() {
    QTest::addColumn<QString>("box");
    for (const char* name : {"FindEdit", "ReplaceEdit", "HelpBrowser", "PreviewCopy", "Edit1 (liste)",
                             "Edit2 (liste)", "Edit3 (liste)"})
      QTest::newRow(name) << U(name);
  }
  // The boxes of the dialogs and the read-only views keep their standard menus, each item with
  // a letter of its own (Qt's own leave "Supprimer" and "Tout sélectionner" without).
  void otherBoxesMenus() {
    QFETCH(QString, box);
    FakeValueListHost host;
    ScriptedPrompts dialogPrompts;
    TForm4 dialog(host, dialogPrompts);
    QWidget* target = nullptr;
    if (box.endsWith(U("(liste)"))) {
      dialog.show();
      target = dialog.findChild<QLineEdit*>(box.section(u' ', 0, 0));
    } else if (box == U("HelpBrowser")) {
      form->Aide1->trigger();
      QTRY_VERIFY(form->HelpWindow());
      target = form->HelpWindow()->findChild<QWidget*>(box);
    } else if (box == U("PreviewCopy")) {
      form->ValuePreviewOption->setChecked(true);
      target = form->findChild<QWidget*>(box);
    } else {
      form->Remplacer1->trigger();
      target = box == U("FindEdit") ? form->ReplaceDialog1->FindEdit : form->ReplaceDialog1->ReplaceEdit;
    }
    QVERIFY(target);
    if (auto* line = qobject_cast<QLineEdit*>(target)) line->setText(U("Œuvre\u00A0n°²"));
    QStringList items;
    QString faults;
    WhenPopup([&](QWidget* popup) {
      for (QAction* a : popup->actions())
        if (!a->isSeparator()) items << a->text();
      faults = MenuLetterFaults(qobject_cast<QMenu*>(popup));
      popup->close();
    });
    auto* area = qobject_cast<QAbstractScrollArea*>(target);
    QWidget* receiver = area ? area->viewport() : target;
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), receiver->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(receiver, &event);
    QTRY_VERIFY(!items.isEmpty());
    QVERIFY2(faults.isEmpty(), qPrintable(faults + items.join(u'|')));
    if (auto* help = form->HelpWindow()) help->close();
  }

  void itemsByTheirLetters_data() {
    QTest::addColumn<int>("title");
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QString>("item");
    QTest::newRow("Numéros de ligne") << int(Qt::Key_A) << U("l") << U("LineNumbersOption");
    QTest::newRow("Caractères invisibles") << int(Qt::Key_A) << U("c") << U("InvisiblesOption");
    QTest::newRow("Coloration des scripts batch") << int(Qt::Key_A) << U("b") << U("BatchColouringOption");
    QTest::newRow("Aperçu des valeurs") << int(Qt::Key_A) << U("a") << U("ValuePreviewOption");
    QTest::newRow("Formes dérivées") << int(Qt::Key_T) << U("f") << U("DerivedFormsOption");
    QTest::newRow("Protection, shell") << int(Qt::Key_T) << U("ps") << U("ProtectionShellOption");
    QTest::newRow("Protection, batch") << int(Qt::Key_T) << U("pb") << U("ProtectionBatchOption");
    QTest::newRow("Remplacer") << int(Qt::Key_Eacute) << U("e") << U("ReplaceDialog1");
    QTest::newRow("Aide") << int(Qt::Key_Question) << U("a") << U("HelpWindow");
  }
  // Alt and a menu's letter, then an item's letter (and a submenu item's), from the base script.
  void itemsByTheirLetters() {
    QFETCH(int, title);
    QFETCH(QString, letters);
    QFETCH(QString, item);
    QWidget* focus = FocusBox(U("RichEdit1"), U("a"));
    auto* action = form->findChild<QAction*>(item);
    const bool checked = action && action->isChecked();
    QTest::keyClick(focus, static_cast<Qt::Key>(title), Qt::AltModifier);
    for (QChar letter : letters) {
      QTRY_VERIFY(QApplication::activePopupWidget());
      QTest::keyClick(QApplication::activePopupWidget(), letter.toLatin1());
    }
    if (action) {
      QTRY_COMPARE(action->isChecked(), !checked);
    } else if (item == U("ReplaceDialog1")) {
      QTRY_VERIFY(form->ReplaceDialog1->isVisible());
      form->ReplaceDialog1->close();
    } else {
      QTRY_VERIFY(form->HelpWindow() && form->HelpWindow()->isVisible());
      form->HelpWindow()->close();
    }
    QTRY_VERIFY(!QApplication::activePopupWidget());
  }

  void menuFromTheKeyboard_data() {
    QTest::addColumn<QString>("box");
    for (const char* name : {"RichEdit1", "RichEdit2", "RichEdit3", "Edit1", "Edit2", "Edit3"})
      QTest::newRow(name) << U(name);
  }
  // Alt, the arrows and an item's letter copy the selection of the box the user was in; the
  // selection is still there when the menu closes.
  void menuFromTheKeyboard() {
    QFETCH(QString, box);
    QWidget* focus = FocusBox(box, U("Œuvre\u00A0n°²ª é"));
    // "Tout sélectionner" through the menu.
    PressAlt(focus);
    QTRY_VERIFY(form->MainMenu1->hasFocus());
    QTest::keyClick(form->MainMenu1, Qt::Key_Right);
    QTest::keyClick(form->MainMenu1, Qt::Key_Down);
    QTRY_VERIFY(form->dition1->isVisible());
    QTest::keyClick(form->dition1, Qt::Key_T);
    QTRY_COMPARE(QApplication::focusWidget(), focus);
    QVERIFY(form->EditCopy1->isEnabled());
    QApplication::clipboard()->setText(U("autre"));

    PressAlt(focus);
    QTRY_VERIFY(form->MainMenu1->hasFocus());
    QVERIFY2(form->EditCopy1->isEnabled(), "the menu bar took the selection");
    QVERIFY(form->EditCut1->isEnabled());
    QTest::keyClick(form->MainMenu1, Qt::Key_Right);
    QTest::keyClick(form->MainMenu1, Qt::Key_Down);
    QTRY_VERIFY(form->dition1->isVisible());
    QTest::keyClick(form->dition1, Qt::Key_C);
    QTRY_VERIFY(!form->dition1->isVisible());
    QCOMPARE(QApplication::clipboard()->text(), U("Œuvre\u00A0n°²ª é"));
    QTRY_COMPARE(QApplication::focusWidget(), focus);
    QVERIFY(form->EditCopy1->isEnabled());

    // Alt and Escape leave the box as it was.
    PressAlt(focus);
    QTRY_VERIFY(form->MainMenu1->hasFocus());
    QTest::keyClick(form->MainMenu1, Qt::Key_Escape);
    QTRY_COMPARE(QApplication::focusWidget(), focus);
    QVERIFY(form->EditCut1->isEnabled());

    // Typing, then "Annuler" from the menu takes the typing back.
    QTest::keyClick(focus, Qt::Key_End);
    QTest::keyClicks(focus, U("zz"));
    PressAlt(focus);
    QTRY_VERIFY(form->MainMenu1->hasFocus());
    QVERIFY(form->EditUndo1->isEnabled());
    QTest::keyClick(form->MainMenu1, Qt::Key_Right);
    QTest::keyClick(form->MainMenu1, Qt::Key_Down);
    QTRY_VERIFY(form->dition1->isVisible());
    QTest::keyClick(form->dition1, Qt::Key_A);
    QTRY_VERIFY(!form->dition1->isVisible());
    const QString text = qobject_cast<QLineEdit*>(focus)
                             ? qobject_cast<QLineEdit*>(focus)->text()
                             : ToQt(static_cast<QtTextBox*>(focus)->LogicText());
    QCOMPARE(text, U("Œuvre\u00A0n°²ª é"));
  }

  // Enter on a focused button presses it, in the window and in the list dialog; Enter
  // elsewhere in the dialog still presses nothing.
  void enterPressesTheFocusedButton() {
    form->CheckBox3->click();
    form->RichEdit3->SetLogicText("a\r\nb");
    form->BitBtn1->setFocus();
    QTest::keyClick(form->BitBtn1, Qt::Key_Return);
    QCOMPARE(ToQt(form->RichEdit3->LogicText()), U("\"a\"\r\n\"b\""));
    // A held Enter presses once: its repeats would press whatever takes the focus next.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(form->BitBtn1, &repeat);
    QCOMPARE(ToQt(form->RichEdit3->LogicText()), U("\"a\"\r\n\"b\""));
    form->Button1->setFocus();  // hidden in list mode
    form->CheckBox3->click();
    form->Button1->setFocus();
    QTest::keyClick(form->Button1, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(prompts->asked.size(), std::size_t{1});
    QCOMPARE(prompts->asked[0].kind, ScriptedPrompts::Kind::ChooseFolder);

    FakeValueListHost host;
    ScriptedPrompts dialogPrompts;
    TForm4 dialog(host, dialogPrompts);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.Edit3->setFocus();
    QTest::keyClick(dialog.Edit3, Qt::Key_Return);
    QVERIFY(dialogPrompts.asked.empty());
    dialog.Button2->setFocus();
    QTest::keyClick(dialog.Button2, Qt::Key_Return);  // "Lancer" with no folder: its message
    QCOMPARE(dialogPrompts.asked.size(), std::size_t{1});
    dialog.Button4->setFocus();
    QTest::keyClick(dialog.Button4, Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
  }
};

QTEST_MAIN(KeyboardUseTest)
#include "KeyboardUseTest.moc"
