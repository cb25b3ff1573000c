// The value preview pane of the real window: its rows and flags against quillarde-gen --dry-run
// on the same inputs, the check messages, the live update, the copy of a row and the way to it
// in "Script final", the keyboard, and the options of "Traitement" remembered and used.

#include <QCheckBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "app/QtValuePreview.h"
#include "common/TextLines.h"
#include "documents/DocumentFiles.h"
#include "WindowTestSupport.h"
#include "core/DerivedFormsTable.h"

using namespace quillarde;

namespace {

// The program text (what the boxes hold) of a UTF-8 test text.
std::string T(const char* utf8) { return std::string(utf8); }

}  // namespace

class ValuePreviewTest : public QObject, public MainWindowFixture {
  Q_OBJECT

 private:
  QTemporaryDir dir;

  std::string Path(const QString& name) { return std::string(dir.filePath(name).toStdString()); }
  // The window's text as a UTF-8 file, as another program would write it.
  void WriteUtf8(const QString& name, const std::string& text) {
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(text.data(), qint64(text.size())), qint64(text.size()));
  }

  // quillarde-gen's standard output for `arguments`, or "<failed>".
  QByteArray Gen(const QStringList& arguments) { return ProgramOutput(QStringLiteral(QUILLARDE_GEN), arguments); }

  void ShowPane() {
    form->ValuePreviewOption->setChecked(true);
    WaitForPreview();
  }
  // Until the preview of the last change is on screen.
  void WaitForPreview() { QTRY_VERIFY_WITH_TIMEOUT(!form->PreviewPending(), 20000); }

  // The table as shown, one line per row, the columns joined by tabs.
  QStringList ShownRows() {
    QStringList rows;
    QAbstractItemModel* model = form->ValuePreviewPane->Table->model();
    for (int r = 0; r < model->rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < model->columnCount(); ++c) cells << model->index(r, c).data().toString();
      rows << cells.join(u'\t');
    }
    return rows;
  }

  // A line of the dry run's table as its reader takes it: the escapes of its fields undone.
  static QString Unescaped(const QString& line) {
    QString out;
    for (qsizetype i = 0; i < line.size(); ++i) {
      if (line[i] != u'\\' || i + 1 == line.size()) {
        out += line[i];
        continue;
      }
      const QChar next = line[++i];
      out += next == u't' ? QChar(u'\t') : next == u'n' ? QChar(u'\n') : next == u'r' ? QChar(u'\r') : next;
    }
    return out;
  }

  void SetProtection(const QString& protection) {
    QAction* item = protection == U("batch") ? form->ProtectionBatchOption
                    : protection == U("sh")  ? form->ProtectionShellOption
                                             : form->ProtectionNoneOption;
    item->trigger();
  }

  // The window's inputs: list mode with `values` (one a line), or folder mode over a folder
  // holding one sub-folder per value.
  void SetInputs(const QByteArray& base, const QStringList& values, bool folderMode) {
    form->RichEdit1->SetLogicText(std::string(base.toStdString()));
    form->Edit2->setText(U("nomrep"));
    if (folderMode) {
      QDir parent(dir.filePath(U("tree")));
      parent.removeRecursively();
      QVERIFY(QDir().mkpath(parent.path()));
      for (const QString& v : values) QVERIFY(parent.mkdir(v));
      form->Edit1->setText(parent.path() + u'/');
    } else {
      form->CheckBox3->setChecked(true);
      std::string list;
      for (const QString& v : values) list += FromQt(v) + "\r\n";
      form->RichEdit3->SetLogicText(list);
    }
  }

 private slots:
  void initTestCase() { QVERIFY(dir.isValid()); }
  // Each test starts as a first start does.
  void init() {
    QSettings(QSettings::IniFormat, QSettings::UserScope, U("Quillarde"), U("Quillarde")).clear();
    QVERIFY(OpenWindow());
  }
  void cleanup() { CloseWindow(); }

  // The pane and the dry run read the same inputs the same way: row for row, flag for flag.
  void rowsEqualTheDryRun_data() {
    QTest::addColumn<QString>("protection");
    QTest::addColumn<bool>("derived");
    QTest::addColumn<bool>("folderMode");
    QTest::addColumn<QByteArray>("base");
    QTest::addColumn<QStringList>("values");
    const QStringList awkward{U("50% off"), U("R&D"), U("日本"), U(" espace devant"), U("-rf"),
                              U("r&d"), U("a^b"), U("x|y"), U("<in>"), U("say \"hi\""), U("it's"),
                              U("$HOME"), U("`cmd`"), U("a\\b"), U("*"), U("~user"), U("é"),
                              U("a\u00A0b"), U("œuvre²"), U("%%")};
    QTest::newRow("list, none") << U("none") << false << false << QByteArray("echo NOMREP\r\n") << awkward;
    QTest::newRow("list, batch, in and out of quotes")
        << U("batch") << false << false << QByteArray("echo NOMREP \"NOMREP\"\r\nif x==1 echo !NOMREP!\r\n") << awkward;
    QTest::newRow("list, sh, three quotings")
        << U("sh") << false << false << QByteArray("printf '%s\\n' NOMREP 'NOMREP' \"NOMREP\"\r\n") << awkward;
    QTest::newRow("list, sh, here-documents")
        << U("sh") << false << false
        << QByteArray("cat <<'EOF'\r\nNOMREP\r\nEOF\r\ncat <<-FIN\r\n\tNOMREP $x\r\n\tFIN\r\nprintf '%s\\n' \"NOMREP\" x\r\n")
        << awkward + QStringList{U("EOF"), U("FIN")};
    QTest::newRow("list, sh, backquotes")
        << U("sh") << false << false << QByteArray("x=`printf '%s' NOMREP`; y=\"`printf '%s' NOMREP`\"\r\n")
        << awkward + QStringList{U("x`id`y"), U("a\\\\b")};
    QTest::newRow("list, derived forms")
        << U("batch") << true << false << QByteArray("copy NOMREP~nx NOMREP~n.bak & echo NOMREP~i3\r\n")
        << QStringList{U("a.tar.gz"), U("D:\\photos\\été.jpg"), U("/srv/projets/"), U(".bashrc")};
    QTest::newRow("folders, batch")
        << U("batch") << false << true << QByteArray("md \"C:\\copie\\NOMREP\"\r\necho NOMREP\r\n")
        << QStringList{U("50% off"), U("R&D"), U("日本"), U(" espace devant"), U("-rf"), U("été")};
  }
  void rowsEqualTheDryRun() {
    QFETCH(QString, protection);
    QFETCH(bool, derived);
    QFETCH(bool, folderMode);
    QFETCH(QByteArray, base);
    QFETCH(QStringList, values);
    SetInputs(base, values, folderMode);
    SetProtection(protection);
    form->DerivedFormsOption->setChecked(derived);
    ShowPane();

    WriteUtf8(U("base.txt"), base.toStdString());
    QStringList arguments{U("--quiet"), U("--dry-run"), U("--encoding"), U("utf-8"), U("--base"), dir.filePath(U("base.txt")),
                          U("--placeholder"), U("nomrep"), U("--protect"), protection,
                          // The window's save entry at first start is the batch file's.
                          U("--format"), U("batch")};
    if (derived) arguments << U("--derived");
    if (folderMode) {
      arguments << U("--folder") << dir.filePath(U("tree"));
    } else {
      WriteUtf8(U("values.txt"), form->RichEdit3->LogicText());
      arguments << U("--list") << dir.filePath(U("values.txt"));
    }
    QStringList expected = QString::fromUtf8(Gen(arguments)).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(!expected.isEmpty());
    expected.removeFirst();  // the header line
    for (QString& line : expected) line = Unescaped(line);
    QCOMPARE(ShownRows(), expected);
    QCOMPARE(expected.size(), values.size());
    // The summary line names the protection.
    QVERIFY2(form->ValuePreviewPane->SummaryLabel->text().contains(ToQt(ProtectionName(form->Protection()))),
             qPrintable(form->ValuePreviewPane->SummaryLabel->text()));
  }

  // A run that a check would stop: the pane shows the box's own message instead of rows.
  void checkMessagesAreTheBoxes_data() {
    QTest::addColumn<bool>("listMode");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("placeholder");
    QTest::addColumn<QByteArray>("base");
    QTest::addColumn<QByteArray>("list");
    QTest::newRow("no parent folder") << false << QString() << U("NOMREP") << QByteArray("echo NOMREP") << QByteArray();
    QTest::newRow("parent folder missing") << false << U("/nulle/part/ici/") << U("NOMREP") << QByteArray("echo NOMREP")
                                           << QByteArray();
    QTest::newRow("placeholder too short") << true << QString() << U("NOM") << QByteArray("echo NOM") << QByteArray("a");
    QTest::newRow("placeholder not in the script") << true << QString() << U("NOMREP") << QByteArray("echo X")
                                                   << QByteArray("a");
    QTest::newRow("empty first line of the script") << true << QString() << U("NOMREP")
                                                    << QByteArray("\r\necho NOMREP") << QByteArray("a");
    QTest::newRow("empty first line of the list") << true << QString() << U("NOMREP") << QByteArray("echo NOMREP")
                                                  << QByteArray("\r\na");
  }
  void checkMessagesAreTheBoxes() {
    QFETCH(bool, listMode);
    QFETCH(QString, folder);
    QFETCH(QString, placeholder);
    QFETCH(QByteArray, base);
    QFETCH(QByteArray, list);
    form->CheckBox3->setChecked(listMode);
    form->Edit1->setText(folder);
    form->Edit2->setText(placeholder);
    form->RichEdit1->SetLogicText(base.toStdString());
    form->RichEdit3->SetLogicText(list.toStdString());
    ShowPane();
    QtValuePreview* pane = form->ValuePreviewPane;
    QVERIFY(pane->CheckLabel->isVisible());
    QVERIFY(!pane->Table->isVisible());

    form->ToolButton9->click();
    QCOMPARE(prompts->asked.size(), std::size_t{1});
    QCOMPARE(pane->CheckLabel->text(), ToEditor(prompts->asked.front().text));
  }

  // The pane follows typing after a pause; a change made while one is worked out wins.
  void followsTyping() {
    SetInputs("echo NOMREP\r\n", {U("un")}, false);
    ShowPane();
    QCOMPARE(ShownRows().size(), 1);
    form->RichEdit3->setFocus();
    QTest::keyClick(form->RichEdit3, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(form->RichEdit3, U("R&D"));
    QTest::keyClick(form->RichEdit3, Qt::Key_Return);
    QTest::keyClicks(form->RichEdit3, U("-rf"));
    WaitForPreview();
    QCOMPARE(ShownRows().size(), 3);
    QVERIFY2(ShownRows().at(2).startsWith(U("3\t-rf\t-rf\tcommence par")), qPrintable(ShownRows().at(2)));

    // The placeholder changes: the copy shown and the word finding follow.
    form->RichEdit1->SetLogicText(T("echo NOMREPS\r\necho NOMREP\r\n"));
    WaitForPreview();
    QVERIFY(form->ValuePreviewPane->InWordLabel->isVisible());
    QVERIFY2(form->ValuePreviewPane->InWordLabel->text().contains(U("ligne 1")),
             qPrintable(form->ValuePreviewPane->InWordLabel->text()));

    // Changes in a row, without waiting: only the last one is shown.
    for (const char* list : {"a\r\n", "a\r\nb\r\n", "x\r\ny\r\nz\r\nw\r\n"}) {
      form->RichEdit3->SetLogicText(list);
      QTest::qWait(20);
    }
    SetProtection(U("batch"));
    WaitForPreview();
    QCOMPARE(ShownRows().size(), 4);
    QVERIFY(form->ValuePreviewPane->SummaryLabel->text().contains(U("pour un fichier batch (cmd)")));

    // Off, the pane is gone and nothing is worked out.
    form->ValuePreviewOption->setChecked(false);
    QVERIFY(!form->ValuePreviewDock->isVisible());
    form->RichEdit3->SetLogicText("q\r\n");
    QVERIFY(!form->PreviewPending());
  }

  // A folder-mode preview scans off the window's thread and follows a new sub-folder.
  void folderModeFollowsTheFolder() {
    SetInputs("echo NOMREP\r\n", {U("b"), U("a")}, true);
    ShowPane();
    QCOMPARE(ShownRows(), (QStringList{U("1\ta\ta\t"), U("2\tb\tb\t")}));
    QVERIFY(QDir(dir.filePath(U("tree"))).mkdir(U("c d")));
    form->CheckBox4->toggle();  // any change of the parameters reads the folder again
    WaitForPreview();
    QCOMPARE(ShownRows().size(), 3);
  }

  // Names read from the folder that the run would tell about are told in the pane before the
  // run, in the run's own words; names that are only beyond Windows-1252 are not.
  void folderNamesNoticeAsTheRunTells_data() {
    QTest::addColumn<QByteArrayList>("folders");
    QTest::addColumn<bool>("told");
    QTest::newRow("one name not UTF-8, others beyond Windows-1252")
        << QByteArrayList{"caf\xE9", "\xE6\x97\xA5\xE6\x9C\xAC", "\xC5\x81\xC3\xB3" "d\xC5\xBA", "normal"} << true;
    QTest::newRow("four names not UTF-8")
        << QByteArrayList{"a\xFF", "b\xFE", "\xE9t\xE9", "-rf\x80", "\xC5\x93uvre\xC2\xB2"} << true;
    QTest::newRow("every name exact")
        << QByteArrayList{"\xE6\x97\xA5\xE6\x9C\xAC", "a\xC2\xA0" "b", "\xC5\x93uvre\xC2\xB2", "e\xCC\x81t\xC3\xA9"}
        << false;
  }
  void folderNamesNoticeAsTheRunTells() {
    QFETCH(QByteArrayList, folders);
    QFETCH(bool, told);
    QTemporaryDir tree;
    const FoldersByBytes made(QFile::encodeName(tree.path()), folders);
    QVERIFY(made.Made());
    form->RichEdit1->SetLogicText("echo NOMREP\r\n");
    form->Edit2->setText(U("NOMREP"));
    form->Edit1->setText(tree.path() + u'/');
    ShowPane();
    QtValuePreview* pane = form->ValuePreviewPane;
    QCOMPARE(ShownRows().size(), folders.size());
    const QString shown = pane->NoticeLabel->isVisible() ? pane->NoticeLabel->text() : QString();

    form->ToolButton9->click();
    std::vector<std::string> runTold;
    for (const ScriptedPrompts::Asked& asked : prompts->asked)
      if (asked.kind == ScriptedPrompts::Kind::Information) runTold.push_back(asked.text);
    QCOMPARE(runTold.size(), std::size_t{told ? 1U : 0U});
    QCOMPARE(shown, told ? ToEditor(runTold.front()) : QString());
    if (told) QVERIFY2(shown.contains(ToQt(FromQt(tree.path()) + '/')), qPrintable(shown));
    // A list has no names to tell about.
    form->CheckBox3->setChecked(true);
    form->RichEdit3->SetLogicText("caf\xEF\xBF\xBD\r\n");
    WaitForPreview();
    QVERIFY(!pane->NoticeLabel->isVisible());
  }

  // The selected row's copy is the bytes the run writes; choosing a row after the run selects
  // that copy in "Script final", after the script appended to.
  void copyOfARowAndTheWayToIt() {
    SetInputs("echo NOMREP\r\ncopy \"NOMREP\" x\r\n", {U("50% off"), U("R&D"), U("-rf")}, false);
    form->CheckBox1->setChecked(true);
    form->RichEdit2->SetLogicText("@echo off\r\nrem avant");
    SetProtection(U("batch"));
    ShowPane();
    QtValuePreview* pane = form->ValuePreviewPane;
    pane->Table->selectRow(1);
    QCOMPARE(pane->CopyView->toPlainText(), U("echo R^&D\ncopy \"R&D\" x\n"));

    // Before a run there is no copy to go to: the status says so.
    QWidget* const tab = form->PageControl1->currentWidget();
    emit pane->RowChosen(2);
    QCOMPARE(form->PageControl1->currentWidget(), tab);
    QVERIFY(!form->StatusText().isEmpty());

    form->ToolButton9->click();
    WaitForPreview();
    for (int row : {0, 2, 1}) {
      form->PageControl1->setCurrentWidget(form->TabSheet2);
      const QRect cell = pane->Table->visualRect(pane->Table->model()->index(row, 1));
      // A double click is a click and then the second press.
      QTest::mouseClick(pane->Table->viewport(), Qt::LeftButton, {}, cell.center());
      QTest::mouseDClick(pane->Table->viewport(), Qt::LeftButton, {}, cell.center());
      QCOMPARE(form->PageControl1->currentWidget(), form->TabSheet1);
      pane->Table->selectRow(row);
      QString copy = pane->CopyView->toPlainText();
      copy.chop(1);  // the copy's last line break stays out of the selection
      QCOMPARE(form->RichEdit2->selectedText(), copy.replace(u'\n', U("\r\n")));
    }
    // The final script: what was there, then the copies.
    QVERIFY(ShownText(form->RichEdit2).startsWith(U("@echo off\r\nrem avant\r\necho 50%% off\r\n")));
  }

  // F6 shows the pane and moves into it; arrows move, Enter goes to the copy.
  void fromTheKeyboard() {
    SetInputs("echo NOMREP\r\n", {U("un"), U("deux"), U("trois")}, false);
    form->RichEdit1->setFocus();
    QVERIFY(!form->ValuePreviewDock->isVisible());
    QTest::keyClick(form->RichEdit1, Qt::Key_F6);
    QVERIFY(form->ValuePreviewDock->isVisible());
    WaitForPreview();
    QtValuePreview* pane = form->ValuePreviewPane;
    form->GoToPreview->trigger();
    QVERIFY(pane->Table->hasFocus());
    QTest::keyClick(pane->Table, Qt::Key_Down);
    QCOMPARE(pane->SelectedRow()->value, std::string("deux"));
    QCOMPARE(pane->CopyView->toPlainText(), U("echo deux\n"));
    form->ToolButton9->click();
    WaitForPreview();
    form->GoToPreview->trigger();
    QTest::keyClick(pane->Table, Qt::Key_Down);
    QTest::keyClick(pane->Table, Qt::Key_Return);
    QCOMPARE(form->PageControl1->currentWidget(), form->TabSheet1);
    QCOMPARE(form->RichEdit2->selectedText(), U("echo trois"));
    QVERIFY(form->RichEdit2->hasFocus());
    // Escape goes back to the box F6 came from.
    form->Edit2->setFocus();
    QTest::keyClick(form->Edit2, Qt::Key_F6);
    QVERIFY(pane->Table->hasFocus());
    QTest::keyClick(pane->Table, Qt::Key_Escape);
    QVERIFY(form->Edit2->hasFocus());

    // The protection from its menu, with the arrows.
    form->Options1->popup(form->mapToGlobal(QPoint(0, 0)));
    QTRY_VERIFY(form->Options1->isVisible());
    form->Options1->setActiveAction(form->ProtectionMenu->menuAction());
    QTest::keyClick(form->Options1, Qt::Key_Right);
    QTRY_VERIFY(form->ProtectionMenu->isVisible());
    // Opened from the keyboard, the submenu starts on its first item.
    QCOMPARE(form->ProtectionMenu->activeAction(), form->ProtectionNoneOption);
    QTest::keyClick(form->ProtectionMenu, Qt::Key_Down);
    QTest::keyClick(form->ProtectionMenu, Qt::Key_Down);
    QTest::keyClick(form->ProtectionMenu, Qt::Key_Return);
    QTRY_VERIFY(!form->Options1->isVisible());
    QCOMPARE(form->Protection(), ValueProtection::Shell);
  }

  // Shown beside a window that is not maximised, the pane widens it and leaves the parameters
  // their room; hidden, it gives the width back.
  void paneWidensTheWindow() {
    form->showNormal();
    form->resize(600, 500);
    QTRY_COMPARE(form->width(), 600);
    const int clientWidth = form->ClientArea->width();
    form->ValuePreviewOption->setChecked(true);
    QTRY_VERIFY(form->width() > 600);
    QTRY_COMPARE(form->ClientArea->width(), clientWidth);
    QVERIFY(form->ValuePreviewPane->width() >= 240);
    form->ValuePreviewOption->setChecked(false);
    QTRY_COMPARE(form->width(), 600);
    QTRY_COMPARE(form->ClientArea->width(), clientWidth);
  }

  // Sorted by flag, the flagged rows come together; the number order comes back.
  void sortsByFlag() {
    SetInputs("echo NOMREP\r\n", {U("a"), U("-b"), U("c"), U("A"), U("-d")}, false);
    ShowPane();
    QTableView* table = form->ValuePreviewPane->Table;
    table->sortByColumn(QtValuePreviewModel::FlagsColumn, Qt::DescendingOrder);
    auto numbers = [table] {
      QStringList n;
      for (int r = 0; r < table->model()->rowCount(); ++r) n << table->model()->index(r, 0).data().toString();
      return n.join(u',');
    };
    QCOMPARE(numbers(), U("4,2,5,1,3"));  // the duplicate first, then the dashes, in order
    table->sortByColumn(QtValuePreviewModel::NumberColumn, Qt::AscendingOrder);
    QCOMPARE(numbers(), U("1,2,3,4,5"));
  }

  // Off and "Aucune" at first start; every choice remembered; the run uses them, as
  // quillarde-gen does with the same options.
  void optionsRememberedAndUsed() {
    QCOMPARE(form->ValuePreviewOption->isChecked(), false);
    QCOMPARE(form->ValuePreviewDock->isVisible(), false);
    QCOMPARE(form->Protection(), ValueProtection::None);
    QCOMPARE(form->DerivedFormsOption->isChecked(), false);
    QCOMPARE(form->ProtectionMenu->actions().size(), 3);

    form->ValuePreviewOption->setChecked(true);
    SetProtection(U("sh"));
    form->DerivedFormsOption->setChecked(true);
    CloseWindow();
    QVERIFY(OpenWindow());
    QVERIFY(form->ValuePreviewOption->isChecked());
    QVERIFY(form->ValuePreviewDock->isVisible());
    QCOMPARE(form->Protection(), ValueProtection::Shell);
    QVERIFY(form->DerivedFormsOption->isChecked());

    const QByteArray base = "printf '%s\\n' NOMREP~n \"NOMREP~x\" NOMREP~i2\r\n";
    const QStringList values{U("it's.tar.gz"), U("$HOME.d"), U("-rf")};
    SetInputs(base, values, false);
    form->ToolButton9->click();
    WritePlainFile(Path(U("base.txt")), std::string(base.toStdString()));
    WritePlainFile(Path(U("values.txt")), form->RichEdit3->LogicText());
    const QByteArray gen = Gen({U("--quiet"), U("--base"), dir.filePath(U("base.txt")), U("--placeholder"),
                                U("nomrep"), U("--list"), dir.filePath(U("values.txt")), U("--protect"),
                                U("sh"), U("--derived")});
    QCOMPARE(QByteArray::fromStdString(form->RichEdit2->LogicText()), gen);
    QVERIFY(gen.startsWith("printf '%s\\n' 'it'\\''s.tar' \".gz\" 01\r\n"));
  }

  // The engine's table of derived forms through the window, byte for byte as quillarde-gen
  // writes it from the same texts.
  void derivedFormsTableThroughTheWindow() {
    const std::string base = quillarde::testing::kDerivedFormsBase + "|NOMREP~i3";
    std::string list;
    std::string expected;
    int number = 0;
    for (const auto& row : quillarde::testing::DerivedFormsRows()) {
      list += row.value + "\r\n";
      expected += quillarde::testing::DerivedFormsLine(row) + "|" +
                  QStringLiteral("%1").arg(++number, 3, 10, QLatin1Char('0')).toStdString() + "\r\n";
    }
    form->DerivedFormsOption->setChecked(true);
    SetInputs(QByteArray::fromStdString(base), {}, false);
    form->RichEdit3->SetLogicText(list);
    form->ToolButton9->click();
    QCOMPARE(form->RichEdit2->LogicText(), expected);
    WriteUtf8(U("derived-base.txt"), base);
    WriteUtf8(U("derived-values.txt"), list);
    const QByteArray gen = Gen({U("--quiet"), U("--base"), dir.filePath(U("derived-base.txt")), U("--placeholder"),
                                U("nomrep"), U("--list"), dir.filePath(U("derived-values.txt")), U("--derived"),
                                U("--format"), U("utf8")});
    QCOMPARE(gen, QByteArray::fromStdString(form->RichEdit2->LogicText()));
  }
};

QTEST_MAIN(ValuePreviewTest)
#include "ValuePreviewTest.moc"
