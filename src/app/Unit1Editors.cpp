// The editor side of the main window: the clipboard plain-text pass, the edit commands and
// their states, and the menu "Affichage".

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QToolBar>
#include <algorithm>
#include <iterator>

#include "app/QtLineBox.h"
#include "app/QtTextBox.h"
#include "app/Unit1.h"

namespace quillarde {

namespace {

// Formats that carry no content of their own (X11 selection targets such as TIMESTAMP).
bool IsContentFormat(const QString& format) { return format.contains(u'/'); }

bool IsPlainTextFormat(const QString& format) {
  return format == QStringLiteral("text/plain") || format.startsWith(QStringLiteral("text/plain;"));
}

QSettings ViewSettings() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quillarde"),
                   QStringLiteral("Quillarde"));
}

}  // namespace

// Clipboard plain-text pass ------------------------------------------------------------------

void TForm1::ApplicationEvents1Activate() {
  PlainTextClipboard();
  // Another program may have changed the clipboard while this one was in the background.
  ClipboardChanged();
}

void TForm1::PlainTextClipboard() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard->mimeData();
  // A list of files or URLs is no text: a file copy in progress must survive the switch.
  if (!data || data->hasUrls() || !data->hasText()) return;
  const QStringList formats = data->formats();
  const bool onlyPlainText = std::all_of(formats.begin(), formats.end(), [](const QString& f) {
    return !IsContentFormat(f) || IsPlainTextFormat(f);
  });
  // Already plain text alone: replacing it would change nothing but the clipboard's owner,
  // and on X11 the text would then vanish when this program ends.
  if (onlyPlainText) return;
  clipboard->setText(data->text());
}

void TForm1::ClipboardChanged() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  clipboardHoldsText_ = data && !data->hasUrls() && data->hasText();
  for (QtLineBox* box : {Edit1, Edit2, Edit3}) box->SetClipboardHoldsText(clipboardHoldsText_);
  UpdateEditActions();
}

void TForm1::BoxMouseDown() {
  PlainTextClipboard();
  statusText_->clear();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) BoxMouseDown();
  if (ZoomWheel(watched, event)) return true;
  return QMainWindow::eventFilter(watched, event);
}

// Edit commands ------------------------------------------------------------------------------

QWidget* TForm1::FocusedBox() const {
  QWidget* box = editBox_.data();
  return box && box->isVisible() && box->isEnabled() ? box : nullptr;
}

void TForm1::FocusChanged(QWidget* now) {
  const QWidget* const boxes[] = {RichEdit1, RichEdit2, RichEdit3, Edit1, Edit2, Edit3};
  const bool isBox = now && std::ranges::find(boxes, now) != std::end(boxes);
  // The menu bar, a menu or the tool bar only pass through: the actions still act on the box
  // the user was in. Leaving the application (no focus) keeps it too.
  const bool passing = !now || qobject_cast<QMenuBar*>(now) || qobject_cast<QMenu*>(now) ||
                       now == ToolBar1 || ToolBar1->isAncestorOf(now);
  if (isBox)
    editBox_ = now;
  else if (!passing)
    editBox_ = nullptr;
  UpdateEditActions();
}

void TForm1::ConnectEditActions() {
  auto onBox = [this](auto onText, auto onLine) {
    return [this, onText, onLine] {
      QWidget* box = FocusedBox();
      if (auto* text = qobject_cast<QtTextBox*>(box))
        onText(text);
      else if (auto* line = qobject_cast<QLineEdit*>(box))
        onLine(line);
    };
  };
  connect(EditCut1, &QAction::triggered, this,
          onBox([](QtTextBox* b) { b->cut(); }, [](QLineEdit* b) { b->cut(); }));
  connect(EditCopy1, &QAction::triggered, this,
          onBox([](QtTextBox* b) { b->copy(); }, [](QLineEdit* b) { b->copy(); }));
  connect(EditPaste1, &QAction::triggered, this,
          onBox([](QtTextBox* b) { b->paste(); }, [](QLineEdit* b) { b->paste(); }));
  connect(EditSelectAll1, &QAction::triggered, this,
          onBox([](QtTextBox* b) { b->selectAll(); }, [](QLineEdit* b) { b->selectAll(); }));
  connect(EditUndo1, &QAction::triggered, this,
          onBox([](QtTextBox* b) { b->undo(); }, [](QLineEdit* b) { b->undo(); }));

  // The tool bar's buttons are for the mouse: Tab never stops on them, and a click leaves
  // the focus in the box.
  for (QWidget* button : ToolBar1->findChildren<QWidget*>()) button->setFocusPolicy(Qt::NoFocus);

  // The states follow every change that can alter them, which is what an idle-time update
  // would see.
  auto update = [this] { UpdateEditActions(); };
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget*, QWidget* now) { FocusChanged(now); });
  // Asking the clipboard about its content may be a round trip to another program: it is asked
  // once per change, not at every keystroke.
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TForm1::ClipboardChanged);
  for (QMenu* menu : {Fichier1, dition1, Options1, N1})
    connect(menu, &QMenu::aboutToShow, this, update);
  for (QtTextBox* box : {RichEdit1, RichEdit2, RichEdit3}) {
    connect(box, &QsciScintilla::selectionChanged, this, update);
    connect(box, &QsciScintilla::copyAvailable, this, update);
    connect(box, &QsciScintilla::textChanged, this, update);
    connect(box, &QtTextBox::undoAvailable, this, update);
    box->viewport()->installEventFilter(this);
  }
  for (QLineEdit* box : {Edit1, Edit2, Edit3}) {
    connect(box, &QLineEdit::selectionChanged, this, update);
    connect(box, &QLineEdit::textChanged, this, update);
    box->installEventFilter(this);
  }
  ClipboardChanged();
}

