// The main window driven through its real controls, with scripted prompts.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <memory>

#include "app/QtTextBox.h"
#include "app/Unit1.h"
#include "common/QtPrompts.h"
#include "common/QtText.h"
#include "common/ScriptedPrompts.h"
#include "common/TextLines.h"
#include "platform/CodePage.h"
#include "WindowTestSupport.h"

using namespace quillarde;

namespace {

// Logic text (CR LF) into an editor, and back.
void SetText(QtTextBox* box, const char* text) { box->SetLogicText(FromUtf8(text)); }
std::string TextOf(QtTextBox* box) { return box->LogicText(); }
QString ShownText(QtTextBox* box) { return ToQt(box->LogicText()); }

QStringList VisibleTabs(QTabWidget* tabs) {
  QStringList titles;
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->isTabVisible(i)) titles << tabs->tabText(i);
  return titles;
}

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

QStringList ButtonTexts(QWidget* box) {
  QStringList texts;
  for (QPushButton* b : box->findChildren<QPushButton*>()) texts << b->text();
  texts.sort();
  return texts;
}

}  // namespace

class MainWindowTest : public QObject, public MainWindowFixture {
  Q_OBJECT

 private:
  void Generate() { form->ToolButton9->click(); }

 private slots:
  void init() { QVERIFY(OpenWindow()); }
  void cleanup() { CloseWindow(); }

