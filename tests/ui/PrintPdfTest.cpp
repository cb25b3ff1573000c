// Printing through the real layout into Qt's PDF file printer, read back with poppler's tools.

#include <QDir>
#include <QMap>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "common/Failure.h"
#include "common/QtText.h"
#include "documents/Printing.h"
#include "documents/QtPrinter.h"
#include "platform/CodePage.h"
#include "support/RecordingPrinter.h"
#include "WindowTestSupport.h"

using namespace quillarde;

namespace {

QString Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0) {
    qWarning() << program << arguments << process.readAllStandardError();
    return {};
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

// A field of pdfinfo's report ("Title", "Pages", ...).
QString Info(const QString& pdf, const QString& field) {
  const QRegularExpression line(u'^' + field + QStringLiteral(R"(:\s*(.*)$)"),
                                QRegularExpression::MultilineOption);
  return line.match(Run(QStringLiteral("pdfinfo"), {pdf})).captured(1).trimmed();
}

// The text of each page, lines right-trimmed, empty lines dropped.
QList<QStringList> PageLines(const QString& pdf) {
  QList<QStringList> pages;
  const QStringList chunks = Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf,
                                                              QStringLiteral("-")})
                                 .split(u'\f');
  for (const QString& chunk : chunks) {
    QStringList lines;
    for (QString line : chunk.split(u'\n')) {
      while (line.endsWith(u' ')) line.chop(1);
      if (!line.isEmpty()) lines << line;
    }
    pages << lines;
  }
  if (!pages.isEmpty() && pages.last().isEmpty()) pages.removeLast();  // after the last \f
  return pages;
}

struct Box {
  double xMin = 1e9, yMin = 1e9, xMax = -1e9, yMax = -1e9;
  int words = 0;
};

// The bounding box of all words of each page, in points from the paper's top-left corner.
QList<Box> PageBoxes(const QString& pdf) {
  QList<Box> boxes;
  const QString html = Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf,
                                                         QStringLiteral("-")});
  static const QRegularExpression tag(QStringLiteral(
      R"re(<page |<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)")re"));
  for (auto it = tag.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    if (m.captured(0).startsWith(QStringLiteral("<page"))) {
      boxes << Box{};
      continue;
    }
    Box& box = boxes.last();
    box.xMin = std::min(box.xMin, m.captured(1).toDouble());
    box.yMin = std::min(box.yMin, m.captured(2).toDouble());
    box.xMax = std::max(box.xMax, m.captured(3).toDouble());
    box.yMax = std::max(box.yMax, m.captured(4).toDouble());
    ++box.words;
  }
  return boxes;
}

struct Word {
  QString text;
  double xMin = 0;
};

QList<Word> Words(const QString& pdf) {
  QList<Word> words;
  static const QRegularExpression tag(QStringLiteral(R"re(<word xMin="([-\d.]+)"[^>]*>([^<]*)<)re"));
  const QString html = Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf,
                                                         QStringLiteral("-")});
  for (auto it = tag.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    words << Word{m.captured(2), m.captured(1).toDouble()};
  }
  return words;
}

}  // namespace

class PrintPdfTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir;
  std::unique_ptr<QtPrinter> printer;
  QString pdf;

  // Prints `text` with one-inch margins into a fresh PDF file.
  void Print(const std::string& text, int copies = 1) {
    TextPrintHost host(text);
    PrintActiveText(host, *printer, MarginUnit::Inches, copies, 1, 1, 1, 1);
  }

 private slots:
  void initTestCase() {
    for (const char* tool : {"pdftotext", "pdfinfo"})
      QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
               "poppler-utils missing: run scripts/install-deps");
    QVERIFY(dir.isValid());
  }
  void init() {
    static int count = 0;
    pdf = dir.filePath(QStringLiteral("print%1.pdf").arg(++count));
    printer = std::make_unique<QtPrinter>();
    printer->Device().setOutputFormat(QPrinter::PdfFormat);
    printer->Device().setOutputFileName(pdf);
    printer->Device().setPageSize(QPageSize(QPageSize::A4));
  }

  void longTextPageAfterPageOneInchFromTheEdges() {
    std::string text;
    QStringList expected;
    for (int i = 1; i <= 150; ++i) {
      const std::string line = "copy C:\\travail\\dossier" + std::to_string(i) + "\\liste.txt";
      text += line + "\r\n";
      expected << ToQt(line);
    }
    // One line much wider than the page: wrapped, nothing cut off.
    const std::string wide(200, 'W');
    text += wide + "\r\nfin";
    Print(text);

    QCOMPARE(Info(pdf, QStringLiteral("Title")), QStringLiteral("Quillarde.exe : copie 1"));
    const QList<QStringList> pages = PageLines(pdf);
    QCOMPARE(Info(pdf, QStringLiteral("Pages")).toInt(), pages.size());
    QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
    QStringList all;
    for (const QStringList& page : pages) all << page;
    QStringList wrapped;
    for (int i = 150; i < all.size() - 1; ++i) wrapped << all[i].trimmed();
    QCOMPARE(all.mid(0, 150), expected);
    QCOMPARE(wrapped.join(QString()), QString(200, u'W'));
    QVERIFY(wrapped.size() >= 2);
    QCOMPARE(all.last(), QStringLiteral("fin"));

    // One inch is 72 points. The text starts one inch from the paper's left and top edges; on
    // the right and at the bottom the margin also takes in both unprintable strips, so the
    // text ends one inch inside the printable area's width and height.
    const double points = 72.0 / printer->DeviceCaps(DeviceCap::LogPixelsX);
    const double rightLimit = printer->DeviceCaps(DeviceCap::HorzRes) * points - 72;
    const double bottomLimit = printer->DeviceCaps(DeviceCap::VertRes) * points - 72;
    const QList<Box> boxes = PageBoxes(pdf);
    QCOMPARE(boxes.size(), pages.size());
    for (const Box& box : boxes) {
      QVERIFY2(std::abs(box.xMin - 72) < 0.5, qPrintable(QString::number(box.xMin)));
      QVERIFY2(std::abs(box.yMin - 72) < 0.5, qPrintable(QString::number(box.yMin)));
      QVERIFY2(box.xMax <= rightLimit + 0.5, qPrintable(QString::number(box.xMax)));
      QVERIFY2(box.yMax <= bottomLimit + 0.5, qPrintable(QString::number(box.yMax)));
    }
    // A full page leaves no room for another line; the wide line fills its rows to the edge.
    const double lineHeight = boxes[0].yMax - 72 > 0 ? (boxes[0].yMax - 72) / pages[0].size() : 0;
    QVERIFY2(boxes[0].yMax > bottomLimit - lineHeight, qPrintable(QString::number(boxes[0].yMax)));
    QVERIFY2(boxes.last().xMax > rightLimit - 6.1, qPrintable(QString::number(boxes.last().xMax)));

    // A page to look at.
    const QString shots = qEnvironmentVariable("QUILLARDE_SCREENSHOT_DIR");
    if (!shots.isEmpty() && !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
      QDir().mkpath(shots);
      Run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"),
                                       QStringLiteral("80"), QStringLiteral("-f"),
                                       QStringLiteral("3"), QStringLiteral("-singlefile"), pdf,
                                       shots + QStringLiteral("/printed-page")});
    }
  }

  void tabsEveryEightColumns() {
    Print("a\tb\tc\r\n12345678\tx\r\n\t\ty");
    QMap<QString, double> x;
    for (const Word& word : Words(pdf)) x[word.text] = word.xMin;
    QCOMPARE(x.size(), 6);
    const double column = 6.0;  // Courier 10 points
    QVERIFY2(std::abs(x["a"] - 72) < 0.5, qPrintable(QString::number(x["a"])));
    QVERIFY2(std::abs(x["b"] - (72 + 8 * column)) < 0.5, qPrintable(QString::number(x["b"])));
    QVERIFY2(std::abs(x["c"] - (72 + 16 * column)) < 0.5, qPrintable(QString::number(x["c"])));
    QVERIFY2(std::abs(x["x"] - (72 + 16 * column)) < 0.5, qPrintable(QString::number(x["x"])));
    QVERIFY2(std::abs(x["y"] - (72 + 16 * column)) < 0.5, qPrintable(QString::number(x["y"])));
  }

  void emptyTextIsOneBlankPage() {
    Print("");
    QCOMPARE(Info(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
    QCOMPARE(Info(pdf, QStringLiteral("Title")), QStringLiteral("Quillarde.exe : copie 1"));
    QCOMPARE(PageBoxes(pdf).value(0).words, 0);
  }

  void awkwardCharacters_data() {
    QTest::addColumn<QString>("line");
    QTest::newRow("accents") << U("Hélène à l'école, garçon, naïf, Noël");
    QTest::newRow("ligatures") << U("œuvre Œdipe cœur");
    QTest::newRow("superscripts") << U("m² m³ note¹");
    QTest::newRow("ordinals") << U("1ª 2º");
    QTest::newRow("no-break spaces") << U("prix\u00a0: 5\u00a0€");
    QTest::newRow("quotes and dashes") << U("« guillemets » – tiret — “anglais”");
  }
  void awkwardCharacters() {
    QFETCH(QString, line);
    Print(FromEditor(line));
    const QStringList lines = PageLines(pdf).value(0);
    QCOMPARE(lines.size(), 1);
    QString expected = line;
    expected.replace(QChar(0xA0), u' ');
    QCOMPARE(lines[0], expected);
  }

  // A printer with unprintable strips: the text still starts one inch from the paper's edges.
  void offsetsKeepTheTextOneInchFromTheEdges() {
    printer->Device().setPageMargins(QMarginsF(18, 27, 9, 36), QPageLayout::Point);
    QCOMPARE(printer->DeviceCaps(DeviceCap::PhysicalOffsetX), 18 * 1200 / 72);
    QCOMPARE(printer->DeviceCaps(DeviceCap::PhysicalOffsetY), 27 * 1200 / 72);
    Print("premier\r\nsecond");
    const Box box = PageBoxes(pdf).value(0);
    QVERIFY2(std::abs(box.xMin - 72) < 1, qPrintable(QString::number(box.xMin)));
    QVERIFY2(std::abs(box.yMin - 72) < 2, qPrintable(QString::number(box.yMin)));
  }

  // The PDF file printer makes no copies of its own: they are drawn into the job.
  void copiesOfTheFilePrinter() {
    printer->Device().setCopyCount(2);
    printer->Device().setCollateCopies(true);
    std::string text;
    for (int i = 1; i <= 80; ++i) text += "ligne " + std::to_string(i) + "\r\n";
    Print(text);
    QList<QStringList> pages = PageLines(pdf);
    QCOMPARE(pages.size(), 4);
    QCOMPARE(pages[2], pages[0]);
    QCOMPARE(pages[3], pages[1]);
    QCOMPARE(pages[0].value(0), QStringLiteral("ligne 1"));
    QCOMPARE(pages[1].value(0).left(6), QStringLiteral("ligne "));

    init();
    printer->Device().setCopyCount(2);
    printer->Device().setCollateCopies(false);
    Print(text);
    pages = PageLines(pdf);
    QCOMPARE(pages.size(), 4);
    QCOMPARE(pages[1], pages[0]);
    QCOMPARE(pages[3], pages[2]);
    QVERIFY(pages[0] != pages[2]);
  }

  void aFileThatCannotBeWrittenFails() {
    printer->Device().setOutputFileName(dir.filePath(QStringLiteral("missing/folder/out.pdf")));
    QVERIFY_THROWS_EXCEPTION(Failure, Print("texte"));
    // The printer is free again for the next job.
    printer->Device().setOutputFileName(pdf);
    Print("texte");
    QCOMPARE(PageLines(pdf).value(0), QStringList{QStringLiteral("texte")});
  }

  // On this platform the PDF file printer is always there; without it, only the system's
  // printers count, and a machine with none has no printer at all.
  void noPrinterAtAll() {
    QVERIFY(QtPrinter(nullptr, true).HasPrinter());
    QCOMPARE(QtPrinter(nullptr, false).HasPrinter(), !QPrinterInfo::availablePrinters().isEmpty());
  }
};

QTEST_MAIN(PrintPdfTest)
#include "PrintPdfTest.moc"
