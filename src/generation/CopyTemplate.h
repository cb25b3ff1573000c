#pragma once
// A base script cut at the placeholder's occurrences once per run, each occurrence with what it
// writes (the value or a derived form) and the quotes it stands in; a copy is then the pieces
// joined by the forms of one value, with no search per copy.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "generation/CopyOptions.h"
#include "generation/DerivedForms.h"
#include "generation/ValueProtection.h"

namespace quillarde {

// The text between the occurrences of the placeholder, case ignored, found left to right:
// occurrences + 1 views into `baseScript` (defined with MakeCopy).
[[nodiscard]] std::vector<std::string_view> PiecesBetweenOccurrences(std::string_view baseScript,
                                                                     std::string_view placeholder);

struct CopyOccurrence {
  std::size_t offset = 0;  // where the placeholder starts in the base script
  std::size_t end = 0;     // and where it ends (a folded search may match another size)
  QuoteContext context = QuoteContext::Outside;
  FormCode code;           // the derived form it writes; its code is no longer in the pieces
  std::size_t hereDocument = kNoHereDocument;  // sh: the here-document whose body holds it
  // sh: the word it writes into runs to the end of its line (or it is in a here-document's
  // body), so the CR of a CR LF line end becomes part of what sh reads.
  bool reachesLineEnd = false;
};

// What the copy of a value does to the here-documents it is written into (sh).
struct HereDocumentFaults {
  // A body line of the copy is its here-document's delimiter: the body ends there.
  const HereDocument* endedBy = nullptr;
  // <<- drops the tabs a value starts a body line with.
  bool losesLeadingTabs = false;
};

class CopyTemplate {
 public:
  CopyTemplate(std::string_view baseScript, std::string_view placeholder, const CopyOptions& options);

  // Appends the copy of `value`, the copy `number` (from 1) of its run.
  void AppendCopy(std::string& out, std::string_view value, std::size_t number);
  // Appends what occurrence `i` alone writes in that copy.
  void AppendOccurrence(std::string& out, std::size_t i, std::string_view value, std::size_t number);
  // Whether a value could break a here-document: occurrences stand in one's body.
  [[nodiscard]] bool WritesIntoHereDocuments() const { return !hereLines_.empty(); }
  [[nodiscard]] HereDocumentFaults HereDocumentFaultsOf(std::string_view value, std::size_t number);
  // Whether an occurrence's word runs to the end of its line (see CopyOccurrence).
  [[nodiscard]] bool ReachesLineEnd() const { return reachesLineEnd_; }
  // Bytes the copy of `value` takes, close enough to reserve the final script.
  [[nodiscard]] std::size_t ApproximateSize(std::string_view value) const;

  [[nodiscard]] const std::vector<CopyOccurrence>& Occurrences() const { return occurrences_; }
  // The text around the occurrences, derived-form codes taken out: occurrences + 1 pieces.
  [[nodiscard]] const std::vector<std::string_view>& Pieces() const { return pieces_; }

 private:
  CopyOptions options_;
  std::vector<std::string_view> pieces_;
  std::vector<CopyOccurrence> occurrences_;
  std::size_t piecesSize_ = 0;
  // The body lines of here-documents that hold occurrences: occurrences first..last, the text
  // of the line before the first and after the last.
  struct HereLine {
    std::size_t first = 0, last = 0;
    std::string_view head, tail;
    std::size_t fixed = 0;     // bytes of the line that are not written forms
    std::size_t headTabs = 0;  // <<-: the tabs the line starts with before the first form
    bool values = true;        // every occurrence writes the value itself
  };
  std::vector<HereDocument> hereDocuments_;
  std::vector<HereLine> hereLines_;
  bool reachesLineEnd_ = false;
  std::string line_;  // a body line being checked
  std::string form_;  // the form being protected
  // The value protected for each quote context, made once per copy however many occurrences
  // share that context.
  std::string protected_[kQuoteContextCount];
  bool haveProtected_[kQuoteContextCount] = {};
};

}  // namespace quillarde
