// The snapshots of unsaved texts: written about two seconds after the typing stops and at
// quit, taken back with "Reprendre les textes non enregistrés".

#include <QMenu>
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
  habits_->recovery = std::move(recovery);
  Recover1->setEnabled(habits_->recovery->HasEarlier());
  // What was typed before this call is kept too.
  for (DocumentTab tab : kWindowTabs)
    if (habits_->Of(tab).changed) habits_->snapshotTimer.start();
  return true;
}

void TForm1::KeepUnsavedTexts() {
  if (!habits_ || !habits_->recovery) return;
  habits_->snapshotTimer.stop();
  for (DocumentTab tab : kWindowTabs) {
    const Habits::Tab& state = habits_->Of(tab);
    if (state.changed)
      habits_->recovery->Write({tab, state.fileName, BoxOf(tab)->LogicText(), state.format});
  }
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
