#include "app/QtEditMenu.h"

#include <QAction>
#include <QMenu>

namespace quillarde {

void ExecEditMenu(QWidget* owner, const QPoint& globalPos, const EditMenuState& state,
                  const EditMenuCommands& commands) {
  QMenu menu(owner);
  auto add = [&](const char* caption, QKeySequence::StandardKey key, bool enabled,
                 const std::function<void()>& run) {
    QString text = QString::fromUtf8(caption);
    if (key != QKeySequence::UnknownKey)
      text += u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
    QAction* action = menu.addAction(text, owner, run);
    action->setEnabled(enabled);
  };
  add("&Annuler", QKeySequence::Undo, state.canUndo, commands.undo);
  add("&Rétablir", QKeySequence::Redo, state.canRedo, commands.redo);
  menu.addSeparator();
  add("Co&uper", QKeySequence::Cut, state.canCut, commands.cut);
  add("&Copier", QKeySequence::Copy, state.canCopy, commands.copy);
  add("Co&ller", QKeySequence::Paste, state.canPaste, commands.paste);
  add("&Supprimer", QKeySequence::UnknownKey, state.canDelete, commands.remove);
  menu.addSeparator();
  add("&Tout sélectionner", QKeySequence::SelectAll, state.canSelectAll, commands.selectAll);
  menu.exec(globalPos);
}

}  // namespace quillarde
