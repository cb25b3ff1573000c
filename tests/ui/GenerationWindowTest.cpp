// Generation through the main window: list mode, folder mode with and without the filter,
// the checks, the choosers, a scan that keeps the window answering.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <string>
#include <vector>

#include "app/QtTextBox.h"
#include "app/Unit1.h"
#include "common/EditorBytes.h"
#include "common/QtText.h"
#include "common/TextLines.h"
#include "platform/CodePage.h"
#include "WindowTestSupport.h"
#include "../core/Windows1252.h"

using namespace quillarde;
using quillarde::testing::Cp1252;

namespace {

// Builds a tree under `root`: names ending with "/" are folders, the others empty files.
void MakeTree(const QString& root, const QStringList& entries) {
  for (const QString& entry : entries) {
    if (entry.endsWith(u'/')) {
      QDir().mkpath(root + u'/' + entry);
    } else {
      QDir().mkpath(QFileInfo(root + u'/' + entry).path());
      QFile(root + u'/' + entry).open(QIODevice::WriteOnly);
    }
  }
}

}  // namespace

class GenerationWindowTest : public QObject, public MainWindowFixture {
  Q_OBJECT

 private:
  void Generate() { form->ToolButton9->click(); }

 private slots:
  void init() { QVERIFY(OpenWindow()); }
  void cleanup() { CloseWindow(); }

  // Every character of the base script and of the values reaches the final script unchanged.
  void generationKeepsEveryByte() {
    std::string every;
    for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
    every = Cp1252(every) + "日本 Ω ő Ł 😀 e\u0301 \uFFFD";
    const std::string base = "VVVV" + every + "\r\nfin vvvv";
    const std::string values = "cœur\u00A0plan²\r\n¹ª º" + Cp1252("\x80\x81\x9F") + " 日本";
    form->CheckBox3->click();
    form->Edit2->setText(U("VVVV"));
    form->RichEdit1->SetLogicText(base);
    form->RichEdit3->SetLogicText(values);
    Generate();
    QCOMPARE(prompts->asked.size(), std::size_t{0});
    const std::string first = std::string("cœur\u00A0plan²");
    const std::string second = "¹ª º" + Cp1252("\x80\x81\x9F") + " 日本";
    QCOMPARE(TextOf(form->RichEdit2), first + every + "\r\nfin " + first + "\r\n" + second + every +
                                          "\r\nfin " + second + "\r\n");
  }

  // A final script of megabytes reaches its box in pieces: the box then holds it as
  // if set in one step (no undo, not modified, caret at the start) and finds every copy's
  // value at its logic position, across the pieces' ends.
  void bigFinalScriptInTheBox() {
    const std::string forms[] = {"c\xC5\x93ur", "\xE6\x97\xA5\xE6\x9C\xAC", "\xF0\x9F\x98\x80",
                                 "e\xCC\x81t\xC3\xA9", "plan\xC2\xB2\xC2\xA0" "b"};
    std::vector<std::string> values;
    std::string list;
    for (int i = 0; i < 40000; ++i) {
      values.push_back(forms[i % 5] + std::to_string(i));
      list += values.back() + "\r\n";
    }
    form->CheckBox3->click();
    form->Edit2->setText(U("NOMREP"));
    form->RichEdit1->SetLogicText("copy \"C:\\travail\\NOMREP\\liste.txt\" D:\\copie\\NOMREP");
    form->RichEdit3->SetLogicText(list);
    form->RichEdit2->SetLogicText("avant");
    Generate();
    QCOMPARE(prompts->asked.size(), std::size_t{0});

    std::string expected;
    std::vector<std::size_t> valueAt;  // logic position of each copy's first value
    std::size_t characters = 0;
    for (const std::string& value : values) {
      const std::string copy = "copy \"C:\\travail\\" + value + "\\liste.txt\" D:\\copie\\" + value + "\r\n";
      valueAt.push_back(characters + std::string("copy \"C:\\travail\\").size());
      characters += CharactersIn(copy);
      expected += copy;
    }
    QtTextBox* box = form->RichEdit2;
    QVERIFY(expected.size() > 2'000'000);
    QCOMPARE(TextOf(box), expected);
    QCOMPARE(form->StatusText(), U("Le script a été reproduit 40000 fois et compte 40000 lignes"));
    QCOMPARE(box->lines(), 40001);
    QVERIFY(!box->isUndoAvailable());
    QVERIFY(!box->isModified());
    QCOMPARE(box->LogicSelection().start, std::size_t{0});
    QCOMPARE(box->LogicLength(), CharactersIn(expected));
    for (std::size_t i = 0; i < values.size(); i += 997) {
      box->SetLogicSelection({valueAt[i], CharactersIn(values[i])});
      QCOMPARE(FromQt(box->selectedText()), values[i]);
    }
    box->SetLogicSelection({valueAt.back(), CharactersIn(values.back())});
    QCOMPARE(FromQt(box->selectedText()), values.back());
  }

