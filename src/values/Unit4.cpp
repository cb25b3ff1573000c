#include "values/Unit4.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include "app/QtEditMenu.h"
#include "common/Failure.h"
#include "common/QtBusyPointer.h"
#include "common/QtDrop.h"
#include "common/QtEnterPress.h"
#include "common/QtFormLook.h"
#include "common/QtYield.h"
#include "common/QtText.h"
#include "common/TextLines.h"
#include "platform/CodePage.h"

namespace quillarde {

TForm4* Form4 = nullptr;

namespace {

const QColor kSilver(0xC0, 0xC0, 0xC0);

}  // namespace

TForm4::TForm4(ValueListHost& host, Prompts& prompts, QWidget* parent)
    : QDialog(parent),
      host_(host),
      prompts_(prompts),
      pointer_(std::make_unique<QtBusyPointer>()),
      extraction_(host, prompts, *this, *pointer_) {
  setupUi(this);
  SetUpFixedDialog(*this, {431, 369});
  for (QLineEdit* box : {Edit1, Edit2, Edit3}) UseLetteredMenu(box);

  // The substitute font runs a little wider than the form's: a caption that would be clipped
  // widens its box rather than lose letters.
  for (QAbstractButton* box : std::initializer_list<QAbstractButton*>{
           CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, RadioButton2,
           RadioButton3})
    if (box->sizeHint().width() > box->width()) box->resize(box->sizeHint().width(), box->height());

  depthPalette_ = SpinEdit1->palette();
  SpinEdit1->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  Button3->hide();
  for (QPushButton* button : {Button1, Button2, Button3, Button4}) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }

  extraction_.SetYield(WindowYield());
  extraction_.SetTextWidth([this](const std::string& text) {
    return QFontMetrics(Label5->font()).horizontalAdvance(ToQt(text));
  });

  PressOnEnter({Button1, Button2, Button3, Button4});
  // A folder dropped from a file manager reads as one the chooser gave.
  AcceptDrops(Edit3, DropKind::Folder, [this](const QString& folder) { FolderChosen(FromQt(folder)); });
  connect(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm4::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm4::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TForm4::Button4Click);
  connect(CheckBox1, &QCheckBox::toggled, this, &TForm4::CheckBox1Click);
  connect(CheckBox2, &QCheckBox::toggled, this, &TForm4::CheckBox2Click);
  connect(RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
    if (on) RadioButton2Click();
  });
  connect(RadioButton3, &QRadioButton::toggled, this, [this](bool on) {
    if (on) RadioButton3Click();
  });

  // Typing at once goes into the first box of the tab order, not to "Fermer".
  Edit2->setFocus();
}

TForm4::~TForm4() = default;

void TForm4::Button1Click() {
  const std::optional<std::string> chosen =
      prompts_.ChooseFolder(std::string("Choix du dossier à analyser"));
  if (chosen) FolderChosen(*chosen);
}

void TForm4::FolderChosen(std::string folder) {
  if (folder.empty()) return;
  if (folder.back() != PathStyle::Native().separator) folder += PathStyle::Native().separator;
  Edit3->setText(ToQt(folder));
}

void TForm4::Button2Click() {
  if (extraction_.Running()) return;
  RunCommand(prompts_, [this] {
    settings_ = ReadSettings();
    extraction_.Run(settings_);
  });
  if (closeAfterRun_) {
    closeAfterRun_ = false;
    QDialog::reject();
  }
}

void TForm4::Button3Click() { extraction_.Stop(); }

void TForm4::Button4Click() { reject(); }

void TForm4::reject() {
  // Closing during a run waits until the value list has been written.
  if (extraction_.Running()) {
    closeAfterRun_ = true;
    return;
  }
  QDialog::reject();
}

void TForm4::CheckBox1Click() {
  if (CheckBox1->isChecked()) {
    CheckBox2->setEnabled(true);
    if (!CheckBox2->isChecked()) SetDepthBoxEnabled(true);
  } else {
    CheckBox2->setEnabled(false);
    SetDepthBoxEnabled(false);
  }
}

void TForm4::CheckBox2Click() { SetDepthBoxEnabled(!CheckBox2->isChecked()); }

void TForm4::RadioButton2Click() {
  CheckBox4->setEnabled(false);
  CheckBox5->setEnabled(false);
  CheckBox3->setEnabled(true);
}

void TForm4::RadioButton3Click() {
  CheckBox3->setEnabled(false);
  CheckBox4->setEnabled(true);
  CheckBox5->setEnabled(true);
}

void TForm4::SetDepthBoxEnabled(bool enabled) {
  SpinEdit1->setEnabled(enabled);
  QPalette palette = depthPalette_;
  if (!enabled) {
    palette.setColor(QPalette::All, QPalette::Base, kSilver);
    // The usual disabled text would vanish on silver: the system's grey text instead.
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
  }
  SpinEdit1->setPalette(palette);
}

ListExtractionSettings TForm4::ReadSettings() const {
  ListExtractionSettings s;
  s.folder = FromQt(Edit3->text());
  s.folderFilter = FromQt(Edit1->text());
  s.fileFilter = FromQt(Edit2->text());
  s.includeSubFolders = CheckBox1->isChecked();
  s.allLevels = CheckBox2->isChecked();
  s.allLevelsEnabled = CheckBox2->isEnabled();
  bool whole = false;
  const int depth = SpinEdit1->cleanText().toInt(&whole);
  s.depth = whole ? depth : 0;  // DepthLimit brings it into range
  s.depthEnabled = SpinEdit1->isEnabled();
  s.outputMode = RadioButton2->isChecked() ? OutputMode::FoldersOnly : OutputMode::FilesOnly;
  s.extractLastFolder = CheckBox3->isChecked();
  s.withoutPath = CheckBox4->isChecked();
  s.withoutExtension = CheckBox5->isChecked();
  s.addToCurrentList = CheckBox6->isChecked();
  return s;
}

void TForm4::showEvent(QShowEvent* event) {
  Label6->setText(ToQt(ValueCountLine(CountLines(host_.ValueListText()))));
  if (const QScreen* screen = this->screen())
    move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
  QDialog::showEvent(event);
}

void TForm4::keyPressEvent(QKeyEvent* event) {
  // No default button: Enter presses nothing (on a focused button it presses that button,
  // before it comes here). Escape closes the dialog as "Fermer" does, through reject().
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      event->accept();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

void TForm4::SetUpperLine(const std::string& text) { Label6->setText(ToQt(text)); }

void TForm4::SetLowerLine(const std::string& text) { Label5->setText(ToQt(text)); }

void TForm4::RepaintNow() { repaint(); }

void TForm4::ShowStopButton() {
  Button3->show();
  Button3->setFocus();
}

void TForm4::HideStopButton() { Button3->hide(); }

void TForm4::FocusBrowseButton() { Button1->setFocus(); }

void TForm4::FiltersChanged(const ListExtractionSettings& settings) {
  // Only the box that received its default is written: the other keeps the user's text as
  // typed (a round trip through the logic's code page would lose characters, cursor and undo).
  for (auto [box, text] : {std::pair{Edit1, &settings.folderFilter},
                           std::pair{Edit2, &settings.fileFilter}})
    if (FromQt(box->text()) != *text) box->setText(ToQt(*text));
}

}  // namespace quillarde
