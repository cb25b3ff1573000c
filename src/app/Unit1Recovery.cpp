// The snapshots of unsaved texts: written about two seconds after the typing stops and at
// quit, taken back with "Reprendre les textes non enregistrés". The window only takes the
// text; a thread of the writer's own puts it on the disk.

#include <QMenu>
#include <QMetaObject>
#include <QTabWidget>

#include "app/QtTextBox.h"
#include "app/Unit1.h"
#include "app/Unit1Habits.h"
#include "common/QtText.h"

namespace quillarde {

void TForm1::SetUpRecovery() {
  Recover1 = new QAction(QString::fromUtf8("Re&prendre les textes non enregistrés"), this);
  Recover1->setObjectName(QStringLiteral("Recover1"));
  Recover1->setIconVisibleInMenu(false);
  Recover1->setEnabled(false);
  Fichier1->insertAction(RecentMenu->menuAction(), Recover1);
  connect(Recover1, &QAction::triggered, this, &TForm1::RecoverTexts);
  habits_->snapshotTimer.setSingleShot(true);
  habits_->snapshotTimer.setInterval(2000);
  connect(&habits_->snapshotTimer, &QTimer::timeout, this, &TForm1::KeepUnsavedTexts);
}

bool TForm1::StartRecovery(const std::string& folder) {
  auto recovery = std::make_unique<RecoveryFolder>(folder);
  if (!recovery->Open()) return false;
  habits_->snapshots.reset();  // what it was writing into the folder before is done
  habits_->recovery = std::move(recovery);
  habits_->snapshots = std::make_unique<SnapshotWriter>(*habits_->recovery, [this](DocumentTab tab, bool written) {
    // A write that failed (a full disk) is tried again at the next pause in typing.
    if (!written)
      QMetaObject::invokeMethod(this, [this, tab] { habits_->Of(tab).snapshotDue = true; }, Qt::QueuedConnection);
  });
  Recover1->setEnabled(habits_->recovery->HasEarlier());
  // What was typed before this call is kept too.
  for (DocumentTab tab : kWindowTabs)
    if (habits_->Of(tab).changed) habits_->snapshotTimer.start();
  return true;
}

void TForm1::KeepUnsavedTexts() {
  if (!habits_ || !habits_->snapshots) return;
  habits_->snapshotTimer.stop();
  for (DocumentTab tab : kWindowTabs) {
    Habits::Tab& state = habits_->Of(tab);
    if (!state.changed || !state.snapshotDue) continue;
    state.snapshotDue = false;
    habits_->snapshots->Write({tab, state.fileName, BoxOf(tab)->LogicText(), state.format});
  }
}

void TForm1::KeepUnsavedTextsBeforeQuit() {
  KeepUnsavedTexts();
  // Nothing half written is left behind.
  if (habits_ && habits_->snapshots) habits_->snapshots->Finish();
}

void TForm1::RecoverTexts() {
  if (!habits_->recovery) return;
  const std::vector<Snapshot> snapshots = habits_->recovery->Earlier();
  QStringList names;
  for (const Snapshot& snapshot : snapshots) {
    // One step that "Annuler" takes back.
    BoxOf(snapshot.tab)->ReplaceLogicText(snapshot.text);
    Habits::Tab& state = habits_->Of(snapshot.tab);
    state.fileName = snapshot.fileName;
    state.format = snapshot.format;
    state.changed = true;
    state.snapshotDue = true;
    QWidget* page = snapshot.tab == DocumentTab::FinalScript  ? TabSheet1
                    : snapshot.tab == DocumentTab::BaseScript ? TabSheet2
                                                              : TabSheet3;
    names << PageControl1->tabText(PageControl1->indexOf(page));
  }
  habits_->recovery->ForgetEarlier();
  Recover1->setEnabled(false);
  // Kept again at once as this run's own: the earlier copies are gone.
  KeepUnsavedTexts();
  UpdateWindowTitle();
  if (!names.isEmpty())
    SetStatusText(FromQt(QString::fromUtf8("Textes repris : ") + names.join(QStringLiteral(", "))));
}

}  // namespace quillarde
