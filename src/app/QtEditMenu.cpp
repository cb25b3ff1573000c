#include "app/QtEditMenu.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QAbstractScrollArea>
#include <QSet>
#include <QTextEdit>
#include <memory>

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

namespace {

// The letter after the text's single '&' ("&&" is a shown '&'), or a null character.
QChar AccessLetter(const QString& text) {
  for (qsizetype at = 0; at + 1 < text.size(); ++at)
    if (text.at(at) == u'&') {
      if (text.at(at + 1) != u'&') return text.at(at + 1).toLower();
      ++at;
    }
  return {};
}

}  // namespace

void GiveAccessLetters(QMenu& menu) {
  QSet<QChar> used;
  for (QAction* action : menu.actions())
    if (const QChar letter = AccessLetter(action->text()); !letter.isNull()) used.insert(letter);
  for (QAction* action : menu.actions()) {
    if (action->isSeparator() || !AccessLetter(action->text()).isNull()) continue;
    QString text = action->text();
    const qsizetype end = text.indexOf(u'\t') < 0 ? text.size() : text.indexOf(u'\t');
    for (qsizetype at = 0; at < end; ++at) {
      const QChar c = text.at(at).toLower();
      if (!c.isLetterOrNumber() || used.contains(c)) continue;
      text.insert(at, u'&');
      action->setText(text);
      used.insert(c);
      break;
    }
  }
}

void UseLetteredMenu(QWidget* box) {
  box->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(box, &QWidget::customContextMenuRequested, box, [box](const QPoint& at) {
    std::unique_ptr<QMenu> menu;
    if (auto* line = qobject_cast<QLineEdit*>(box))
      menu.reset(line->createStandardContextMenu());
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
      menu.reset(plain->createStandardContextMenu(at));
    else if (auto* rich = qobject_cast<QTextEdit*>(box))
      menu.reset(rich->createStandardContextMenu(at));
    if (!menu) return;
    GiveAccessLetters(*menu);
    // The views report the point in their viewport, the line boxes in themselves.
    auto* area = qobject_cast<QAbstractScrollArea*>(box);
    menu->exec((area ? area->viewport() : box)->mapToGlobal(at));
  });
}

}  // namespace quillarde
