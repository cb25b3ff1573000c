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
#include "app/Unit1.h"
#include "common/QtText.h"
#include "common/ScriptedPrompts.h"
#include "platform/CodePage.h"
#include "documents/QtReplaceDialog.h"
#include "values/Unit4.h"

using namespace quillarde;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

void SetText(QtTextBox* box, const char* utf8) { box->SetLogicText(FromUtf8(utf8)); }
std::string TextOf(QtTextBox* box) { return ToUtf8(box->LogicText()); }


}  // namespace

class GuidePicturesTest : public QObject {
  Q_OBJECT

 private:
  QString dir_;
  std::unique_ptr<ScriptedPrompts> prompts_;
  std::unique_ptr<TForm1> form_;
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
    prompts_ = std::make_unique<ScriptedPrompts>();
    form_ = std::make_unique<TForm1>(prompts_.get());
    form_->showNormal();
    form_->resize(640, 480);
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }
  void cleanup() {
    form_.reset();
    prompts_.reset();
    temp_.reset();
  }

  void mainWindowAndFolderMode() {
    Save(form_.get(), "fenetre-principale.png");

    const QString clients = Folder("Clients");
    for (const char* name : {"Martin", "Dupont", "Durand"}) QDir(clients).mkdir(U(name));
    SetText(form_->RichEdit1,
            "mkdir -p /sauvegarde/NOMCLIENT\r\n"
            "cp /home/marie/Clients/NOMCLIENT/*.ods /sauvegarde/NOMCLIENT/");
    form_->Edit2->setText(U("NOMCLIENT"));
    form_->Edit1->setText(U("/home/marie/Clients/"));
    Save(form_.get(), "mode-dossier.png");

    form_->Edit1->setText(clients + u'/');
    form_->Gnrerunscriptfinal1->trigger();
    QVERIFY(prompts_->asked.empty());
    QCOMPARE(form_->PageControl1->currentWidget(), form_->TabSheet1);
    QCOMPARE(TextOf(form_->RichEdit2),
             std::string("mkdir -p /sauvegarde/Dupont\r\n"
                         "cp /home/marie/Clients/Dupont/*.ods /sauvegarde/Dupont/\r\n"
                         "mkdir -p /sauvegarde/Durand\r\n"
                         "cp /home/marie/Clients/Durand/*.ods /sauvegarde/Durand/\r\n"
                         "mkdir -p /sauvegarde/Martin\r\n"
                         "cp /home/marie/Clients/Martin/*.ods /sauvegarde/Martin/\r\n"));
    QCOMPARE(form_->StatusText(), U("Le script a été reproduit 3 fois et compte 6 lignes"));
    // The picture shows the folder as the guide names it.
    const QString status = form_->StatusText();
    form_->Edit1->setText(U("/home/marie/Clients/"));
    form_->SetStatusText(FromQt(status));
    Save(form_.get(), "script-final.png");
  }

  void listMode() {
    SetText(form_->RichEdit1, "echo \"Bienvenue, PRENOM !\" > /srv/accueil/PRENOM.txt");
    form_->Edit2->setText(U("PRENOM"));
    form_->CheckBox3->click();
    SetText(form_->RichEdit3, "Zoé\r\nÉlodie\r\nFrançois\r\n");
    Save(form_.get(), "mode-liste.png");
    form_->Gnrerunscriptfinal1->trigger();
    QVERIFY(prompts_->asked.empty());
    QCOMPARE(TextOf(form_->RichEdit2),
             std::string("echo \"Bienvenue, Zoé !\" > /srv/accueil/Zoé.txt\r\n"
                         "echo \"Bienvenue, Élodie !\" > /srv/accueil/Élodie.txt\r\n"
                         "echo \"Bienvenue, François !\" > /srv/accueil/François.txt\r\n"));
    QCOMPARE(form_->StatusText(), U("Le script a été reproduit 3 fois et compte 3 lignes"));
  }

  void listBuilder() {
    const QString photos = Folder("Photos");
    for (const char* name : {"plage.jpg", "mer.jpg", "montagne.jpg", "notes.txt"})
      QFile(photos + u'/' + U(name)).open(QIODevice::WriteOnly);
    form_->CheckBox3->click();
    TForm4 dialog(*form_, *prompts_, form_.get());
    dialog.Edit3->setText(photos + u'/');
    dialog.Edit2->setText(U("*.jpg"));
    dialog.RadioButton3->click();
    dialog.CheckBox4->click();
    dialog.CheckBox5->click();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.Button2->click();
    QVERIFY(prompts_->asked.empty());
    QCOMPARE(TextOf(form_->RichEdit3), std::string("mer\r\nmontagne\r\nplage\r\n"));
    QCOMPARE(dialog.Label6->text(), U("Nombre de valeurs dans la liste : 3"));
    dialog.Edit3->setText(U("/home/marie/Photos/"));
    Save(&dialog, "faire-une-liste.png");
  }

  void replaceDialog() {
    SetText(form_->RichEdit1, "cp /travail/NOMREP/liste.txt /copie/NOMREP/\r\n");
    form_->Remplacer1->trigger();
    auto* dialog = form_->findChild<QtReplaceDialog*>(QStringLiteral("ReplaceDialog1"));
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    dialog->FindEdit->setText(U("NOMREP"));
    dialog->ReplaceEdit->setText(U("NOMCLIENT"));
    Save(dialog, "remplacer.png");
    dialog->ReplaceAllButton->click();
    QCOMPARE(TextOf(form_->RichEdit1),
             std::string("cp /travail/NOMCLIENT/liste.txt /copie/NOMCLIENT/\r\n"));
    dialog->CancelButton->click();
    QVERIFY(!dialog->isVisible());
  }

  // The value tools' examples, in this system's path form.
  void valueToolExamples() {
    form_->CheckBox3->click();
    SetText(form_->RichEdit3, "Projets/Alpha/plan.dwg\r\n");
    form_->BitBtn6->click();
    QCOMPARE(TextOf(form_->RichEdit3), std::string("Alpha/plan.dwg\r\n"));
    SetText(form_->RichEdit3,
            "/home/marie/Projets/Alpha/plan.dwg\r\n/home/marie/Projets/Beta/notes.txt\r\n");
    for (const auto& [rank, expected] : std::initializer_list<std::pair<const char*, const char*>>{
             {"2", "home\r\n"}, {"3", "marie\r\n"}, {"5", "Alpha\r\nBeta\r\n"}}) {
      const std::string before = form_->RichEdit3->LogicText();
      prompts_->inputAnswers.push_back(std::string(rank));
      form_->BitBtn7->click();
      QCOMPARE(TextOf(form_->RichEdit3), std::string(expected));
      form_->BitBtn8->click();  // back to the paths
      QCOMPARE(form_->RichEdit3->LogicText(), before);
    }
    SetText(form_->RichEdit3, "Zoé\r\nÉlodie\r\nFrançois\r\n");
    form_->BitBtn4->click();
    QCOMPARE(TextOf(form_->RichEdit3), std::string("Élodie\r\nFrançois\r\nZoé\r\n"));
    SetText(form_->RichEdit3, "Mes documents\r\n");
    form_->BitBtn1->click();
    QCOMPARE(TextOf(form_->RichEdit3), std::string("\"Mes documents\"\r\n"));
  }
};

QTEST_MAIN(GuidePicturesTest)
#include "GuidePicturesTest.moc"
