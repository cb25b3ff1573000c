// The text box as the commands and the user see it: logic texts in and out unchanged,
// selections and the first visible line in logic positions (CR LF counting two), the keys of
// a plain edit box, the clipboard, the longest length.
#include <QtTest>

#include <Qsci/qscilexerbatch.h>

#include <QAccessible>

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <string>

#include "../core/Windows1252.h"
#include "app/QtTextBox.h"
#include "common/EditorBytes.h"
#include "app/Unit1.h"
#include "common/QtText.h"
#include "support/ScriptedPrompts.h"
#include "platform/CodePage.h"
#include "WindowTestSupport.h"

namespace quillarde {

using testing::Cp1252;

namespace {

std::string EveryByte() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

// Types `text` a character at a time, as a keyboard layout that has each character would.
void Type(QWidget* box, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &release);
  }
}

// A batch script of `copies` times a few lines of every kind the batch lexer tells apart.
std::string BatchScript(int copies) {
  std::string text;
  for (int i = 0; i < copies; ++i)
    text += "@echo off\r\nrem élève ² 日本\r\n:fin" + std::to_string(i) +
            "\r\nset X=%NOMREP%\r\nif exist \"C:\\a b\" goto fin\r\ncopy a b > nul\r\n";
  return text;
}

}  // namespace

class TextBoxTest : public QObject {
  Q_OBJECT

  QTemporaryDir settings_;

 private slots:
  void initTestCase() {
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
  }

  // Awkward texts through each of the window's three editors and back, byte for byte, with
  // their length and a selection of every character in logic positions.
  void awkwardTextsRoundTrip_data() {
    QTest::addColumn<QByteArray>("text");
    const std::string every = Cp1252(EveryByte());
    QTest::newRow("every byte 0x00-0xFF") << QByteArray(every.data(), qsizetype(every.size()));
    QTest::newRow("NULs") << QByteArray(1000, '\0');
    std::string c1;
    for (int i = 0; i < 40; ++i)
      for (int b = 0x80; b < 0xA0; ++b) c1 += static_cast<char>(b);
    c1 = Cp1252(c1);
    QTest::newRow("0x80-0x9F") << QByteArray(c1.data(), qsizetype(c1.size()));
    const std::string french = std::string("c\xC5\x93ur\xC2\xA0: plan\xC2\xB2 \xC2\xB9\xC2\xB3 n\xC2\xBA 1\xC2\xAA c\xC3\xB4t\xC3\xA9 cot\xC3\xA9 \xE2\x82\xAC\r\n");
    QTest::newRow("French") << QByteArray(french.data(), qsizetype(french.size()));
    QTest::newRow("line breaks") << QByteArray("a\r\nb\nc\rd\r\n\r\n\n\r");
    QTest::newRow("beyond Windows-1252") << QByteArray("日本 Ω ő Łódź 😀 e\u0301 \uFFFD a\uFEFFb\r\n");
  }
  void awkwardTextsRoundTrip() {
    QFETCH(QByteArray, text);
    const std::string logic(text.constData(), std::size_t(text.size()));
    ScriptedPrompts prompts;
    TForm1 form(&prompts);
    for (QtTextBox* box : {form.RichEdit1, form.RichEdit2, form.RichEdit3}) {
      box->SetLogicText(logic);
      QCOMPARE(box->LogicText(), logic);
      const std::size_t characters = CharactersIn(logic);
      QCOMPARE(box->LogicLength(), characters);
      QCOMPARE(box->isUndoAvailable(), false);
      for (std::size_t i = 0; i < characters; i += 1 + characters / 300) {
        box->SetLogicSelection({i, 1});
        const LogicRange range = box->LogicSelection();
        QCOMPARE(range.start, i);
        QCOMPARE(range.length, std::size_t(1));
      }
      box->ReplaceLogicText(logic + logic);
      QCOMPARE(box->LogicText(), logic + logic);
    }
  }

