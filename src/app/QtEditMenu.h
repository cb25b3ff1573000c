#pragma once
// The context menu of the window's boxes, text boxes and line boxes alike: the same French
// items with the same access letters, whatever translation Qt itself has at hand.

#include <QKeySequence>
#include <QPoint>
#include <functional>

class QMenu;
class QWidget;

namespace quillarde {

struct EditMenuState {
  bool canUndo = false;
  bool canRedo = false;
  bool canCut = false;
  bool canCopy = false;
  bool canPaste = false;
  bool canDelete = false;
  bool canSelectAll = false;
};

struct EditMenuCommands {
  std::function<void()> undo, redo, cut, copy, paste, remove, selectAll;
};

// Shows the menu at `globalPos` and runs the chosen item before it returns.
void ExecEditMenu(QWidget* owner, const QPoint& globalPos, const EditMenuState& state,
                  const EditMenuCommands& commands);

// Gives each item of `menu` that has no access letter the first letter of its text that no
// other item of the menu uses (Qt's own menus, in French too, leave some items without one).
void GiveAccessLetters(QMenu& menu);

// The boxes of the dialogs and the read-only views (QLineEdit, QPlainTextEdit, QTextEdit and
// their kinds) show their standard menu, every item with its letter.
void UseLetteredMenu(QWidget* box);

}  // namespace quillarde
