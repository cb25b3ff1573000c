#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "common/QtText.h"
#include "support/ScriptedPrompts.h"
#include "common/TabTexts.h"
#include "common/TextLines.h"
#include "platform/CodePage.h"
#include "values/Unit4.h"
#include "../core/FakeValueListHost.h"
#include "WindowTestSupport.h"

using namespace quillarde;

namespace {

using FakeHost = FakeValueListHost;

}  // namespace

class ListDialogTest : public QObject {
  Q_OBJECT

 private:
  void MakeFile(const QString& relative) {
    const QString path = tree_->filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
  }
  [[nodiscard]] std::string At(const QString& relative) const {
    return FromQt(tree_->path() + "/" + relative);
  }
  void Screenshot(TForm4& form, const QString& name) {
    const QString dir = qEnvironmentVariable("QUILLARDE_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    QVERIFY(form.grab().save(dir + "/" + name));
  }

  std::unique_ptr<QTemporaryDir> tree_;
  std::unique_ptr<FakeHost> host_;
  std::unique_ptr<ScriptedPrompts> prompts_;
  std::unique_ptr<TForm4> form_;

 private slots:
  void init() {
    tree_ = std::make_unique<QTemporaryDir>();
    host_ = std::make_unique<FakeHost>();
    prompts_ = std::make_unique<ScriptedPrompts>();
    form_ = std::make_unique<TForm4>(*host_, *prompts_);
  }
  void cleanup() {
    form_.reset();
    tree_.reset();
  }

  void firstOpening() {
    TForm4& f = *form_;
    host_->text = "a\r\nb";
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.windowTitle(), U("Faire une liste selon l'arborescence"));
    QCOMPARE(f.size(), QSize(431, 369));
    QCOMPARE(f.Label6->text(), U("Nombre de valeurs dans la liste : 2"));
    // Typing at once goes into the first box of the tab order.
    QCOMPARE(f.focusWidget(), f.Edit2);
    QVERIFY(f.Button3->isHidden());
    QCOMPARE(f.Edit1->text(), U("*"));
    QCOMPARE(f.Edit2->text(), U("*.*"));
    QCOMPARE(f.Edit1->toolTip(), U("Caractères génériques ? et *, séparateur ;"));
    QCOMPARE(f.Edit2->toolTip(), f.Edit1->toolTip());
    QCOMPARE(f.Button1->toolTip(), U("Parcourir..."));
    QCOMPARE(f.SpinEdit1->minimum(), 0);
    QCOMPARE(f.SpinEdit1->maximum(), 100);
    QVERIFY(f.CheckBox1->isChecked());
    QVERIFY(f.RadioButton3->isChecked());
    QVERIFY(!f.CheckBox3->isEnabled());
    QVERIFY(f.CheckBox4->isEnabled());
    QCOMPARE(f.GroupBox1->title(), U("Options de sortie"));
    for (QPushButton* button : {f.Button1, f.Button2, f.Button3, f.Button4})
      QVERIFY(!button->isDefault() && !button->autoDefault());
    Screenshot(f, "ListDialog.png");

    // Tab order of the form, the group's options in their place.
    const QStringList tabOrder = {"Button4",   "Edit2",        "Edit3",     "Button1",
                                  "CheckBox1", "CheckBox2",    "SpinEdit1", "RadioButton2",
                                  "CheckBox3", "RadioButton3", "CheckBox4", "CheckBox5",
                                  "Button2",   "Button3",      "CheckBox6", "Edit1"};
    QStringList chain;
    QWidget* w = f.Button4;
    do {
      if (tabOrder.contains(w->objectName()) && !chain.contains(w->objectName()))
        chain << w->objectName();
      w = w->nextInFocusChain();
    } while (w != f.Button4);
    QCOMPARE(chain, tabOrder);

    // Enter presses nothing; Escape, from the box that has the focus, closes as "Fermer" does.
    QTest::keyClick(f.Edit2, Qt::Key_Return);
    QVERIFY(f.isVisible());
    QTest::keyClick(f.Edit2, Qt::Key_Escape);
    QVERIFY(!f.isVisible());
    QCOMPARE(f.result(), int(QDialog::Rejected));
    QVERIFY(prompts_->asked.empty());

    // Every showing counts the lines again.
    host_->text = "a\r\nb\r\nc\r\n";
    f.show();
    QCOMPARE(f.Label6->text(), U("Nombre de valeurs dans la liste : 3"));
  }

