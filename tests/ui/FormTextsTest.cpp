// The window's own texts where Qt draws them: the file-type lists of the real file dialogs show
// each entry exactly as the program names it, and still list what the entry's pattern means.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

#include "app/QtMissingFrench.h"
#include "app/QtTextBox.h"
#include "app/Unit1.h"
#include "common/QtPrompts.h"
#include "common/QtText.h"
#include "support/ScriptedPrompts.h"
#include "platform/CodePage.h"
#include "values/Unit4.h"
#include "../core/FakeValueListHost.h"
#include "WindowTestSupport.h"

namespace quillarde {

namespace {

// Runs `inspect` on the file dialog once it is up; `inspect` must close it.
void WhenDialogShows(std::function<void(QFileDialog&)> inspect) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, inspect] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      poll->stop();
      poll->deleteLater();
      inspect(*dialog);
    }
  });
  poll->start(10);
}

QStringList ShownEntries(QFileDialog& dialog) {
  QStringList entries;
  if (auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
    for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
  return entries;
}

// The patterns the dialog lists files by, for the entry shown.
QStringList ListedPatterns(QFileDialog& dialog) {
  auto* model = dialog.findChild<QFileSystemModel*>();
  return model ? model->nameFilters() : QStringList{};
}

const char* const kSixEntries =
    "Fichier Batch (*.bat)|*.bat|Fichier texte (*.txt)|*.txt|Fichier Script WinHex (*.whs)|*.whs|"
    "Workspace (*.wor)|*.wor|Tous les fichiers (*.*)|*.*|Autocad Script (*.scr)|*.scr";

enum : unsigned { L = 1, T = 2, R = 4, B = 8 };

// One control as its form gives it: caption (or group title), hint, place and anchors within
// its container, and whether its width follows its caption on this platform's wider font.
struct Control {
  const char* name;
  const char* caption;
  const char* hint;
  QRect place;
  unsigned anchors;
  bool widthFollowsCaption = false;
};

QString CaptionOf(QWidget* w) {
  if (auto* group = qobject_cast<QGroupBox*>(w)) return group->title();
  if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
  if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
  return w->property("text").toString();
}

// The form's rectangle moved or stretched by its anchors, for a container grown by `grown`.
QRect Anchored(QRect r, unsigned anchors, QSize grown) {
  if (anchors & R) {
    if (anchors & L) r.setWidth(r.width() + grown.width());
    else r.translate(grown.width(), 0);
  }
  if (anchors & B) {
    if (anchors & T) r.setHeight(r.height() + grown.height());
    else r.translate(0, grown.height());
  }
  return r;
}

void CheckControls(QWidget& window, QWidget& container, QSize design,
                   std::initializer_list<Control> controls) {
  const QSize grown = container.size() - design;
  for (const Control& c : controls) {
    auto* w = window.findChild<QWidget*>(QString::fromLatin1(c.name));
    QVERIFY2(w, c.name);
    QCOMPARE(CaptionOf(w), U(c.caption));
    QCOMPARE(w->toolTip(), U(c.hint));
    const QRect expected = Anchored(c.place, c.anchors, grown);
    const QRect shown = w->geometry();
    QCOMPARE(shown.topLeft(), expected.topLeft());
    if (c.place.width() > 0) {
      if (c.widthFollowsCaption) QVERIFY2(shown.width() >= expected.width(), c.name);
      else QCOMPARE(shown.width(), expected.width());
      QCOMPARE(shown.height(), expected.height());
    }
  }
}

}  // namespace

class FormTextsTest : public QObject {
  Q_OBJECT

  QTemporaryDir settingsDir;

 private slots:
  void initTestCase() {
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
  }

