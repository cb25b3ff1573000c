// The print command through the main window: the recording printer for what reaches the job,
// Qt's own dialog and PDF file printer for the real path.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QProcess>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "app/QtTextBox.h"
#include "app/Unit1.h"
#include "support/ScriptedPrompts.h"
#include "support/RecordingPrinter.h"
#include "platform/CodePage.h"
#include "WindowTestSupport.h"

using namespace quillarde;

namespace {

void ClickTab(QTabWidget* tabs, QWidget* page) {
  QTabBar* bar = tabs->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tabs->indexOf(page)).center());
}

}  // namespace

class PrintWindowTest : public QObject, public MainWindowFixture {
  Q_OBJECT

 private:
  std::unique_ptr<RecordingPrinter> printer;

 private slots:
  void init() {
    printer = std::make_unique<RecordingPrinter>();
    MakeWindow();
    form->PrintDialog1 = printer.get();
    QVERIFY(ShowWindow());
    form->RichEdit1->SetLogicText(std::string("base\r\nœuvre ¹²³ ª º\xC2\xA0" "fin"));
    form->RichEdit2->SetLogicText("final");
    form->RichEdit3->SetLogicText("valeur 1\r\nvaleur 2\r\n");
  }
  void cleanup() {
    CloseWindow();
    printer.reset();
  }

