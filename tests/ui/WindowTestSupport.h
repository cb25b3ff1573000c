#pragma once
// Helpers shared by the window tests.

#include <QAction>
#include <QApplication>
#include <QByteArrayList>
#include <QMenu>
#include <QSet>
#include <QDebug>
#include <QProcess>
#include <QKeyEvent>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <utility>

#include "app/QtTextBox.h"
#include "app/Unit1.h"
#include "common/QtText.h"
#include "platform/CodePage.h"
#include "support/ScriptedPrompts.h"

// A test's texts are written in UTF-8.
inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Logic text (CR LF) into a box, written in UTF-8; the box's logic text (Windows-1252) back, and
// as it shows.
inline void SetText(quillarde::QtTextBox* box, const char* utf8) {
  box->SetLogicText(std::string(utf8));
}
inline std::string TextOf(quillarde::QtTextBox* box) { return box->LogicText(); }

// What keeps a keyboard user from an item of `menu` or of its submenus: an item with no access
// letter or with two, or a letter another item of the same menu has. Empty when none.
inline QString MenuLetterFaults(const QMenu* menu) {
  QString faults;
  QSet<QChar> letters;
  for (QAction* item : menu->actions()) {
    if (item->isSeparator()) continue;
    const QString text = item->text().section(u'\t', 0, 0);
    QString found;
    for (qsizetype at = 0; at + 1 < text.size(); ++at)
      if (text.at(at) == u'&') {
        if (text.at(at + 1) != u'&') found += text.at(at + 1).toLower();
        ++at;
      }
    if (found.size() != 1)
      faults += u'[' + text + QStringLiteral("] has ") + QString::number(found.size()) +
                QStringLiteral(" letters; ");
    else if (letters.contains(found.at(0)))
      faults += u'[' + text + QStringLiteral("] repeats its letter; ");
    else
      letters.insert(found.at(0));
    if (item->menu()) faults += MenuLetterFaults(item->menu());
  }
  return faults;
}
inline QString ShownText(quillarde::QtTextBox* box) { return quillarde::ToQt(box->LogicText()); }

// The style of each byte of `box`'s document.
inline std::string StylesOf(QsciScintilla& box) {
  const auto length = static_cast<unsigned long>(box.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
  std::string styles(length, '\0');
  for (unsigned long i = 0; i < length; ++i)
    styles[i] = static_cast<char>(box.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, i));
  return styles;
}

// A program's standard output for `arguments`, or "<failed>" when it does not end well.
inline QByteArray ProgramOutput(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0) {
    qWarning() << arguments << process.readAllStandardError();
    return "<failed>";
  }
  return process.readAllStandardOutput();
}

// Types `text` into `box` a character at a time, as a keyboard does (any character, unlike
// QTest::keyClicks).
inline void TypeText(QWidget* box, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &release);
  }
}

// Runs `inspect` on the next window that `current` gives once it is up; `inspect` must close it.
template <class Current, class Inspect>
void WhenUp(Current current, Inspect inspect) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, current, inspect] {
    if (QWidget* window = current()) {
      poll->stop();
      poll->deleteLater();
      inspect(window);
    }
  });
  poll->start(10);
}

// The next modal window, and the next popup.
template <class Inspect>
void WhenModal(Inspect inspect) {
  WhenUp([] { return QApplication::activeModalWidget(); }, inspect);
}
template <class Inspect>
void WhenPopup(Inspect inspect) {
  WhenUp([] { return QApplication::activePopupWidget(); }, inspect);
}

// Folders named by their bytes under `root`, names that are not UTF-8 included, removed when
// the test ends: QTemporaryDir cannot remove a name that is no UTF-8, so these go first.
class FoldersByBytes {
 public:
  FoldersByBytes(QByteArray root, QByteArrayList names) : root_(std::move(root)), names_(std::move(names)) {
    for (const QByteArray& name : names_) made_ = ::mkdir((root_ + '/' + name).constData(), 0700) == 0 && made_;
  }
  ~FoldersByBytes() {
    for (const QByteArray& name : names_) ::rmdir((root_ + '/' + name).constData());
  }
  FoldersByBytes(const FoldersByBytes&) = delete;
  FoldersByBytes& operator=(const FoldersByBytes&) = delete;
  bool Made() const { return made_; }

 private:
  QByteArray root_;
  QByteArrayList names_;
  bool made_ = true;
};

// The main window of one test function, with scripted prompts. A test class derives from it
// beside QObject, calls OpenWindow() in init() and CloseWindow() in cleanup(). The view options
// the window remembers go to a folder of the test's own, so no run sees another's.
class MainWindowFixture {
 protected:
  MainWindowFixture() {
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
  }

  // A fresh window and prompts, shown; `active` also waits until the window has the keyboard.
  [[nodiscard]] bool OpenWindow(bool active = false) {
    MakeWindow();
    return ShowWindow(active);
  }
  // A fresh window and prompts, not shown yet, for a test that changes the window first.
  void MakeWindow() {
    prompts = std::make_unique<quillarde::ScriptedPrompts>();
    form = std::make_unique<quillarde::TForm1>(prompts.get());
  }
  [[nodiscard]] bool ShowWindow(bool active = false) {
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) return false;
    if (!active) return true;
    form->activateWindow();
    return QTest::qWaitForWindowActive(form.get());
  }
  void CloseWindow() {
    form.reset();
    prompts.reset();
  }

  QTemporaryDir settingsDir;
  std::unique_ptr<quillarde::ScriptedPrompts> prompts;
  std::unique_ptr<quillarde::TForm1> form;
};
