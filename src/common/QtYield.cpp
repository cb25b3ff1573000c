#include "common/QtYield.h"

#include <QCoreApplication>
#include <chrono>

namespace quillarde {

std::function<void()> WindowYield() {
  using Clock = std::chrono::steady_clock;
  return [last = Clock::time_point()]() mutable {
    const Clock::time_point now = Clock::now();
    if (now - last < std::chrono::microseconds(kYieldSliceMicroseconds)) return;
    QCoreApplication::processEvents();
    last = Clock::now();
  };
}

}  // namespace quillarde
