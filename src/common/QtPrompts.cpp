#include "common/QtPrompts.h"

#include <QApplication>
#include <algorithm>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStringList>
#include <algorithm>
#include <QVBoxLayout>

#include "app/QtEditMenu.h"
#include "common/QtText.h"

namespace quillarde {

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// Message texts carry CR LF; the box shows real line breaks.
QString MessageText(const std::string& text) { return ToEditor(text); }

// Qt's box wraps any text wider than about half the screen; ours shows the message's own lines
// as they are. A label at least as wide as its longest line never wraps, whatever width Qt
// picks for the box, so the label gets that minimum width whenever the box can be as wide:
// up to the limit Qt puts on a box (the screen on small screens, else 1000 pixels and 480 less
// than the screen). A longer line still wraps inside the screen.
class UnwrappedMessageBox final : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QScreen* shown = screen();
    if (label != nullptr && shown != nullptr && layout() != nullptr) {
      label->setMinimumWidth(0);
      label->setWordWrap(false);
      layout()->activate();
      const int lineWidth = label->sizeHint().width();
      const int boxWidth = layout()->totalMinimumSize().width();
      const int screenWidth = shown->availableGeometry().width();
      const int limit = screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
      if (boxWidth <= limit) label->setMinimumWidth(lineWidth);
    }
    QMessageBox::showEvent(event);  // Qt lays the box out and centres it
  }
};

// A message repeats what the user typed (a folder, a file name): shown as plain text, so that a
// name such as "<b>" is neither taken for markup nor joins the lines into one.
void ShowPlainText(QMessageBox& box) { box.setTextFormat(Qt::PlainText); }

// The boxes have no owner window, so they come up centred on the screen as the platform's do.
void ShowBox(QMessageBox::Icon icon, const QString& caption, const std::string& text) {
  UnwrappedMessageBox box(icon, caption, MessageText(text), QMessageBox::NoButton);
  ShowPlainText(box);
  QPushButton* ok = box.addButton(Utf8("OK"), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.exec();
}

QString ApplicationTitleCaption() { return QApplication::applicationDisplayName(); }

// An entry's place in the list (the list's size when none), whichever form of it Qt hands back.
qsizetype EntryIndex(const QStringList& filters, const QString& shown) {
  const qsizetype i = filters.indexOf(shown);
  if (i >= 0) return i;
  return std::find_if(filters.begin(), filters.end(),
                      [&](const QString& f) { return f.startsWith(shown + u' '); }) -
         filters.begin();
}

// The extension a save names a file with under the entry of `pattern`: "bat" for "*.bat";
// `remembered` for a pattern that names no one extension ("*.*", "*.txt;*.log").
QString EntryExtension(const QString& pattern, const QString& remembered) {
  static const QString kWildcards = QStringLiteral("*?[;");
  if (!pattern.startsWith(QStringLiteral("*.")) || pattern.size() == 2) return remembered;
  const QString extension = pattern.mid(2);
  for (const QChar c : extension)
    if (kWildcards.contains(c) || c == u'.') return remembered;
  return extension;
}

// Qt's own dialog, so that it speaks French with Qt's translations whatever the desktop. A save
// dialog asks before it accepts the name of an existing file; an open dialog accepts any name.
std::optional<FileDialogAnswer> RunFileDialog(const FileDialogRequest& request, bool save) {
  QFileDialog dialog(QApplication::activeWindow(), ToQt(request.title));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);
  const QStringList filters = QtFileFilter(ToQt(request.filter)).split(QStringLiteral(";;"));
  dialog.setNameFilters(filters);
  if (request.entry >= 1 && request.entry <= filters.size())
    dialog.selectNameFilter(filters[request.entry - 1]);
  if (!request.fileName.empty()) dialog.selectFile(ToQt(request.fileName));
  if (save) {
    // A name typed without an extension takes the one of the entry shown, so that a batch
    // save is never named .txt; an entry for every name ("*.*") keeps the remembered one.
    const QStringList parts = ToQt(request.filter).split(u'|');
    const QString remembered = ToQt(request.defaultExtension);
    auto follow = [&dialog, &filters, parts, remembered](const QString& shown) {
      const qsizetype i = EntryIndex(filters, shown);
      const QString pattern = 2 * i + 1 < parts.size() ? parts[2 * i + 1] : QString();
      dialog.setDefaultSuffix(EntryExtension(pattern, remembered));
    };
    follow(dialog.selectedNameFilter());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, follow);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString file = dialog.selectedFiles().front();
  FileDialogAnswer answer;
  answer.fileName = FromQt(file);
  answer.nameFits = ToQt(answer.fileName) == file;
  const qsizetype chosen = EntryIndex(filters, dialog.selectedNameFilter());
  answer.entry = chosen < filters.size() ? static_cast<int>(chosen) + 1 : 1;
  return answer;
}

}  // namespace