  void theActiveTabsTextGoesToTheJob_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("fromToolButton");
    QTest::addColumn<QStringList>("rows");
    const QStringList base{QStringLiteral("base"), QString::fromUtf8("œuvre ¹²³ ª º\xC2\xA0" "fin")};
    QTest::newRow("base script, menu") << 1 << false << base;
    QTest::newRow("base script, tool button") << 1 << true << base;
    QTest::newRow("final script") << 0 << false << QStringList{QStringLiteral("final")};
    QTest::newRow("value list") << 2 << true
                                << QStringList{QStringLiteral("valeur 1"), QStringLiteral("valeur 2")};
  }
  void theActiveTabsTextGoesToTheJob() {
    QFETCH(int, tab);
    QFETCH(bool, fromToolButton);
    QFETCH(QStringList, rows);
    if (tab == 2) form->CheckBox3->click();  // list mode shows the value list's tab
    QWidget* pages[] = {form->TabSheet1, form->TabSheet2, form->TabSheet3};
    ClickTab(form->PageControl1, pages[tab]);
    QCOMPARE(form->PageControl1->currentWidget(), pages[tab]);

    bool busy = false;
    printer->onEvents = [&] { busy = QApplication::overrideCursor() != nullptr; };
    if (fromToolButton)
      QTest::mouseClick(form->ToolButton12, Qt::LeftButton);
    else
      form->Imprimer1->trigger();

    QCOMPARE(printer->dialogsShown, 1);
    QCOMPARE(printer->jobs.size(), std::size_t{1});
    QCOMPARE(printer->jobs[0].title, std::string("Quillarde.exe : copie 1"));
    QStringList printed;
    for (const std::string& row : printer->Rows(0)) printed << QString::fromStdString(row);
    QCOMPARE(printed, rows);
    QCOMPARE(printer->jobs[0].areas.at(0), (TwipsRect{1200, 1200, 9840, 14160}));
    const PageRect rect{500, 500, 4100, 5900};
    QCOMPARE(form->EditorPageRects().baseScript, rect);
    QCOMPARE(form->EditorPageRects().finalScript, rect);
    QCOMPARE(form->EditorPageRects().valueList, rect);
    QVERIFY(busy);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QVERIFY(prompts->asked.empty());
  }

  void aTabSwitchBetweenCopiesChangesTheNextCopy() {
    int passes = 0;
    printer->onEvents = [&] {
      // After the rectangles are set, and after the first copy, the user clicks a tab.
      if (++passes == 2) ClickTab(form->PageControl1, form->TabSheet1);
      QCoreApplication::processEvents();
    };
    form->PrintActiveText(MarginUnit::Inches, 2, 1, 1, 1, 1);
    QCOMPARE(printer->jobs.size(), std::size_t{2});
    QCOMPARE(printer->jobs[0].title, std::string("Quillarde.exe : copie 2"));
    QCOMPARE(printer->Rows(0).at(0), std::string("base"));
    QCOMPARE(printer->jobs[1].title, std::string("Quillarde.exe : copie 1"));
    QCOMPARE(printer->Rows(1), std::vector<std::string>{"final"});
  }

  void noSecondPrintWhileOneRuns() {
    printer->onEvents = [&] {
      QVERIFY(!form->Imprimer1->isEnabled());
      QVERIFY(!form->ToolButton12->isEnabled());
      form->Imprimer1->trigger();  // what a shortcut or a queued click would do
    };
    form->Imprimer1->trigger();
    QCOMPARE(printer->dialogsShown, 1);
    QCOMPARE(printer->jobs.size(), std::size_t{1});
    QVERIFY(form->Imprimer1->isEnabled());
    QVERIFY(form->ToolButton12->isEnabled());
  }

  void cancellingPrintsNothingAndSaysNothing() {
    printer->acceptDialog = false;
    form->Imprimer1->trigger();
    QCOMPARE(printer->dialogsShown, 1);
    QVERIFY(printer->jobs.empty());
    QVERIFY(prompts->asked.empty());
    QCOMPARE(form->EditorPageRects().baseScript, PageRect{});
  }

  void failuresReachTheErrorBox_data() {
    QTest::addColumn<bool>("hasPrinter");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("dialogs");
    QTest::newRow("no printer at all")
        << false << QString::fromUtf8("Aucune imprimante par défaut sélectionnée.") << 0;
    QTest::newRow("printer error during the job") << true << QString::fromUtf8("Erreur d'impression.") << 1;
  }
  void failuresReachTheErrorBox() {
    QFETCH(bool, hasPrinter);
    QFETCH(QString, message);
    QFETCH(int, dialogs);
    printer->hasPrinter = hasPrinter;
    printer->failOnPage = 1;
    QTest::mouseClick(form->ToolButton12, Qt::LeftButton);
    QCOMPARE(printer->dialogsShown, dialogs);
    QCOMPARE(prompts->asked.size(), std::size_t{1});
    QCOMPARE(prompts->asked[0].kind, ScriptedPrompts::Kind::ApplicationError);
    QCOMPARE(QString::fromStdString(prompts->asked[0].text), message);
    for (const auto& job : printer->jobs) QVERIFY(!job.ended);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QVERIFY(form->ToolButton12->isEnabled());
  }

  // Qt's dialog offers all pages only; accepted on the PDF file printer, the text is printed.
  void qtsDialogAndFilePrinter() {
    form->PrintDialog1 = nullptr;  // the window's own printer
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sortie.pdf"));
    bool inspected = false;
    WhenModal([&](QWidget* box) {
      auto* dialog = qobject_cast<QPrintDialog*>(box);
      QVERIFY(dialog);
      QVERIFY(!dialog->testOption(QAbstractPrintDialog::PrintPageRange));
      QVERIFY(!dialog->testOption(QAbstractPrintDialog::PrintSelection));
      QVERIFY(!dialog->testOption(QAbstractPrintDialog::PrintCurrentPage));
      QVERIFY(dialog->testOption(QAbstractPrintDialog::PrintCollateCopies));
      QCOMPARE(dialog->printRange(), QAbstractPrintDialog::AllPages);
      // With the file printer alone, it proposes a file in the home folder, not a bare folder.
      if (QPrinterInfo::availablePrinters().isEmpty()) {
        QLineEdit* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        QVERIFY(file);
        QCOMPARE(file->text(), QDir::home().filePath(QStringLiteral("Quillarde.pdf")));
      }
      const QString shots = qEnvironmentVariable("QUILLARDE_SCREENSHOT_DIR");
      if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        dialog->grab().save(shots + QStringLiteral("/print-dialog.png"));
      }
      inspected = true;
      dialog->reject();
    });
    form->Imprimer1->trigger();
    QTRY_VERIFY(inspected);
    QVERIFY(prompts->asked.empty());
    QCOMPARE(form->EditorPageRects().baseScript, PageRect{});

    // Accepted: the file printer writes where the dialog's file box says.
    WhenModal([&](QWidget* box) {
      auto* dialog = qobject_cast<QPrintDialog*>(box);
      QVERIFY(dialog);
      dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
      for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
        if (edit->objectName() == QStringLiteral("filename")) edit->setText(pdf);
      dialog->printer()->setOutputFileName(pdf);
      dialog->accept();
    });
    form->Imprimer1->trigger();
    QTRY_VERIFY(QFile::exists(pdf));
    QVERIFY(prompts->asked.empty());
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(info.waitForFinished());
    const QString report = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY2(report.contains(QStringLiteral("Quillarde.exe : copie 1")), qPrintable(report));
    QVERIFY2(report.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(report));
    QVERIFY(!form->EditorPageRects().baseScript.Empty());
  }
};

QTEST_MAIN(PrintWindowTest)
#include "PrintWindowTest.moc"
