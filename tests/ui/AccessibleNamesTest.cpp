// What a screen reader finds in each window: every control has a name of its own.

#include <QAccessible>
#include <QCheckBox>
#include <QMap>
#include <QTest>
#include <QWidget>
#include <algorithm>

#include "../core/FakeValueListHost.h"
#include "app/Unit2.h"
#include "documents/QtReplaceDialog.h"
#include "values/Unit4.h"
#include "WindowTestSupport.h"

using namespace quillarde;

namespace {

// The roles of what a user operates; labels, panes and scroll bars speak for no command.
bool IsControl(QAccessible::Role role) {
  switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::ComboBox:
    case QAccessible::PageTab:
    case QAccessible::Slider:
      return true;
    default:
      return false;
  }
}

void Walk(QAccessibleInterface* node, QStringList& unnamed, QMap<QString, QStringList>& named,
          const QString& where) {
  // What is not shown is not read; the tests show each part of a window in turn.
  if (node == nullptr || !node->isValid() || node->state().invisible) return;
  if (IsControl(node->role())) {
    const QString name = node->text(QAccessible::Name).trimmed();
    QObject* object = node->object();
    const QString id = object && !object->objectName().isEmpty() ? object->objectName() : where;
    // "...", "+" or "x1" say nothing when read out: a name needs a word.
    const bool usable = std::count_if(name.begin(), name.end(), [](QChar c) { return c.isLetter(); }) >= 2;
    if (!usable)
      unnamed << id;
    else
      named[name] << id;
  }
  for (int i = 0; i < node->childCount(); ++i)
    Walk(node->child(i), unnamed, named, where + u'/' + QString::number(i));
}

// The controls of `window` without a name, and the names that more than one control bears.
QString Faults(QWidget* window) {
  QStringList unnamed;
  QMap<QString, QStringList> named;
  Walk(QAccessible::queryAccessibleInterface(window), unnamed, named, QStringLiteral("window"));
  QStringList faults;
  if (!unnamed.isEmpty()) faults << QStringLiteral("no name: ") + unnamed.join(u' ');
  for (auto it = named.cbegin(); it != named.cend(); ++it)
    if (it.value().size() > 1)
      faults << QStringLiteral("\"%1\" for %2").arg(it.key(), it.value().join(u' '));
  return faults.join(QStringLiteral("; "));
}

}  // namespace

class AccessibleNamesTest : public QObject, public MainWindowFixture {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(OpenWindow()); }
  void cleanup() { CloseWindow(); }

  // Every part of the main window shown in turn: folder mode with the filter, then list mode.
  void mainWindow() {
    form->CheckBox2->click();
    QCOMPARE(Faults(form.get()), QString());
    form->CheckBox3->click();
    form->GroupBox3->show();  // the sort option no user sees
    QCOMPARE(Faults(form.get()), QString());
  }

  void aboutBox() {
    TAboutBox about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QCOMPARE(Faults(&about), QString());
  }

  void listDialog() {
    FakeValueListHost host;
    TForm4 list(host, *prompts);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.Button3->show();  // "Arrêter", shown while a run lasts
    QCOMPARE(Faults(&list), QString());
  }

  void replaceDialog() {
    form->ReplaceDialog1->Execute();
    QVERIFY(QTest::qWaitForWindowExposed(form->ReplaceDialog1));
    QCOMPARE(Faults(form->ReplaceDialog1), QString());
  }
};

QTEST_MAIN(AccessibleNamesTest)
#include "AccessibleNamesTest.moc"
