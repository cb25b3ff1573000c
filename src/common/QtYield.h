#pragma once
// The yield the windows give their folder scanners: pending window events are handled, so the
// window repaints and a stop button can be pressed during a walk.

#include <chrono>
#include <functional>

namespace quillarde {

// A yield for TScruteDossier::Yield: at the first call, and then once `slice` of a steady clock
// has passed since it last did, it processes all pending events. A stop press is so seen
// within a slice, while the walk spends its time walking rather than asking the system for
// events at every entry.
[[nodiscard]] std::function<void()> WindowYield(
    std::chrono::steady_clock::duration slice = std::chrono::milliseconds(2));

}  // namespace quillarde
