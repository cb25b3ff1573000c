#pragma once
// The yield the windows give their folder scanners: pending window events are handled, so the
// window repaints and a stop button can be pressed during a walk.

#include <functional>

namespace quillarde {

// How often the yield hands control to the event loop at most. A full pass of the event loop
// costs about a microsecond, as much as a walk spends on an entry, and a label changed at every
// entry would be repainted at every entry; within one slice neither is worth doing again, and
// a stop press waits at most one slice (far below what a user can notice).
inline constexpr int kYieldSliceMicroseconds = 1000;

// A yield for TScruteDossier::Yield: processes all pending events when a slice has passed since
// it last did (at once on its first call), otherwise returns after reading the clock. Each
// function returned keeps its own clock.
[[nodiscard]] std::function<void()> WindowYield();

}  // namespace quillarde
