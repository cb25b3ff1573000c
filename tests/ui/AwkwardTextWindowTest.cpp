// The table of awkward characters through the window's paths: the text boxes (set, read,
// undo, copy and paste), the clipboard plain-text pass, printing into a PDF, and generation,
// whose final script must hold the same bytes as quillarde-gen's output.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <fstream>
#include <iterator>
#include <memory>

#include "../core/AwkwardText.h"
#include "app/QtTextBox.h"
#include "common/EditorBytes.h"
#include "app/Unit1.h"
#include "common/QtText.h"
#include "support/ScriptedPrompts.h"
#include "common/TextLines.h"
#include "documents/DocumentFiles.h"
#include "documents/Documents.h"
#include "documents/Printing.h"
#include "documents/QtPrinter.h"
#include "documents/QtReplaceDialog.h"
#include "platform/CodePage.h"
#include "support/RecordingPrinter.h"
#include "WindowTestSupport.h"
#include "values/Scrute.h"

using namespace quillarde;
using quillarde::testing::AwkwardTexts;

namespace {

using ::quillarde::testing::Cp1252;
using ::quillarde::testing::Cp1252Bytes;

std::string Bytes(const QByteArray& a) { return std::string(a.constData(), static_cast<std::size_t>(a.size())); }

// Letters that differ only in case or accent, a no-break space, both ligatures.
const std::string kAccented = Cp1252("\xE9" "cole \xC9" "cole a\xA0" "b \x9C" "uvre \x8C" "uvre");

// One row per awkward text, named after it.
void AwkwardRows() {
  QTest::addColumn<QByteArray>("bytes");
  for (const auto& c : AwkwardTexts())
    QTest::newRow(c.name) << QByteArray(c.text.data(), qsizetype(c.text.size()));
}

}  // namespace

class AwkwardTextWindowTest : public QObject, public MainWindowFixture {
  Q_OBJECT

 private:
  QTemporaryDir dir;

  std::string Path(const char* name) { return std::string(dir.filePath(QString::fromUtf8(name)).toStdString()); }

  // quillarde-gen's standard output for `arguments`.
  QByteArray Gen(const QStringList& arguments) { return ProgramOutput(QStringLiteral(QUILLARDE_GEN), arguments); }

 private slots:
  void initTestCase() { QVERIFY(dir.isValid()); }
  void init() { QVERIFY(OpenWindow()); }
  void cleanup() { CloseWindow(); }

  // The way a Linux user meets the program: a UTF-8 file made by another program opened, a
  // command with Japanese, Greek and Hungarian letters pasted, a folder with "日本" generated
  // over, and the final script saved under every entry of the list.
  void aUtf8FileThroughOpenPasteGenerateAndEverySave() {
    const QString shots = qEnvironmentVariable("QUILLARDE_SCREENSHOT_DIR");
    auto shot = [&](const char* name) {
      if (!shots.isEmpty() && QDir().mkpath(shots))
        form->grab().save(shots + QStringLiteral("/utf8-") + QString::fromLatin1(name) + QStringLiteral(".png"));
    };
    {
      std::ofstream out(Path("autre.txt"), std::ios::binary);
      out << "echo NOMREP « Père Noël »\n";  // LF only, as Linux programs write
    }
    for (const char* name : {"日本", "Łódź", "école"}) QDir(dir.path()).mkpath(QStringLiteral("arbre/") + QString::fromUtf8(name));
    form->PageControl1->setCurrentWidget(form->TabSheet2);
    prompts->openAnswers.push_back(FileDialogAnswer{Path("autre.txt"), 1, true});
    form->FileOpen1->trigger();
    QCOMPARE(form->RichEdit1->LogicText(), std::string("echo NOMREP « Père Noël »\r\n"));
    QVERIFY2(form->StatusText().endsWith(U(" (UTF-8)")), qPrintable(form->StatusText()));
    shot("opened");

    QApplication::clipboard()->setText(U("echo 日本 Ω ő"));
    form->RichEdit1->SetLogicSelection({form->RichEdit1->LogicLength(), 0});
    form->RichEdit1->paste();
    QCOMPARE(form->RichEdit1->LogicText(), std::string("echo NOMREP « Père Noël »\r\necho 日本 Ω ő"));
    shot("pasted");

    form->Edit1->setText(dir.filePath(QStringLiteral("arbre")) + u'/');
    form->Edit2->setText(U("nomrep"));
    form->ToolButton9->click();
    const std::string final = form->RichEdit2->LogicText();
    for (const char* name : {"日本", "Łódź", "école"})
      QVERIFY2(final.find(std::string("echo ") + name + " « Père Noël »") != std::string::npos, final.c_str());
    QVERIFY(final.find("echo 日本 Ω ő") != std::string::npos);
    shot("generated");

    // Every entry: UTF-8 keeps all; each code page asks about 日, 本, Ł... and writes "?".
    form->PageControl1->setCurrentWidget(form->TabSheet1);
    for (int entry = 1; entry <= 7; ++entry) {
      const std::string file = Path(("final-" + std::to_string(entry)).c_str());
      const std::size_t asked = prompts->asked.size();
      prompts->saveAnswers.push_back(FileDialogAnswer{file, entry, true});
      prompts->confirmAnswers = {true};
      form->ToolButton3->click();
      std::ifstream in(file, std::ios::binary);
      const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      bool confirmed = false;
      for (std::size_t i = asked; i < prompts->asked.size(); ++i)
        confirmed |= prompts->asked[i].kind == ScriptedPrompts::Kind::Confirm;
      if (entry == kScriptUtf8Entry) {
        QVERIFY(!confirmed);
        QCOMPARE(written, final);
      } else {
        QVERIFY2(confirmed, std::to_string(entry).c_str());
        QVERIFY(written.find('?') != std::string::npos);
        QVERIFY(written.find("\xE6\x97\xA5") == std::string::npos);  // no 日 in a code page
      }
    }
    // The open dialog of the base script proposes the UTF-8 entry for its save.
    form->PageControl1->setCurrentWidget(form->TabSheet2);
    prompts->saveAnswers.push_back(std::nullopt);
    form->ToolButton3->click();
    QCOMPARE(prompts->fileDialogs.back().entry, kScriptUtf8Entry);
    shot("saved");
  }

