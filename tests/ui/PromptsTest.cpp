// The real message boxes: the message's own lines unwrapped where the screen allows, and the
// answers of the confirmation box.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <string>

#include "common/QtPrompts.h"
#include "platform/CodePage.h"
#include "values/Scrute.h"

namespace quillarde {

namespace {

const std::string kOverwrite = FromUtf8(
    "Vous allez écraser le texte qui apparaît dans l'onglet \"Liste de valeurs\",\r\n"
    "désirez-vous continuer ?");

// Runs `inspect` on the message box once it is up, then `answer` to close it.
void WhenBoxShows(std::function<void(QMessageBox&)> inspect,
                  std::function<void(QMessageBox&)> answer) {
  QTimer::singleShot(0, [inspect, answer] {
    QCoreApplication::sendPostedEvents();  // the box as it settles, later layouts included
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(box != nullptr);
    inspect(*box);
    answer(*box);
  });
}

QLabel* MessageLabel(QMessageBox& box) { return box.findChild<QLabel*>("qt_msgbox_label"); }

// How many lines the label takes on the screen.
int ShownLines(QLabel& label) {
  const int spacing = label.fontMetrics().lineSpacing();
  return (label.height() + spacing / 2) / spacing;
}

}  // namespace

class PromptsTest : public QObject {
  Q_OBJECT

 private slots:
  void linesAreNotWrapped() {
    QtPrompts prompts;
    // Wider than half the screen, narrower than the screen.
    const std::string longLine =
        FromUtf8("La phrase qui dit le nombre de lignes tient sur une ligne de l'écran");
    const std::function<void()> boxes[] = {
        [&] { prompts.Confirm(kOverwrite); },
        [&] { prompts.Message(kOverwrite); },
        [&] { prompts.Information(longLine); },
        [&] { prompts.Error(longLine + "\r\n" + longLine); },
    };
    const int expectedLines[] = {2, 2, 1, 2};
    for (std::size_t i = 0; i < std::size(boxes); ++i) {
      int lines = 0;
      WhenBoxShows(
          [&](QMessageBox& box) {
            lines = ShownLines(*MessageLabel(box));
            const QString dir = qEnvironmentVariable("QUILLARDE_SCREENSHOT_DIR");
            if (i == 0 && !dir.isEmpty()) box.grab().save(dir + "/ConfirmationBox.png");
          },
                   [](QMessageBox& box) { box.buttons().front()->click(); });
      boxes[i]();
      QCOMPARE(lines, expectedLines[i]);
    }
  }

  // The notice of names shown with "?", as a list building ends with it.
  void inexactNamesNotice() {
    QtPrompts prompts;
    const std::string notice =
        InexactNamesNotice({12, {"/home/a/?\?/plan.txt", "/home/a/caf?", "/home/a/x?y.txt"}});
    int lines = 0;
    WhenBoxShows(
        [&](QMessageBox& box) {
          lines = ShownLines(*MessageLabel(box));
          const QString dir = qEnvironmentVariable("QUILLARDE_SCREENSHOT_DIR");
          if (!dir.isEmpty()) box.grab().save(dir + "/InexactNamesNotice.png");
        },
        [](QMessageBox& box) { box.buttons().front()->click(); });
    prompts.Information(notice);
    QCOMPARE(lines, 7);
  }

  // A line wider than the screen still wraps, inside the screen.
  void overlongLineWrapsOnTheScreen() {
    QtPrompts prompts;
    std::string words;
    for (int i = 0; i < 400; ++i) words += "mot ";
    int width = 0;
    int lines = 0;
    WhenBoxShows(
        [&](QMessageBox& box) {
          width = box.frameGeometry().width();
          lines = ShownLines(*MessageLabel(box));
        },
        [](QMessageBox& box) { box.buttons().front()->click(); });
    prompts.Message(words);
    QVERIFY(width <= QGuiApplication::primaryScreen()->availableGeometry().width());
    QVERIFY(lines > 1);
  }

  // Only "&Oui" lets a command go on: "&Non", Escape and the close box all answer no.
  void confirmationAnswers() {
    QtPrompts prompts;
    struct Case {
      const char* name;
      std::function<void(QMessageBox&)> answer;
      bool expected;
    };
    const auto button = [](QMessageBox& box, const char* text) {
      for (QAbstractButton* b : box.buttons())
        if (b->text() == QString::fromUtf8(text)) return b;
      return static_cast<QAbstractButton*>(nullptr);
    };
    const Case cases[] = {
        {"Oui", [&](QMessageBox& box) { button(box, "&Oui")->click(); }, true},
        {"Non", [&](QMessageBox& box) { button(box, "&Non")->click(); }, false},
        {"Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, true},
        {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, false},
        {"close box", [](QMessageBox& box) { box.close(); }, false},
    };
    for (const Case& c : cases) {
      WhenBoxShows([](QMessageBox&) {}, c.answer);
      QCOMPARE(prompts.Confirm(kOverwrite), c.expected);
    }
  }
};

}  // namespace quillarde

QTEST_MAIN(quillarde::PromptsTest)
#include "PromptsTest.moc"
