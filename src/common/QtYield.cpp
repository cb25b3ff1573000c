#include "common/QtYield.h"

#include <QCoreApplication>

namespace quillarde {

std::function<void()> WindowYield() {
  return [] { QCoreApplication::processEvents(); };
}

}  // namespace quillarde
