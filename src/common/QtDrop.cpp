#include "common/QtDrop.h"

#include <QAbstractScrollArea>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace quillarde {

namespace {

class DropFilter final : public QObject {
 public:
  DropFilter(QWidget* owner, DropKind kind, std::function<void(const QString&)> dropped)
      : QObject(owner), kind_(kind), dropped_(std::move(dropped)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
      return QObject::eventFilter(watched, event);
    auto* drop = static_cast<QDropEvent*>(event);
    const QMimeData* data = drop->mimeData();
    // Text dragged inside or between the boxes stays the boxes' own business.
    if (data == nullptr || !data->hasUrls()) return QObject::eventFilter(watched, event);
    const std::optional<QString> path = DroppedPath(data, kind_);
    // Only ever a copy: a file manager told "moved" would delete what the user dropped here.
    const Qt::DropAction action = drop->possibleActions() & Qt::CopyAction ? Qt::CopyAction
                                  : drop->possibleActions() & Qt::LinkAction ? Qt::LinkAction
                                                                             : Qt::IgnoreAction;
    if (!path || action == Qt::IgnoreAction) {
      drop->ignore();
      return true;
    }
    drop->setDropAction(action);
    drop->accept();
    if (type == QEvent::Drop) {
      QPointer<DropFilter> self(this);
      QTimer::singleShot(0, this, [self, path = *path] {
        if (self) self->dropped_(path);
      });
    }
    return true;
  }

 private:
  DropKind kind_;
  std::function<void(const QString&)> dropped_;
};

}  // namespace

std::optional<QString> DroppedPath(const QMimeData* data, DropKind kind) {
  if (data == nullptr) return std::nullopt;
  const QList<QUrl> urls = data->urls();
  if (urls.size() != 1 || !urls.front().isLocalFile()) return std::nullopt;
  const QFileInfo entry(urls.front().toLocalFile());
  if (kind == DropKind::Folder ? !entry.isDir() : !entry.isFile()) return std::nullopt;
  return QDir::toNativeSeparators(QDir::cleanPath(entry.absoluteFilePath()));
}

void AcceptDrops(QWidget* target, DropKind kind, std::function<void(const QString& path)> dropped) {
  auto* filter = new DropFilter(target, kind, std::move(dropped));
  target->setAcceptDrops(true);
  target->installEventFilter(filter);
  // A scroll area's drops arrive at its viewport.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(target)) {
    area->viewport()->setAcceptDrops(true);
    area->viewport()->installEventFilter(filter);
  }
}

}  // namespace quillarde
