// The keys of an editor's habits: F1, Ctrl+F and Ctrl+H, F3, Ctrl+P, Ctrl+Q, "Rétablir" and the
// access letters of the menu titles.

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include "app/QtTextBox.h"
#include "app/Unit1.h"
#include "app/Unit1Habits.h"
#include "documents/QtReplaceDialog.h"

namespace quillarde {

void TForm1::SetUpShortcuts() {
  // One letter each, none alike: Alt+F opens "Fichier".
  Fichier1->setTitle(QStringLiteral("&Fichier"));
  dition1->setTitle(QString::fromUtf8("&Édition"));
  ViewMenu->setTitle(QStringLiteral("&Affichage"));
  Options1->setTitle(QStringLiteral("&Traitement"));
  N1->setTitle(QStringLiteral("&?"));

  Aide1->setShortcut(QKeySequence(Qt::Key_F1));
  Imprimer1->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
  FileExit1->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
  // The keys of "Remplacer" also take the focus to the find text, even when the dialog is
  // shown already (the menu item then only brings it forward).
  ReplaceKeys1 = new QAction(this);
  ReplaceKeys1->setObjectName(QStringLiteral("ReplaceKeys1"));
  ReplaceKeys1->setShortcuts({QKeySequence(QStringLiteral("Ctrl+F")),
                              QKeySequence(QStringLiteral("Ctrl+H"))});
  addAction(ReplaceKeys1);
  connect(ReplaceKeys1, &QAction::triggered, this, [this] {
    Remplacer1Click();
    ReplaceDialog1->activateWindow();
    ReplaceDialog1->FindEdit->setFocus(Qt::ShortcutFocusReason);
    ReplaceDialog1->FindEdit->selectAll();
  });

  EditRedo1 = new QAction(QString::fromUtf8("&Rétablir"), this);
  EditRedo1->setObjectName(QStringLiteral("EditRedo1"));
  EditRedo1->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Y")),
                           QKeySequence(QStringLiteral("Ctrl+Shift+Z"))});
  EditRedo1->setIconVisibleInMenu(false);
  const QList<QAction*> editItems = dition1->actions();
  const qsizetype undoAt = editItems.indexOf(EditUndo1);
  dition1->insertAction(editItems.value(undoAt + 1), EditRedo1);
  connect(EditRedo1, &QAction::triggered, this, [this] {
    QWidget* box = FocusedBox();
    if (auto* text = qobject_cast<QtTextBox*>(box))
      text->redo();
    else if (auto* line = qobject_cast<QLineEdit*>(box))
      line->redo();
  });

  // F3 has no menu item: it repeats the replace dialog's search.
  FindNext1 = new QAction(this);
  FindNext1->setObjectName(QStringLiteral("FindNext1"));
  FindNext1->setShortcut(QKeySequence(Qt::Key_F3));
  addAction(FindNext1);
  connect(FindNext1, &QAction::triggered, this, &TForm1::FindNext1Execute);
  UpdateEditActions();
}

void TForm1::FindNext1Execute() {
  // Nothing to look for yet: the dialog opens to ask.
  if (ReplaceDialog1->FindText().isEmpty()) {
    Remplacer1Click();
    return;
  }
  FindNextInActiveTab();
}

}  // namespace quillarde
