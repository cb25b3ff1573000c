#pragma once
// QtLineBox: the window's one-line boxes (folder, placeholder, file name). A plain QLineEdit
// but for three habits the window's boxes share with its text boxes.

#include <QLineEdit>

namespace quillarde {

class QtLineBox : public QLineEdit {
  Q_OBJECT

 public:
  explicit QtLineBox(QWidget* parent = nullptr);

  // Without text on the clipboard (a list of files counts as none) the box's paste keys and
  // its menu's paste item do nothing: the box would paste the file names, or clear the
  // selection. The window tells every box when this changes.
  void SetClipboardHoldsText(bool holds) { clipboardHoldsText_ = holds; }

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  bool clipboardHoldsText_ = true;
};

}  // namespace quillarde