  void enablingRules() {
    TForm4& f = *form_;
    const QColor silver(0xC0, 0xC0, 0xC0);
    const QColor normal = f.SpinEdit1->palette().color(QPalette::Base);
    QVERIFY(normal != silver);

    f.CheckBox1->setChecked(false);
    QVERIFY(!f.CheckBox2->isEnabled());
    QVERIFY(!f.SpinEdit1->isEnabled());
    QCOMPARE(f.SpinEdit1->palette().color(QPalette::Base), silver);
    f.RadioButton2->setChecked(true);
    Screenshot(f, "ListDialogDisabled.png");
    f.RadioButton3->setChecked(true);

    f.CheckBox2->setChecked(true);  // while disabled: the depth box stays disabled
    f.CheckBox1->setChecked(true);
    QVERIFY(f.CheckBox2->isEnabled());
    QVERIFY(!f.SpinEdit1->isEnabled());

    f.CheckBox2->setChecked(false);
    QVERIFY(f.SpinEdit1->isEnabled());
    QCOMPARE(f.SpinEdit1->palette().color(QPalette::Base), normal);

    f.RadioButton2->setChecked(true);
    QVERIFY(f.CheckBox3->isEnabled());
    QVERIFY(!f.CheckBox4->isEnabled());
    QVERIFY(!f.CheckBox5->isEnabled());
    f.RadioButton3->setChecked(true);
    QVERIFY(!f.CheckBox3->isEnabled());
    QVERIFY(f.CheckBox4->isEnabled());
    QVERIFY(f.CheckBox5->isEnabled());
  }