  void textBoxesKeepEveryByte_data() { AwkwardRows(); }
  void textBoxesKeepEveryByte() {
    QFETCH(QByteArray, bytes);
    const std::string text = Bytes(bytes);
    QtTextBox* box = form->RichEdit1;
    box->SetLogicText(text);
    QCOMPARE(box->LogicText(), text);
    const std::size_t characters = CharactersIn(text);
    QCOMPARE(box->LogicLength(), characters);
    if (!text.empty()) {
      box->SetLogicSelection({characters - 1, 1});
      QCOMPARE(box->LogicSelection().start, characters - 1);
      QCOMPARE(box->LogicSelection().length, std::size_t{1});
    }
    box->ReplaceLogicText("<" + text + ">");
    QCOMPARE(box->LogicText(), "<" + text + ">");
    box->undo();
    QCOMPARE(box->LogicText(), text);
  }

  void copyAndPasteKeepEveryByte_data() { AwkwardRows(); }
  void copyAndPasteKeepEveryByte() {
    QFETCH(QByteArray, bytes);
    const std::string text = Bytes(bytes);
    // A clipboard text ends at its first NUL on most desktops; the editor copies a space.
    if (text.find('\0') != std::string::npos) QSKIP("a clipboard text ends at a NUL");
    form->RichEdit1->SetLogicText(text);
    form->RichEdit1->selectAll();
    form->RichEdit1->copy();
    form->RichEdit3->SetLogicText("");
    form->RichEdit3->paste();
    // A combining accent goes into its letter when pasted.
    QCOMPARE(form->RichEdit3->LogicText(), HoldsCombiningAccent(text) ? ComposedUtf8(text) : text);
  }