  void startState() {
    QCOMPARE(form->windowTitle(), U("Générateur de scripts"));
    QCOMPARE(Form1, form.get());
    QCOMPARE(form->minimumSize(), QSize(475, 450));
    QCOMPARE(VisibleTabs(form->PageControl1), (QStringList{U("Script final"), U("Script de base")}));
    QCOMPARE(form->PageControl1->currentWidget(), form->TabSheet2);
    QCOMPARE(form->StatusText(), U("Complétez les paramètres"));
    for (QWidget* hidden : std::initializer_list<QWidget*>{form->Label3, form->Edit3, form->Button2,
                                                           form->GroupBox3})
      QVERIFY2(!hidden->isVisible(), qPrintable(hidden->objectName()));
    for (QCheckBox* box : {form->CheckBox1, form->CheckBox2, form->CheckBox3, form->CheckBox4})
      QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));

    const std::pair<QWidget*, const char*> captions[] = {
        {form->CheckBox3, "Utiliser une liste"},
        {form->Label1, "Dossier parent :"},
        {form->Button1, "..."},
        {form->CheckBox1, "Ajouter au script final actuel"},
        {form->Label2, "Valeur à remplacer :"},
        {form->CheckBox2, "Filtrer selon un nom de fichier"},
        {form->Label3, "Nom du fichier :"},
        {form->BitBtn3, "Faire une liste..."},
        {form->BitBtn8, "Annuler"},
        {form->CheckBox4, "Trier à l'exécution"},
    };
    for (const auto& [widget, caption] : captions) {
      const QString text = widget->property("text").toString();
      QCOMPARE(text, U(caption));
    }
    QCOMPARE(form->GroupBox1->title(), U("Valeurs"));
    QCOMPARE(form->GroupBox3->title(), U("Trie des valeurs"));
    QCOMPARE(form->Button1->toolTip(), U("Parcourir"));
    QCOMPARE(form->CheckBox2->toolTip(),
             U("Le script est ajouté seulement si le fichier est présent dans le sous dossier"));
  }

  // Tab leaves the editors as it leaves every other box, so the value buttons beside the list
  // are reached forwards too; Ctrl+Tab switches to the next tab.
  void tabLeavesTheEditors() {
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->CheckBox3->setChecked(true);
    form->PageControl1->setCurrentWidget(form->TabSheet3);
    SetText(form->RichEdit3, "a\r\nb");
    form->RichEdit3->setFocus();
    QTest::keyClick(form->RichEdit3, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->BitBtn1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->RichEdit3));
    QCOMPARE(TextOf(form->RichEdit3), std::string("a\r\nb"));
    QTest::keyClick(form->RichEdit3, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(form->PageControl1->currentWidget(), form->TabSheet1);  // wraps to the first tab
    QCOMPARE(TextOf(form->RichEdit3), std::string("a\r\nb"));
  }

  void panelTabOrderSkipsHiddenControls() {
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    auto order = [this] {
      QStringList names;
      form->Edit1->setFocus();
      for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        names << QApplication::focusWidget()->objectName();
      }
      return names;
    };
    QCOMPARE(order().mid(0, 5), (QStringList{U("Button1"), U("CheckBox1"), U("Edit2"),
                                             U("CheckBox2"), U("CheckBox3")}));
    form->CheckBox2->setChecked(true);
    QCOMPARE(order(), (QStringList{U("Button1"), U("CheckBox1"), U("Edit2"), U("CheckBox2"),
                                   U("Edit3"), U("Button2")}));
  }

  void keyboardFocusStartsInTheBaseScript() {
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QCOMPARE(QApplication::focusWidget(), form->RichEdit1);
    QTest::keyClicks(QApplication::focusWidget(), U("echo"));
    QCOMPARE(TextOf(form->RichEdit1), std::string("echo"));
  }

  // The window's own shortcuts work from inside an editor; its edit keys act on the editor.
  void shortcutsFromAnEditor() {
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QSignalSpy opened(form->FileOpen1, &QAction::triggered);
    form->RichEdit1->setFocus();
    QTest::keyClick(form->RichEdit1, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(opened.count(), 1);
    SetText(form->RichEdit1, "abc");
    QTest::keyClick(form->RichEdit1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form->RichEdit1, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), U("abc"));
  }

  // The menu bar, a menu and the tool bar take the focus only in passing: the edit actions
  // stay with the box the user was in. The tool bar is never in the Tab chain.
  void editActionsSurviveTheMenus() {
    QApplication::clipboard()->setText(U("collé"));
    auto states = [this] {
      return QList<bool>{form->EditCut1->isEnabled(), form->EditCopy1->isEnabled(),
                         form->EditPaste1->isEnabled(), form->EditSelectAll1->isEnabled(),
                         form->EditUndo1->isEnabled()};
    };
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->RichEdit1->setFocus();
    QTest::keyClicks(form->RichEdit1, U("abc"));
    form->RichEdit1->SetLogicSelection({0, 2});
    const QList<bool> all{true, true, true, true, true};
    QCOMPARE(states(), all);

    form->MainMenu1->setFocus();  // Alt or F10
    QCOMPARE(states(), all);
    form->dition1->popup(form->mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(form->dition1->isVisible());
    form->dition1->setFocus();
    QTest::keyClick(form->dition1, Qt::Key_Down);
    QCOMPARE(states(), all);
    form->dition1->close();
    form->ToolButton6->setFocus();
    QCOMPARE(states(), all);
    form->EditCopy1->trigger();
    QCOMPARE(QApplication::clipboard()->text(), U("ab"));
    form->EditCut1->trigger();
    QCOMPARE(TextOf(form->RichEdit1), std::string("c"));

    // Another control of the window: no box, no edit action.
    form->CheckBox1->setFocus();
    QCOMPARE(states(), (QList<bool>{false, false, false, false, false}));
    form->MainMenu1->setFocus();
    QCOMPARE(states(), (QList<bool>{false, false, false, false, false}));

    for (QToolButton* button : form->ToolBar1->findChildren<QToolButton*>())
      QVERIFY2(!(button->focusPolicy() & Qt::TabFocus), qPrintable(button->objectName()));
    form->Edit2->setFocus();
    for (int i = 0; i < 30; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QVERIFY(!form->ToolBar1->isAncestorOf(QApplication::focusWidget()));
    }
  }

  // Each option off at first start, the window then as plain as ever; each remembered.
  void viewOptions() {
    QSettings(QSettings::IniFormat, QSettings::UserScope, U("Quillarde"), U("Quillarde")).clear();
    form = std::make_unique<TForm1>(prompts.get());
    auto shown = [this](QtTextBox* box) {
      return QList<long>{box->SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 0UL) > 0,
                         box->SendScintilla(QsciScintillaBase::SCI_GETVIEWWS),
                         box->SendScintilla(QsciScintillaBase::SCI_GETVIEWEOL),
                         box->lexer() != nullptr};
    };
    auto options = [this] {
      return QList<QAction*>{form->Numrosdeligne1, form->Caractresinvisibles1,
                             form->Colorationdesscriptsbatch1};
    };
    for (QAction* option : options()) QVERIFY(!option->isChecked());
    for (QtTextBox* box : {form->RichEdit1, form->RichEdit2, form->RichEdit3})
      QCOMPARE(shown(box), (QList<long>{0, 0, 0, 0}));

    // Plain text keeps no style per character; colouring does, and keeps the text.
    auto styled = [](QtTextBox* box) {
      return !(box->SendScintilla(QsciScintillaBase::SCI_GETDOCUMENTOPTIONS) &
               QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE);
    };
    SetText(form->RichEdit1, "echo c\xc3\xb4t\xc3\xa9\r\n");
    QVERIFY(!styled(form->RichEdit1));
    for (QAction* option : options()) option->trigger();
    for (QtTextBox* box : {form->RichEdit1, form->RichEdit2})
      QCOMPARE(shown(box), (QList<long>{1, 1, 1, 1}));
    QVERIFY(styled(form->RichEdit1));
    QVERIFY(!styled(form->RichEdit3));
    for (QtTextBox* box : {form->RichEdit1, form->RichEdit3}) {
      char mark[16] = {};
      box->SendScintilla(QsciScintillaBase::SCI_GETREPRESENTATION, "\xc2\xa0", mark);
      QCOMPARE(QString::fromLatin1(mark), U("NBSP"));
    }
    QCOMPARE(TextOf(form->RichEdit1), FromUtf8("echo c\xc3\xb4t\xc3\xa9\r\n"));
    QCOMPARE(shown(form->RichEdit3), (QList<long>{1, 1, 1, 0}));
    // The colours keep the editors' font.
    char family[64] = {};
    form->RichEdit1->SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, 1UL, static_cast<void*>(family));
    QCOMPARE(QString::fromLatin1(family), U("Courier New"));

    form = std::make_unique<TForm1>(prompts.get());
    for (QAction* option : options()) QVERIFY(option->isChecked());
    QCOMPARE(shown(form->RichEdit1), (QList<long>{1, 1, 1, 1}));
    form->Numrosdeligne1->trigger();
    form->Colorationdesscriptsbatch1->trigger();
    form = std::make_unique<TForm1>(prompts.get());
    QCOMPARE(shown(form->RichEdit2), (QList<long>{0, 1, 1, 0}));
    form->Caractresinvisibles1->trigger();
    QCOMPARE(shown(form->RichEdit2), (QList<long>{0, 0, 0, 0}));
    QVERIFY(!styled(form->RichEdit2));
  }

  // Every byte of the base script and of the values reaches the final script unchanged.
  void generationKeepsEveryByte() {
    std::string every;
    for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
    const std::string base = "VVVV" + every + "\r\nfin vvvv";
    const std::string values = FromUtf8("cœur\u00A0plan²\r\n¹ª º\x80\x81\x9F");
    form->CheckBox3->click();
    form->Edit2->setText(U("VVVV"));
    form->RichEdit1->SetLogicText(base);
    form->RichEdit3->SetLogicText(values);
    Generate();
    QCOMPARE(prompts->asked.size(), std::size_t{0});
    const std::string first = FromUtf8("cœur\u00A0plan²");
    const std::string second = FromUtf8("¹ª º\x80\x81\x9F");
    QCOMPARE(TextOf(form->RichEdit2), first + every + "\r\nfin " + first + "\r\n" + second + every +
                                          "\r\nfin " + second + "\r\n");
  }

  void menusAndToolBar() {
    QStringList menus;
    for (QAction* a : form->MainMenu1->actions()) menus << a->text();
    QCOMPARE(menus, (QStringList{U("Fichier"), U("Édition"), U("Affichage"), U("Traitement"), U("?")}));

    auto items = [](QMenu* menu) {
      QStringList list;
      for (QAction* a : menu->actions())
        list << (a->isSeparator() ? U("-") : a->text() + u'\t' + a->shortcut().toString());
      return list;
    };
    QCOMPARE(items(form->Fichier1), (QStringList{U("&Ouvrir...\tCtrl+O"), U("Enregistrer &sous...\t"),
                                                 U("Imprimer...\t"), U("-"), U("&Quitter\t")}));
    QCOMPARE(items(form->dition1),
             (QStringList{U("&Annuler\tCtrl+Z"), U("-"), U("Cou&per\tCtrl+X"), U("&Copier\tCtrl+C"),
                          U("Co&ller\tCtrl+V"), U("-"), U("Remplacer\t"), U("-"),
                          U("&Tout sélectionner\tCtrl+A")}));
    QCOMPARE(items(form->Affichage1), (QStringList{U("Numéros de ligne\t"), U("Caractères invisibles\t"),
                                                   U("Coloration des scripts batch\t")}));
    for (QAction* a : form->Affichage1->actions()) QVERIFY(a->isCheckable());
    QCOMPARE(items(form->Options1), (QStringList{U("Générer un script final\t")}));
    QCOMPARE(items(form->N1), (QStringList{U("Aide\t"), U("-"), U("À propos\t")}));
    for (QMenu* menu : {form->Fichier1, form->dition1, form->Affichage1, form->Options1, form->N1})
      for (QAction* a : menu->actions())
        QVERIFY2(a->isSeparator() || !a->isIconVisibleInMenu(), qPrintable(a->text()));

    // Buttons in order, with their separators, tooltips and icons.
    QStringList bar;
    for (QAction* a : form->ToolBar1->actions()) {
      if (a->isSeparator()) {
        bar << U("|");
        continue;
      }
      auto* button = qobject_cast<QToolButton*>(form->ToolBar1->widgetForAction(a));
      QVERIFY(button);
      QVERIFY2(!button->icon().isNull(), qPrintable(button->objectName()));
      bar << button->objectName() + u':' + button->toolTip();
    }
    QCOMPARE(bar, (QStringList{U("|"), U("ToolButton1:Ouvrir"), U("ToolButton3:Enregistrer sous"),
                               U("ToolButton12:"), U("|"), U("ToolButton5:Couper"),
                               U("ToolButton6:Copier"), U("ToolButton7:Coller"),
                               U("ToolButton14:Annuler"), U("ToolButton13:Remplacer"), U("|"),
                               U("ToolButton9:Générer un script final"), U("|"),
                               U("ToolButton11:Guide d'utilisation")}));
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
    prompts->folderAnswers = {"/srv/donn\xe9" "es", "/", std::nullopt};
    form->Button1->click();
    QCOMPARE(prompts->asked.back().text, std::string("Choix du dossier"));
    QCOMPARE(form->Edit1->text(), U("/srv/données/"));
    QCOMPARE(form->Folders().ParentFolder(), std::string("/srv/donn\xe9" "es"));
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

  void modeShowsAndHidesTheValueList() {
    form->CheckBox2->setChecked(true);
    form->CheckBox3->click();
    QCOMPARE(VisibleTabs(form->PageControl1),
             (QStringList{U("Script final"), U("Script de base"), U("Liste de valeurs")}));
    QCOMPARE(form->PageControl1->currentWidget(), form->TabSheet3);
    for (QWidget* w : std::initializer_list<QWidget*>{form->Label1, form->Edit1, form->Button1,
                                                      form->CheckBox2, form->Label3, form->Edit3,
                                                      form->Button2})
      QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    QVERIFY(form->GroupBox1->isVisible());
    QVERIFY(form->BitBtn3->isVisible());
    QVERIFY(!form->GroupBox3->isVisible());
    SetText(form->RichEdit3, "kept\r\n");

    // Unticking while the list is the active tab leaves "Script de base" active.
    form->CheckBox3->click();
    QCOMPARE(VisibleTabs(form->PageControl1), (QStringList{U("Script final"), U("Script de base")}));
    QCOMPARE(form->PageControl1->currentWidget(), form->TabSheet2);
    for (QWidget* w : std::initializer_list<QWidget*>{form->Label1, form->Edit1, form->Button1,
                                                      form->CheckBox2, form->Label3, form->Edit3,
                                                      form->Button2})
      QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
    QCOMPARE(TextOf(form->RichEdit3), std::string("kept\r\n"));

    // From another tab the active tab stays.
    form->CheckBox3->click();
    form->PageControl1->setCurrentWidget(form->TabSheet1);
    form->CheckBox3->click();
    QCOMPARE(form->PageControl1->currentWidget(), form->TabSheet1);
  }

  void filterOptionShowsItsControlsAndKeepsTheName() {
    form->CheckBox2->click();
    QVERIFY(form->Label3->isVisible() && form->Edit3->isVisible() && form->Button2->isVisible());
    form->Edit3->setText(U("x.txt"));
    form->CheckBox2->click();
    QVERIFY(!form->Label3->isVisible() && !form->Edit3->isVisible() && !form->Button2->isVisible());
    form->CheckBox2->click();
    QCOMPARE(form->Edit3->text(), U("x.txt"));
  }

  void hintSwitch() {
    form->CheckBox4->setChecked(true);
    QCOMPARE(form->CheckBox4->toolTip(),
             U("Le script final sera trié selon l'ordre alphabétique des valeurs"));
    form->CheckBox4->setChecked(false);
    QCOMPARE(form->CheckBox4->toolTip(), U("Le script final reflétera l'ordre actuel des valeurs"));
  }

  void editActionsFollowTheFocusedBox() {
    QApplication::clipboard()->setText(U("collé"));
    auto states = [this] {
      return QList<bool>{form->EditCut1->isEnabled(), form->EditCopy1->isEnabled(),
                         form->EditPaste1->isEnabled(), form->EditSelectAll1->isEnabled(),
                         form->EditUndo1->isEnabled()};
    };
    // cut, copy, paste, select all, undo
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->CheckBox1->setFocus();
    QCOMPARE(states(), (QList<bool>{false, false, false, false, false}));

    form->Edit2->setFocus();
    QCOMPARE(states(), (QList<bool>{false, false, true, false, false}));
    QTest::keyClicks(form->Edit2, U("abcd"));
    QCOMPARE(states(), (QList<bool>{false, false, true, true, true}));
    form->Edit2->setSelection(0, 2);
    QCOMPARE(states(), (QList<bool>{true, true, true, true, true}));
    form->Edit2->setReadOnly(true);
    form->UpdateEditActions();
    QCOMPARE(states(), (QList<bool>{false, true, false, true, false}));
    form->Edit2->setReadOnly(false);
    form->UpdateEditActions();

    // The actions act on the focused box.
    form->EditCut1->trigger();
    QCOMPARE(form->Edit2->text(), U("cd"));
    QCOMPARE(QApplication::clipboard()->text(), U("ab"));
    form->EditSelectAll1->trigger();
    QCOMPARE(form->Edit2->selectedText(), U("cd"));
    form->EditPaste1->trigger();
    QCOMPARE(form->Edit2->text(), U("ab"));

    form->RichEdit1->setFocus();
    QCOMPARE(states(), (QList<bool>{false, false, true, false, false}));
    QTest::keyClicks(form->RichEdit1, U("texte"));
    QCOMPARE(states(), (QList<bool>{false, false, true, true, true}));
    form->EditUndo1->trigger();
    QCOMPARE(ShownText(form->RichEdit1), QString());

    // A clipboard holding files holds no text to paste, neither for the command nor for the
    // boxes' own keys.
    auto* files = new QMimeData;
    files->setUrls({QUrl::fromLocalFile(U("/tmp/a.txt"))});
    files->setText(U("/tmp/a.txt"));
    QApplication::clipboard()->setMimeData(files);
    QCOMPARE(form->EditPaste1->isEnabled(), false);
    SetText(form->RichEdit1, "base");
    for (QWidget* box : std::initializer_list<QWidget*>{form->Edit2, form->RichEdit1}) {
      box->setFocus();
      QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
      QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    }
    QCOMPARE(form->Edit2->text(), U("ab"));
    QCOMPARE(ShownText(form->RichEdit1), U("base"));
    QVERIFY(!form->RichEdit1->CanPaste());
    // Nor from the edit box's own menu.
    bool pasteOffered = true;
    int pasteItems = 0;
    auto* poll = new QTimer(form.get());
    connect(poll, &QTimer::timeout, [&, poll] {
      if (QWidget* popup = QApplication::activePopupWidget()) {
        poll->stop();
        for (QAction* a : popup->actions())
          if (a->text().startsWith(QLineEdit::tr("&Paste"))) {
            ++pasteItems;
            pasteOffered = a->isEnabled();
          }
        popup->close();
      }
    });
    poll->start(10);
    QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                form->Edit2->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(form->Edit2, &menuEvent);
    QTRY_COMPARE(pasteItems, 1);
    QVERIFY(!pasteOffered);
  }

  void clipboardPassKeepsPlainTextOnly() {
    QClipboard* clipboard = QApplication::clipboard();
    auto* rich = new QMimeData;
    rich->setHtml(U("<b>gras</b> et <i>italique</i>"));
    rich->setText(U("gras et italique\nligne 2"));
    clipboard->setMimeData(rich);
    form->ApplicationEvents1Activate();
    QCOMPARE(clipboard->mimeData()->formats(), QStringList{U("text/plain")});
    QCOMPARE(clipboard->text(), U("gras et italique\nligne 2"));

    // A mouse press in a box runs the pass and empties the status text.
    rich = new QMimeData;
    rich->setHtml(U("<p>x</p>"));
    rich->setText(U("x"));
    clipboard->setMimeData(rich);
    form->SetStatusText("Le script a ...");
    QTest::mouseClick(form->Edit2, Qt::LeftButton);
    QCOMPARE(clipboard->mimeData()->formats(), QStringList{U("text/plain")});
    QCOMPARE(form->StatusText(), QString());
    // Any button, in any of the six boxes.
    form->CheckBox2->setChecked(true);
    for (QWidget* box : std::initializer_list<QWidget*>{
             form->Edit1, form->Edit3, form->RichEdit1->viewport(), form->RichEdit2->viewport()}) {
      form->SetStatusText("encore");
      QTest::mouseClick(box, Qt::RightButton);
      QCOMPARE(form->StatusText(), QString());
    }
    form->CheckBox3->setChecked(true);
    form->SetStatusText("encore");
    QTest::mouseClick(form->RichEdit3->viewport(), Qt::MiddleButton);
    QCOMPARE(form->StatusText(), QString());
    // Elsewhere it stays.
    form->SetStatusText("encore");
    QTest::mouseClick(form->CheckBox1, Qt::LeftButton);
    QCOMPARE(form->StatusText(), U("encore"));
  }

  void clipboardPassLeavesFilesAndNoText() {
    QClipboard* clipboard = QApplication::clipboard();
    auto* files = new QMimeData;
    files->setUrls({QUrl::fromLocalFile(U("/tmp/a.txt")), QUrl::fromLocalFile(U("/tmp/b"))});
    files->setText(U("/tmp/a.txt\n/tmp/b"));
    files->setData(U("x-special/gnome-copied-files"), "copy\nfile:///tmp/a.txt");
    clipboard->setMimeData(files);
    const QStringList before = clipboard->mimeData()->formats();
    form->ApplicationEvents1Activate();
    QCOMPARE(clipboard->mimeData()->formats(), before);
    QCOMPARE(clipboard->mimeData()->urls().size(), 2);

    auto* image = new QMimeData;
    image->setData(U("image/png"), QByteArray("\x89PNG", 4));
    clipboard->setMimeData(image);
    form->ApplicationEvents1Activate();
    QCOMPARE(clipboard->mimeData()->formats(), QStringList{U("image/png")});
  }

  void panelKeepsItsHeightAtTheBottom() {
    form->showNormal();
    form->resize(500, 500);
    QTest::qWait(20);
    const int panelHeight = form->Panel1->height();
    const int tabsHeight = form->PageControl1->height();
    const int edit1Width = form->Edit1->width();
    const int button1Right = form->Panel1->width() - form->Button1->geometry().right();
    QCOMPARE(panelHeight, 96);

    form->resize(900, 800);
    QTRY_COMPARE(form->width(), 900);
    QTest::qWait(20);
    QCOMPARE(form->Panel1->height(), panelHeight);
    QCOMPARE(form->PageControl1->height(), tabsHeight + 300);
    QCOMPARE(form->Panel1->mapTo(form.get(), QPoint(0, form->Panel1->height())).y(),
             form->StatusBar1->geometry().top());
    // Edit1 stretches, the browse button keeps its distance to the right edge.
    QCOMPARE(form->Edit1->width(), edit1Width + 400);
    QCOMPARE(form->Panel1->width() - form->Button1->geometry().right(), button1Right);

    form->resize(300, 300);
    QTest::qWait(20);
    QCOMPARE(form->size(), QSize(475, 450));
  }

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
  void valueButtons() {
    form->CheckBox3->click();
    form->SetStatusText("avant");
    const struct {
      QPushButton* button;
      const char* before;
      const char* after;
      const char* status;
    } steps[] = {
        {form->BitBtn1, "abc\r\n\r\na\"b", "\"abc\"\r\n\r\n\"a\"\"b\"", "avant"},
        {form->BitBtn2, "\"abc\"\r\n\r\n\"a\"\"b\"", "abc\r\n\r\na\"b", "avant"},
        {form->BitBtn4, "c\r\na\r\nb", "a\r\nb\r\nc\r\n", "avant"},
        {form->BitBtn5, "c\r\na\r\nb", "c\r\nb\r\na\r\n", "avant"},
        {form->BitBtn6, "/srv/b/x\r\n/srv/a/y\r\n/srv/a/y", "srv/a/y\r\nsrv/b/x\r\n",
         "Le nombre de lignes de la liste de valeurs est : 2"},
        {form->BitBtn7, "srv/b/x\r\nsrv/a/y\r\nsrv/a/z", "a\r\nb\r\n",
         "Le nombre de lignes de la liste de valeurs est : 2"},
    };
    prompts->inputAnswers = {std::string("2")};
    for (const auto& step : steps) {
      SetText(form->RichEdit3, step.before);
      step.button->click();
      QCOMPARE(TextOf(form->RichEdit3), std::string(step.after));
      QCOMPARE(form->StatusText(), U(step.status));
      QCOMPARE(QApplication::overrideCursor(), nullptr);
    }
    QCOMPARE(prompts->asked.size(), std::size_t{1});
    QCOMPARE(prompts->asked[0].caption, FromUtf8("Choix du numéro du dossier"));
    QCOMPARE(prompts->asked[0].text, FromUtf8("Veuillez indiquer le rang du dossier désiré"));
    QCOMPARE(prompts->asked[0].initial, std::string("1"));

    // Undo exchanges the list with the snapshot the last tool took: twice is back.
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
    QCOMPARE(prompts->LastText(), FromUtf8("Le numéro saisie n'est pas valide."));
    form->BitBtn7->click();
    QCOMPARE(kinds().mid(2), (QList<int>{int(Kind::InputBox), int(Kind::ApplicationError)}));
    QCOMPARE(prompts->LastText(), std::string("'' n'est pas une valeur enti\xe8re correcte."));
    form->BitBtn7->click();  // cancelled
    QCOMPARE(kinds().mid(4), QList<int>{int(Kind::InputBox)});
    QCOMPARE(TextOf(form->RichEdit3), std::string("a/b\r\n"));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
  }

  void textBoxesRefuseTextBeyondTheirLength() {
    form->RichEdit1->setMaxLength(6);
    SetText(form->RichEdit1, "abcd");
    form->RichEdit1->setFocus();
    form->RichEdit1->SetLogicSelection({4, 0});
    QTest::keyClicks(form->RichEdit1, U("efgh"));
    QCOMPARE(ShownText(form->RichEdit1), U("abcdef"));
    QApplication::clipboard()->setText(U("xy"));
    form->RichEdit1->paste();
    QCOMPARE(ShownText(form->RichEdit1), U("abcdef"));
    // Replacing a selection by text of its own length fits.
    form->RichEdit1->selectAll();
    QApplication::clipboard()->setText(U("123456"));
    form->RichEdit1->paste();
    QCOMPARE(ShownText(form->RichEdit1), U("123456"));
  }

  // The real boxes: captions, icons, buttons and their defaults.
  void realMessageBoxes() {
    QCoreApplication::setApplicationName(U("Quillarde"));
    QtPrompts real;
    struct Seen {
      QString caption, text;
      QMessageBox::Icon icon = QMessageBox::NoIcon;
      QStringList buttons;
      QString defaultButton;
      Qt::TextFormat format = Qt::AutoText;
    };
    auto look = [](Seen& seen, int key) {
      WhenModal([&seen, key](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        seen = {box->windowTitle(), box->text(), box->icon(), ButtonTexts(box),
                box->defaultButton() ? box->defaultButton()->text() : QString(),
                box->findChild<QLabel*>(U("qt_msgbox_label"))->textFormat()};
        QTest::keyClick(box, Qt::Key(key));
      });
    };

    Seen seen;
    look(seen, Qt::Key_Escape);
    QCOMPARE(real.Confirm(FromUtf8("Écraser ?\r\nLe fichier existe.")), false);
    QCOMPARE(seen.caption, U("Confirmation"));
    QCOMPARE(seen.icon, QMessageBox::Question);
    QCOMPARE(seen.buttons, (QStringList{U("&Non"), U("&Oui")}));
    QCOMPARE(seen.defaultButton, U("&Oui"));
    QCOMPARE(seen.text, U("Écraser ?\nLe fichier existe."));
    QCOMPARE(seen.format, Qt::PlainText);
    look(seen, Qt::Key_Return);
    QCOMPARE(real.Confirm("?"), true);

    const struct {
      void (QtPrompts::*show)(const std::string&);
      const char* caption;
      QMessageBox::Icon icon;
    } kinds[] = {{&QtPrompts::Message, "Quillarde", QMessageBox::NoIcon},
                 {&QtPrompts::Information, "Information", QMessageBox::Information},
                 {&QtPrompts::Error, "Erreur", QMessageBox::Critical},
                 {&QtPrompts::ApplicationError, "Quillarde", QMessageBox::Critical}};
    // A typed name that looks like markup is shown as typed, the line break kept.
    for (const auto& kind : kinds) {
      look(seen, Qt::Key_Return);
      (real.*kind.show)("Le dossier <b>&lt;/ est introuvable,\r\nligne 2");
      QCOMPARE(seen.caption, U(kind.caption));
      QCOMPARE(seen.icon, kind.icon);
      QCOMPARE(seen.buttons, QStringList{U("OK")});
      QCOMPARE(seen.text, U("Le dossier <b>&lt;/ est introuvable,\nligne 2"));
      QCOMPARE(seen.format, Qt::PlainText);
    }
  }

  void realInputBox() {
    QtPrompts real;
    QString caption, label, selected;
    int maxLength = 0;
    Qt::TextFormat labelFormat = Qt::AutoText;
    QStringList buttons;
    auto look = [&](const QString& typed, bool cancel) {
      WhenModal([&, typed, cancel](QWidget* dialog) {
        auto* entry = dialog->findChild<QLineEdit*>();
        caption = dialog->windowTitle();
        label = dialog->findChild<QLabel*>()->text();
        labelFormat = dialog->findChild<QLabel*>()->textFormat();
        selected = entry->selectedText();
        maxLength = entry->maxLength();
        buttons = ButtonTexts(dialog);
        if (!typed.isEmpty()) QTest::keyClicks(entry, typed);
        QTest::keyClick(entry, cancel ? Qt::Key_Escape : Qt::Key_Return);
      });
    };
    look(U("007"), false);
    const auto answer = real.InputBox(FromUtf8("Choix du numéro du dossier"),
                                      "Veuillez indiquer le rang du dossier ", "1");
    QCOMPARE(answer.value_or("none"), std::string("007"));
    QCOMPARE(caption, U("Choix du numéro du dossier"));
    QCOMPARE(label, U("Veuillez indiquer le rang du dossier "));
    QCOMPARE(labelFormat, Qt::PlainText);
    QCOMPARE(selected, U("1"));
    QCOMPARE(maxLength, 255);
    QCOMPARE(buttons, (QStringList{U("Annuler"), U("OK")}));
    look(QString(), false);
    QCOMPARE(real.InputBox("c", "p", "1").value_or("none"), std::string("1"));
    look(U("5"), true);
    QCOMPARE(real.InputBox("c", "p", "1").has_value(), false);
  }

  // Folders only, no button for making one; cancelling gives nothing.
  void realFolderChooser() {
    QtPrompts real;
    QString caption;
    bool dirsOnly = false, newFolderOffered = true;
    WhenModal([&](QWidget* w) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      caption = dialog->windowTitle();
      dirsOnly = dialog->fileMode() == QFileDialog::Directory &&
                 dialog->testOption(QFileDialog::ShowDirsOnly);
      auto* newFolder = dialog->findChild<QToolButton*>(U("newFolderButton"));
      newFolderOffered = newFolder && newFolder->isVisible() && newFolder->isEnabled();
      dialog->reject();
    });
    QCOMPARE(real.ChooseFolder(FromUtf8("Choix du dossier")).has_value(), false);
    QCOMPARE(caption, U("Choix du dossier"));
    QVERIFY(dirsOnly);
    QVERIFY(!newFolderOffered);
  }

  void fileFilterInQtForm() {
    QCOMPARE(QtFileFilter(U("Tous les fichiers (*.*)|*.*")), U("Tous les fichiers (*.*) (*)"));
    QCOMPARE(QtFileFilter(U("Fichier Batch (*.bat)|*.bat|Texte|*.txt;*.log")),
             U("Fichier Batch (*.bat) (*.bat);;Texte (*.txt *.log)"));
  }

  void screenshots() {
    const QString dir = qEnvironmentVariable("QUILLARDE_SCREENSHOT_DIR");
    if (dir.isEmpty()) QSKIP("QUILLARDE_SCREENSHOT_DIR is not set");
    QDir().mkpath(dir);
    form->showNormal();
    form->resize(640, 480);
    SetText(form->RichEdit1, "md D:\\copie\\NomRep\r\ncopy C:\\travail\\nomrep\\liste.txt D:\\copie\\NOMREP");
    form->Edit2->setText(U("NOMREP"));
    form->Edit1->setText(U("/home/utilisateur/projets/"));
    QTest::qWait(50);
    QVERIFY(form->grab().save(dir + U("/main-window.png")));
    form->CheckBox3->click();
    SetText(form->RichEdit3, "beta\r\nAlpha\r\n");
    QTest::qWait(50);
    QVERIFY(form->grab().save(dir + U("/main-window-value-list.png")));
    form->resize(form->minimumSize());
    QTest::qWait(50);
    QVERIFY(form->grab().save(dir + U("/main-window-smallest.png")));

    // The view options off, then on, over a batch script with spaces, tabs and no-break spaces.
    form->CheckBox3->click();
    form->resize(640, 480);
    form->PageControl1->setCurrentWidget(form->TabSheet2);
    SetText(form->RichEdit1, "@echo off\r\nREM copie de NOMREP\r\nset SOURCE=C:\\travail\\NOMREP\r\n"
                             "if exist \"%SOURCE%\\liste.txt\" (\r\n\tcopy \"%SOURCE%\\liste.txt\" D:\\copie\\NOMREP\r\n)\r\n"
                             "echo Termin\xc3\xa9\xc2\xa0: NOMREP\r\n");
    QTest::qWait(50);
    QVERIFY(form->grab().save(dir + U("/main-window-view-off.png")));
    for (QAction* option : {form->Numrosdeligne1, form->Caractresinvisibles1,
                            form->Colorationdesscriptsbatch1})
      option->setChecked(true);
    QTest::qWait(50);
    QVERIFY(form->grab().save(dir + U("/main-window-view-on.png")));
    for (QAction* option : {form->Numrosdeligne1, form->Caractresinvisibles1,
                            form->Colorationdesscriptsbatch1})
      option->setChecked(false);
  }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