  // Runs through the window in list mode; the worked example needs the sort-at-run option,
  // which the window never offers but still reads.
  void generation_data() {
    QTest::addColumn<QString>("placeholder");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("values");
    QTest::addColumn<bool>("sortAtRun");
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("append");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("status");
    QTest::newRow("worked_example_sorted")
        << "NOMREP" << "md D:\\copie\\NomRep\r\ncopy C:\\travail\\nomrep\\liste.txt D:\\copie\\NOMREP"
        << "beta\r\nAlpha" << true << "old\r\n" << false
        << "md D:\\copie\\Alpha\r\ncopy C:\\travail\\Alpha\\liste.txt D:\\copie\\Alpha\r\n"
           "md D:\\copie\\beta\r\ncopy C:\\travail\\beta\\liste.txt D:\\copie\\beta\r\n"
        << "2 fois et compte 4 lignes";
    QTest::newRow("list_order_kept_duplicates_repeated")
        << "xxxx" << "echo xxxx" << "c\r\na\r\nc\r\n" << false << "" << false
        << "echo c\r\necho a\r\necho c\r\n" << "3 fois et compte 3 lignes";
    QTest::newRow("base_ending_with_break_leaves_empty_lines")
        << "VALEUR" << "a VALEUR\r\nb valeur\r\n" << "1\r\n2" << false << "" << false
        << "a 1\r\nb 1\r\n\r\na 2\r\nb 2\r\n\r\n" << "2 fois et compte 6 lignes";
    QTest::newRow("empty_line_removes_placeholder")
        << "PPPP" << "[PPPP]" << "x\r\n\r\ny" << false << "" << false << "[x]\r\n[]\r\n[y]\r\n"
        << "3 fois et compte 3 lignes";
    QTest::newRow("append_counts_earlier_lines")
        << "PPPP" << "run PPPP" << "d\r\ne" << false << "a\r\nb\r\nc\r\n" << true
        << "a\r\nb\r\nc\r\nrun d\r\nrun e\r\n" << "2 fois et compte 5 lignes";
    QTest::newRow("append_after_unfinished_line")
        << "PPPP" << "run PPPP" << "d" << false << "a" << true << "a\r\nrun d"
        << "1 fois et compte 2 lignes";
  }

  void generation() {
    QFETCH(QString, placeholder);
    QFETCH(QString, base);
    QFETCH(QString, values);
    QFETCH(bool, sortAtRun);
    QFETCH(QString, before);
    QFETCH(bool, append);
    QFETCH(QString, expected);
    QFETCH(QString, status);
    form->CheckBox3->click();
    form->CheckBox4->setChecked(sortAtRun);
    form->CheckBox1->setChecked(append);
    form->Edit2->setText(placeholder);
    form->RichEdit1->SetLogicText(FromQt(base));
    form->RichEdit3->SetLogicText(FromQt(values));
    form->RichEdit2->SetLogicText(FromQt(before));
    form->PageControl1->setCurrentWidget(form->TabSheet2);

    Generate();
    QCOMPARE(prompts->asked.size(), std::size_t{0});
    QCOMPARE(ToQt(TextOf(form->RichEdit2)), expected);
    QCOMPARE(form->PageControl1->currentWidget(), form->TabSheet1);
    QCOMPARE(form->StatusText(), U("Le script a été reproduit ") + status);
  }

