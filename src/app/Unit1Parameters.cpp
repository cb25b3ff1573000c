// The generation parameters of the main window: the parent folder, the filter option and its
// file name, and the mode.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "app/Unit1.h"
#include "common/Failure.h"
#include "common/QtDrop.h"
#include "common/QtEnterPress.h"
#include "common/QtText.h"
#include "platform/CodePage.h"

namespace quillarde {

void TForm1::ConnectParameters() {
  connect(Edit1, &QLineEdit::textChanged, this, &TForm1::Edit1Change);
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  PressOnEnter({Button1, Button2});
  // A folder dropped from a file manager reads as one the chooser gave.
  AcceptDrops(Edit1, DropKind::Folder, [this](const QString& folder) { ParentFolderChosen(FromQt(folder)); });
  // A check box's click handler also runs when the program changes its state.
  connect(CheckBox2, &QCheckBox::toggled, this, &TForm1::CheckBox2Click);
  connect(Edit3, &QLineEdit::textChanged, this, &TForm1::Edit3Change);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(CheckBox3, &QCheckBox::toggled, this, &TForm1::CheckBox3Click);
  connect(CheckBox4, &QCheckBox::toggled, this, &TForm1::CheckBox4Click);
}

void TForm1::Edit1Change() { folderValues_.SetParentFolder(FromQt(Edit1->text())); }

void TForm1::Button1Click() {
  RunCommand(*prompts_, [this] {
    const auto chosen = prompts_->ChooseFolder(std::string("Choix du dossier"));
    if (chosen) ParentFolderChosen(*chosen);
  });
}

void TForm1::ParentFolderChosen(const std::string& folder) {
  Edit1->setText(ToQt(ParentFolderBoxText(folder, PathStyle::Native())));
  folderValues_.SetParentFolder(folder);
}

void TForm1::CheckBox2Click() {
  const bool ticked = CheckBox2->isChecked();
  Label3->setVisible(ticked);
  Edit3->setVisible(ticked);
  Button2->setVisible(ticked);
  folderValues_.SetFilterOption(ticked);
}

void TForm1::Edit3Change() { folderValues_.SetFilterFileName(FromQt(Edit3->text())); }

void TForm1::Button2Click() {
  RunCommand(*prompts_, [this] {
    const auto chosen = prompts_->ChooseFileToOpen(std::string("Tous les fichiers (*.*)|*.*"));
    if (!chosen) return;
    const std::size_t cut = chosen->find_last_of(PathStyle::Native().separator);
    Edit3->setText(ToQt(cut == std::string::npos ? *chosen : chosen->substr(cut + 1)));
    folderValues_.FileChosen(FromQt(Edit3->text()));
  });
}

void TForm1::CheckBox3Click() {
  const int valueTab = PageControl1->indexOf(TabSheet3);
  if (CheckBox3->isChecked()) {
    PageControl1->setTabVisible(valueTab, true);
    PageControl1->setCurrentWidget(TabSheet3);
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Edit1, Button1, CheckBox2, Label3,
                                                      Edit3, Button2})
      w->hide();
  } else {
    if (PageControl1->currentWidget() == TabSheet3) PageControl1->setCurrentWidget(TabSheet2);
    PageControl1->setTabVisible(valueTab, false);
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Edit1, Button1, CheckBox2})
      w->show();
    if (CheckBox2->isChecked())
      for (QWidget* w : std::initializer_list<QWidget*>{Edit3, Label3, Button2}) w->show();
  }
}

void TForm1::CheckBox4Click() {
  CheckBox4->setToolTip(CheckBox4->isChecked()
                            ? QString::fromUtf8("Le script final sera trié selon l'ordre "
                                                "alphabétique des valeurs")
                            : QString::fromUtf8("Le script final reflétera l'ordre actuel des "
                                                "valeurs"));
}

}  // namespace quillarde