void QtPrompts::Message(const std::string& text) {
  ShowBox(QMessageBox::NoIcon, ApplicationTitleCaption(), text);
}

bool QtPrompts::Confirm(const std::string& text) {
  UnwrappedMessageBox box(QMessageBox::Question, Utf8("Confirmation"), MessageText(text),
                          QMessageBox::NoButton);
  ShowPlainText(box);
  QPushButton* yes = box.addButton(Utf8("&Oui"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(Utf8("&Non"), QMessageBox::NoRole);
  box.setDefaultButton(yes);
  box.setEscapeButton(no);
  box.exec();
  return box.clickedButton() == yes;
}

void QtPrompts::Information(const std::string& text) {
  ShowBox(QMessageBox::Information, Utf8("Information"), text);
}

void QtPrompts::Error(const std::string& text) {
  ShowBox(QMessageBox::Critical, Utf8("Erreur"), text);
}

void QtPrompts::ApplicationError(const std::string& text) {
  ShowBox(QMessageBox::Critical, ApplicationTitleCaption(), text);
}

std::optional<std::string> QtPrompts::InputBox(const std::string& caption,
                                               const std::string& prompt,
                                               const std::string& initial) {
  QDialog dialog;
  dialog.setWindowTitle(ToQt(caption));
  auto* layout = new QVBoxLayout(&dialog);
  auto* label = new QLabel(MessageText(prompt), &dialog);
  label->setTextFormat(Qt::PlainText);
  layout->addWidget(label);
  auto* entry = new QLineEdit(ToQt(initial), &dialog);
  entry->setMaxLength(255);
  UseLetteredMenu(entry);
  entry->selectAll();
  layout->addWidget(entry);
  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* ok = buttons->addButton(Utf8("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(Utf8("Annuler"), QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  dialog.setMinimumWidth(340);
  entry->setFocus();
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return FromQt(entry->text());
}

std::optional<std::string> QtPrompts::ChooseFolder(const std::string& instruction) {
  // Read-only: the chooser offers no button for making a new folder.
  const QString folder =
      QFileDialog::getExistingDirectory(QApplication::activeWindow(), ToQt(instruction), QString(),
                                        QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly);
  if (folder.isEmpty()) return std::nullopt;
  return FromQt(folder);
}

std::optional<std::string> QtPrompts::ChooseFileToOpen(const std::string& filter) {
  const QString file =
      QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), QString(),
                                   QtFileFilter(ToQt(filter)), nullptr,
                                   QFileDialog::HideNameFilterDetails);
  if (file.isEmpty()) return std::nullopt;
  return FromQt(file);
}

std::optional<FileDialogAnswer> QtPrompts::ChooseDocumentToOpen(const FileDialogRequest& request) {
  return RunFileDialog(request, false);
}

std::optional<FileDialogAnswer> QtPrompts::ChooseDocumentToSave(const FileDialogRequest& request) {
  return RunFileDialog(request, true);
}

QString QtFileFilter(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
    // "*.*" means every name there; Qt would take it for names holding a dot.
    for (QString& pattern : patterns)
      if (pattern == QStringLiteral("*.*")) pattern = QStringLiteral("*");
    // Qt reads the patterns from the parentheses that end each entry, and the dialogs hide
    // those (HideNameFilterDetails): the user sees the entry's own label, "(*.*)" included.
    filters << parts[i].trimmed() + QStringLiteral(" (") + patterns.join(u' ') + u')';
  }
  return filters.join(QStringLiteral(";;"));
}

}  // namespace quillarde
