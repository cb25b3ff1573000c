#pragma once
// The replace dialog: a find field, a replacement field and the buttons find next, replace,
// replace all and cancel, as a desktop's standard replace dialog has them. Modeless; closing it
// only hides it, so both texts are there again at the next opening.

#include <QDialog>
#include <QFlags>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quillarde {

class QtReplaceDialog : public QDialog {
  Q_OBJECT

 public:
  // Which button sent the last command.
  enum Option { frFindNext = 0x1, frReplace = 0x2, frReplaceAll = 0x4 };
  Q_DECLARE_FLAGS(Options, Option)

  explicit QtReplaceDialog(QWidget* parent = nullptr);

  // Shows the dialog over its window, or only brings it to the front when it is shown already.
  void Execute();

  [[nodiscard]] QString FindText() const;
  [[nodiscard]] QString ReplaceText() const;
  [[nodiscard]] Options CurrentOptions() const { return options_; }

  QLabel* FindLabel = nullptr;
  QLineEdit* FindEdit = nullptr;
  QLabel* ReplaceLabel = nullptr;
  QLineEdit* ReplaceEdit = nullptr;
  QPushButton* FindNextButton = nullptr;
  QPushButton* ReplaceButton = nullptr;
  QPushButton* ReplaceAllButton = nullptr;
  QPushButton* CancelButton = nullptr;

 signals:
  // Find next pressed (frFindNext set).
  void Find();
  // Replace or replace all pressed (frReplace or frReplaceAll set).
  void Replace();

 private:
  void Send(Option option);
  void FindTextChanged();

  Options options_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(QtReplaceDialog::Options)

}  // namespace quillarde
