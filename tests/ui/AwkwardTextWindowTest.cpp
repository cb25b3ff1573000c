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
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "../core/AwkwardText.h"
#include "app/QtTextBox.h"
#include "app/Unit1.h"
#include "common/QtText.h"
#include "common/ScriptedPrompts.h"
#include "common/TextLines.h"
#include "documents/DocumentFiles.h"
#include "documents/Printing.h"
#include "documents/QtPrinter.h"
#include "platform/CodePage.h"

using namespace quillarde;
using quillarde::testing::AwkwardTexts;

namespace {

std::string Bytes(const QByteArray& a) { return std::string(a.constData(), static_cast<std::size_t>(a.size())); }

class TextHost : public PrintHost {
 public:
  explicit TextHost(std::string content) : text(std::move(content)) {}
  PageRects& EditorPageRects() override { return rects; }
  PrintedEditor ActiveEditor() override { return PrintedEditor::BaseScript; }
  std::string ActiveText() override { return text; }
  PageRects rects;
  std::string text;
};

}  // namespace

class AwkwardTextWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ScriptedPrompts> prompts;
  std::unique_ptr<TForm1> form;
  QTemporaryDir settingsDir;
  QTemporaryDir dir;

  std::string Path(const char* name) { return FromUtf8(dir.filePath(QString::fromUtf8(name)).toStdString()); }

  // quillarde-gen's standard output for `arguments`.
  QByteArray Gen(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(QUILLARDE_GEN), arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
      qWarning() << arguments << process.readAllStandardError();
      return "<failed>";
    }
    return process.readAllStandardOutput();
  }

 private slots:
  void initTestCase() {
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    QVERIFY(dir.isValid());
  }
  void init() {
    prompts = std::make_unique<ScriptedPrompts>();
    form = std::make_unique<TForm1>(prompts.get());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  }
  void cleanup() {
    form.reset();
    prompts.reset();
  }

  void textBoxesKeepEveryByte() {
    for (const auto& c : AwkwardTexts()) {
      QtTextBox* box = form->RichEdit1;
      box->SetLogicText(c.text);
      QVERIFY2(box->LogicText() == c.text, c.name);
      QCOMPARE(box->LogicLength(), c.text.size());
      if (!c.text.empty()) {
        box->SetLogicSelection({c.text.size() - 1, 1});
        QCOMPARE(box->LogicSelection().start, c.text.size() - 1);
        QCOMPARE(box->LogicSelection().length, std::size_t{1});
      }
      box->ReplaceLogicText("<" + c.text + ">");
      QVERIFY2(box->LogicText() == "<" + c.text + ">", c.name);
      box->undo();
      QVERIFY2(box->LogicText() == c.text, c.name);
    }
  }

  void copyAndPasteKeepEveryByte() {
    for (const auto& c : AwkwardTexts()) {
      // A clipboard text ends at its first NUL on most desktops; the editor copies a space.
      if (c.text.find('\0') != std::string::npos) continue;
      form->RichEdit1->SetLogicText(c.text);
      form->RichEdit1->selectAll();
      form->RichEdit1->copy();
      form->RichEdit3->SetLogicText("");
      form->RichEdit3->paste();
      QVERIFY2(form->RichEdit3->LogicText() == c.text, c.name);
    }
  }

  void pastedLoneBreaksBecomeCrLf() {
    for (const auto& c : quillarde::testing::LineBreakCases()) {
      QApplication::clipboard()->setText(ToQt(c.bytes));
      form->RichEdit3->SetLogicText("");
      form->RichEdit3->paste();
      QVERIFY2(form->RichEdit3->LogicText() == c.text, c.name);
    }
  }

  void clipboardPassKeepsTheTextExactly() {
    for (const auto& c : AwkwardTexts()) {
      // Rich text from another program: only its plain text stays, character for character.
      const QString text = ToQt(c.text) + QString::fromUtf8(" \xCE\xA9 \xF0\x9F\x98\x80");
      auto* data = new QMimeData;
      data->setText(text);
      data->setHtml(QStringLiteral("<b>x</b>"));
      QApplication::clipboard()->setMimeData(data);
      form->PlainTextClipboard();
      const QMimeData* after = QApplication::clipboard()->mimeData();
      QVERIFY2(!after->hasHtml(), c.name);
      QVERIFY2(after->text() == text, c.name);
    }
  }

  void printedTextIsTheText() {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
      QSKIP("poppler-utils missing: run scripts/install-deps");
    // Printable cases: what pdftotext gives back is the text itself.
    const std::string text = "prix 100\xA0\x80 \xAB\xA0oui\xA0\xBB\r\n\x9C" "uvre \x8C" "uvre\r\n"
                             "plan\xB9 plan\xB2 plan\xB3\r\n1\xAA 2\xBA\r\n\xE9" "cole \xC9" "COLE\r\n"
                             "c\xF4te cot\xE9\r\n\x93" "c\x94 \x91" "d\x92 \x84\x85\x89\r\n\xFF\x9F \x9A\x8A \x9E\x8E";
    const QString pdf = dir.filePath(QStringLiteral("awkward.pdf"));
    QtPrinter printer;
    printer.Device().setOutputFormat(QPrinter::PdfFormat);
    printer.Device().setOutputFileName(pdf);
    TextHost host(text);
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

  void generationInTheWindowEqualsTheCommandLine_data() {
    QTest::addColumn<bool>("append");
    QTest::addColumn<bool>("folderMode");
    QTest::newRow("list") << false << false;
    QTest::newRow("list, appended") << true << false;
    QTest::newRow("folders") << false << true;
  }
  void generationInTheWindowEqualsTheCommandLine() {
    QFETCH(bool, append);
    QFETCH(bool, folderMode);
    std::string values;
    for (const auto& c : AwkwardTexts())
      for (const std::string& line : SplitLines(c.text)) values += line + "\r\n";
    const std::string base = "echo \xC9" "COLE \xE9" "cole\r\ncd \"\xC9" "cole\"\xA0\x80\r\n";
    const std::string before = "d\xE9" "j\xE0 l\xE0\xA0\x9C";  // no final break
    WritePlainFile(Path("base.txt"), base);
    WritePlainFile(Path("values.txt"), values);
    WritePlainFile(Path("before.txt"), before);
    QDir(dir.path()).mkpath(QStringLiteral("tree"));
    for (const char* name : {"c\xC3\xB4te", "cot\xC3\xA9", "\xC3\x89" "cole", "plan2", "plan\xC2\xB2",
                             "a\xC2\xA0" "b", "\xC5\x93" "uvre", "oeuvre", "\xE2\x82\xAC"})
      QDir(dir.filePath(QStringLiteral("tree"))).mkpath(QString::fromUtf8(name));

    QStringList arguments{QStringLiteral("--quiet"), QStringLiteral("--base"), dir.filePath(QStringLiteral("base.txt")),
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
    }
    if (append) {
      form->CheckBox1->click();
      form->RichEdit2->SetLogicText(before);
      arguments << QStringLiteral("--append") << dir.filePath(QStringLiteral("before.txt"));
    }
    form->ToolButton9->click();
    const std::string window = form->RichEdit2->LogicText();
    QVERIFY(CountLines(window) > 10);
    QCOMPARE(window, Bytes(Gen(arguments)));
    // Saved plain from the window, the file holds exactly those bytes too.
    WritePlainFile(Path("final.txt"), window);
    QFile saved(dir.filePath(QStringLiteral("final.txt")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(Bytes(saved.readAll()), window);
  }
};

QTEST_MAIN(AwkwardTextWindowTest)
#include "AwkwardTextWindowTest.moc"
