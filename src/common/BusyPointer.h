#pragma once
// The busy (hourglass) pointer for the whole application, as an RAII guard so the previous
// pointer comes back on every exit path.

namespace quillarde {

class BusyPointer {
 public:
  virtual ~BusyPointer() = default;
  virtual void Show() = 0;     // push the busy pointer
  virtual void Restore() = 0;  // put back the pointer shown before the matching Show
};

// A pointer that does nothing, for logic run without a window.
class NoBusyPointer final : public BusyPointer {
 public:
  void Show() override {}
  void Restore() override {}
};

class BusyPointerGuard {
 public:
  explicit BusyPointerGuard(BusyPointer& pointer) : pointer_(pointer) { pointer_.Show(); }
  ~BusyPointerGuard() { pointer_.Restore(); }
  BusyPointerGuard(const BusyPointerGuard&) = delete;
  BusyPointerGuard& operator=(const BusyPointerGuard&) = delete;

 private:
  BusyPointer& pointer_;
};

}  // namespace quillarde
