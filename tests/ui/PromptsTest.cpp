// The real message boxes: the message's own lines unwrapped where the screen allows, and the
// answers of the confirmation box.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QToolButton>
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
#include "WindowTestSupport.h"

namespace quillarde {

namespace {

const std::string kOverwrite = std::string(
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

QStringList ButtonTexts(QWidget* box) {
  QStringList texts;
  for (QPushButton* b : box->findChildren<QPushButton*>()) texts << b->text();
  texts.sort();
  return texts;
}

// What a real box showed, read as it comes up; `key` then closes it.
struct Seen {
  QString caption, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
  QString defaultButton;
  Qt::TextFormat format = Qt::AutoText;
};
void Look(Seen& seen, int key) {
  WhenModal([&seen, key](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    seen = {box->windowTitle(), box->text(), box->icon(), ButtonTexts(box),
            box->defaultButton() ? box->defaultButton()->text() : QString(),
            box->findChild<QLabel*>(U("qt_msgbox_label"))->textFormat()};
    QTest::keyClick(box, Qt::Key(key));
  });
}

}  // namespace

class PromptsTest : public QObject {
  Q_OBJECT

 private slots:
  // Wider than half the screen, narrower than the screen: the message's own lines.
  void linesAreNotWrapped_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("expectedLines");
    QTest::newRow("confirmation") << 0 << 2;
    QTest::newRow("message") << 1 << 2;
    QTest::newRow("information") << 2 << 1;
    QTest::newRow("error") << 3 << 2;
  }

  void linesAreNotWrapped() {
    QFETCH(int, kind);
    QFETCH(int, expectedLines);
    QtPrompts prompts;
    const std::string longLine =
        std::string("La phrase qui dit le nombre de lignes tient sur une ligne de l'écran");
    const std::function<void()> boxes[] = {
        [&] { prompts.Confirm(kOverwrite); },
        [&] { prompts.Message(kOverwrite); },
        [&] { prompts.Information(longLine); },
        [&] { prompts.Error(longLine + "\r\n" + longLine); },
    };
    int lines = 0;
    WhenBoxShows(
        [&](QMessageBox& box) {
          lines = ShownLines(*MessageLabel(box));
          const QString dir = qEnvironmentVariable("QUILLARDE_SCREENSHOT_DIR");
          if (kind == 0 && !dir.isEmpty()) box.grab().save(dir + "/ConfirmationBox.png");
        },
        [](QMessageBox& box) { box.buttons().front()->click(); });
    boxes[kind]();
    QCOMPARE(lines, expectedLines);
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
  void confirmationAnswers_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("expected");
    QTest::newRow("Oui") << 0 << true;
    QTest::newRow("Non") << 1 << false;
    QTest::newRow("Enter") << 2 << true;
    QTest::newRow("Escape") << 3 << false;
    QTest::newRow("close box") << 4 << false;
  }

