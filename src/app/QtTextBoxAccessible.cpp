#include "app/QtTextBoxAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <algorithm>

#include "app/QtTextBox.h"

namespace quillarde {

// What assistive technology sees of a text box: its text, caret and selection in characters,
// worked out only when asked. QScintilla's own interface counts the characters from the start
// of the text at every caret move and repaint, a pause that grows with the text (0.7 s with the
// caret at the end of 100 MB), whether anyone listens or not.
class TextBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit TextBoxAccessible(QtTextBox* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  [[nodiscard]] QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.selectableText = true;
    state.multiLine = true;
    if (Box()->isReadOnly())
      state.readOnly = true;
    else
      state.editable = true;
    return state;
  }

  void selection(int index, int* start, int* end) const override {
    const LogicRange range = Box()->LogicSelection();
    const bool selected = index == 0 && range.length > 0;
    *start = selected ? static_cast<int>(range.start) : 0;
    *end = selected ? static_cast<int>(range.start + range.length) : 0;
  }
  [[nodiscard]] int selectionCount() const override {
    return Box()->LogicSelection().length > 0 ? 1 : 0;
  }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    if (index == 0) Box()->SetLogicSelection({Box()->LogicSelection().start, 0});
  }
  void setSelection(int index, int start, int end) override {
    if (index != 0 || start < 0 || end < start) return;
    Box()->SetLogicSelection({static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)});
  }
  [[nodiscard]] int cursorPosition() const override {
    return static_cast<int>(
        Box()->LogicOf(static_cast<std::size_t>(Box()->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS))));
  }
  void setCursorPosition(int position) override {
    if (position >= 0) Box()->SetLogicSelection({static_cast<std::size_t>(position), 0});
  }
  [[nodiscard]] QString text(int start, int end) const override {
    if (start < 0 || end <= start) return {};
    const std::size_t from = Box()->ByteOf(static_cast<std::size_t>(start));
    const std::size_t to = Box()->ByteOf(static_cast<std::size_t>(end));
    const std::string_view bytes = Box()->Bytes(from, to);
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  }
  [[nodiscard]] int characterCount() const override { return static_cast<int>(Box()->LogicLength()); }
  [[nodiscard]] QRect characterRect(int offset) const override {
    QtTextBox* box = Box();
    const auto at = static_cast<unsigned long>(box->ByteOf(static_cast<std::size_t>(std::max(0, offset))));
    const auto after = static_cast<unsigned long>(box->SendScintilla(QsciScintillaBase::SCI_POSITIONAFTER, at));
    const int x = static_cast<int>(box->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, static_cast<long>(at)));
    const int y = static_cast<int>(box->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, static_cast<long>(at)));
    const int next = static_cast<int>(box->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, static_cast<long>(after)));
    const int line = static_cast<int>(box->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, at));
    const int height = static_cast<int>(box->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, static_cast<unsigned long>(line)));
    QRect rect(x, y, std::max(1, next - x), height);
    rect.moveTo(box->viewport()->mapToGlobal(rect.topLeft()));
    return rect;
  }
  [[nodiscard]] int offsetAtPoint(const QPoint& point) const override {
    const QPoint p = Box()->viewport()->mapFromGlobal(point);
    const long position = Box()->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMPOINTCLOSE,
                                               static_cast<unsigned long>(p.x()), static_cast<long>(p.y()));
    return position < 0 ? -1 : static_cast<int>(Box()->LogicOf(static_cast<std::size_t>(position)));
  }
  void scrollToSubstring(int start, int end) override {
    Box()->SendScintilla(QsciScintillaBase::SCI_SCROLLRANGE,
                         static_cast<unsigned long>(Box()->ByteOf(static_cast<std::size_t>(std::max(0, end)))),
                         static_cast<long>(Box()->ByteOf(static_cast<std::size_t>(std::max(0, start)))));
  }
  // Plain text: one run without attributes.
  [[nodiscard]] QString attributes(int /*offset*/, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

 private:
  [[nodiscard]] QtTextBox* Box() const { return static_cast<QtTextBox*>(widget()); }
};

namespace {

QAccessibleInterface* TextBoxAccessibleFactory(const QString& className, QObject* object) {
  auto* box = qobject_cast<QtTextBox*>(object);
  if (!box || className != QLatin1String(QtTextBox::staticMetaObject.className())) return nullptr;
  return new TextBoxAccessible(box);
}

}  // namespace

void InstallTextBoxAccessibility() {
  // Asked for this class before QScintilla's own factory is asked for its base classes.
  static const bool installed = (QAccessible::installFactory(TextBoxAccessibleFactory), true);
  (void)installed;
}

}  // namespace quillarde
