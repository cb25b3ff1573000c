// The pictures of the user guide: the real windows, set up as the guide's examples tell, saved
// under $QUILLARDE_SCREENSHOT_DIR/guide/. scripts/refresh-guide-pictures copies them beside the
// guide. The examples' results are checked too, so that the guide cannot tell a wrong story.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/QtTextBox.h"
#include "app/QtValuePreview.h"
#include <QDockWidget>
#include <QTableView>
#include "app/Unit1.h"
#include "common/QtText.h"
#include "support/ScriptedPrompts.h"
#include "platform/CodePage.h"
#include "documents/QtReplaceDialog.h"
#include "values/Unit4.h"
#include "WindowTestSupport.h"

using namespace quillarde;

namespace {

// The box's text in UTF-8, as the guide writes it.
std::string Utf8TextOf(QtTextBox* box) { return std::string(box->LogicText()); }


}  // namespace

class GuidePicturesTest : public QObject, public MainWindowFixture {
  Q_OBJECT

 private:
  QString dir_;
  std::unique_ptr<QTemporaryDir> temp_;

  // A folder of the test's own; the pictures show the folder the guide names instead.
  QString Folder(const char* name) {
    const QString path = temp_->path() + u'/' + QString::fromLatin1(name);
    QDir().mkpath(path);
    return path;
  }

  void Save(QWidget* window, const char* name) {
    QTest::qWait(30);
    if (dir_.isEmpty()) return;
    QVERIFY(window->grab().save(dir_ + u'/' + QString::fromLatin1(name)));
  }

 private slots:
  void initTestCase() {
    // The options of the menu "Affichage" are remembered; the pictures show the defaults.
    QStandardPaths::setTestModeEnabled(true);
  }
  void init() {
    const QString root = qEnvironmentVariable("QUILLARDE_SCREENSHOT_DIR");
    dir_ = root.isEmpty() ? QString() : root + QStringLiteral("/guide");
    if (!dir_.isEmpty()) QDir().mkpath(dir_);
    temp_ = std::make_unique<QTemporaryDir>();
    MakeWindow();
    form->showNormal();
    form->resize(640, 480);
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  }
  void cleanup() {
    CloseWindow();
    temp_.reset();
  }

  void mainWindowAndFolderMode() {
    Save(form.get(), "fenetre-principale.png");

    const QString clients = Folder("Clients");
    for (const char* name : {"Martin", "Dupont", "Durand"}) QDir(clients).mkdir(U(name));
    SetText(form->RichEdit1,
            "mkdir -p /sauvegarde/NOMCLIENT\r\n"
            "cp /home/marie/Clients/NOMCLIENT/*.ods /sauvegarde/NOMCLIENT/");
    form->Edit2->setText(U("NOMCLIENT"));
    form->Edit1->setText(U("/home/marie/Clients/"));
    Save(form.get(), "mode-dossier.png");

    form->Edit1->setText(clients + u'/');
    form->Gnrerunscriptfinal1->trigger();
    QVERIFY(prompts->asked.empty());
    QCOMPARE(form->PageControl1->currentWidget(), form->TabSheet1);
    QCOMPARE(Utf8TextOf(form->RichEdit2),
             std::string("mkdir -p /sauvegarde/Dupont\r\n"
                         "cp /home/marie/Clients/Dupont/*.ods /sauvegarde/Dupont/\r\n"
                         "mkdir -p /sauvegarde/Durand\r\n"
                         "cp /home/marie/Clients/Durand/*.ods /sauvegarde/Durand/\r\n"
                         "mkdir -p /sauvegarde/Martin\r\n"
                         "cp /home/marie/Clients/Martin/*.ods /sauvegarde/Martin/\r\n"));
    QCOMPARE(form->StatusText(), U("Le script a été reproduit 3 fois et compte 6 lignes"));
    // The picture shows the folder as the guide names it.
    const QString status = form->StatusText();
    form->Edit1->setText(U("/home/marie/Clients/"));
    form->SetStatusText(FromQt(status));
    Save(form.get(), "script-final.png");
  }

  void listMode() {
    SetText(form->RichEdit1, "echo \"Bienvenue, PRENOM !\" > /srv/accueil/PRENOM.txt");
    form->Edit2->setText(U("PRENOM"));
    form->CheckBox3->click();
    SetText(form->RichEdit3, "Zoé\r\nÉlodie\r\nFrançois\r\n");
    Save(form.get(), "mode-liste.png");
    form->Gnrerunscriptfinal1->trigger();
    QVERIFY(prompts->asked.empty());
    QCOMPARE(Utf8TextOf(form->RichEdit2),
             std::string("echo \"Bienvenue, Zoé !\" > /srv/accueil/Zoé.txt\r\n"
                         "echo \"Bienvenue, Élodie !\" > /srv/accueil/Élodie.txt\r\n"
                         "echo \"Bienvenue, François !\" > /srv/accueil/François.txt\r\n"));
    QCOMPARE(form->StatusText(), U("Le script a été reproduit 3 fois et compte 3 lignes"));
  }

