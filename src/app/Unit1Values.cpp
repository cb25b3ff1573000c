// The value list of the main window as the value tools see it, and their buttons.

#include <QDialog>
#include <QIcon>
#include <QPalette>
#include <QPushButton>

#include "app/QtTextBox.h"
#include "app/Unit1.h"
#include "common/Failure.h"
#include "common/QtEnterPress.h"
#include "common/QtText.h"
#include "values/ValueTools.h"

namespace quillarde {

void TForm1::SetUpValueButtons() {
  QFont signs;
  signs.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
  signs.setPixelSize(19);
  QFont letters = signs;
  letters.setPixelSize(13);
  letters.setBold(true);
  for (QPushButton* b : {BitBtn1, BitBtn2}) b->setFont(signs);
  for (QPushButton* b : {BitBtn6, BitBtn7}) b->setFont(letters);
  for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn6, BitBtn7}) {
    QPalette palette = b->palette();
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    b->setPalette(palette);
  }
  const std::pair<QPushButton*, const char*> pictures[] = {
      {BitBtn1, ":/icons/quotes.svg"},         {BitBtn2, ":/icons/quotes.svg"},
      {BitBtn4, ":/icons/sort-ascending.svg"}, {BitBtn5, ":/icons/sort-descending.svg"},
      {BitBtn6, ":/icons/folder.svg"},         {BitBtn7, ":/icons/folder.svg"},
      {BitBtn8, ":/icons/undo-back.svg"},
  };
  for (const auto& [button, picture] : pictures) {
    button->setIcon(QIcon(QString::fromLatin1(picture)));
    // The picture stands to the right of the caption.
    button->setLayoutDirection(Qt::RightToLeft);
  }
}

void TForm1::ConnectValueButtons() {
  connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
  connect(BitBtn4, &QPushButton::clicked, this, &TForm1::BitBtn4Click);
  connect(BitBtn5, &QPushButton::clicked, this, &TForm1::BitBtn5Click);
  connect(BitBtn6, &QPushButton::clicked, this, &TForm1::BitBtn6Click);
  connect(BitBtn7, &QPushButton::clicked, this, &TForm1::BitBtn7Click);
  connect(BitBtn8, &QPushButton::clicked, this, &TForm1::BitBtn8Click);
  connect(BitBtn3, &QPushButton::clicked, this, &TForm1::BitBtn3Click);
  PressOnEnter({BitBtn1, BitBtn2, BitBtn4, BitBtn5, BitBtn6, BitBtn7, BitBtn8, BitBtn3});
}

std::string TForm1::ValueListText() { return RichEdit3->LogicText(); }

void TForm1::SetValueListText(const std::string& text) { RichEdit3->SetLogicText(text); }

void TForm1::RunWork(const std::function<void()>& work) { longWork_.Run(work); }

void TForm1::BitBtn1Click() {
  if (Working()) return;
  RunCommand(*prompts_, [this] { QuoteValues(*this); });
}

void TForm1::BitBtn2Click() {
  if (Working()) return;
  RunCommand(*prompts_, [this] { UnquoteValues(*this); });
}

void TForm1::BitBtn4Click() {
  if (Working()) return;
  RunCommand(*prompts_, [this] { SortValuesAscending(*this, busyPointer_); });
}

void TForm1::BitBtn5Click() {
  if (Working()) return;
  RunCommand(*prompts_, [this] { SortValuesDescending(*this, busyPointer_); });
}

void TForm1::BitBtn6Click() {
  if (Working()) return;
  RunCommand(*prompts_, [this] { RemoveFirstFolders(*this, busyPointer_, PathStyle::Native()); });
}

void TForm1::BitBtn7Click() {
  if (Working()) return;
  RunCommand(*prompts_,
             [this] { ExtractFolders(*this, busyPointer_, *prompts_, PathStyle::Native()); });
}

void TForm1::BitBtn8Click() {
  if (Working()) return;
  RunCommand(*prompts_, [this] { UndoValueTool(*this); });
}

void TForm1::BitBtn3Click() {
  if (listDialog_) listDialog_->exec();
}

}  // namespace quillarde
