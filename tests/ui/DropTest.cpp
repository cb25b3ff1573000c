// Drops from a file manager, sent as the platform sends them (drag enter, move, drop, with the
// addresses in the data): a folder on "Dossier parent :" and on the list dialog's folder box,
// a file on each text box.

#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <fstream>
#include <memory>

#include "../core/FakeValueListHost.h"
#include "app/QtTextBox.h"
#include "app/Unit1.h"
#include "common/QtText.h"
#include "platform/CodePage.h"
#include "values/Unit4.h"
#include "WindowTestSupport.h"

using namespace quillarde;

namespace {

// What a file manager hands over: the addresses, and their text beside them as most do.
std::unique_ptr<QMimeData> Addresses(const QStringList& addresses) {
  auto data = std::make_unique<QMimeData>();
  QList<QUrl> urls;
  for (const QString& address : addresses) urls << QUrl(address);
  data->setUrls(urls);
  data->setText(addresses.join(u'\n'));
  return data;
}

struct Dropped {
  bool dragged = false;  // the drag was accepted
  bool dropped = false;  // the drop was accepted
  Qt::DropAction action = Qt::IgnoreAction;  // what the drop told the file manager it did
};

// Drags `data` onto `target` and drops it there, the drop sent even when the drag was refused.
// The drop's work runs once it has ended. Shift proposes a move, as in a file manager.
Dropped DragAndDrop(QWidget* target, const QMimeData* data,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  const QPoint at = target->rect().center();
  const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
  QDragEnterEvent enter(at, offered, data, Qt::LeftButton, modifiers);
  QApplication::sendEvent(target, &enter);
  QDragMoveEvent move(at, offered, data, Qt::LeftButton, modifiers);
  if (enter.isAccepted()) QApplication::sendEvent(target, &move);
  QDropEvent drop(QPointF(at), offered, data, Qt::LeftButton, modifiers);
  QApplication::sendEvent(target, &drop);
  QApplication::processEvents();
  return {enter.isAccepted(), drop.isAccepted(), drop.dropAction()};
}

void PutBytes(const QString& path, const std::string& bytes) {
  std::ofstream(QFile::encodeName(path).toStdString(), std::ios::binary) << bytes;
}

// The addresses of a row: "@name" is the local entry `name` of the test folder.
QStringList Resolve(const QStringList& addresses, const QTemporaryDir& dir) {
  QStringList resolved;
  for (const QString& address : addresses)
    resolved << (address.startsWith(u'@')
                     ? QUrl::fromLocalFile(dir.filePath(address.mid(1))).toString() +
                           (address.endsWith(u'/') ? QStringLiteral("/") : QString())
                     : address);
  return resolved;
}

}  // namespace

class DropTest : public QObject, public MainWindowFixture {
  Q_OBJECT

 private:
  QTemporaryDir dir;

