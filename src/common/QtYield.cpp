#include "common/QtYield.h"

#include <QCoreApplication>

namespace quillarde {

std::function<void()> WindowYield(std::chrono::steady_clock::duration slice) {
  return [slice, next = std::chrono::steady_clock::time_point::min()]() mutable {
    if (std::chrono::steady_clock::now() < next) return;
    QCoreApplication::processEvents();
    next = std::chrono::steady_clock::now() + slice;
  };
}

}  // namespace quillarde
