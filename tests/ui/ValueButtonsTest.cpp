// The value list's buttons beside the list in the main window.

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "app/QtTextBox.h"
#include "app/Unit1.h"
#include "common/QtText.h"
#include "platform/CodePage.h"
#include "WindowTestSupport.h"
#include "../core/Windows1252.h"

using namespace quillarde;
using quillarde::testing::Cp1252;

class ValueButtonsTest : public QObject, public MainWindowFixture {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(OpenWindow()); }
  void cleanup() { CloseWindow(); }

  void listButtonShowsTheListDialogModally() {
    form->BitBtn3->click();  // no dialog set yet: nothing happens
    QDialog dialog;
    form->SetListDialog(&dialog);
    bool modal = false;
    WhenModal([&](QWidget* w) {
      modal = w == &dialog;
      dialog.reject();
    });
    form->CheckBox3->click();
    form->BitBtn3->click();
    QVERIFY(modal);
  }

  // Each value button runs its tool on the value list; the rank comes from the input box.
  void valueButtons_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("status");
    QTest::newRow("BitBtn1 quote") << U("BitBtn1") << U("abc\r\n\r\na\"b")
                                   << U("\"abc\"\r\n\r\n\"a\"\"b\"") << U("avant");
    QTest::newRow("BitBtn2 unquote") << U("BitBtn2") << U("\"abc\"\r\n\r\n\"a\"\"b\"")
                                     << U("abc\r\n\r\na\"b") << U("avant");
    QTest::newRow("BitBtn4 ascending") << U("BitBtn4") << U("c\r\na\r\nb") << U("a\r\nb\r\nc\r\n")
                                       << U("avant");
    QTest::newRow("BitBtn5 descending") << U("BitBtn5") << U("c\r\na\r\nb") << U("c\r\nb\r\na\r\n")
                                        << U("avant");
    QTest::newRow("BitBtn6 first folder off")
        << U("BitBtn6") << U("/srv/b/x\r\n/srv/a/y\r\n/srv/a/y") << U("srv/a/y\r\nsrv/b/x\r\n")
        << U("Le nombre de lignes de la liste de valeurs est : 2");
    QTest::newRow("BitBtn7 folder of rank 2")
        << U("BitBtn7") << U("srv/b/x\r\nsrv/a/y\r\nsrv/a/z") << U("a\r\nb\r\n")
        << U("Le nombre de lignes de la liste de valeurs est : 2");
  }

  void valueButtons() {
    QFETCH(QString, button);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, status);
    form->CheckBox3->click();
    form->SetStatusText("avant");
    prompts->inputAnswers = {std::string("2")};
    SetText(form->RichEdit3, qPrintable(before));
    form->findChild<QPushButton*>(button)->click();
    QCOMPARE(ToQt(TextOf(form->RichEdit3)), after);
    QCOMPARE(form->StatusText(), status);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    if (button != U("BitBtn7")) {
      QCOMPARE(prompts->asked.size(), std::size_t{0});
      return;
    }
    QCOMPARE(prompts->asked.size(), std::size_t{1});
    QCOMPARE(prompts->asked[0].caption, std::string("Choix du numéro du dossier"));
    QCOMPARE(prompts->asked[0].text, std::string("Veuillez indiquer le rang du dossier désiré"));
    QCOMPARE(prompts->asked[0].initial, std::string("1"));
  }

  // Undo exchanges the list with the snapshot the last tool took: twice is back.
  void valueToolUndo() {
    form->CheckBox3->click();
    prompts->inputAnswers = {std::string("2")};
    SetText(form->RichEdit3, "/srv/b/x\r\n/srv/a/y\r\n/srv/a/y");
    form->BitBtn6->click();
    SetText(form->RichEdit3, "srv/b/x\r\nsrv/a/y\r\nsrv/a/z");
    form->BitBtn7->click();
    QCOMPARE(TextOf(form->RichEdit3), std::string("a\r\nb\r\n"));
    form->BitBtn8->click();
    QCOMPARE(TextOf(form->RichEdit3), std::string("srv/b/x\r\nsrv/a/y\r\nsrv/a/z\r\n"));
    form->BitBtn8->click();
    QCOMPARE(TextOf(form->RichEdit3), std::string("a\r\nb\r\n"));
  }

  void valueButtonRefusals() {
    form->CheckBox3->click();
    SetText(form->RichEdit3, "a/b\r\n");
    prompts->inputAnswers = {std::string("abc"), std::string(""), std::nullopt};
    using Kind = ScriptedPrompts::Kind;
    auto kinds = [this] {
      QList<int> list;
      for (const auto& a : prompts->asked) list << int(a.kind);
      return list;
    };
    form->BitBtn7->click();
    QCOMPARE(kinds(), (QList<int>{int(Kind::InputBox), int(Kind::Message)}));
    QCOMPARE(prompts->LastText(), std::string("Le numéro saisie n'est pas valide."));
    form->BitBtn7->click();
    QCOMPARE(kinds().mid(2), (QList<int>{int(Kind::InputBox), int(Kind::ApplicationError)}));
    QCOMPARE(prompts->LastText(), std::string(Cp1252("'' n'est pas une valeur enti\xe8re correcte.")));
    form->BitBtn7->click();  // cancelled
    QCOMPARE(kinds().mid(4), QList<int>{int(Kind::InputBox)});
    QCOMPARE(TextOf(form->RichEdit3), std::string("a/b\r\n"));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
  }
};

QTEST_MAIN(ValueButtonsTest)
#include "ValueButtonsTest.moc"
