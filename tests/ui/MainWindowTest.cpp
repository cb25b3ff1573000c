// The main window's look: start state, menus and tool bar, view options, panel layout.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <Qsci/qsciscintillabase.h>
#include <memory>

#include "app/QtTextBox.h"
#include "app/Unit1.h"
#include "platform/CodePage.h"
#include "WindowTestSupport.h"
#include "../core/Windows1252.h"

using namespace quillarde;

namespace {

QStringList VisibleTabs(QTabWidget* tabs) {
  QStringList titles;
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->isTabVisible(i)) titles << tabs->tabText(i);
  return titles;
}

}  // namespace

class MainWindowTest : public QObject, public MainWindowFixture {
  Q_OBJECT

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

    QCOMPARE(form->GroupBox1->title(), U("Valeurs"));
    QCOMPARE(form->GroupBox3->title(), U("Trie des valeurs"));
    QCOMPARE(form->Button1->toolTip(), U("Parcourir"));
    QCOMPARE(form->CheckBox2->toolTip(),
             U("Le script est ajouté seulement si le fichier est présent dans le sous dossier"));
  }

  void captions_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("caption");
    const std::pair<const char*, const char*> rows[] = {
        {"CheckBox3", "Utiliser une liste"},
        {"Label1", "Dossier parent :"},
        {"Button1", "..."},
        {"CheckBox1", "Ajouter au script final actuel"},
        {"Label2", "Valeur à remplacer :"},
        {"CheckBox2", "Filtrer selon un nom de fichier"},
        {"Label3", "Nom du fichier :"},
        {"BitBtn3", "Faire une liste..."},
        {"BitBtn8", "Annuler"},
        {"CheckBox4", "Trier à l'exécution"},
    };
    for (const auto& [control, caption] : rows) QTest::newRow(control) << U(control) << U(caption);
  }

  void captions() {
    QFETCH(QString, control);
    QFETCH(QString, caption);
    auto* widget = form->findChild<QWidget*>(control);
    QVERIFY2(widget, qPrintable(control));
    const QString text = widget->property("text").toString();
    QCOMPARE(text, caption);
  }

  void menusAndToolBar() {
    QStringList menus;
    // The titles' texts; each has its access letter besides (see ShortcutsTest).
    for (QAction* a : form->MainMenu1->actions()) menus << a->text().remove(u'&');
    QCOMPARE(menus, (QStringList{U("Fichier"), U("Édition"), U("Affichage"), U("Traitement"), U("?")}));

    auto items = [](QMenu* menu) {
      QStringList list;
      for (QAction* a : menu->actions())
        list << (a->isSeparator() ? U("-") : a->text() + u'\t' + a->shortcut().toString());
      return list;
    };
    QCOMPARE(items(form->Fichier1),
             (QStringList{U("&Ouvrir...\tCtrl+O"), U("&Enregistrer\tCtrl+S"),
                          U("Enregistrer &sous...\t"), U("&Imprimer...\tCtrl+P"), U("-"),
                          U("Re&prendre les textes non enregistrés\t"), U("Fichiers &récents\t"),
                          U("-"), U("&Quitter\tCtrl+Q")}));
    QCOMPARE(items(form->dition1),
             (QStringList{U("&Annuler\tCtrl+Z"), U("&Rétablir\tCtrl+Y"), U("-"), U("Cou&per\tCtrl+X"), U("&Copier\tCtrl+C"),
                          U("Co&ller\tCtrl+V"), U("-"), U("R&emplacer\t"), U("-"),
                          U("&Tout sélectionner\tCtrl+A")}));
    QCOMPARE(items(form->ViewMenu), (QStringList{U("Numéros de &ligne\t"), U("&Caractères invisibles\t"),
                                                   U("Coloration des scripts &batch\t"), U("-"),
                                                   U("&Aperçu des valeurs\t"),
                                                   U("Aller à l'aperçu des &valeurs\tF6"), U("-"),
                                                   U("A&grandir le texte\tCtrl++"), U("R&éduire le texte\tCtrl+-"),
                                                   U("Taille &normale\tCtrl+0")}));
    for (QAction* a : form->ViewMenu->actions())
      QVERIFY(a->isSeparator() || a->isCheckable() == (a != form->GoToPreview && a != form->ZoomIn1 &&
                                                        a != form->ZoomOut1 && a != form->ZoomReset1));
    QCOMPARE(items(form->Options1), (QStringList{U("&Générer un script final\t"), U("-"),
                                                 U("&Protection des valeurs\t"),
                                                 U("&Formes dérivées de la valeur\t")}));
    QCOMPARE(items(form->ProtectionMenu), (QStringList{U("&Aucune\t"), U("Pour un fichier &batch (cmd)\t"),
                                                       U("Pour un script &shell (sh)\t")}));
    QCOMPARE(items(form->N1), (QStringList{U("&Aide\tF1"), U("-"), U("À &propos\t")}));
    for (QMenu* menu : {form->Fichier1, form->dition1, form->ViewMenu, form->Options1, form->ProtectionMenu, form->N1})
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
      return QList<QAction*>{form->LineNumbersOption, form->InvisiblesOption,
                             form->BatchColouringOption};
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
    QCOMPARE(TextOf(form->RichEdit1), std::string("echo c\xc3\xb4t\xc3\xa9\r\n"));
    QCOMPARE(shown(form->RichEdit3), (QList<long>{1, 1, 1, 0}));
    // The colours keep the editors' font.
    char family[64] = {};
    form->RichEdit1->SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, 1UL, static_cast<void*>(family));
    QCOMPARE(QString::fromLatin1(family), U("Courier New"));

    form = std::make_unique<TForm1>(prompts.get());
    for (QAction* option : options()) QVERIFY(option->isChecked());
    QCOMPARE(shown(form->RichEdit1), (QList<long>{1, 1, 1, 1}));
    form->LineNumbersOption->trigger();
    form->BatchColouringOption->trigger();
    form = std::make_unique<TForm1>(prompts.get());
    QCOMPARE(shown(form->RichEdit2), (QList<long>{0, 1, 1, 0}));
    form->InvisiblesOption->trigger();
    QCOMPARE(shown(form->RichEdit2), (QList<long>{0, 0, 0, 0}));
    QVERIFY(!styled(form->RichEdit2));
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
    for (QAction* option : {form->LineNumbersOption, form->InvisiblesOption,
                            form->BatchColouringOption})
      option->setChecked(true);
    QTest::qWait(50);
    QVERIFY(form->grab().save(dir + U("/main-window-view-on.png")));
    for (QAction* option : {form->LineNumbersOption, form->InvisiblesOption,
                            form->BatchColouringOption})
      option->setChecked(false);
  }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