  // A text copied from a box comes back through the clipboard's text when pasting it changes
  // it, and as the box's own bytes when it does not (the big row).
  void copiedTextPastedBack_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("lone LF and lone CR") << QByteArray("a\nb\rc\r\n") << QByteArray("a\r\nb\r\nc\r\n");
    QTest::newRow("paragraph separator") << QByteArray("a\xE2\x80\xA9" "b")
                                         << QByteArray("a\r\nb");
    QTest::newRow("byte order mark first") << QByteArray("\xEF\xBB\xBF" "abc") << QByteArray("abc");
    QTest::newRow("malformed bytes") << QByteArray("\xE9t\xE9\r\n")
                                     << QByteArray("\xEF\xBF\xBDt\xEF\xBF\xBD\r\n");
    QTest::newRow("e and a combining acute") << QByteArray("e\xCC\x81 \xC3\xA9")
                                             << QByteArray("\xC3\xA9 \xC3\xA9");
    QByteArray big;
    for (int i = 0; i < 50000; ++i)
      big += "copy \"C:\\\xC3\xA9l\xC3\xA8ve\xC2\xA0\xC5\x93\" x\xC2\xB2 \xE6\x97\xA5\xE6\x9c\xAC "
             "\xF0\x9F\x98\x80\t" + QByteArray::number(i) + "\r\n";
    QTest::newRow("big text of awkward characters") << big << big;
  }
  void copiedTextPastedBack() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, expected);
    form->RichEdit1->SetLogicText(Bytes(bytes));
    form->RichEdit1->selectAll();
    form->RichEdit1->copy();
    form->RichEdit3->SetLogicText("<>");
    form->RichEdit3->SetLogicSelection({1, 0});
    form->RichEdit3->paste();
    QVERIFY(form->RichEdit3->LogicText() == "<" + Bytes(expected) + ">");
    form->RichEdit3->undo();
    QCOMPARE(form->RichEdit3->LogicText(), std::string("<>"));
    // What other programs are given is the text with LF line breaks.
    QCOMPARE(QApplication::clipboard()->text().left(3), ToQt(Bytes(bytes)).left(3).remove(u'\r'));
  }

  void pastedLoneBreaksBecomeCrLf_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("expected");
    for (const auto& c : quillarde::testing::LineBreakCases())
      QTest::newRow(c.name) << QByteArray(c.bytes.data(), qsizetype(c.bytes.size()))
                            << QByteArray(c.text.data(), qsizetype(c.text.size()));
  }
  void pastedLoneBreaksBecomeCrLf() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, expected);
    QApplication::clipboard()->setText(ToQt(Bytes(bytes)));
    form->RichEdit3->SetLogicText("");
    form->RichEdit3->paste();
    QCOMPARE(form->RichEdit3->LogicText(), Bytes(expected));
  }

  void decomposedAccentsComposeWhenPastedOrTyped() {
    const QString decomposed = QString::fromUtf8("E\xCC\x81" "cole c\xCC\xA7" "a\xCC\x80");
    QApplication::clipboard()->setText(decomposed);
    form->RichEdit1->SetLogicText("");
    form->RichEdit1->paste();
    QCOMPARE(form->RichEdit1->LogicText(), std::string(Cp1252("\xC9" "cole \xE7\xE0")));
    // The placeholder box: the same letters, so generation accepts and replaces them.
    form->RichEdit1->SetLogicText(Cp1252("cd \xE9" "cole\r\n"));
    form->Edit2->setText(QString::fromUtf8("e\xCC\x81" "cole"));
    form->CheckBox3->click();
    form->RichEdit3->SetLogicText("V\r\n");
    form->ToolButton9->click();
    QCOMPARE(prompts->LastText(), std::string());
    QCOMPARE(form->RichEdit2->LogicText(), std::string("cd V\r\n\r\n"));
  }

  // Find and replace match letter case exactly, accented letters too; a find text typed with
  // a combining accent is its letter.
  void findKeepsTheCaseOfAccentedLetters_data() {
    QTest::addColumn<QString>("find");
    QTest::addColumn<int>("start");  // of the selection after find next; -1: not found
    QTest::newRow("capital E acute") << U("\xC3\x89") << 6;
    QTest::newRow("small e acute") << U("\xC3\xA9") << 0;
    QTest::newRow("E and a combining acute") << U("E\xCC\x81") << 6;
    QTest::newRow("capital OE") << U("\xC5\x92") << 22;
    QTest::newRow("no-break space") << U("\xC2\xA0") << 13;
    QTest::newRow("space for a no-break space") << U("a b") << -1;
    QTest::newRow("omega, outside Windows-1252") << U("\xCE\xA9") << -1;
  }
  void findKeepsTheCaseOfAccentedLetters() {
    QFETCH(QString, find);
    QFETCH(int, start);
    form->ToolButton13->click();
    form->RichEdit1->SetLogicText(kAccented);
    form->RichEdit1->SetLogicSelection({0, 0});
    form->ReplaceDialog1->FindEdit->setText(find);
    form->ReplaceDialog1->FindNextButton->click();
    if (start < 0) {
      QCOMPARE(prompts->asked.size(), std::size_t{1});
      return;
    }
    QCOMPARE(prompts->asked.size(), std::size_t{0});
    QCOMPARE(form->RichEdit1->LogicSelection().start, std::size_t(start));
  }
  void replaceAllKeepsTheCaseOfAccentedLetters() {
    form->ToolButton13->click();
    form->RichEdit1->SetLogicText(kAccented);
    form->ReplaceDialog1->FindEdit->setText(QString::fromUtf8("\xC3\xA9"));
    form->ReplaceDialog1->ReplaceEdit->setText(QString::fromUtf8("\xC3\xAA"));
    form->ReplaceDialog1->ReplaceAllButton->click();
    QCOMPARE(form->RichEdit1->LogicText(),
             std::string(Cp1252("\xEA" "cole \xC9" "cole a\xA0" "b \x9C" "uvre \x8C" "uvre")));
  }

  void clipboardPassKeepsTheTextExactly_data() { AwkwardRows(); }
  void clipboardPassKeepsTheTextExactly() {
    QFETCH(QByteArray, bytes);
    // Rich text from another program: only its plain text stays, character for character.
    const QString text = ToQt(Bytes(bytes)) + QString::fromUtf8(" \xCE\xA9 \xF0\x9F\x98\x80");
    auto* data = new QMimeData;
    data->setText(text);
    data->setHtml(QStringLiteral("<b>x</b>"));
    QApplication::clipboard()->setMimeData(data);
    form->PlainTextClipboard();
    const QMimeData* after = QApplication::clipboard()->mimeData();
    QVERIFY(!after->hasHtml());
    QCOMPARE(after->text(), text);
  }

  void printedTextIsTheText() {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
      QSKIP("poppler-utils missing: run scripts/install-deps");
    // Printable cases: what pdftotext gives back is the text itself.
    const std::string text = Cp1252("prix 100\xA0\x80 \xAB\xA0oui\xA0\xBB\r\n\x9C" "uvre \x8C" "uvre\r\n"
                             "plan\xB9 plan\xB2 plan\xB3\r\n1\xAA 2\xBA\r\n\xE9" "cole \xC9" "COLE\r\n"
                             "c\xF4te cot\xE9\r\n\x93" "c\x94 \x91" "d\x92 \x84\x85\x89\r\n\xFF\x9F \x9A\x8A \x9E\x8E");
    const QString pdf = dir.filePath(QStringLiteral("awkward.pdf"));
    QtPrinter printer;
    printer.Device().setOutputFormat(QPrinter::PdfFormat);
    printer.Device().setOutputFileName(pdf);
    TextPrintHost host(text);
    PrintActiveText(host, printer, MarginUnit::Inches, 1, 1, 1, 1, 1);
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(process.waitForFinished(60000));
    QStringList lines;
    for (QString line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n')) {
      line.remove(u'\f');
      while (line.endsWith(u' ')) line.chop(1);
      if (!line.isEmpty()) lines << line.replace(QChar(0xA0), u' ');
    }
    QStringList expected;
    for (const std::string& line : SplitLines(text)) expected << ToQt(line).replace(QChar(0xA0), u' ');
    QCOMPARE(lines, expected);
  }

  void savedFormatsEqualTheCommandLine_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("lossy");
    QTest::newRow("batch, changes accepted") << 1 << QStringLiteral("batch") << true;
    QTest::newRow("batch, changes refused") << 1 << QStringLiteral("batch") << false;
    QTest::newRow("workspace, changes accepted") << 5 << QStringLiteral("workspace") << true;
    QTest::newRow("UTF-8, nothing to ask") << 3 << QStringLiteral("utf8") << false;
    QTest::newRow("plain, changes accepted") << 2 << QStringLiteral("plain") << true;
    QTest::newRow("plain, changes refused") << 2 << QStringLiteral("plain") << false;
  }
  void savedFormatsEqualTheCommandLine() {
    QFETCH(int, entry);
    QFETCH(QString, format);
    QFETCH(bool, lossy);
    std::string values;
    for (const auto& c : AwkwardTexts())
      for (const std::string& line : SplitLines(c.text)) values += line + "\r\n";
    WritePlainFile(Path("base.txt"), "NOMREP\r\n");
    WriteUtf8File(Path("values.txt"), values);  // Japanese, Greek, an emoji... as a Linux tool writes them
    form->RichEdit1->SetLogicText("NOMREP\r\n");
    form->Edit2->setText(QStringLiteral("nomrep"));
    form->CheckBox3->click();
    form->RichEdit3->SetLogicText(values);
    form->ToolButton9->click();
    form->PageControl1->setCurrentWidget(form->TabSheet1);
    const QString name = QStringLiteral("saved-%1-%2.out").arg(format).arg(lossy);
    const std::string saved = std::string(dir.filePath(name).toStdString());
    prompts->saveAnswers.push_back(FileDialogAnswer{saved, entry, true});
    prompts->confirmAnswers = {lossy};
    form->ToolButton3->click();
    QStringList arguments{QStringLiteral("--quiet"), QStringLiteral("--base"), dir.filePath(QStringLiteral("base.txt")),
                          QStringLiteral("--placeholder"), QStringLiteral("nomrep"), QStringLiteral("--list"),
                          dir.filePath(QStringLiteral("values.txt")), QStringLiteral("--format"), format};
    QFile file(dir.filePath(name));
    if (format == QStringLiteral("utf8")) {
      QVERIFY(prompts->asked.back().kind != ScriptedPrompts::Kind::Confirm);  // nothing is lost
    } else {
      // The question names the characters the code page lacks (the euro sign for DOS, Japanese
      // for both).
      if (entry == 1) QVERIFY(prompts->LastText().find(Cp1252("\x80")) != std::string::npos);
      if (entry != 1) QVERIFY(prompts->LastText().find("« 日 » devient « ? »") != std::string::npos);
      if (!lossy) {
        QVERIFY(!file.exists());
        return;
      }
      arguments << QStringLiteral("--lossy");
    }
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(Bytes(file.readAll()), Bytes(Gen(arguments)));
  }

  void generationInTheWindowEqualsTheCommandLine_data() {
    QTest::addColumn<bool>("append");
    QTest::addColumn<bool>("folderMode");
    QTest::addColumn<bool>("sortAtRun");
    QTest::newRow("list") << false << false << false;
    QTest::newRow("list, appended") << true << false << false;
    QTest::newRow("list, sorted at run") << false << false << true;
    QTest::newRow("folders") << false << true << false;
  }
  void generationInTheWindowEqualsTheCommandLine() {
    QFETCH(bool, append);
    QFETCH(bool, folderMode);
    QFETCH(bool, sortAtRun);
    std::string values;
    for (const auto& c : AwkwardTexts())
      for (const std::string& line : SplitLines(c.text)) values += line + "\r\n";
    const std::string base = Cp1252("echo \xC9" "COLE \xE9" "cole\r\ncd \"\xC9" "cole\"\xA0\x80\r\n");
    const std::string before = Cp1252("d\xE9" "j\xE0 l\xE0\xA0\x9C");  // no final break
    WritePlainFile(Path("base.txt"), base);
    WriteUtf8File(Path("values.txt"), values);  // Japanese, Greek, an emoji... as a Linux tool writes them
    WritePlainFile(Path("before.txt"), before);
    QDir(dir.path()).mkpath(QStringLiteral("tree"));
    for (const char* name : {"c\xC3\xB4te", "cot\xC3\xA9", "\xC3\x89" "cole", "plan2", "plan\xC2\xB2",
                             "a\xC2\xA0" "b", "\xC5\x93" "uvre", "oeuvre", "\xE2\x82\xAC", "日本", "Łódź"})
      QDir(dir.filePath(QStringLiteral("tree"))).mkpath(QString::fromUtf8(name));

    QStringList arguments{QStringLiteral("--quiet"), QStringLiteral("--format"), QStringLiteral("utf8"),
                          QStringLiteral("--base"), dir.filePath(QStringLiteral("base.txt")),
                          QStringLiteral("--placeholder"), QString::fromUtf8("\xC3\xA9" "cole")};
    form->RichEdit1->SetLogicText(base);
    form->Edit2->setText(QString::fromUtf8("\xC3\xA9" "cole"));
    if (folderMode) {
      form->Edit1->setText(dir.filePath(QStringLiteral("tree")) + u'/');
      arguments << QStringLiteral("--folder") << dir.filePath(QStringLiteral("tree")) + u'/';
    } else {
      form->CheckBox3->click();
      form->RichEdit3->SetLogicText(values);
      arguments << QStringLiteral("--list") << dir.filePath(QStringLiteral("values.txt"));
      if (sortAtRun) {
        form->CheckBox4->setChecked(true);  // the option no user sees; the command line offers it
        arguments << QStringLiteral("--sort");
      }
    }
    if (append) {
      form->CheckBox1->click();
      form->RichEdit2->SetLogicText(before);
      arguments << QStringLiteral("--append") << dir.filePath(QStringLiteral("before.txt"));
    }
    form->ToolButton9->click();
    const std::string window = form->RichEdit2->LogicText();
    QVERIFY(CountLines(window) > 10);
    // The command line writes in UTF-8 what the window holds, character for character.
    QCOMPARE(window, Bytes(Gen(arguments)));
    const QString shots = qEnvironmentVariable("QUILLARDE_SCREENSHOT_DIR");
    if (!shots.isEmpty() && QDir().mkpath(shots))
      form->grab().save(shots + QStringLiteral("/awkward-%1.png").arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-').remove(u',')));
    // Saved from the window as UTF-8, the file holds exactly those bytes too; as Windows-1252,
    // the characters it lacks as "?", which the command line refuses to write without --lossy.
    WriteUtf8File(Path("final.txt"), window);
    QFile saved(dir.filePath(QStringLiteral("final.txt")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(Bytes(saved.readAll()), window);
    WritePlainFile(Path("final-1252.txt"), window);
    QFile cp1252(dir.filePath(QStringLiteral("final-1252.txt")));
    QVERIFY(cp1252.open(QIODevice::ReadOnly));
    QCOMPARE(Bytes(cp1252.readAll()), Cp1252Bytes(window));
    arguments.removeAt(1);
    arguments.removeAt(1);
    arguments << QStringLiteral("--lossy");
    QCOMPARE(Bytes(Gen(arguments)), Cp1252Bytes(window));
  }
  // Folder mode tells about names shown with a stand-in as the list builder does: bytes that are
  // no UTF-8 at all; a name in any script is a value as it is.
  void folderNamesShownWithQuestionMarksAreTold_data() {
    QTest::addColumn<QByteArrayList>("folders");
    QTest::addColumn<QByteArray>("finalScript");
    QTest::addColumn<QByteArrayList>("toldPaths");
    QTest::newRow("beyond Windows-1252")
        << QByteArrayList{"\xE6\x97\xA5\xE6\x9C\xAC", "\xC5\x81\xC3\xB3" "d\xC5\xBA", "normal"}
        << QByteArray("<\xC5\x81\xC3\xB3" "d\xC5\xBA>\r\n<normal>\r\n<\xE6\x97\xA5\xE6\x9C\xAC>\r\n")
        << QByteArrayList{};
    QTest::newRow("not UTF-8") << QByteArrayList{"caf\xE9", "normal"}
                               << QByteArray("<caf\xEF\xBF\xBD>\r\n<normal>\r\n")
                               << QByteArrayList{"caf\xEF\xBF\xBD"};
    QTest::newRow("every name exact") << QByteArrayList{"caf\xC3\xA9", "normal"}
                                      << QByteArray("<caf\xC3\xA9>\r\n<normal>\r\n") << QByteArrayList{};
  }
  void folderNamesShownWithQuestionMarksAreTold() {
    QFETCH(QByteArrayList, folders);
    QFETCH(QByteArray, finalScript);
    QFETCH(QByteArrayList, toldPaths);
    QTemporaryDir tree;
    const FoldersByBytes made(QFile::encodeName(tree.path()), folders);
    QVERIFY(made.Made());
    form->Edit1->setText(tree.path() + u'/');
    form->Edit2->setText(QStringLiteral("NOMREP"));
    form->RichEdit1->SetLogicText("<NOMREP>");
    form->ToolButton9->click();
    QCOMPARE(form->RichEdit2->LogicText(), Bytes(finalScript));

    std::vector<std::string> told;
    for (const ScriptedPrompts::Asked& asked : prompts->asked)
      if (asked.kind == ScriptedPrompts::Kind::Information) told.push_back(asked.text);
    if (toldPaths.isEmpty()) {
      QCOMPARE(told.size(), std::size_t{0});
      return;
    }
    QCOMPARE(told.size(), std::size_t{1});
    const std::string folder = FromQt(tree.path()) + '/';
    const std::size_t count = static_cast<std::size_t>(toldPaths.size());
    std::vector<std::string> paths;
    for (const QByteArray& name : toldPaths) paths.push_back(folder + Bytes(name));
    // The notice lists the names in the order the folder gives them.
    std::vector<std::string> inOrder;
    for (const std::string& path : paths)
      if (told[0].find(path) != std::string::npos) inOrder.push_back(path);
    std::sort(inOrder.begin(), inOrder.end(), [&](const std::string& a, const std::string& b) {
      return told[0].find(a) < told[0].find(b);
    });
    QCOMPARE(inOrder.size(), count);
    QCOMPARE(told[0], InexactNamesNotice({count, inOrder}));
  }
};

QTEST_MAIN(AwkwardTextWindowTest)
#include "AwkwardTextWindowTest.moc"
#include "../core/Windows1252.h"
