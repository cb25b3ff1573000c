// The text size of the three text boxes: "Agrandir le texte", "Réduire le texte", "Taille
// normale" and Ctrl+wheel, remembered with the view options. The panel and the form keep their
// sizes: only what the boxes show grows.

#include <QMenu>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>

#include "app/QtTextBox.h"
#include "app/Unit1.h"
#include "app/Unit1Habits.h"

namespace quillarde {

namespace {

constexpr std::array<int, 13> kSteps = {50, 67, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300, 400};
const QString kPercentKey = QStringLiteral("view/textPercent");

int NextStep(int percent, bool larger) {
  if (larger) {
    const auto it = std::ranges::upper_bound(kSteps, percent);
    return it == kSteps.end() ? kSteps.back() : *it;
  }
  const auto it = std::ranges::lower_bound(kSteps, percent);
  return it == kSteps.begin() ? kSteps.front() : *(it - 1);
}

}  // namespace

void TForm1::SetUpZoom() {
  auto item = [this](QAction*& action, const char* caption, const char* name,
                     QList<QKeySequence> keys) {
    action = new QAction(QString::fromUtf8(caption), this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    action->setIconVisibleInMenu(false);
    ViewMenu->addAction(action);
  };
  ViewMenu->addSeparator();
  // Ctrl+= too: on many layouts "+" is a shifted key, and Ctrl+= is where the finger goes.
  item(ZoomIn1, "A&grandir le texte", "ZoomIn1",
       {QKeySequence(QStringLiteral("Ctrl++")), QKeySequence(QStringLiteral("Ctrl+="))});
  item(ZoomOut1, "R&éduire le texte", "ZoomOut1", {QKeySequence(QStringLiteral("Ctrl+-"))});
  item(ZoomReset1, "Taille &normale", "ZoomReset1", {QKeySequence(QStringLiteral("Ctrl+0"))});
  connect(ZoomIn1, &QAction::triggered, this, [this] { SetTextPercent(NextStep(TextPercent(), true)); });
  connect(ZoomOut1, &QAction::triggered, this, [this] { SetTextPercent(NextStep(TextPercent(), false)); });
  connect(ZoomReset1, &QAction::triggered, this, [this] { SetTextPercent(100); });
  const int remembered = WindowSettings().value(kPercentKey, 100).toInt();
  habits_->textPercent = 0;  // applied whatever it is
  SetTextPercent(remembered);
}

int TForm1::TextPercent() const { return habits_->textPercent; }

void TForm1::SetTextPercent(int percent) {
  percent = std::clamp(percent, kSteps.front(), kSteps.back());
  if (percent == habits_->textPercent) return;
  habits_->textPercent = percent;
  WindowSettings().setValue(kPercentKey, percent);
  for (QtTextBox* box : {RichEdit1, RichEdit2, RichEdit3}) {
    // Scintilla's zoom adds points to every style (the line numbers too).
    const double points = box->font().pointSizeF();
    box->zoomTo(static_cast<int>(std::lround(points * (percent - 100) / 100.0)));
  }
  ZoomIn1->setEnabled(percent < kSteps.back());
  ZoomOut1->setEnabled(percent > kSteps.front());
}

bool TForm1::ZoomWheel(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Wheel) return false;
  const auto* wheel = static_cast<QWheelEvent*>(event);
  if (!(wheel->modifiers() & Qt::ControlModifier)) return false;
  const bool inBox = std::ranges::any_of(std::array{RichEdit1, RichEdit2, RichEdit3},
                                         [&](QtTextBox* box) { return box->viewport() == watched; });
  if (!inBox) return false;
  const int delta = wheel->angleDelta().y();
  if (delta != 0) SetTextPercent(NextStep(TextPercent(), delta > 0));
  return true;
}

}  // namespace quillarde