  // Typed from the keyboard, the depth box takes any number and brings it into 0 to 100 when it
  // loses the focus; the run reads the corrected value.
  // What is typed stands until the box is left; then it is clamped to 0-100.
  void depthBoxTypedText_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    QTest::newRow("above the range") << U("150") << 100;
    QTest::newRow("the top") << U("100") << 100;
    QTest::newRow("within") << U("42") << 42;
    QTest::newRow("leading zeros") << U("007") << 7;
    QTest::newRow("negative") << U("-5") << 0;
    QTest::newRow("empty") << U("") << 0;
    QTest::newRow("beyond an int") << U("99999999999") << 100;
  }
  void depthBoxTypedText() {
    QFETCH(QString, typed);
    QFETCH(int, value);
    TForm4& f = *form_;
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.SpinEdit1->setValue(50);
    f.SpinEdit1->setFocus();
    QTest::keyClick(f.SpinEdit1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f.SpinEdit1, Qt::Key_Delete);
    QTest::keyClicks(f.SpinEdit1, typed);
    QCOMPARE(f.SpinEdit1->text(), typed);  // no keystroke refused
    QTest::keyClick(f.SpinEdit1, Qt::Key_Tab);
    QVERIFY(!f.SpinEdit1->hasFocus());
    QCOMPARE(f.SpinEdit1->value(), value);
    QCOMPARE(f.SpinEdit1->text(), QString::number(value));
  }

  void depthBoxRefusesLetters() {
    TForm4& f = *form_;
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.SpinEdit1->setFocus();
    QTest::keyClick(f.SpinEdit1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f.SpinEdit1, "1x2");
    QCOMPARE(f.SpinEdit1->text(), QString("12"));
  }

  void browse() {
    TForm4& f = *form_;
    prompts_->folderAnswers = {std::string("/data/projets"), std::string("/"), std::nullopt};
    f.Button1->click();
    QCOMPARE(f.Edit3->text(), U("/data/projets/"));
    QCOMPARE(prompts_->LastText(), std::string("Choix du dossier à analyser"));
    f.Button1->click();
    QCOMPARE(f.Edit3->text(), U("/"));
    f.Button1->click();  // cancelled
    QCOMPARE(f.Edit3->text(), U("/"));
  }

  void runOverATree() {
    TForm4& f = *form_;
    MakeFile("b.txt");
    MakeFile("a.txt");
    MakeFile("sub/c.doc");
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.Edit3->setText(tree_->path());
    f.Edit1->clear();
    f.Edit2->clear();
    f.CheckBox4->setChecked(true);
    f.SpinEdit1->setValue(1);
    f.Button2->click();
    QCOMPARE(host_->text, WriteList({"a.txt", "b.txt", "c.doc"}));
    QCOMPARE(host_->status, LineCountMessage(3));
    QVERIFY(host_->snapshot.empty());
    QCOMPARE(f.Edit1->text(), U("*"));
    QCOMPARE(f.Edit2->text(), U("*.*"));
    QCOMPARE(f.Label6->text(), U("Nombre de valeurs dans la liste : 3"));
    QCOMPARE(f.Label5->text(), QString());
    QVERIFY(f.Button3->isHidden());
    QCOMPARE(f.focusWidget(), f.Button1);
    QVERIFY(prompts_->asked.empty());
    Screenshot(f, "ListDialogAfterRun.png");

    // Folders only, last folder; the list is not empty now, so the run asks first.
    f.RadioButton2->setChecked(true);
    f.CheckBox3->setChecked(true);
    prompts_->confirmAnswers = {true};
    f.Button2->click();
    QCOMPARE(prompts_->asked.size(), size_t(1));
    QCOMPARE(host_->text, WriteList({"sub"}));
  }

  // A run writes a default into the empty filter box only; the other box keeps what the user
  // typed, also characters that the run itself cannot use.
  void defaultsTouchOnlyTheEmptyFilter_data() {
    QTest::addColumn<bool>("folderFilterEmptied");
    QTest::addColumn<QString>("expectedDefault");
    QTest::newRow("folder filter, set before the confirmation") << true << U("*");
    QTest::newRow("file filter, set when the walk starts") << false << U("*.*");
  }
  void defaultsTouchOnlyTheEmptyFilter() {
    QFETCH(bool, folderFilterEmptied);
    QFETCH(QString, expectedDefault);
    TForm4& f = *form_;
    MakeFile("a.txt");
    f.Edit3->setText(tree_->path());
    host_->text = "old\r\n";
    const QString typed = U("*\u0416*");
    QLineEdit* emptied = folderFilterEmptied ? f.Edit1 : f.Edit2;
    QLineEdit* kept = folderFilterEmptied ? f.Edit2 : f.Edit1;
    emptied->clear();
    kept->setText(typed);
    kept->setCursorPosition(1);
    // The folder filter's default comes even when the answer is No; the file filter's only
    // once the walk starts.
    prompts_->confirmAnswers = {emptied == f.Edit2};
    f.Button2->click();
    QCOMPARE(emptied->text(), expectedDefault);
    QCOMPARE(kept->text(), typed);
    QCOMPARE(kept->cursorPosition(), 1);
  }

  void stopAndCloseDuringARun_data() {
    QTest::addColumn<bool>("escape");  // closed by Escape rather than "Fermer"
    QTest::newRow("Fermer") << false;
    QTest::newRow("Escape") << true;
  }
  void stopAndCloseDuringARun() {
    QFETCH(bool, escape);
    TForm4& f = *form_;
    for (int i = 0; i < 50; ++i) MakeFile(QString("d%1/f.txt").arg(100 + i));
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.Edit3->setText(tree_->path());
    f.SpinEdit1->setValue(1);

    bool stopVisible = false;
    bool secondRunRefused = false;
    QTimer::singleShot(0, &f, [&] {
      stopVisible = f.Button3->isVisible() && f.focusWidget() == f.Button3;
      Screenshot(f, "ListDialogRunning.png");
      f.Button2->click();  // a second run does not start
      secondRunRefused = f.Extraction().Running() && prompts_->asked.empty();
      // Closes once the run has ended.
      if (escape)
        QTest::keyClick(f.Button3, Qt::Key_Escape);
      else
        f.Button4->click();
      QVERIFY(f.isVisible());
      f.Button3->click();
    });
    f.Button2->click();
    QVERIFY(stopVisible);
    QVERIFY(secondRunRefused);
    const std::size_t found = CountLines(host_->text);
    QVERIFY(found < 50);
    QCOMPARE(host_->status, LineCountMessage(found));
    QVERIFY(!f.isVisible());
    QVERIFY(f.Button3->isHidden());
  }

  // The whole filter as pasted into its box, in the error box's exact words; a NUL shows as
  // U+FFFD and counts as one character.
  void invalidMaskShowsTheErrorBox_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("unclosed set") << U("[x") << QByteArray("'*/[x/*' est un masque incorrect à (7)");
    QTest::newRow("NUL inside") << QString(U("a") + QChar(0) + U("b[")) << QByteArray("'*/a\uFFFDb[/*' est un masque incorrect à (9)");
    QTest::newRow("NUL at the end") << QString(U("[x") + QChar(0)) << QByteArray("'*/[x\uFFFD/*' est un masque incorrect à (8)");
    QTest::newRow("beyond Windows-1252") << U("日本[") << QByteArray("'*/日本[/*' est un masque incorrect à (8)");
    QTest::newRow("no-break space, œ, ²") << U("œ\u00A0²[") << QByteArray("'*/œ\u00A0²[/*' est un masque incorrect à (9)");
    QTest::newRow("accent apart") << U("e\u0301t[") << QByteArray("'*/e\u0301t[/*' est un masque incorrect à (8)");
  }
  void invalidMaskShowsTheErrorBox() {
    QFETCH(QString, filter);
    QFETCH(QByteArray, message);
    TForm4& f = *form_;
    MakeFile("a.txt");  // files only tests the folder filter once a file is found
    host_->text = "old\r\n";
    f.show();  // the upper line counts the old list
    f.Edit3->setText(tree_->path());
    QApplication::clipboard()->setText(filter);
    f.Edit1->setFocus();
    f.Edit1->selectAll();
    QTest::keyClick(f.Edit1, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.Edit1->text(), filter);
    f.Button2->click();
    QCOMPARE(prompts_->asked.size(), size_t(2));
    QCOMPARE(prompts_->asked[1].kind, ScriptedPrompts::Kind::ApplicationError);
    QCOMPARE(prompts_->asked[1].text, message.toStdString());
    QCOMPARE(host_->text, std::string("old\r\n"));
    QVERIFY(host_->snapshot.empty());
    // Cleared when the run began; no folder was explored since.
    QCOMPARE(f.Label6->text(), QString());
    QVERIFY(f.Button3->isHidden());
    QVERIFY(!f.Extraction().Running());
  }
};

QTEST_MAIN(ListDialogTest)
#include "ListDialogTest.moc"