  void menuItemRunsTheSameCommand() {
    form->CheckBox3->click();
    form->Edit2->setText(U("ABCD"));
    SetText(form->RichEdit1, "<abcd>");
    SetText(form->RichEdit3, "1\r\n2");
    form->Gnrerunscriptfinal1->trigger();
    QCOMPARE(TextOf(form->RichEdit2), std::string("<1>\r\n<2>\r\n"));
  }

  // A failing check shows its message and leaves the final script, the tab and the status
  // text of the earlier run in place.
  void checks_data() {
    QTest::addColumn<bool>("listMode");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("placeholder");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("message");
    QTest::newRow("1_no_parent_folder")
        << false << "" << "abcd" << "abcd" << ""
        << "Vous devez localiser un dossier parent,\r\nrecommencez.";
    QTest::newRow("2_parent_folder_missing_repeated_as_typed")
        << false << "/pas/de/dossier/ici/" << "abcd" << "abcd" << ""
        << "Le dossier /pas/de/dossier/ici/ est introuvable,\r\nvérifiez votre saisie.";
    QTest::newRow("4_placeholder_of_three") << true << "" << "abc" << "abc" << "x"
        << "La valeur à remplacer dans le script est absente\r\nou comporte moins de 4 "
           "caractères,\r\nvérifiez votre saisie.";
    QTest::newRow("5_placeholder_absent") << true << "" << "abcd" << "abc d" << "x"
        << "La valeur à remplacer est absente dans votre script de base\r\nvérifiez votre saisie.";
    QTest::newRow("6_first_line_empty") << true << "" << "abcd" << "\r\nabcd" << "x"
        << "Le script doit comporter une valeur sur la première ligne\r\nvérifiez votre saisie.";
    QTest::newRow("7_value_list_first_line_empty") << true << "" << "abcd" << "abcd" << "\r\nx"
        << "La liste doit comporter une valeur sur la première ligne\r\nvérifiez votre saisie.";
  }

  void checks() {
    QFETCH(bool, listMode);
    QFETCH(QString, folder);
    QFETCH(QString, placeholder);
    QFETCH(QString, base);
    QFETCH(QString, values);
    QFETCH(QString, message);
    form->CheckBox3->setChecked(listMode);
    SetText(form->RichEdit2, "earlier run\r\n");
    form->SetStatusText("earlier status");
    form->Edit1->setText(folder);
    form->Edit2->setText(placeholder);
    form->RichEdit1->SetLogicText(FromQt(base));
    form->RichEdit3->SetLogicText(FromQt(values));
    QWidget* tab = form->PageControl1->currentWidget();

    Generate();
    QCOMPARE(prompts->asked.size(), std::size_t{1});
    QCOMPARE(int(prompts->asked[0].kind), int(ScriptedPrompts::Kind::Message));
    QCOMPARE(ToQt(prompts->asked[0].text), message);
    QCOMPARE(TextOf(form->RichEdit2), std::string("earlier run\r\n"));
    QCOMPARE(form->StatusText(), U("earlier status"));
    QCOMPARE(form->PageControl1->currentWidget(), tab);
  }

  void folderChoice() {
    prompts->folderAnswers = {Cp1252("/srv/donn\xe9" "es"), "/", std::nullopt};
    form->Button1->click();
    QCOMPARE(prompts->asked.back().text, std::string("Choix du dossier"));
    QCOMPARE(form->Edit1->text(), U("/srv/données/"));
    QCOMPARE(form->Folders().ParentFolder(), std::string(Cp1252("/srv/donn\xe9" "es")));
    form->Button1->click();
    QCOMPARE(form->Edit1->text(), U("/"));
    form->Button1->click();  // cancelled
    QCOMPARE(form->Edit1->text(), U("/"));
    QCOMPARE(form->Folders().ParentFolder(), std::string("/"));
    form->Edit1->setText(U("typed"));
    QCOMPARE(form->Folders().ParentFolder(), std::string("typed"));
  }

