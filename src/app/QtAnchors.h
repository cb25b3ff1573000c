#pragma once
// Controls placed at fixed positions in a container, kept attached to the container's edges
// that the form names when the container is resized: an edge anchored on both sides stretches
// the control, an edge anchored on the far side only moves it.

#include <QObject>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace quillarde {

enum Anchor : unsigned { AnchorLeft = 1, AnchorTop = 2, AnchorRight = 4, AnchorBottom = 8 };

class QtAnchors final : public QObject {
 public:
  // `designSize` is the container's size that the controls' positions were drawn for.
  QtAnchors(QWidget* container, QSize designSize);

  // Records the control's current geometry as drawn for the design size.
  void Attach(QWidget* control, unsigned anchors);

  // Re-places every control for the container's current size.
  void Apply();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Placed {
    QWidget* control;
    QRect designed;
    unsigned anchors;
  };
  QWidget* container_;
  QSize designSize_;
  std::vector<Placed> placed_;
};

}  // namespace quillarde
