#pragma once
// The yield the windows give their folder scanners: pending window events are handled, so the
// window repaints and a stop button can be pressed during a walk.

#include <functional>

namespace quillarde {

// A yield for TScruteDossier::Yield: processes all pending events at every call, so a stop
// press is seen before the walk examines another entry. A pass of the event loop with nothing
// pending costs under a microsecond, about what the walk spends on an entry.
[[nodiscard]] std::function<void()> WindowYield();

}  // namespace quillarde