  // The value buttons beside the list: caption, hint, icon and size, at the designed size and
  // grown.
  void valueButtons_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<int>("width");
    const struct {
      const char* button;
      const char* caption;
      const char* hint;
      int width;
    } buttons[] = {
        {"BitBtn1", "+", "Ajouter des guillemets", 40},
        {"BitBtn2", "-", "Enlever des guillemets", 40},
        {"BitBtn4", "", "Tri ascendant des valeurs", 40},
        {"BitBtn5", "", "Tri descendant des valeurs", 40},
        {"BitBtn6", "x1", "Enlever le premier dossier", 40},
        {"BitBtn7", "n", "Extraire le enième dossier", 40},
        {"BitBtn8", "Annuler", "Annule la dernière action", 103},
    };
    for (const QSize size : {QSize(491, 500), QSize(900, 700)})
      for (const auto& b : buttons)
        QTest::addRow("%s at %dx%d", b.button, size.width(), size.height())
            << size << U(b.button) << U(b.caption) << U(b.hint) << b.width;
  }
  void valueButtons() {
    QFETCH(QSize, size);
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(int, width);
    ScriptedPrompts prompts;
    TForm1 form(&prompts);
    form.CheckBox3->setChecked(true);
    form.show();
    form.resize(size);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCoreApplication::processEvents();
    auto* b = form.findChild<QPushButton*>(button);
    QVERIFY(b);
    QCOMPARE(b->text(), caption);
    QCOMPARE(b->toolTip(), hint);
    QCOMPARE(b->size(), QSize(width, 26));
    QVERIFY(!b->icon().isNull());
  }

  // The parameter panel and the value-list tab, at the designed size and grown.
  void mainWindowControls_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("designed") << QSize(491, 500);
    QTest::newRow("grown") << QSize(900, 700);
  }
  void mainWindowControls() {
    QFETCH(QSize, size);
    ScriptedPrompts prompts;
    TForm1 form(&prompts);
    form.CheckBox3->setChecked(true);
    form.CheckBox2->setChecked(true);
    form.show();
    form.resize(size);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCoreApplication::processEvents();
    QCOMPARE(form.Panel1->size(), QSize(size.width(), 96));
    QCOMPARE(form.ToolBar1->height(), 29);
    QCOMPARE(form.StatusBar1->height(), 19);
    CheckControls(form, *form.Panel1, QSize(491, 96), {
        {"CheckBox3", "Utiliser une liste", "", {8, 8, 97, 17}, L | T, true},
        {"Label1", "Dossier parent :", "", {128, 8, 0, 0}, L},
        {"Edit1", "", "", {208, 5, 241, 24}, L | R},
        {"Button1", "...", "Parcourir", {450, 5, 33, 24}, R | B},
        {"CheckBox1", "Ajouter au script final actuel", "", {8, 36, 161, 17}, L | B, true},
        {"Label2", "Valeur à remplacer :", "", {200, 37, 0, 0}, R | B},
        {"Edit2", "", "", {304, 34, 177, 24}, R | B},
        {"CheckBox2", "Filtrer selon un nom de fichier",
         "Le script est ajouté seulement si le fichier est présent dans le sous dossier",
         {8, 65, 177, 17}, L | B, true},
        {"Label3", "Nom du fichier :", "", {218, 65, 0, 0}, R | B},
        {"Edit3", "", "", {304, 62, 145, 24}, R | B},
        {"Button2", "...", "Parcourir", {450, 62, 33, 24}, R | B},
    });
    CheckControls(form, *form.TabSheet3, QSize(483, 275), {
        {"GroupBox1", "Valeurs", "", {344, 8, 129, 161}, T | R},
        {"GroupBox3", "Trie des valeurs", "", {344, 217, 129, 49}, R | B},
        {"BitBtn3", "Faire une liste...", "Faire une liste selon l'arborescence",
         {368, 233, 81, 30}, R | B},
    });
    // The value list's text box keeps its margins to the tab's edges.
    const QSize grown = form.TabSheet3->size() - QSize(483, 275);
    QCOMPARE(form.RichEdit3->geometry(), QRect(0, 0, 337 + grown.width(), 273 + grown.height()));
    // Inside the group box: two columns of 40 x 26, "Annuler" across both.
    QCOMPARE(form.CheckBox4->toolTip(),
             U("Le script final sera trié selon l'ordre alphabétique des valeurs"));
    QCOMPARE(form.BitBtn1->y(), form.BitBtn2->y());
    QVERIFY(form.BitBtn1->y() < form.BitBtn4->y() && form.BitBtn4->y() < form.BitBtn6->y() &&
            form.BitBtn6->y() < form.BitBtn8->y());
    const QColor navy(0, 0, 128);
    for (QPushButton* b : {form.BitBtn1, form.BitBtn2, form.BitBtn6, form.BitBtn7})
      QCOMPARE(b->palette().color(QPalette::ButtonText), navy);
    for (QPushButton* b : {form.BitBtn1, form.BitBtn2}) {
      QCOMPARE(b->font().pixelSize(), 19);
      QVERIFY(!b->font().bold());
    }
    for (QPushButton* b : {form.BitBtn6, form.BitBtn7}) {
      QCOMPARE(b->font().pixelSize(), 13);
      QVERIFY(b->font().bold());
    }
    // The replace button's hint: the short part as its tooltip.
    QCOMPARE(form.ToolButton13->toolTip(), U("Remplacer"));
    QCOMPARE(form.ToolButton12->toolTip(), QString());
  }

  void listDialogControls() {
    FakeValueListHost host;
    ScriptedPrompts prompts;
    TForm4 dialog(host, prompts);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), U("Faire une liste selon l'arborescence"));
    QCOMPARE(dialog.size(), QSize(431, 369));
    const char* const sameHint = "Caractères génériques ? et *, séparateur ;";
    CheckControls(dialog, dialog, dialog.size(), {
        {"Label3", "Dossier à analyser", "", {8, 6, 0, 0}, L | T},
        {"Edit3", "", "", {8, 24, 377, 21}, L | T},
        {"Button1", "...", "Parcourir...", {386, 24, 25, 21}, L | T},
        {"Label1", "Filtre(s) de dossier", "", {8, 58, 0, 0}, L | T},
        {"Edit1", "*", sameHint, {8, 76, 190, 21}, L | T},
        {"Label2", "Filtre(s) de fichier", "", {219, 58, 0, 0}, L | T},
        {"Edit2", "*.*", sameHint, {219, 76, 190, 21}, L | T},
        {"CheckBox1", "Inclure sous dossiers", "", {8, 100, 129, 17}, L | T, true},
        {"CheckBox2", "Tous", "", {48, 120, 81, 17}, L | T, true},
        {"Label4", "Profondeur ", "", {152, 104, 0, 0}, L | T},
        {"SpinEdit1", "0", "", {152, 120, 81, 22}, L | T},
        {"CheckBox6", "Ajouter à la liste actuelle", "", {272, 120, 137, 17}, L | T, true},
        {"GroupBox1", "Options de sortie", "", {8, 144, 281, 161}, L | T},
        {"RadioButton2", "Dossiers seulement", "", {16, 24, 145, 17}, L | T, true},
        {"CheckBox3", "Extraire le dernier dossier", "", {32, 48, 169, 17}, L | T, true},
        {"RadioButton3", "Fichiers seulement", "", {16, 80, 153, 17}, L | T, true},
        {"CheckBox4", "Sans le chemin", "", {32, 104, 105, 17}, L | T, true},
        {"CheckBox5", "Sans l'extension", "", {32, 128, 113, 17}, L | T, true},
        {"Button2", "Lancer", "", {320, 152, 80, 25}, L | T},
        {"Button4", "Fermer", "", {320, 216, 80, 25}, L | T},
        {"Button3", "Arrêter", "", {320, 280, 80, 25}, L | T},
        {"Label6", "Nombre de valeurs dans la liste : 0", "", {8, 312, 0, 0}, L | T},
        {"Label5", "", "", {8, 336, 0, 0}, L | T},
    });
    QCOMPARE(dialog.SpinEdit1->value(), 0);
    QVERIFY(!dialog.CheckBox2->isChecked() && !dialog.CheckBox6->isChecked());
    QVERIFY(!dialog.RadioButton2->isChecked());
  }

  void fileTypeListsShowTheirEntriesAsNamed_data() {
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("patterns");
    const QStringList six{U("Fichier Batch (*.bat)"),         U("Fichier texte (*.txt)"),
                          U("Fichier Script WinHex (*.whs)"), U("Workspace (*.wor)"),
                          U("Tous les fichiers (*.*)"),       U("Autocad Script (*.scr)")};
    QTest::newRow("save, script tabs, every entry") << true << U(kSixEntries) << 5 << six
                                                    << QStringList{U("*")};
    QTest::newRow("save, script tabs, batch entry") << true << U(kSixEntries) << 1 << six
                                                    << QStringList{U("*.bat")};
    QTest::newRow("save, value list") << true << U("Fichier texte (*.txt)|*.txt") << 1
                                      << QStringList{U("Fichier texte (*.txt)")}
                                      << QStringList{U("*.txt")};
    QTest::newRow("open, script tabs") << false << U("Tous les fichiers (*.*)|*.*") << 1
                                       << QStringList{U("Tous les fichiers (*.*)")}
                                       << QStringList{U("*")};
    QTest::newRow("open, value list") << false << U("Fichier texte (*.txt)|*.txt") << 1
                                      << QStringList{U("Fichier texte (*.txt)")}
                                      << QStringList{U("*.txt")};
  }
  void fileTypeListsShowTheirEntriesAsNamed() {
    QFETCH(bool, save);
    QFETCH(QString, filter);
    QFETCH(int, entry);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, patterns);
    QtPrompts real;
    FileDialogRequest request;
    request.title = "Titre";
    request.filter = FromQt(filter);
    request.entry = entry;
    request.fileName = FromQt(QDir::tempPath() + U("/sortie"));
    QStringList entries, listed;
    QString current;
    WhenDialogShows([&](QFileDialog& dialog) {
      entries = ShownEntries(dialog);
      listed = ListedPatterns(dialog);
      if (auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        current = combo->currentText();
      QMetaObject::invokeMethod(&dialog, "accept");
    });
    const auto answer = save ? real.ChooseDocumentToSave(request) : real.ChooseDocumentToOpen(request);
    QCOMPARE(entries, shown);
    QCOMPARE(current, shown.value(entry - 1));
    QCOMPARE(listed, patterns);
    QVERIFY(answer);
    QCOMPARE(answer->entry, entry);
  }

  // The entry the user picks in the list is the entry the command gets.
  void entryPickedByTheUser() {
    QtPrompts real;
    FileDialogRequest request;
    request.title = "Titre";
    request.filter = kSixEntries;
    request.entry = 1;
    request.fileName = FromQt(QDir::tempPath() + U("/sortie"));
    QString current;
    WhenDialogShows([&](QFileDialog& dialog) {
      auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      QVERIFY(combo);
      for (int i = 0; i < 4; ++i) QTest::keyClick(combo, Qt::Key_Down);
      current = combo->currentText();
      QMetaObject::invokeMethod(&dialog, "accept");
    });
    const auto answer = real.ChooseDocumentToSave(request);
    QCOMPARE(current, U("Tous les fichiers (*.*)"));
    QVERIFY(answer);
    QCOMPARE(answer->entry, 5);
  }

  // The file dialog's type column says "Dossier", which Qt's French catalogue lacks.
  void fileDialogsSpeakFrench() {
    QtMissingFrench missing;
    QCoreApplication::installTranslator(&missing);
    QTemporaryDir folder;
    const QString type = QFileIconProvider().type(QFileInfo(folder.path()));
    QCoreApplication::removeTranslator(&missing);
    QCOMPARE(type, U("Dossier"));
    QCOMPARE(missing.translate("QAbstractFileIconProvider", "Unknown", nullptr, -1), U("Inconnu"));
    QCOMPARE(missing.translate("QFileDialog", "Folder", nullptr, -1), QString());
  }

  // The file choice of the filter file name: one entry, as named, listing every name.
  void filterFileChoiceShowsItsEntryAsNamed() {
    QtPrompts real;
    QStringList entries, listed;
    WhenDialogShows([&](QFileDialog& dialog) {
      entries = ShownEntries(dialog);
      listed = ListedPatterns(dialog);
      dialog.reject();
    });
    QVERIFY(!real.ChooseFileToOpen(std::string("Tous les fichiers (*.*)|*.*")));
    QCOMPARE(entries, QStringList{U("Tous les fichiers (*.*)")});
    QCOMPARE(listed, QStringList{U("*")});
  }
};

}  // namespace quillarde

QTEST_MAIN(quillarde::FormTextsTest)
#include "FormTextsTest.moc"