  void listBuilder() {
    const QString photos = Folder("Photos");
    for (const char* name : {"plage.jpg", "mer.jpg", "montagne.jpg", "notes.txt"})
      QFile(photos + u'/' + U(name)).open(QIODevice::WriteOnly);
    form->CheckBox3->click();
    TForm4 dialog(*form, *prompts, form.get());
    dialog.Edit3->setText(photos + u'/');
    dialog.Edit2->setText(U("*.jpg"));
    dialog.RadioButton3->click();
    dialog.CheckBox4->click();
    dialog.CheckBox5->click();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.Button2->click();
    QVERIFY(prompts->asked.empty());
    QCOMPARE(Utf8TextOf(form->RichEdit3), std::string("mer\r\nmontagne\r\nplage\r\n"));
    QCOMPARE(dialog.Label6->text(), U("Nombre de valeurs dans la liste : 3"));
    dialog.Edit3->setText(U("/home/marie/Photos/"));
    Save(&dialog, "faire-une-liste.png");
  }

  void replaceDialog() {
    SetText(form->RichEdit1, "cp /travail/NOMREP/liste.txt /copie/NOMREP/\r\n");
    form->Remplacer1->trigger();
    auto* dialog = form->findChild<QtReplaceDialog*>(QStringLiteral("ReplaceDialog1"));
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    dialog->FindEdit->setText(U("NOMREP"));
    dialog->ReplaceEdit->setText(U("NOMCLIENT"));
    Save(dialog, "remplacer.png");
    dialog->ReplaceAllButton->click();
    QCOMPARE(Utf8TextOf(form->RichEdit1),
             std::string("cp /travail/NOMCLIENT/liste.txt /copie/NOMCLIENT/\r\n"));
    dialog->CancelButton->click();
    QVERIFY(!dialog->isVisible());
  }

  // The value tools' examples, in this system's path form.
  void valueToolExamples() {
    form->CheckBox3->click();
    SetText(form->RichEdit3, "Projets/Alpha/plan.dwg\r\n");
    form->BitBtn6->click();
    QCOMPARE(Utf8TextOf(form->RichEdit3), std::string("Alpha/plan.dwg\r\n"));
    SetText(form->RichEdit3,
            "/home/marie/Projets/Alpha/plan.dwg\r\n/home/marie/Projets/Beta/notes.txt\r\n");
    for (const auto& [rank, expected] : std::initializer_list<std::pair<const char*, const char*>>{
             {"2", "home\r\n"}, {"3", "marie\r\n"}, {"5", "Alpha\r\nBeta\r\n"}}) {
      const std::string before = form->RichEdit3->LogicText();
      prompts->inputAnswers.push_back(std::string(rank));
      form->BitBtn7->click();
      QCOMPARE(Utf8TextOf(form->RichEdit3), std::string(expected));
      form->BitBtn8->click();  // back to the paths
      QCOMPARE(form->RichEdit3->LogicText(), before);
    }
    SetText(form->RichEdit3, "Zoé\r\nÉlodie\r\nFrançois\r\n");
    form->BitBtn4->click();
    QCOMPARE(Utf8TextOf(form->RichEdit3), std::string("Élodie\r\nFrançois\r\nZoé\r\n"));
    SetText(form->RichEdit3, "Mes documents\r\n");
    form->BitBtn1->click();
    QCOMPARE(Utf8TextOf(form->RichEdit3), std::string("\"Mes documents\"\r\n"));
  }

  // The value preview beside the base script, protection for a batch file, a row chosen.
  void valuePreview() {
    SetText(form->RichEdit1, "md \"D:\\copie\\NOMREP\"\r\necho Copie de NOMREP\r\n");
    form->Edit2->setText(U("NOMREP"));
    form->CheckBox3->click();
    SetText(form->RichEdit3, "50% off\r\nR&D\r\nPrix en €\r\n espace devant\r\n-rf\r\nr&d\r\n");
    form->PageControl1->setCurrentWidget(form->TabSheet2);
    form->ProtectionBatchOption->trigger();
    form->ValuePreviewOption->setChecked(true);
    form->resize(1000, 520);
    QTRY_VERIFY_WITH_TIMEOUT(!form->PreviewPending(), 20000);
    QCOMPARE(form->ValuePreviewPane->Table->model()->rowCount(), 6);
    form->ValuePreviewPane->Table->selectRow(1);
    Save(form.get(), "apercu-des-valeurs.png");
    form->ValuePreviewOption->setChecked(false);
    form->ProtectionNoneOption->trigger();
  }
};

QTEST_MAIN(GuidePicturesTest)
#include "GuidePicturesTest.moc"