  // The tallest characters of a line are drawn inside it, at every text size: the first line
  // is drawn whole, and an empty line between two such lines stays empty.
  void tallCharactersStayInTheirLine_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("percent");
    for (int percent : {100, 50, 175, 400}) {
      const QByteArray size = QByteArray::number(percent) + " %";
      QTest::newRow("emoji, " + size) << QByteArray("😀") << percent;
      QTest::newRow("Chinese and Japanese, " + size) << QByteArray("日本語 中文") << percent;
      QTest::newRow("accented capitals, " + size) << QByteArray("ÉÂÅ Ç œ² Łódź") << percent;
      QTest::newRow("below the line, " + size) << QByteArray("gjpqy_ ÿ") << percent;
    }
  }
  void tallCharactersStayInTheirLine() {
    QFETCH(QByteArray, line);
    QFETCH(int, percent);
    ScriptedPrompts prompts;
    TForm1 form(&prompts);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.SetTextPercent(percent);
    QtTextBox* box = form.RichEdit1;
    const std::string text(line.constData(), std::size_t(line.size()));
    // The caret goes to the last line, away from the lines looked at.
    box->SetLogicText(text + "\r\n\r\n" + text + "\r\n");
    box->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    QApplication::processEvents();
    const QImage shot = box->viewport()->grab().toImage();
    const int height = static_cast<int>(box->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL));
    QVERIFY(shot.height() > 4 * height);
    const QRgb background = shot.pixel(shot.width() - 2, shot.height() - 2);
    auto band = [&](int line) { return shot.copy(0, line * height, shot.width(), height); };
    const QImage empty = band(1);
    int inked = 0;
    for (int y = 0; y < empty.height(); ++y)
      for (int x = 0; x < empty.width(); ++x) inked += empty.pixel(x, y) != background;
    QCOMPARE(inked, 0);
    QCOMPARE(band(0), band(2));
  }

  // Copied from one editor and pasted into another, every byte but NUL arrives; a lone CR or
  // LF arrives as the CR LF of a pasted line break.
  void everyByteThroughTheClipboard() {
    ScriptedPrompts prompts;
    TForm1 form(&prompts);
    std::string every = EveryByte();
    form.RichEdit1->SetLogicText(Cp1252(every) + "日本 😀");
    form.RichEdit1->selectAll();
    form.RichEdit1->copy();
    form.RichEdit2->SetLogicText("<>");
    form.RichEdit2->SetLogicSelection({1, 0});
    form.RichEdit2->paste();
    every.replace(0x0D, 1, "\r\n");
    every.replace(0x0A, 1, "\r\n");
    every[0] = ' ';  // QScintilla copies a NUL as a space (a clipboard text ends at a NUL)
    QCOMPARE(form.RichEdit2->LogicText(), "<" + Cp1252(every) + "日本 😀>");
  }

  void selectionInLogicPositions_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::newRow("first line") << 0 << 2;
    QTest::newRow("after one break") << 5 << 3;
    QTest::newRow("across a break") << 1 << 5;
    QTest::newRow("accented and euro") << 9 << 4;
    QTest::newRow("caret at the end") << 16 << 0;
  }
  void selectionInLogicPositions() {
    QFETCH(int, start);
    QFETCH(int, length);
    QtTextBox box;
    const std::string text = std::string("\xC3\xA9" "b\r\ncd\xE2\x82\xAC" "e\r\nf\xC2\xA0" "gh\xC5\x93i");
    QCOMPARE(CharactersIn(text), std::size_t(16));
    box.SetLogicText(text);
    box.SetLogicSelection({std::size_t(start), std::size_t(length)});
    const LogicRange range = box.LogicSelection();
    QCOMPARE(range.start, std::size_t(start));
    QCOMPARE(range.length, std::size_t(length));
    QCOMPARE(FromQt(box.selectedText()), testing::CharactersOf(text, std::size_t(start), std::size_t(length)));
    // Past the end is the end.
    box.SetLogicSelection({100, 5});
    QCOMPARE(box.LogicSelection().start, CharactersIn(text));
  }

  // Logic positions stay right after each kind of edit, the box's own document switch (batch
  // colouring) included: every position of the text maps to itself and to its character. With
  // a long text after the edit, the positions far behind it have moved too: they are asked
  // once before the edit, so that what was counted then is out of date.
  void positionsFollowEdits_data() {
    QTest::addColumn<int>("edit");
    QTest::addColumn<int>("tailLines");
    const char* const edits[] = {"typed, accents and a line break", "pasted lines",
                                 "a stretch replaced across lines", "deleted back over a line break",
                                 "undone", "coloured as a batch script"};
    for (int edit = 0; edit < 6; ++edit) {
      QTest::newRow(edits[edit]) << edit << 0;
      QTest::newRow((std::string(edits[edit]) + ", 60 KB after").c_str()) << edit << 2000;
    }
  }
  void positionsFollowEdits() {
    QFETCH(int, edit);
    QFETCH(int, tailLines);
    QtTextBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    std::string start("\xC3\xA9t\xC3\xA9\r\nc\xC5\x93ur \xE2\x82\xAC\r\n\r\nfin\xC2\xA0!");
    // cœur 日本 😀, e and a combining accent, a no-break space and ²
    for (int i = 0; i < tailLines; ++i)
      start += "\r\nc\xC5\x93ur \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80 e\xCC\x81\xC2\xA0\xC2\xB2";
    box.SetLogicText(start);
    box.SetLogicSelection({box.LogicLength() - 1, 1});
    QCOMPARE(FromQt(box.selectedText()), testing::CharactersOf(start, CharactersIn(start) - 1, 1));
    box.SetLogicSelection({6, 0});
    switch (edit) {
      case 0:
        Type(&box, U("à²\u00A0"));
        QTest::keyClick(&box, Qt::Key_Return);
        Type(&box, U("Œ"));
        break;
      case 1:
        QApplication::clipboard()->setText(U("une\nd€ux\r\ntrois"));
        box.paste();
        break;
      case 2:
        box.ReplaceLogicRange({3, 9}, std::string("\xC2\xB9\r\n\xC3\xA8"));
        break;
      case 3:
        box.SetLogicSelection({7, 0});
        QTest::keyClick(&box, Qt::Key_Backspace);
        QTest::keyClick(&box, Qt::Key_Backspace);
        break;
      case 4:
        Type(&box, U("éé"));
        box.undo();
        break;
      default:
        Type(&box, U("ï"));
        box.ColourBatchScript(true);
        break;
    }
    const std::string text = box.LogicText();
    const std::size_t characters = CharactersIn(text);
    QCOMPARE(box.LogicLength(), characters);
    for (std::size_t i = 0; i <= characters; ++i) {
      // In the long text: the start, a spread of positions and its end.
      if (tailLines && i > 40 && i % 97 != 0 && i + 40 < characters) continue;
      box.SetLogicSelection({i, 1});
      const LogicRange range = box.LogicSelection();
      QCOMPARE(range.start, i);
      QCOMPARE(range.length, std::size_t(i < CharactersIn(text) ? 1 : 0));
      QCOMPARE(FromQt(box.selectedText()), testing::CharactersOf(text, i, 1));
    }
  }

  // However the text came in and however big it is, once the box is idle every byte has the
  // style the batch lexer gives the whole text in one pass.
  void batchColouringAsTheLexerColoursTheWholeText_data() {
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("how");
    QTest::newRow("coloured after the text is in") << 3 << 0;
    QTest::newRow("text set once coloured") << 3 << 1;
    QTest::newRow("text replaced once coloured") << 3 << 2;
    QTest::newRow("big text, coloured after") << 40000 << 0;
    QTest::newRow("big text replaced, scrolled to its end") << 40000 << 3;
  }

  void batchColouringAsTheLexerColoursTheWholeText() {
    QFETCH(int, copies);
    QFETCH(int, how);
    const std::string text = BatchScript(copies);
    QsciScintilla reference;
    reference.setUtf8(true);
    reference.setLexer(new QsciLexerBatch(&reference));
    reference.SendScintilla(QsciScintillaBase::SCI_SETTEXT, text.c_str());
    reference.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);

    QtTextBox box;
    box.resize(400, 300);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    if (how == 0) {
      box.SetLogicText(text);
      box.ColourBatchScript(true);
    } else {
      box.ColourBatchScript(true);
      box.SetLogicText(how == 1 ? text : "avant");
      if (how >= 2) box.ReplaceLogicText(text);
      if (how == 3) box.SetLogicSelection({box.LogicLength(), 0});
    }
    QCOMPARE(box.LogicText(), text);
    const long length = box.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    QTRY_COMPARE_WITH_TIMEOUT(box.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED), length,
                              60000);
    QCOMPARE(StylesOf(box), StylesOf(reference));
    QVERIFY(StylesOf(box).find_first_not_of('\0') != std::string::npos);

    box.ColourBatchScript(false);
    QCOMPARE(box.LogicText(), text);
    QCOMPARE(StylesOf(box).find_first_not_of('\0'), std::string::npos);
  }

  void commandTextsAndTheHistory() {
    QtTextBox box;
    box.SetLogicText("un\r\ndeux");
    QVERIFY(!box.isUndoAvailable());
    box.ReplaceLogicText("trois");
    QCOMPARE(box.LogicText(), std::string("trois"));
    QVERIFY(box.isUndoAvailable());
    box.undo();
    QCOMPARE(box.LogicText(), std::string("un\r\ndeux"));
    // A command's text starts the history afresh.
    box.SetLogicText("quatre");
    QVERIFY(!box.isUndoAvailable());
    box.undo();
    QCOMPARE(box.LogicText(), std::string("quatre"));
  }

  // One stretch replaced in logic positions, the rest untouched; one step that undo takes
  // back whole. The text has multibyte characters (é, €, no-break space, œ) before most ranges.
  void replaceLogicRange_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("replacement");  // UTF-8
    QTest::newRow("start") << 0 << 2 << QByteArray("\xC5\x93" "A");
    QTest::newRow("middle, after multibyte characters") << 5 << 2 << QByteArray("xyz");
    QTest::newRow("end") << 16 << 0 << QByteArray("\r\nfin \xE2\x82\xAC");
    QTest::newRow("across a line break") << 7 << 4 << QByteArray("-");
    QTest::newRow("a line break put in") << 12 << 0 << QByteArray("\r\n");
    QTest::newRow("deleted, after œ") << 15 << 1 << QByteArray("");
    QTest::newRow("whole text") << 0 << 16 << QByteArray("\xC2\xB2\xC2\xB9");
  }
  void replaceLogicRange() {
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QByteArray, replacement);
    const std::string text = std::string("\xC3\xA9" "b\r\ncd\xE2\x82\xAC" "e\r\nf\xC2\xA0" "gh\xC5\x93i");
    const std::string inserted = std::string(replacement.toStdString());
    QtTextBox box;
    box.SetLogicText(text);
    box.ReplaceLogicRange({std::size_t(start), std::size_t(length)}, inserted);
    const std::string expected =
        testing::ReplacedCharacters(text, std::size_t(start), std::size_t(length), inserted);
    QCOMPARE(box.LogicText(), expected);
    QCOMPARE(box.LogicLength(), CharactersIn(expected));
    QVERIFY(box.isUndoAvailable());
    box.undo();
    QCOMPARE(box.LogicText(), text);
    QVERIFY(!box.isUndoAvailable());
  }

  // Every kind of edit tells the window at once that the text changed (and when its line count
  // did); a change made past the box's own edits is told from the event loop.
  void changesAreAnnounced() {
    QtTextBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.SetLogicText("un");
    box.SetLogicSelection({2, 0});
    QSignalSpy text(&box, &QsciScintilla::textChanged);
    QSignalSpy lines(&box, &QsciScintilla::linesChanged);
    QSignalSpy undo(&box, &QtTextBox::undoAvailable);
    Type(&box, U("é"));
    QCOMPARE(text.size(), 1);
    QCOMPARE(lines.size(), 0);
    QCOMPARE(undo.size(), 1);
    QTest::keyClick(&box, Qt::Key_Return);
    QCOMPARE(text.size(), 2);
    QCOMPARE(lines.size(), 1);
    QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(text.size(), 3);
    QCOMPARE(lines.size(), 2);
    box.undo();
    QCOMPARE(text.size(), 4);
    QCOMPARE(box.LogicText(), std::string("un\xC3\xA9\r\n"));
    box.selectAll();
    box.cut();
    QCOMPARE(text.size(), 5);
    box.paste();
    QCOMPARE(text.size(), 6);
    box.ReplaceLogicRange({0, 2}, "deux");
    QCOMPARE(text.size(), 7);
    QCOMPARE(lines.size(), 5);  // Return, Backspace, undo, cut, paste
    box.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, "trois ");
    QTRY_COMPARE(text.size(), 8);
    QCOMPARE(box.LogicText(), std::string("trois deux\xC3\xA9\r\n"));
  }

  // What assistive technology reads: the text, the caret and the selection in characters.
  void accessibleText() {
    QtTextBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const std::string text = std::string("\xC3\xA9" "b\r\ncd\xE2\x82\xAC" "e\r\nf\xC2\xA0" "gh\xC5\x93i");
    box.SetLogicText(text);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
    QVERIFY(accessible);
    QAccessibleTextInterface* read = accessible->textInterface();
    QVERIFY(read);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QCOMPARE(read->characterCount(), 16);
    QCOMPARE(read->text(0, 16), U("éb\r\ncd€e\r\nf\u00A0ghœi"));  // line breaks count two
    QCOMPARE(read->text(5, 9), U("d€e\r"));
    box.SetLogicSelection({9, 4});
    int start = -1, end = -1;
    QCOMPARE(read->selectionCount(), 1);
    read->selection(0, &start, &end);
    QCOMPARE(std::pair(start, end), std::pair(9, 13));
    QCOMPARE(read->cursorPosition(), 13);
    read->setSelection(0, 6, 8);
    QCOMPARE(box.LogicSelection().start, std::size_t(6));
    QCOMPARE(box.LogicSelection().length, std::size_t(2));
    read->setCursorPosition(15);
    QCOMPARE(box.LogicSelection().start, std::size_t(15));
    QCOMPARE(read->selectionCount(), 0);
    QVERIFY(read->characterRect(15).isValid());
  }

  // An input method is given the caret's line and positions in characters within it.
  void inputMethodSeesTheCaretsLine() {
    QtTextBox box;
    box.SetLogicText(std::string("\xC3\xA9\xE2\x82\xAC\r\nab \xC5\x93" "cd\r\nxy"));
    box.SetLogicSelection({5, 3});  // "b œ", the caret after œ
    auto query = [&box](Qt::InputMethodQuery q) { return static_cast<QWidget&>(box).inputMethodQuery(q); };
    QCOMPARE(query(Qt::ImSurroundingText).toString(), U("ab œcd"));
    QCOMPARE(query(Qt::ImCursorPosition).toInt(), 4);
    QCOMPARE(query(Qt::ImAnchorPosition).toInt(), 1);
    QCOMPARE(query(Qt::ImCurrentSelection).toString(), U("b œ"));
    box.SetLogicSelection({12, 0});
    QCOMPARE(query(Qt::ImSurroundingText).toString(), U("xy"));
    QCOMPARE(query(Qt::ImCursorPosition).toInt(), 0);
  }

  void firstVisibleLine() {
    QtTextBox box;
    box.resize(300, 200);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    std::string text;
    for (int i = 0; i < 200; ++i) text += "ligne\r\n";
    box.SetLogicText(text);
    box.SetFirstVisibleLine(50);
    QCOMPARE(box.FirstVisibleLine(), std::size_t(50));
    // Scrolling stops where the text can scroll no further.
    box.SetFirstVisibleLine(100000);
    QVERIFY(box.FirstVisibleLine() > 150 && box.FirstVisibleLine() <= 200);
    QCOMPARE(std::size_t(box.verticalScrollBar()->value()), box.FirstVisibleLine());
    box.SetLogicText("x");
    QCOMPARE(box.FirstVisibleLine(), std::size_t(0));
  }

  void looksLikeAPlainEditBox() {
    QtTextBox box;
    const QString family = [&] {
      char name[64] = {};
      box.SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, QsciScintillaBase::STYLE_DEFAULT,
                        static_cast<void*>(name));
      return QString::fromLatin1(name);
    }();
    QCOMPARE(family, U("Courier New"));
    QFont font(U("Courier New"));
    font.setPixelSize(13);
    const QFontMetrics metrics(font);
    const long width = box.SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH,
                                         QsciScintillaBase::STYLE_DEFAULT, "MMMMMMMMMM");
    QVERIFY2(qAbs(width - QFontMetricsF(font).horizontalAdvance(U("MMMMMMMMMM"))) < 1.0,
             qPrintable(QString::number(width)));
    QCOMPARE(box.wrapMode(), QsciScintilla::WrapNone);
    QCOMPARE(box.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(box.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(box.eolMode(), QsciScintilla::EolWindows);
    // The longest text may pass 2 GB as UTF-8.
    QCOMPARE(box.SendScintilla(QsciScintillaBase::SCI_GETDOCUMENTOPTIONS) &
                 QsciScintillaBase::SC_DOCUMENTOPTION_TEXT_LARGE,
             long(QsciScintillaBase::SC_DOCUMENTOPTION_TEXT_LARGE));
    for (int margin = 0; margin < 5; ++margin)
      QCOMPARE(box.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, margin), 0L);
    QCOMPARE(box.SendScintilla(QsciScintillaBase::SCI_GETVIEWWS), 0L);
    QCOMPARE(box.SendScintilla(QsciScintillaBase::SCI_GETVIEWEOL), 0L);
  }

  // The keys of a plain edit box do what they do there; Scintilla's extra ones do nothing.
  void keysOfAPlainEditBox_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("expected");  // after the key and typing "#"
    const int ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, alt = Qt::AltModifier;
    // Text "ab cd\r\nef gh", caret after "ab c" (position 4).
    QTest::newRow("left") << int(Qt::Key_Left) << 0 << "ab #cd\r\nef gh";
    QTest::newRow("word left") << int(Qt::Key_Left) << ctrl << "ab #cd\r\nef gh";
    QTest::newRow("home") << int(Qt::Key_Home) << 0 << "#ab cd\r\nef gh";
    QTest::newRow("end") << int(Qt::Key_End) << 0 << "ab cd#\r\nef gh";
    QTest::newRow("down") << int(Qt::Key_Down) << 0 << "ab cd\r\nef g#h";
    QTest::newRow("document end") << int(Qt::Key_End) << ctrl << "ab cd\r\nef gh#";
    QTest::newRow("shift home replaces") << int(Qt::Key_Home) << shift << "#d\r\nef gh";
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << 0 << "ab #d\r\nef gh";
    QTest::newRow("delete") << int(Qt::Key_Delete) << 0 << "ab c#\r\nef gh";
    QTest::newRow("word delete left") << int(Qt::Key_Backspace) << ctrl << "ab #d\r\nef gh";
    QTest::newRow("return") << int(Qt::Key_Return) << 0 << "ab c\r\n#d\r\nef gh";
    QTest::newRow("select all") << int(Qt::Key_A) << ctrl << "#";
    QTest::newRow("AltGr as Ctrl+Alt types") << int(Qt::Key_At) << (ctrl | alt) << "ab c@#d\r\nef gh";
    // Scintilla's own: none changes the text or moves the caret.
    QTest::newRow("line duplicate") << int(Qt::Key_D) << ctrl << "ab c#d\r\nef gh";
    QTest::newRow("line cut") << int(Qt::Key_L) << ctrl << "ab c#d\r\nef gh";
    QTest::newRow("line delete") << int(Qt::Key_L) << (ctrl | shift) << "ab c#d\r\nef gh";
    QTest::newRow("line copy") << int(Qt::Key_T) << (ctrl | shift) << "ab c#d\r\nef gh";
    QTest::newRow("transpose") << int(Qt::Key_T) << ctrl << "ab c#d\r\nef gh";
    QTest::newRow("lower case") << int(Qt::Key_U) << ctrl << "ab c#d\r\nef gh";
    QTest::newRow("upper case") << int(Qt::Key_U) << (ctrl | shift) << "ab c#d\r\nef gh";
    QTest::newRow("delete line left") << int(Qt::Key_Backspace) << (ctrl | shift) << "ab c#d\r\nef gh";
    QTest::newRow("delete line right") << int(Qt::Key_Delete) << (ctrl | shift) << "ab c#d\r\nef gh";
    QTest::newRow("paragraph down") << int(Qt::Key_BracketRight) << ctrl << "ab c#d\r\nef gh";
    QTest::newRow("line scroll") << int(Qt::Key_Down) << ctrl << "ab c#d\r\nef gh";
    QTest::newRow("word part") << int(Qt::Key_Slash) << ctrl << "ab c#d\r\nef gh";
    QTest::newRow("rectangle down") << int(Qt::Key_Down) << (alt | shift) << "ab c#d\r\nef gh";
    QTest::newRow("selection duplicate") << int(Qt::Key_D) << (ctrl | shift) << "ab c#d\r\nef gh";
    QTest::newRow("overtype") << int(Qt::Key_Insert) << 0 << "ab c#d\r\nef gh";
    QTest::newRow("home display") << int(Qt::Key_Home) << alt << "ab c#d\r\nef gh";
  }
  void keysOfAPlainEditBox() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, expected);
    QtTextBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.SetLogicText("ab cd\r\nef gh");
    box.SetLogicSelection({4, 0});
    box.setFocus();
    QTest::keyClick(&box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTest::keyClick(&box, Qt::Key_NumberSign);
    QCOMPARE(ToQt(box.LogicText()), expected);
    QCOMPARE(box.SendScintilla(QsciScintillaBase::SCI_GETZOOM), 0L);
  }

  void undoKeys() {
    QtTextBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.SetLogicText("ab");
    box.SetLogicSelection({2, 0});
    QTest::keyClicks(&box, U("cd"));
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box.LogicText(), std::string("ab"));
    QTest::keyClick(&box, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(box.LogicText(), std::string("abcd"));
    QTest::keyClick(&box, Qt::Key_Backspace, Qt::AltModifier);
    QCOMPARE(box.LogicText(), std::string("ab"));
  }

  // Typed and pasted text as the logic holds it: every character as it is, every line break
  // CR LF; copied text leaves with LF line breaks and its no-break spaces.
  void typedPastedAndCopiedText() {
    QtTextBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setFocus();
    Type(&box, U("cœur\u00A0¹²³ªº"));
    QCOMPARE(box.LogicText(), std::string("cœur\u00A0¹²³ªº"));

    QApplication::clipboard()->setText(U("a€\U0001F600ĉb\nc\rd\r\ne"));
    box.SetLogicText("");
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box.LogicText(), std::string("a€\U0001F600ĉb\r\nc\r\nd\r\ne"));
    QCOMPARE(box.LogicLength(), std::size_t(14));
    // Over a selection, with Shift+Insert: the selection replaced, the caret after the pasted
    // text, one step for undo.
    QApplication::clipboard()->setText(U("é\nœ"));
    box.SetLogicText(std::string("a€bc\r\nd"));
    box.SetLogicSelection({2, 4});
    QTest::keyClick(&box, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(box.LogicText(), std::string("a€é\r\nœd"));
    QCOMPARE(box.LogicSelection().start, std::size_t(6));
    QCOMPARE(box.LogicSelection().length, std::size_t(0));
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box.LogicText(), std::string("a€bc\r\nd"));

    box.SetLogicText(std::string("x\u00A0y\r\nz"));
    box.selectAll();
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), U("x\u00A0y\nz"));
    // Files on the clipboard are no text.
    auto* files = new QMimeData;
    files->setUrls({QUrl::fromLocalFile(U("/tmp/a.txt"))});
    files->setText(U("/tmp/a.txt"));
    QApplication::clipboard()->setMimeData(files);
    QVERIFY(!box.CanPaste());
    box.paste();
    QCOMPARE(box.LogicText(), std::string("x\u00A0y\r\nz"));
  }

  // The longest length counts characters of the logic text, whatever their UTF-8 size.
  void longestLength() {
    QtTextBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setMaxLength(8);
    box.SetLogicText(std::string("é€é"));
    box.SetLogicSelection({3, 0});
    box.setFocus();
    Type(&box, U("abcdefg"));
    QCOMPARE(box.LogicText(), std::string("é€éabcde"));
    box.SetLogicText(std::string("é€éabc"));
    box.SetLogicSelection({6, 0});
    QTest::keyClick(&box, Qt::Key_Return);  // CR LF: two characters, 8 in all
    QTest::keyClick(&box, Qt::Key_Return);
    QCOMPARE(box.LogicText(), std::string("é€éabc\r\n"));
    QApplication::clipboard()->setText(U("z"));
    box.paste();
    QCOMPARE(box.LogicText(), std::string("é€éabc\r\n"));
    box.SetLogicSelection({0, 3});
    QApplication::clipboard()->setText(U("œœœ"));
    box.paste();
    QCOMPARE(box.LogicText(), std::string("œœœabc\r\n"));
  }

  void frenchContextMenu() {
    QtTextBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.SetLogicText("abc");
    box.SetLogicSelection({0, 1});
    QApplication::clipboard()->setText(U("x"));
    QStringList items;
    WhenPopup([&](QWidget* popup) {
      for (QAction* a : popup->actions())
        items << (a->isSeparator() ? U("-") : a->text().section(u'\t', 0, 0) + (a->isEnabled() ? U("") : U(" (off)")));
      popup->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), box.mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(box.viewport(), &event);
    QTRY_VERIFY(!items.isEmpty());
    QCOMPARE(items, (QStringList{U("&Annuler (off)"), U("&Rétablir (off)"), U("-"), U("Co&uper"),
                                 U("&Copier"), U("Co&ller"), U("&Supprimer"), U("-"),
                                 U("&Tout sélectionner")}));
  }

  // A line of a million characters is held, and the box scrolls along it.
  void millionCharacterLine() {
    QtTextBox box;
    box.resize(300, 200);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    std::string line(999999, 'x');
    line += "é";
    box.SetLogicText(line);
    box.SetLogicSelection({1000000, 0});
    QTest::qWait(20);
    QVERIFY(box.horizontalScrollBar()->value() > 0);
    QCOMPARE(box.LogicSelection().start, std::size_t(1000000));
    QCOMPARE(box.LogicText(), line);
  }
};

}  // namespace quillarde

QTEST_MAIN(quillarde::TextBoxTest)
#include "TextBoxTest.moc"
