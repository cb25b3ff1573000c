#include "common/QtBusyPointer.h"

#include <QApplication>

namespace quillarde {

void QtBusyPointer::Show() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void QtBusyPointer::Restore() { QApplication::restoreOverrideCursor(); }

}  // namespace quillarde