  void confirmationAnswers() {
    QFETCH(int, answer);
    QFETCH(bool, expected);
    QtPrompts prompts;
    const auto button = [](QMessageBox& box, const char* text) {
      for (QAbstractButton* b : box.buttons())
        if (b->text() == QString::fromUtf8(text)) return b;
      return static_cast<QAbstractButton*>(nullptr);
    };
    const std::function<void(QMessageBox&)> answers[] = {
        [&](QMessageBox& box) { button(box, "&Oui")->click(); },
        [&](QMessageBox& box) { button(box, "&Non")->click(); },
        [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); },
        [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); },
        [](QMessageBox& box) { box.close(); },
    };
    WhenBoxShows([](QMessageBox&) {}, answers[answer]);
    QCOMPARE(prompts.Confirm(kOverwrite), expected);
  }

  // The real confirmation box: caption, icon, buttons and the default one.
  void realConfirmationBox() {
    QtPrompts real;
    Seen seen;
    Look(seen, Qt::Key_Escape);
    QCOMPARE(real.Confirm(std::string("Écraser ?\r\nLe fichier existe.")), false);
    QCOMPARE(seen.caption, U("Confirmation"));
    QCOMPARE(seen.icon, QMessageBox::Question);
    QCOMPARE(seen.buttons, (QStringList{U("&Non"), U("&Oui")}));
    QCOMPARE(seen.defaultButton, U("&Oui"));
    QCOMPARE(seen.text, U("Écraser ?\nLe fichier existe."));
    QCOMPARE(seen.format, Qt::PlainText);
    Look(seen, Qt::Key_Return);
    QCOMPARE(real.Confirm("?"), true);

  }

  // The other kinds; a typed name that looks like markup is shown as typed, the line break kept.
  void realMessageBoxes_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("icon");
    QTest::newRow("Message") << 0 << U("Quillarde") << int(QMessageBox::NoIcon);
    QTest::newRow("Information") << 1 << U("Information") << int(QMessageBox::Information);
    QTest::newRow("Error") << 2 << U("Erreur") << int(QMessageBox::Critical);
    QTest::newRow("ApplicationError") << 3 << U("Quillarde") << int(QMessageBox::Critical);
  }

  void realMessageBoxes() {
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(int, icon);
    QCoreApplication::setApplicationName(U("Quillarde"));
    QtPrompts real;
    Seen seen;
    Look(seen, Qt::Key_Return);
    const std::string text = "Le dossier <b>&lt;/ est introuvable,\r\nligne 2";
    switch (kind) {
      case 0: real.Message(text); break;
      case 1: real.Information(text); break;
      case 2: real.Error(text); break;
      default: real.ApplicationError(text); break;
    }
    QCOMPARE(seen.caption, caption);
    QCOMPARE(seen.icon, QMessageBox::Icon(icon));
    QCOMPARE(seen.buttons, QStringList{U("OK")});
    QCOMPARE(seen.text, U("Le dossier <b>&lt;/ est introuvable,\nligne 2"));
    QCOMPARE(seen.format, Qt::PlainText);
  }

  void realInputBox() {
    QtPrompts real;
    QString caption, label, selected;
    int maxLength = 0;
    Qt::TextFormat labelFormat = Qt::AutoText;
    QStringList buttons;
    auto look = [&](const QString& typed, bool cancel) {
      WhenModal([&, typed, cancel](QWidget* dialog) {
        auto* entry = dialog->findChild<QLineEdit*>();
        caption = dialog->windowTitle();
        label = dialog->findChild<QLabel*>()->text();
        labelFormat = dialog->findChild<QLabel*>()->textFormat();
        selected = entry->selectedText();
        maxLength = entry->maxLength();
        buttons = ButtonTexts(dialog);
        if (!typed.isEmpty()) QTest::keyClicks(entry, typed);
        QTest::keyClick(entry, cancel ? Qt::Key_Escape : Qt::Key_Return);
      });
    };
    look(U("007"), false);
    const auto answer = real.InputBox(std::string("Choix du numéro du dossier"),
                                      "Veuillez indiquer le rang du dossier ", "1");
    QCOMPARE(answer.value_or("none"), std::string("007"));
    QCOMPARE(caption, U("Choix du numéro du dossier"));
    QCOMPARE(label, U("Veuillez indiquer le rang du dossier "));
    QCOMPARE(labelFormat, Qt::PlainText);
    QCOMPARE(selected, U("1"));
    QCOMPARE(maxLength, 255);
    QCOMPARE(buttons, (QStringList{U("Annuler"), U("OK")}));
    look(QString(), false);
    QCOMPARE(real.InputBox("c", "p", "1").value_or("none"), std::string("1"));
    look(U("5"), true);
    QCOMPARE(real.InputBox("c", "p", "1").has_value(), false);
  }

  // Folders only, no button for making one; cancelling gives nothing.
  void realFolderChooser() {
    QtPrompts real;
    QString caption;
    bool dirsOnly = false, newFolderOffered = true;
    WhenModal([&](QWidget* w) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      caption = dialog->windowTitle();
      dirsOnly = dialog->fileMode() == QFileDialog::Directory &&
                 dialog->testOption(QFileDialog::ShowDirsOnly);
      auto* newFolder = dialog->findChild<QToolButton*>(U("newFolderButton"));
      newFolderOffered = newFolder && newFolder->isVisible() && newFolder->isEnabled();
      dialog->reject();
    });
    QCOMPARE(real.ChooseFolder(std::string("Choix du dossier")).has_value(), false);
    QCOMPARE(caption, U("Choix du dossier"));
    QVERIFY(dirsOnly);
    QVERIFY(!newFolderOffered);
  }

  void fileFilterInQtForm() {
    QCOMPARE(QtFileFilter(U("Tous les fichiers (*.*)|*.*")), U("Tous les fichiers (*.*) (*)"));
    QCOMPARE(QtFileFilter(U("Fichier Batch (*.bat)|*.bat|Texte|*.txt;*.log")),
             U("Fichier Batch (*.bat) (*.bat);;Texte (*.txt *.log)"));
  }
};

}  // namespace quillarde

QTEST_MAIN(quillarde::PromptsTest)
#include "PromptsTest.moc"
