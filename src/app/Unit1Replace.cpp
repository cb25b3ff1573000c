// Find and replace in the text of the active tab, through the modeless replace dialog.

#include <QToolButton>

#include "app/QtTextBox.h"
#include "app/Unit1.h"
#include "common/Failure.h"
#include "common/QtText.h"
#include "documents/FindReplace.h"
#include "documents/QtReplaceDialog.h"

namespace quillarde {

namespace {

// A dialog text as the logic holds it. Composed first, so that a letter typed as a base and a
// combining accent is the one Windows-1252 character; `exact` is false when some character has
// no Windows-1252 form (it would become '?').
std::string LogicOf(const QString& typed, bool* exact = nullptr) {
  const QString composed = typed.normalized(QString::NormalizationForm_C);
  std::string text = FromEditor(composed);
  if (exact) *exact = ToEditor(text) == composed;
  return text;
}

TextSelection SelectionOf(const QtTextBox& box) {
  const LogicRange range = box.LogicSelection();
  return {range.start, range.length};
}

// A find text with a character that no text can hold is never found: its '?' stand-in would
// match real question marks.
FindResult NeverFound(const std::string& find) {
  FindResult result;
  result.outcome = FindOutcome::NotFound;
  result.message = NotFoundMessage(find);
  return result;
}

void Select(QtTextBox& box, TextSelection selection) {
  box.SetLogicSelection(LogicRange{selection.start, selection.length});
}

}  // namespace

void TForm1::ReplaceDialogDeleter::operator()(QtReplaceDialog* dialog) const { delete dialog; }

void TForm1::SetUpReplace() {
  ReplaceDialog1 = new QtReplaceDialog(this);
  replaceDialogOwner_.reset(ReplaceDialog1);
  ReplaceDialog1->setFont(font());
  connect(ReplaceDialog1, &QtReplaceDialog::Find, this, &TForm1::ReplaceDialog1Find);
  connect(ReplaceDialog1, &QtReplaceDialog::Replace, this, &TForm1::ReplaceDialog1Replace);
  // Hint "Remplacer|Fonction chercher-remplacer ": the tooltip shows the part before the bar.
  ToolButton13->setToolTip(QStringLiteral("Remplacer"));
  ToolButton13->setAccessibleDescription(QStringLiteral("Fonction chercher-remplacer "));
}

void TForm1::Remplacer1Click() { ReplaceDialog1->Execute(); }

void TForm1::ToolButton13Click() { ReplaceDialog1->Execute(); }

void TForm1::ReplaceDialog1Find() {
  if (!(ReplaceDialog1->CurrentOptions() & QtReplaceDialog::frFindNext)) return;
  FindNextInActiveTab();
}

void TForm1::FindNextInActiveTab() {
  RunCommand(*prompts_, [this] {
    QtTextBox* box = ActiveTextBox();
    FindResult result;
    {
      BusyPointerGuard busy(busyPointer_);
      bool exact = true;
      const std::string find = LogicOf(ReplaceDialog1->FindText(), &exact);
      result = exact ? FindNextInText(box->LogicText(), SelectionOf(*box), find) : NeverFound(find);
    }
    if (result.outcome == FindOutcome::NotFound) prompts_->Information(result.message);
    if (result.outcome != FindOutcome::Found) return;
    box->window()->activateWindow();
    box->setFocus(Qt::OtherFocusReason);
    Select(*box, result.selection);
    box->SetFirstVisibleLine(result.firstLine);
  });
}

void TForm1::ReplaceDialog1Replace() {
  const QtReplaceDialog::Options options = ReplaceDialog1->CurrentOptions();
  if (options & QtReplaceDialog::frReplace) {
    RunCommand(*prompts_, [this] {
      QtTextBox* box = ActiveTextBox();
      FindResult result;
      {
        BusyPointerGuard busy(busyPointer_);
        bool exact = true;
        const std::string find = LogicOf(ReplaceDialog1->FindText(), &exact);
        const std::string replacement = LogicOf(ReplaceDialog1->ReplaceText());
        result = exact ? ReplaceNextInText(box->LogicText(), SelectionOf(*box), find, replacement,
                                           box->maxLength())
                       : NeverFound(find);
        // One step that "Annuler" takes back; the focus stays in the dialog. Only the match
        // changes in the editor: a big text is not handed over again for one replacement.
        if (result.outcome == FindOutcome::Found) {
          box->ReplaceLogicRange(LogicRange{result.replaced.start, result.replaced.length},
                                 replacement);
          Select(*box, result.selection);
          box->SetFirstVisibleLine(result.firstLine);
        }
      }
      if (result.outcome == FindOutcome::NotFound) prompts_->Information(result.message);
    });
  } else if (options & QtReplaceDialog::frReplaceAll) {
    RunCommand(*prompts_, [this] {
      BusyPointerGuard busy(busyPointer_);
      QtTextBox* box = ActiveTextBox();
      bool exact = true;
      const std::string find = LogicOf(ReplaceDialog1->FindText(), &exact);
      const std::string replacement = LogicOf(ReplaceDialog1->ReplaceText());
      ReplaceAllResult result;
      if (exact) {
        // The text is read where the editor holds it, on another thread while the window
        // waits: nothing edits it meanwhile.
        const std::string_view text = box->LogicView();
        const std::size_t longest = box->maxLength();
        RunWork([&] { result = ReplaceAllInText(text, find, replacement, longest); });
      } else {
        result.caret = {box->LogicView().size(), 0};
      }
      // Nothing matched: the text stays exactly as it was, and no undo step is added.
      if (result.changed) box->ReplaceLogicText(result.text);
      Select(*box, result.caret);
    });
  }
}

}  // namespace quillarde