void TForm1::DisconnectFromApplication() {
  disconnect(qApp, nullptr, this, nullptr);
  disconnect(QGuiApplication::clipboard(), nullptr, this, nullptr);
  for (QtTextBox* box : {RichEdit1, RichEdit2, RichEdit3}) {
    disconnect(box, nullptr, this, nullptr);
    box->viewport()->removeEventFilter(this);
  }
  for (QLineEdit* box : {Edit1, Edit2, Edit3}) {
    disconnect(box, nullptr, this, nullptr);
    box->removeEventFilter(this);
  }
}

void TForm1::UpdateEditActions() {
  bool selection = false, editable = false, holdsText = false, canUndo = false, canRedo = false;
  QWidget* box = FocusedBox();
  if (auto* text = qobject_cast<QtTextBox*>(box)) {
    selection = text->hasSelectedText();
    editable = !text->isReadOnly();
    holdsText = text->HoldsText();
    canUndo = text->isUndoAvailable();
    canRedo = text->isRedoAvailable();
  } else if (auto* line = qobject_cast<QLineEdit*>(box)) {
    selection = line->hasSelectedText();
    editable = !line->isReadOnly();
    holdsText = !line->text().isEmpty();
    canUndo = line->isUndoAvailable();
    canRedo = line->isRedoAvailable();
  }
  EditCut1->setEnabled(selection && editable);
  EditCopy1->setEnabled(selection);
  EditPaste1->setEnabled(box && editable && clipboardHoldsText_);
  EditSelectAll1->setEnabled(holdsText);
  EditUndo1->setEnabled(canUndo && editable);
  if (EditRedo1) EditRedo1->setEnabled(canRedo && editable);
}

// The menu "Affichage" ---------------------------------------------------------------------

void TForm1::CreateViewMenu() {
  ViewMenu = new QMenu(QString::fromUtf8("Affichage"), MainMenu1);
  ViewMenu->setObjectName(QStringLiteral("ViewMenu"));
  MainMenu1->insertMenu(Options1->menuAction(), ViewMenu);
  const QSettings settings = ViewSettings();
  auto item = [&](QAction*& action, const char* caption, const char* name, const char* key) {
    action = ViewMenu->addAction(QString::fromUtf8(caption));
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(true);
    action->setIconVisibleInMenu(false);
    action->setChecked(settings.value(QString::fromLatin1(key), false).toBool());
    action->setData(QString::fromLatin1(key));
  };
  item(LineNumbersOption, "Numéros de &ligne", "LineNumbersOption", "view/lineNumbers");
  item(InvisiblesOption, "&Caractères invisibles", "InvisiblesOption", "view/invisibles");
  item(BatchColouringOption, "Coloration des scripts &batch", "BatchColouringOption",
       "view/batchColouring");
  connect(ViewMenu, &QMenu::aboutToShow, this, &TForm1::UpdateEditActions);
  // Colouring a big script on or off copies it into a new document, away from the window's
  // thread as every long work.
  for (QtTextBox* box : {RichEdit1, RichEdit2})
    box->SetLongWork([this](const std::function<void()>& work) { longWork_.Run(work); });
  for (QAction* action : {LineNumbersOption, InvisiblesOption, BatchColouringOption})
    connect(action, &QAction::toggled, this, [this, action](bool on) {
      ViewSettings().setValue(action->data().toString(), on);
      ViewOptionsChange();
    });
  ViewOptionsChange();
}

void TForm1::ViewOptionsChange() {
  for (QtTextBox* box : {RichEdit1, RichEdit2, RichEdit3}) {
    box->ShowLineNumbers(LineNumbersOption->isChecked());
    box->ShowInvisibles(InvisiblesOption->isChecked());
  }
  // The two scripts are batch files; the value list is not.
  const bool colour = BatchColouringOption->isChecked();
  for (QtTextBox* box : {RichEdit1, RichEdit2}) box->ColourBatchScript(colour);
}

}  // namespace quillarde