  // The entries the rows drop.
  void MakeEntries() {
    QDir(dir.path()).mkpath(U("données"));
    QDir(dir.path()).mkpath(U("autre"));
    PutBytes(dir.filePath(U("script.bat")), "@echo off\r\necho caf\x82 \x90t\x82\r\n");
    PutBytes(dir.filePath(U("espace.WOR")), "!Workspace\r\n!Version 300\r\n!Charset WindowsLatin1\r\nrem \xE9t\xE9");
    PutBytes(dir.filePath(U("liste.bat")), "caf\x82\nthé\n");
    PutBytes(dir.filePath(U("日本.txt")), "x");
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir.isValid());
    MakeEntries();
  }
  void init() { QVERIFY(OpenWindow()); }
  void cleanup() { CloseWindow(); }

  void folderOnAFolderBox_data() {
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<QString>("shown");  // in the box, "@" standing for the test folder; "" refused
    QTest::newRow("a folder") << QStringList{U("@données")} << U("@/données/");
    QTest::newRow("a folder with a separator at its end") << QStringList{U("@données/")} << U("@/données/");
    QTest::newRow("the root") << QStringList{U("file:///")} << U("/");
    QTest::newRow("a file") << QStringList{U("@script.bat")} << QString();
    QTest::newRow("two folders") << QStringList{U("@données"), U("@autre")} << QString();
    QTest::newRow("a remote folder") << QStringList{U("sftp://serveur/srv/données/")} << QString();
    QTest::newRow("a web address") << QStringList{U("https://example.org/données/")} << QString();
    QTest::newRow("a folder that is gone") << QStringList{U("@disparu")} << QString();
  }
  // The main window's parent folder and the list dialog's folder box take a dropped folder as
  // their "..." button takes a chosen one.
  void folderOnAFolderBox() {
    QFETCH(QStringList, addresses);
    QFETCH(QString, shown);
    const std::unique_ptr<QMimeData> data = Addresses(Resolve(addresses, dir));
    const QString expected = QString(shown).replace(u'@', dir.path());
    const QString before = U("/avant/");

    form->Edit1->setText(before);
    const auto [dragged, dropped, action] = DragAndDrop(form->Edit1, data.get());
    QCOMPARE(dragged, !shown.isEmpty());
    QCOMPARE(dropped, !shown.isEmpty());
    QCOMPARE(form->Edit1->text(), shown.isEmpty() ? before : expected);
    if (!shown.isEmpty()) {
      // As after the chooser: the folder itself, its separator only in the box.
      prompts->folderAnswers = {FromQt(expected == U("/") ? expected : expected.chopped(1))};
      const std::string fromDrop = form->Folders().ParentFolder();
      form->Edit1->clear();
      form->Button1->click();
      QCOMPARE(form->Edit1->text(), expected);
      QCOMPARE(fromDrop, form->Folders().ParentFolder());
    }

    FakeValueListHost host;
    TForm4 list(host, *prompts);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.Edit3->setText(before);
    const auto [listDragged, listDropped, listAction] = DragAndDrop(list.Edit3, data.get());
    QCOMPARE(listDragged, !shown.isEmpty());
    QCOMPARE(listDropped, !shown.isEmpty());
    QCOMPARE(list.Edit3->text(), shown.isEmpty() ? before : expected);
    QCOMPARE(prompts->asked.size(), std::size_t{shown.isEmpty() ? 0u : 1u});  // the chooser above
  }

  // Text dragged from a text box into the folder box is the box's own business, as before.
  void textOnAFolderBoxIsLeftToTheBox() {
    QMimeData text;
    text.setText(U("/srv/données"));
    form->Edit1->clear();
    const auto [dragged, dropped, action] = DragAndDrop(form->Edit1, &text);
    QVERIFY(dragged);
    QVERIFY(dropped);
    QCOMPARE(form->Edit1->text(), U("/srv/données"));
  }

  // A drop the file manager proposes as a move (Shift held) is taken as a copy, so that the
  // file manager never deletes the folder or the file.
  void aDropIsACopyNeverAMove() {
    const std::unique_ptr<QMimeData> folder = Addresses(Resolve({U("@données")}, dir));
    const std::unique_ptr<QMimeData> file = Addresses(Resolve({U("@script.bat")}, dir));
    const Dropped onFolderBox = DragAndDrop(form->Edit1, folder.get(), Qt::ShiftModifier);
    const Dropped onTextBox = DragAndDrop(form->RichEdit1->viewport(), file.get(), Qt::ShiftModifier);
    QVERIFY(onFolderBox.dropped && onTextBox.dropped);
    QCOMPARE(onFolderBox.action, Qt::CopyAction);
    QCOMPARE(onTextBox.action, Qt::CopyAction);
    QCOMPARE(form->Edit1->text(), dir.filePath(U("données")) + u'/');
    QCOMPARE(ToQt(form->RichEdit1->LogicText()), U("@echo off\r\necho café Été\r\n"));
  }

  void fileOnATextBox_data() {
    QTest::addColumn<int>("tab");  // 0 final script, 1 base script, 2 value list
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("before");  // the tab's text before
    QTest::addColumn<bool>("yes");        // the answer to the overwrite question
    QTest::addColumn<QString>("after");   // the tab's text after the drop
    QTest::newRow("batch into the empty base script")
        << 1 << U("script.bat") << QString() << true << U("@echo off\r\necho café Été\r\n");
    QTest::newRow("workspace into the final script")
        << 0 << U("espace.WOR") << QString() << true << U("rem été");
    QTest::newRow("a .bat into the value list is read plain")
        << 2 << U("liste.bat") << U("ancienne\r\n") << true << U("caf\u201A\r\nth\u00C3\u00A9\r\n");
    QTest::newRow("the overwrite question answered no")
        << 1 << U("script.bat") << U(" ") << false << U(" ");
    QTest::newRow("a name beyond Windows-1252") << 1 << U("日本.txt") << U("garder") << true << U("x");
  }
  // A file dropped on a text box opens into that box's tab exactly as "&Ouvrir..." opens it
  // there: the same text, questions, boxes and status text.
  void fileOnATextBox() {
    QFETCH(int, tab);
    QFETCH(QString, file);
    QFETCH(QString, before);
    QFETCH(bool, yes);
    QFETCH(QString, after);
    if (tab == 2) form->CheckBox3->click();
    QWidget* const tabs[] = {form->TabSheet1, form->TabSheet2, form->TabSheet3};
    QtTextBox* const boxes[] = {form->RichEdit2, form->RichEdit1, form->RichEdit3};
    form->PageControl1->setCurrentWidget(tabs[tab]);
    QtTextBox* box = boxes[tab];
    const std::string path = FromQt(dir.filePath(file));
    const std::unique_ptr<QMimeData> data =
        Addresses({QUrl::fromLocalFile(dir.filePath(file)).toString()});

    // By "&Ouvrir...".
    box->SetLogicText(FromQt(before));
    form->SetStatusText("avant");
    prompts->openAnswers = {FileDialogAnswer{path, 1, ToQt(path) == dir.filePath(file)}};
    prompts->confirmAnswers = {yes};
    form->FileOpen1->trigger();
    const std::string opened = box->LogicText();
    const QString openedStatus = form->StatusText();
    std::vector<ScriptedPrompts::Asked> openAsked(prompts->asked.begin() + 1, prompts->asked.end());

    // By a drop.
    box->SetLogicText(FromQt(before));
    form->SetStatusText("avant");
    prompts->asked.clear();
    prompts->confirmAnswers = {yes};
    const auto [dragged, dropped, action] = DragAndDrop(box->viewport(), data.get());
    QVERIFY(dragged);
    QVERIFY(dropped);
    QCOMPARE(ToQt(box->LogicText()), after);
    QCOMPARE(box->LogicText(), opened);
    QCOMPARE(form->StatusText(), openedStatus);
    QCOMPARE(prompts->asked.size(), openAsked.size());
    for (std::size_t i = 0; i < openAsked.size(); ++i) {
      QCOMPARE(prompts->asked[i].kind, openAsked[i].kind);
      QCOMPARE(ToQt(prompts->asked[i].text), ToQt(openAsked[i].text));
    }
    QCOMPARE(form->PageControl1->currentWidget(), tabs[tab]);
  }

  void refusedOnATextBox_data() {
    QTest::addColumn<QStringList>("addresses");
    QTest::newRow("two files") << QStringList{U("@script.bat"), U("@liste.bat")};
    QTest::newRow("a folder") << QStringList{U("@données")};
    QTest::newRow("a remote file") << QStringList{U("sftp://serveur/srv/script.bat")};
    QTest::newRow("a web address") << QStringList{U("https://example.org/script.bat")};
    QTest::newRow("a file that is gone") << QStringList{U("@disparu.bat")};
  }
  void refusedOnATextBox() {
    QFETCH(QStringList, addresses);
    const std::unique_ptr<QMimeData> data = Addresses(Resolve(addresses, dir));
    form->RichEdit1->SetLogicText("garder");
    const auto [dragged, dropped, action] = DragAndDrop(form->RichEdit1->viewport(), data.get());
    QVERIFY(!dragged);
    QVERIFY(!dropped);
    QCOMPARE(form->RichEdit1->LogicText(), std::string("garder"));
    QCOMPARE(form->StatusText(), U("Complétez les paramètres"));
    QCOMPARE(prompts->asked.size(), std::size_t{0});
  }
};

QTEST_MAIN(DropTest)
#include "DropTest.moc"
