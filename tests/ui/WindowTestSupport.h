#pragma once
// Helpers shared by the window tests.

#include <QApplication>
#include <QTimer>
#include <QWidget>

// Runs `inspect` on the next modal window once it is up; `inspect` must close it.
template <class Inspect>
void WhenModal(Inspect inspect) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, inspect] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      poll->stop();
      poll->deleteLater();
      inspect(box);
    }
  });
  poll->start(10);
}
