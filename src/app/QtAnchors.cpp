#include "app/QtAnchors.h"

#include <QEvent>
#include <QWidget>

namespace quillarde {

QtAnchors::QtAnchors(QWidget* container, QSize designSize)
    : QObject(container), container_(container), designSize_(designSize) {
  container_->installEventFilter(this);
}

void QtAnchors::Attach(QWidget* control, unsigned anchors) {
  placed_.push_back({control, control->geometry(), anchors});
  Apply();
}

void QtAnchors::Apply() {
  const int dx = container_->width() - designSize_.width();
  const int dy = container_->height() - designSize_.height();
  for (const Placed& p : placed_) {
    QRect r = p.designed;
    if (p.anchors & AnchorRight) {
      if (p.anchors & AnchorLeft)
        r.setWidth(std::max(0, r.width() + dx));
      else
        r.translate(dx, 0);
    }
    if (p.anchors & AnchorBottom) {
      if (p.anchors & AnchorTop)
        r.setHeight(std::max(0, r.height() + dy));
      else
        r.translate(0, dy);
    }
    p.control->setGeometry(r);
  }
}

bool QtAnchors::eventFilter(QObject* watched, QEvent* event) {
  if (watched == container_ && event->type() == QEvent::Resize) Apply();
  return QObject::eventFilter(watched, event);
}

}  // namespace quillarde
