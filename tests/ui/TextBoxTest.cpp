// The text box as the commands see it: logic texts in and out unchanged, selections and the
// first visible line in logic positions (CR LF counting two).
#include <QtTest>
#include <string>

#include "app/QtTextBox.h"

namespace quillarde {

class TextBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void logicTextRoundTrips() {
    QtTextBox box;
    const std::string text = "ab\r\n\r\nc\xE9\x9C\r\n";
    box.SetLogicText(text);
    QCOMPARE(box.LogicText(), text);
  }

  void selectionInLogicPositions_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::newRow("first line") << 0 << 2;
    QTest::newRow("after one break") << 4 << 3;
    QTest::newRow("across a break") << 1 << 4;
    QTest::newRow("caret at the end") << 13 << 0;
  }
  void selectionInLogicPositions() {
    QFETCH(int, start);
    QFETCH(int, length);
    QtTextBox box;
    box.SetLogicText("ab\r\ncde\r\nfghi");
    box.SetLogicSelection({std::size_t(start), std::size_t(length)});
    const LogicRange range = box.LogicSelection();
    QCOMPARE(range.start, std::size_t(start));
    QCOMPARE(range.length, std::size_t(length));
  }

  void replaceIsOneUndoableStep() {
    QtTextBox box;
    box.SetLogicText("un\r\ndeux");
    box.ReplaceLogicText("trois");
    QCOMPARE(box.LogicText(), std::string("trois"));
    box.undo();
    QCOMPARE(box.LogicText(), std::string("un\r\ndeux"));
  }
};

}  // namespace quillarde

QTEST_MAIN(quillarde::TextBoxTest)
#include "TextBoxTest.moc"
