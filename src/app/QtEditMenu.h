#pragma once
// The context menu of the window's boxes, text boxes and line boxes alike: the same French
// items with the same access letters, whatever translation Qt itself has at hand.

#include <QKeySequence>
#include <QPoint>
#include <functional>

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

}  // namespace quillarde
