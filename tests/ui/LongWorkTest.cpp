// Value tools over a big list through the main window: the long part runs off the window's
// thread while the window turns its event loop, shows the busy pointer and takes no input, and
// the result is the one the tools give when run in place.

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <string>

#include "app/QtTextBox.h"
#include "app/Unit1.h"
#include "common/QtText.h"
#include "common/TextLines.h"
#include "values/Unit4.h"
#include "values/ValueTools.h"
#include "WindowTestSupport.h"

using namespace quillarde;

namespace {

// The tools' own host, running everything in place.
class PlainHost final : public ValueListHost {
 public:
  std::string text;
  std::string status = "avant";
  Lines snapshot;
  std::string ValueListText() override { return text; }
  void SetValueListText(const std::string& t) override { text = t; }
  Lines& UndoSnapshot() override { return snapshot; }
  void SetStatusText(const std::string& t) override { status = t; }
};

// Paths with awkward characters, in no order, with repeats and an empty line.
std::string BigList() {
  static const char* const names[] = {"élève", "Eleve", "œuvre", "x²", "日本", "a\xc2\xa0" "b",
                                      "e\xcc\x81l", "\xc3\xa9l", "\"q\"", ""};
  std::string text;
  for (int i = 0; i < 120000; ++i) {
    text += "C:\\D";
    text += std::to_string((i * 7919) % 1000);
    text += "\\";
    text += names[i % 10];
    text += "\\f";
    text += std::to_string(i % 5000);
    text += "\r\n";
  }
  return text;
}

}  // namespace

class LongWorkTest : public QObject, public MainWindowFixture {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(OpenWindow()); }
  void cleanup() { CloseWindow(); }

  void bigListTools_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("quote") << U("BitBtn1");
    QTest::newRow("unquote") << U("BitBtn2");
    QTest::newRow("ascending") << U("BitBtn4");
    QTest::newRow("descending") << U("BitBtn5");
    QTest::newRow("first folder off") << U("BitBtn6");
    QTest::newRow("folder of rank 2") << U("BitBtn7");
    QTest::newRow("undo") << U("BitBtn8");
  }

  // Same text and status as in place; during the run the busy pointer shows, a key, a click on
  // another tool and the same button pressed again are all left untaken; afterwards the pointer
  // is the one before.
  void bigListTools() {
    QFETCH(QString, button);
    const std::string list = BigList();
    PlainHost plain;
    plain.text = list;
    plain.snapshot = {std::string("avant")};
    ScriptedPrompts plainPrompts;
    plainPrompts.inputAnswers = {std::string("2")};
    NoBusyPointer none;
    const PathStyle style = PathStyle::Native();
    const std::map<QString, std::function<void()>> tools = {
        {U("BitBtn1"), [&] { QuoteValues(plain); }},
        {U("BitBtn2"), [&] { UnquoteValues(plain); }},
        {U("BitBtn4"), [&] { SortValuesAscending(plain, none); }},
        {U("BitBtn5"), [&] { SortValuesDescending(plain, none); }},
        {U("BitBtn6"), [&] { RemoveFirstFolders(plain, none, style); }},
        {U("BitBtn7"), [&] { ExtractFolders(plain, none, plainPrompts, style); }},
        {U("BitBtn8"), [&] { UndoValueTool(plain); }},
    };
    tools.at(button)();

    form->CheckBox3->click();
    form->SetStatusText("avant");
    form->UndoSnapshot() = {std::string("avant")};
    prompts->inputAnswers = {std::string("2")};
    form->RichEdit3->SetLogicText(list);
    form->RichEdit3->setFocus();
    QPushButton* pressed = form->findChild<QPushButton*>(button);

    bool seenBusy = false;
    std::string afterSecondPress;
    QTimer during;
    during.setInterval(0);
    connect(&during, &QTimer::timeout, this, [&] {
      if (!form->Working()) return;
      during.stop();
      seenBusy = QApplication::overrideCursor() &&
                 QApplication::overrideCursor()->shape() == Qt::WaitCursor;
      // The window paints while the work runs: with QUILLARDE_SCREENSHOT_DIR set, a picture.
      const QString dir = qEnvironmentVariable("QUILLARDE_SCREENSHOT_DIR");
      if (!dir.isEmpty() && QDir().mkpath(dir))
        form->grab().save(dir + "/LongWork-" + button + ".png");
      QTest::keyClick(form->RichEdit3, Qt::Key_Z);
      QTest::mouseClick(button == U("BitBtn8") ? form->BitBtn4 : form->BitBtn8, Qt::LeftButton);
      pressed->click();
      afterSecondPress = TextOf(form->RichEdit3);
    });
    during.start();
    pressed->click();
    during.stop();

    QVERIFY(seenBusy);
    QCOMPARE(afterSecondPress, list);  // the second press returned at once, changing nothing
    QCOMPARE(TextOf(form->RichEdit3), plain.text);
    QCOMPARE(form->StatusText(), ToQt(plain.status));
    QVERIFY(form->UndoSnapshot() == plain.snapshot);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QVERIFY(!form->Working());
    // Input reaches the window again.
    QTest::keyClick(form->RichEdit3, Qt::Key_Z);
    QVERIFY(form->RichEdit3->isUndoAvailable());
  }

  // The list builder ends its run by sorting what it found where the window runs long work:
  // the value list and the status are those of the same run on a host that does it in place.
  void listBuilderThroughTheWindow() {
    QTemporaryDir tree;
    static const char* const names[] = {"élève", "Eleve", "œuvre", "x²", "日本",
                                        "e\xcc\x81l", "\xc3\xa9l", "a b"};
    for (int folder = 0; folder < 40; ++folder) {
      const QString dir = tree.filePath(QString::number(folder * 37 % 40));
      QVERIFY(QDir().mkpath(dir));
      for (int i = 0; i < 50; ++i) {
        QFile file(dir + "/" + U(names[i % 8]) + QString::number(i));
        QVERIFY(file.open(QIODevice::WriteOnly));
      }
    }
    auto run = [&](ValueListHost& host, ScriptedPrompts& asked) {
      TForm4 dialog(host, asked);
      dialog.show();
      dialog.Edit3->setText(tree.path());
      dialog.SpinEdit1->setValue(5);
      dialog.Button2->click();
    };
    PlainHost plain;
    ScriptedPrompts plainPrompts;
    run(plain, plainPrompts);
    QCOMPARE(CountLines(plain.text), std::size_t{2000});

    form->CheckBox3->click();
    run(*form, *prompts);
    QCOMPARE(TextOf(form->RichEdit3), plain.text);
    QCOMPARE(form->StatusText(), ToQt(plain.status));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QVERIFY(!form->Working());
  }
};

QTEST_MAIN(LongWorkTest)
#include "LongWorkTest.moc"
