#include "common/QtLongWork.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <exception>

#include "platform/WorkerThreads.h"

namespace quillarde {

namespace {

// Drops the user's input to every object of the application while it lives: keys, the mouse,
// the wheel, touch, drops, shortcuts, menus and closing. Repaints, resizes and moves go on.
class InputDropper final : public QObject {
 public:
  InputDropper() { qApp->installEventFilter(this); }
  ~InputDropper() override { qApp->removeEventFilter(this); }
  InputDropper(const InputDropper&) = delete;
  InputDropper& operator=(const InputDropper&) = delete;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::NonClientAreaMouseButtonPress:
      case QEvent::NonClientAreaMouseButtonRelease:
      case QEvent::NonClientAreaMouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::InputMethod:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::TabletPress:
      case QEvent::TabletRelease:
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
        return true;
      case QEvent::Close:
        event->ignore();
        return true;
      default:
        return false;
    }
  }
};

}  // namespace

void QtLongWork::Run(const std::function<void()>& work) {
  BusyPointerGuard busy(pointer_);
  InputDropper dropper;
  QEventLoop loop;
  std::exception_ptr failure;
  running_ = true;
  {
    WorkerThreads thread(1, [&] {
      try {
        work();
      } catch (...) {
        failure = std::current_exception();
      }
      QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // The loop ends early only when the application is leaving: the work is then waited for.
  }
  running_ = false;
  if (failure) std::rethrow_exception(failure);
}

}  // namespace quillarde
