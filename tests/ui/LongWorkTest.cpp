// Value tools over a big list through the main window: the long part runs off the window's
// thread while the window turns its event loop, shows the busy pointer and takes no input, and
// the result is the one the tools give when run in place.

#include <Qsci/qscilexerbatch.h>

#include <QAction>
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
#include "documents/FindReplace.h"
#include "documents/QtReplaceDialog.h"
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

// Some 3 MB of batch script with every kind of line the batch lexer tells apart and awkward
// characters in them.
std::string BigBatchScript() {
  std::string text;
  for (int i = 0; i < 40000; ++i)
    text += "@echo off\r\nrem \xc3\xa9l\xc3\xa8ve \xc2\xb2 \xe6\x97\xa5\xe6\x9c\xac\r\n:fin" +
            std::to_string(i) + "\r\nset X=%NOMREP%\xc2\xa0\xc5\x93\r\nif exist \"C:\\a b\" goto fin\r\n" +
            "copy e\xcc\x81 \xc3\xa9 > nul\r\n";
  return text;
}

}  // namespace

class LongWorkTest : public QObject, public MainWindowFixture {
  Q_OBJECT

  // Runs `command`; the first time the event loop turns while the window works, `meanwhile`
  // runs. True when the busy pointer showed then.
  bool BusyWhile(const std::function<void()>& command, const std::function<void()>& meanwhile) {
    bool seenBusy = false;
    QTimer during;
    during.setInterval(0);
    connect(&during, &QTimer::timeout, this, [&] {
      if (!form->Working()) return;
      during.stop();
      seenBusy = QApplication::overrideCursor() &&
                 QApplication::overrideCursor()->shape() == Qt::WaitCursor;
      meanwhile();
    });
    during.start();
    command();
    during.stop();
    return seenBusy;
  }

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

    std::string afterSecondPress;
    const bool seenBusy = BusyWhile([&] { pressed->click(); }, [&] {
      // The window paints while the work runs: with QUILLARDE_SCREENSHOT_DIR set, a picture.
      const QString dir = qEnvironmentVariable("QUILLARDE_SCREENSHOT_DIR");
      if (!dir.isEmpty() && QDir().mkpath(dir))
        form->grab().save(dir + "/LongWork-" + button + ".png");
      QTest::keyClick(form->RichEdit3, Qt::Key_Z);
      QTest::mouseClick(button == U("BitBtn8") ? form->BitBtn4 : form->BitBtn8, Qt::LeftButton);
      pressed->click();
      afterSecondPress = TextOf(form->RichEdit3);
    });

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

  // Batch colouring turned on, then off, from the View menu over two big scripts: each copy
  // into its new document runs off the window's thread while the busy pointer shows and a key
  // is not taken; the texts, their selections, where they are scrolled to and the window's
  // change mark stay; once idle, every character has the style that the batch lexer gives
  // the whole text at once.
  void batchColouringOfBigScripts() {
    const std::string base = BigBatchScript();
    const std::string final = "rem fin\r\n" + base;
    form->RichEdit1->SetLogicText(base);
    form->RichEdit2->SetLogicText(final);
    form->RichEdit1->setFocus();
    TypeText(form->RichEdit1, U("\xc5\x93"));  // typed: the window marks the change
    const std::string typed = "\xc5\x93" + base;
    QCOMPARE(TextOf(form->RichEdit1), typed);
    QVERIFY(form->isWindowModified());
    form->RichEdit1->SetLogicSelection({5000, 7});
    form->RichEdit1->SetFirstVisibleLine(1200);
    const std::size_t nearEnd = form->RichEdit2->LogicLength() - 3;
    form->RichEdit2->SetLogicSelection({nearEnd, 0});

    for (const bool colour : {true, false}) {
      QVERIFY(BusyWhile([&] { form->BatchColouringOption->trigger(); },
                        [&] { QTest::keyClick(form->RichEdit1, Qt::Key_Z); }));
      QCOMPARE(form->BatchColouringOption->isChecked(), colour);
      QCOMPARE(QApplication::overrideCursor(), nullptr);
      QCOMPARE(TextOf(form->RichEdit1), typed);
      QCOMPARE(TextOf(form->RichEdit2), final);
      QCOMPARE(form->RichEdit1->LogicSelection().start, std::size_t{5000});
      QCOMPARE(form->RichEdit1->LogicSelection().length, std::size_t{7});
      QCOMPARE(form->RichEdit1->FirstVisibleLine(), std::size_t{1200});
      QCOMPARE(form->RichEdit2->LogicSelection().start, nearEnd);
      QVERIFY(form->isWindowModified());
      for (QtTextBox* box : {form->RichEdit1, form->RichEdit2}) {
        // A script is coloured as it is shown.
        form->PageControl1->setCurrentWidget(box == form->RichEdit1 ? form->TabSheet2
                                                                    : form->TabSheet1);
        if (!colour) {
          QCOMPARE(StylesOf(*box).find_first_not_of('\0'), std::string::npos);
          continue;
        }
        QsciScintilla reference;
        reference.setUtf8(true);
        reference.setLexer(new QsciLexerBatch(&reference));
        const std::string text = box->LogicText();
        reference.SendScintilla(QsciScintillaBase::SCI_SETTEXT, text.c_str());
        reference.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
        const long length = box->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        QTRY_COMPARE_WITH_TIMEOUT(box->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED), length,
                                  60000);
        QVERIFY(StylesOf(*box) == StylesOf(reference));
      }
    }
    form->PageControl1->setCurrentWidget(form->TabSheet2);
    // Input reaches the script again: the key takes the place of the selection.
    const std::size_t length = form->RichEdit1->LogicLength();
    QTest::keyClick(form->RichEdit1, Qt::Key_Z);
    QCOMPARE(form->RichEdit1->LogicLength(), length - 6);
  }

  // Replace all over a big coloured script: the search runs off the window's thread (busy
  // pointer, a key not taken), the text is the one found in place, "Annuler" gives the old
  // text back in one step, and the replaced text is coloured as the lexer colours it whole.
  void replaceAllOfABigScript() {
    form->BatchColouringOption->setChecked(true);
    const std::string text = BigBatchScript();
    const std::string find = "\xc3\xa9";  // é: also found in "élève", not in "e" + accent
    const std::string replacement = "\xc5\x93\xc2\xa0";
    const ReplaceAllResult expected = ReplaceAllInText(text, find, replacement);
    QVERIFY(expected.changed);
    form->RichEdit1->SetLogicText(text);
    form->Remplacer1->trigger();
    form->ReplaceDialog1->FindEdit->setText(ToQt(find));
    form->ReplaceDialog1->ReplaceEdit->setText(ToQt(replacement));
    QVERIFY(BusyWhile([&] { form->ReplaceDialog1->ReplaceAllButton->click(); },
                      [&] { QTest::keyClick(form->RichEdit1, Qt::Key_Z); }));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QVERIFY(TextOf(form->RichEdit1) == expected.text);
    const long length = form->RichEdit1->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    QTRY_COMPARE_WITH_TIMEOUT(
        form->RichEdit1->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED), length, 60000);
    QsciScintilla reference;
    reference.setUtf8(true);
    reference.setLexer(new QsciLexerBatch(&reference));
    reference.SendScintilla(QsciScintillaBase::SCI_SETTEXT, expected.text.c_str());
    reference.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
    QVERIFY(StylesOf(*form->RichEdit1) == StylesOf(reference));
    form->RichEdit1->undo();
    QVERIFY(TextOf(form->RichEdit1) == text);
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