  void fileChoiceKeepsTheNameOnly() {
    form->CheckBox2->click();
    prompts->fileAnswers = {"/home/u/docs/x.txt", std::nullopt};
    form->Button2->click();
    QCOMPARE(prompts->asked.back().text, std::string("Tous les fichiers (*.*)|*.*"));
    QCOMPARE(form->Edit3->text(), U("x.txt"));
    QCOMPARE(form->Folders().ScruteDossier1.Filtre, std::string("x.txt"));
    QVERIFY(form->Folders().ScruteDossier1.SousDossier);
    form->Button2->click();  // cancelled
    QCOMPARE(form->Edit3->text(), U("x.txt"));
  }

  // The worked example in folder mode: sub-folders sorted, hidden ones included, files and
  // deeper folders ignored.
  void folderModeGeneration() {
    QTemporaryDir dir;
    MakeTree(dir.path(), {U("beta/deeper/"), U("Alpha/"), U(".cache/"), U("f.txt")});
    prompts->folderAnswers = {FromQt(dir.path())};
    form->Button1->click();
    form->Edit2->setText(U("NOMREP"));
    SetText(form->RichEdit1, "md D:\\copie\\NomRep\r\ncopy C:\\travail\\nomrep\\liste.txt D:\\copie\\NOMREP");
    Generate();
    QCOMPARE(prompts->asked.size(), std::size_t{1});  // the folder chooser only
    QCOMPARE(TextOf(form->RichEdit2),
             std::string("md D:\\copie\\.cache\r\ncopy C:\\travail\\.cache\\liste.txt D:\\copie\\.cache\r\n"
                         "md D:\\copie\\Alpha\r\ncopy C:\\travail\\Alpha\\liste.txt D:\\copie\\Alpha\r\n"
                         "md D:\\copie\\beta\r\ncopy C:\\travail\\beta\\liste.txt D:\\copie\\beta\r\n"));
    QCOMPARE(form->StatusText(), U("Le script a été reproduit 3 fois et compte 6 lignes"));
    QCOMPARE(form->PageControl1->currentWidget(), form->TabSheet1);
  }

  void folderModeWithFilter() {
    QTemporaryDir dir;
    const QString parent = dir.path() + U("/P");
    MakeTree(parent, {U("x.txt"), U("S1/x.txt"), U("S2/"), U("S3/deeper/x.txt"), U("S4/a.txt"),
                      U("S4/b.txt")});
    form->Edit1->setText(parent + u'/');
    form->CheckBox2->click();
    form->Edit2->setText(U("NOMREP"));
    SetText(form->RichEdit1, "<NOMREP>");
    form->Edit3->setText(U("x.txt"));
    Generate();
    QCOMPARE(TextOf(form->RichEdit2), std::string("<P>\r\n<S1>\r\n"));
    form->Edit3->setText(U("*.txt"));
    Generate();
    QCOMPARE(TextOf(form->RichEdit2), std::string("<P>\r\n<S1>\r\n<S4>\r\n<S4>\r\n"));
    // Unticked, the filter is off again: every sub-folder, once.
    form->CheckBox2->click();
    Generate();
    QCOMPARE(TextOf(form->RichEdit2), std::string("<S1>\r\n<S2>\r\n<S3>\r\n<S4>\r\n"));
    QCOMPARE(prompts->asked.size(), std::size_t{0});
  }

