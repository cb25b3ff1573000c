// "Enregistrer", each tab's file and change, and the window title that shows them.

#include <QFileInfo>
#include <QMenu>
#include <QTabWidget>

#include "app/QtTextBox.h"
#include "app/Unit1.h"
#include "app/Unit1Habits.h"
#include "common/QtText.h"

namespace quillarde {

void TForm1::SetUpHabits() {
  habits_ = std::make_unique<Habits>();
  habits_->title = windowTitle();

  FileSave1 = new QAction(QStringLiteral("&Enregistrer"), this);
  FileSave1->setObjectName(QStringLiteral("FileSave1"));
  FileSave1->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
  FileSave1->setIconVisibleInMenu(false);
  Fichier1->insertAction(FileSaveAs1, FileSave1);
  connect(FileSave1, &QAction::triggered, this, &TForm1::FileSave1Execute);

  for (DocumentTab tab : kWindowTabs)
    connect(BoxOf(tab), &QsciScintilla::textChanged, this, [this, tab] { TextEdited(tab); });
  connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::UpdateWindowTitle);

  SetUpShortcuts();
  SetUpRecentMenu();
  SetUpZoom();
  SetUpRecovery();
  UpdateWindowTitle();
}

QtTextBox* TForm1::BoxOf(DocumentTab tab) const {
  switch (tab) {
    case DocumentTab::FinalScript:
      return RichEdit2;
    case DocumentTab::BaseScript:
      return RichEdit1;
    case DocumentTab::ValueList:
      break;
  }
  return RichEdit3;
}

bool TForm1::TabChanged(DocumentTab tab) const { return habits_ && habits_->Of(tab).changed; }

std::pair<std::string, DocumentFormat> TForm1::TabFile(DocumentTab tab) const {
  const Habits::Tab& state = habits_->Of(tab);
  return {state.fileName, state.format};
}

void TForm1::TextEdited(DocumentTab tab) {
  habits_->Of(tab).changed = true;
  habits_->Of(tab).snapshotDue = true;
  if (habits_->recovery) habits_->snapshotTimer.start();
  UpdateWindowTitle();
}

void TForm1::FileCaughtUp(DocumentTab tab, const std::string& fileName, DocumentFormat format) {
  Habits::Tab& state = habits_->Of(tab);
  state.fileName = fileName;
  state.format = format;
  state.changed = false;
  state.snapshotDue = false;
  if (habits_->snapshots) habits_->snapshots->Remove(tab);
  AddRecentFile(fileName);
  UpdateWindowTitle();
}

void TForm1::UpdateWindowTitle() {
  if (!habits_) return;
  const Habits::Tab& state = habits_->Of(ActiveDocumentTab());
  // Qt's change mark: "[*]" shows as "*" while the window is marked modified.
  if (!state.fileName.empty())
    setWindowTitle(QFileInfo(ToQt(state.fileName)).fileName() + QStringLiteral("[*] - ") +
                   habits_->title);
  else
    setWindowTitle(state.changed ? habits_->title + QStringLiteral("[*]") : habits_->title);
  setWindowModified(state.changed);
}

}  // namespace quillarde
