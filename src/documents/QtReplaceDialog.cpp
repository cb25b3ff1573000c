#include "documents/QtReplaceDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/QtEditMenu.h"

namespace quillarde {

QtReplaceDialog::QtReplaceDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ReplaceDialog1"));
  setWindowTitle(QStringLiteral("Remplacer"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setModal(false);

  FindLabel = new QLabel(QStringLiteral("&Rechercher :"), this);
  FindEdit = new QLineEdit(this);
  UseLetteredMenu(FindEdit);
  FindEdit->setObjectName(QStringLiteral("FindEdit"));
  FindLabel->setBuddy(FindEdit);
  ReplaceLabel = new QLabel(QStringLiteral("Rem&placer par :"), this);
  ReplaceEdit = new QLineEdit(this);
  UseLetteredMenu(ReplaceEdit);
  ReplaceEdit->setObjectName(QStringLiteral("ReplaceEdit"));
  ReplaceLabel->setBuddy(ReplaceEdit);
  for (QLineEdit* edit : {FindEdit, ReplaceEdit}) edit->setMinimumWidth(180);

  FindNextButton = new QPushButton(QStringLiteral("&Suivant"), this);
  FindNextButton->setObjectName(QStringLiteral("FindNextButton"));
  ReplaceButton = new QPushButton(QStringLiteral("Re&mplacer"), this);
  ReplaceButton->setObjectName(QStringLiteral("ReplaceButton"));
  ReplaceAllButton = new QPushButton(QStringLiteral("Remplacer &tout"), this);
  ReplaceAllButton->setObjectName(QStringLiteral("ReplaceAllButton"));
  CancelButton = new QPushButton(QStringLiteral("Annuler"), this);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  FindNextButton->setDefault(true);

  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {FindNextButton, ReplaceButton, ReplaceAllButton, CancelButton}) {
    b->setMinimumWidth(96);
    buttons->addWidget(b);
  }
  buttons->addStretch();

  auto* layout = new QGridLayout(this);
  layout->addWidget(FindLabel, 0, 0);
  layout->addWidget(FindEdit, 0, 1);
  layout->addWidget(ReplaceLabel, 1, 0);
  layout->addWidget(ReplaceEdit, 1, 1);
  layout->setRowStretch(2, 1);
  layout->addLayout(buttons, 0, 2, 3, 1);
  layout->setColumnMinimumWidth(2, 96);
  layout->setHorizontalSpacing(10);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(FindNextButton, &QPushButton::clicked, this, [this] { Send(frFindNext); });
  connect(ReplaceButton, &QPushButton::clicked, this, [this] { Send(frReplace); });
  connect(ReplaceAllButton, &QPushButton::clicked, this, [this] { Send(frReplaceAll); });
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(FindEdit, &QLineEdit::textChanged, this, &QtReplaceDialog::FindTextChanged);
  FindTextChanged();
}

void QtReplaceDialog::Execute() {
  if (!isVisible()) {
    show();
    FindEdit->setFocus(Qt::OtherFocusReason);
    FindEdit->selectAll();
  }
  raise();
  activateWindow();
}

QString QtReplaceDialog::FindText() const { return FindEdit->text(); }

QString QtReplaceDialog::ReplaceText() const { return ReplaceEdit->text(); }

void QtReplaceDialog::Send(Option option) {
  options_ = option;
  if (option == frFindNext)
    emit Find();
  else
    emit Replace();
}

void QtReplaceDialog::FindTextChanged() {
  // With nothing to look for, the three commands are not offered (as in the standard dialog).
  const bool any = !FindEdit->text().isEmpty();
  for (QPushButton* b : {FindNextButton, ReplaceButton, ReplaceAllButton}) b->setEnabled(any);
}

}  // namespace quillarde