  void folderModeChecks() {
    QTemporaryDir dir;
    MakeTree(dir.path(), {U("file"), U("S/")});
    form->Edit2->setText(U("abcd"));
    SetText(form->RichEdit1, "abcd");
    form->Edit1->setText(dir.path() + U("/file"));
    Generate();
    QCOMPARE(ToQt(prompts->LastText()),
             U("Le dossier ") + dir.path() + U("/file est introuvable,\r\nvérifiez votre saisie."));
    form->Edit1->setText(dir.path());
    form->CheckBox2->click();
    Generate();
    QCOMPARE(ToQt(prompts->LastText()),
             U("Il n'y a aucune valeur d'inscrite dans la zone de saisie\r\nvérifiez vos paramètres."));
    QCOMPARE(ShownText(form->RichEdit2), QString());
    // An empty parent folder is no failure: no copy.
    form->CheckBox2->click();
    form->Edit1->setText(dir.path() + U("/S"));
    SetText(form->RichEdit2, "old\r\n");
    Generate();
    QCOMPARE(ShownText(form->RichEdit2), QString());
    QCOMPARE(form->StatusText(), U("Le script a été reproduit 0 fois et compte 0 lignes"));
  }

  // While a run scans, the window takes input: the command and the parameter controls are
  // disabled, and a second run cannot start.
  void scanDisablesItsReentry() {
    QTemporaryDir dir;
    MakeTree(dir.path(), {U("a/"), U("b/"), U("c/")});
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->Edit1->setText(dir.path());
    form->Edit2->setText(U("VVVV"));
    SetText(form->RichEdit1, "VVVV");
    form->Edit2->setFocus();
    QList<bool> enabledDuringScan;
    bool scanning = false;
    bool busyDuringScan = false;
    int yields = 0;
    form->Folders().ScruteDossier1.Yield = [&] {
      if (yields++ > 0) return;
      scanning = form->Scanning();
      for (QWidget* w : std::initializer_list<QWidget*>{form->Edit1, form->Button1,
                                                        form->CheckBox2, form->Edit3,
                                                        form->Button2, form->CheckBox3,
                                                        form->Edit2, form->CheckBox1,
                                                        form->ToolButton9})
        enabledDuringScan << w->isEnabled();
      enabledDuringScan << form->Gnrerunscriptfinal1->isEnabled();
      busyDuringScan = QApplication::overrideCursor() &&
                       QApplication::overrideCursor()->shape() == Qt::WaitCursor;
      QCoreApplication::processEvents();
      form->ToolButton9Click();  // refused: the run has not ended
      form->Gnrerunscriptfinal1Click();
    };
    Generate();
    QVERIFY(scanning);
    QVERIFY(busyDuringScan);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(enabledDuringScan, QList<bool>(10, false));
    QCOMPARE(TextOf(form->RichEdit2), std::string("a\r\nb\r\nc\r\n"));
    QCOMPARE(prompts->asked.size(), std::size_t{0});
    QVERIFY(!form->Scanning());
    for (QWidget* w : std::initializer_list<QWidget*>{form->Edit1, form->Button1, form->CheckBox2,
                                                      form->Edit3, form->Button2, form->CheckBox3,
                                                      form->Edit2, form->CheckBox1,
                                                      form->ToolButton9})
      QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
    QVERIFY(form->Gnrerunscriptfinal1->isEnabled());
    QCOMPARE(QApplication::focusWidget(), form->Edit2);
    // The next run starts again.
    Generate();
    QCOMPARE(form->StatusText(), U("Le script a été reproduit 3 fois et compte 3 lignes"));
  }

  void closingDuringAScanStopsIt() {
    QTemporaryDir dir;
    QStringList folders;
    for (int i = 0; i < 50; ++i) folders << QStringLiteral("d%1/").arg(i, 2, 10, QChar(u'0'));
    MakeTree(dir.path(), folders);
    form->Edit1->setText(dir.path());
    form->Edit2->setText(U("VVVV"));
    SetText(form->RichEdit1, "VVVV");
    form->Folders().ScruteDossier1.Yield = [&] { form->close(); };
    Generate();
    QVERIFY(!form->isVisible());
    QVERIFY(CountLines(TextOf(form->RichEdit2)) < 50);
  }
};

QTEST_MAIN(GenerationWindowTest)
#include "GenerationWindowTest.moc"
