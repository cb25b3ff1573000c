#include "app/Unit2.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "common/QtFormLook.h"
#include "common/QtText.h"
#include "platform/VersionInfo.h"

namespace quillarde {

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setupUi(this);

  SetUpFixedDialog(*this, {323, 271});
  setModal(false);

  // The program icon at 64 x 64, its proportions kept.
  ProgramIcon->setPixmap(QIcon(QStringLiteral(":/icons/quillarde.svg"))
                             .pixmap(QSize(64, 64), devicePixelRatioF()));

  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
  FormCreate();

  if (const QScreen* screen = this->screen())
    move(screen->availableGeometry().center() - rect().center());
  AboutBox = this;
}

TAboutBox::~TAboutBox() {
  if (AboutBox == this) AboutBox = nullptr;
}

void TAboutBox::FormCreate() {
  ProductName->setText(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
  Version->setText(QStringLiteral("Version : ") + ToQt(ExecutableFileVersion()));
  // The one-line labels take the width of their text, as the form's auto-sized labels do;
  // the word-wrapped ones keep their width and take the height their lines need.
  for (QLabel* label : {ProductName, Version, Copyright}) label->adjustSize();
  for (QLabel* label : {Comments, Label1})
    label->resize(label->width(), std::max(label->height(), label->heightForWidth(label->width())));
}

void TAboutBox::ShowInFront() {
  show();
  raise();
  activateWindow();
}

}  // namespace quillarde
