#include "generation/CopyTemplate.h"

namespace quillarde {

CopyTemplate::CopyTemplate(std::string_view baseScript, std::string_view placeholder,
                           const CopyOptions& options)
    : options_(options),
      pieces_(PiecesBetweenOccurrences(baseScript, placeholder)) {
  std::vector<std::size_t> offsets;
  offsets.reserve(pieces_.size() - 1);
  for (std::size_t i = 0; i + 1 < pieces_.size(); ++i) {
    const std::size_t end = static_cast<std::size_t>(pieces_[i].data() - baseScript.data()) + pieces_[i].size();
    offsets.push_back(end);
  }
  const auto contexts = QuoteContextsAt(baseScript, offsets, options.protection);
  occurrences_.resize(offsets.size());
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    CopyOccurrence& o = occurrences_[i];
    o.offset = offsets[i];
    o.end = static_cast<std::size_t>(pieces_[i + 1].data() - baseScript.data());
    o.context = contexts[i];
    // A code is read only in the text up to the next occurrence: occurrences come first.
    if (options.derivedForms) {
      o.code = ReadFormCode(pieces_[i + 1]);
      pieces_[i + 1].remove_prefix(o.code.length);
    }
  }
  for (const auto& piece : pieces_) piecesSize_ += piece.size();
}

void CopyTemplate::AppendCopy(std::string& out, std::string_view value, std::size_t number) {
  out += pieces_.front();
  for (bool& have : haveProtected_) have = false;
  for (std::size_t i = 0; i < occurrences_.size(); ++i) {
    const CopyOccurrence& o = occurrences_[i];
    if (o.code.form == DerivedForm::Value && options_.protection == ValueProtection::None) {
      out += value;
    } else if (o.code.form == DerivedForm::Value) {
      const auto context = static_cast<std::size_t>(o.context);
      if (!haveProtected_[context]) {
        protected_[context].clear();
        AppendProtected(protected_[context], value, options_.protection, o.context);
        haveProtected_[context] = true;
      }
      out += protected_[context];
    } else {
      AppendOccurrence(out, i, value, number);
    }
    out += pieces_[i + 1];
  }
}

void CopyTemplate::AppendOccurrence(std::string& out, std::size_t i, std::string_view value,
                                    std::size_t number) {
  const CopyOccurrence& o = occurrences_[i];
  if (o.code.form == DerivedForm::Value) {
    AppendProtected(out, value, options_.protection, o.context);
  } else if (options_.protection == ValueProtection::None) {
    AppendDerivedForm(out, o.code, value, options_.parentFolder, number);
  } else {
    form_.clear();
    AppendDerivedForm(form_, o.code, value, options_.parentFolder, number);
    AppendProtected(out, form_, options_.protection, o.context);
  }
}

std::size_t CopyTemplate::ApproximateSize(std::string_view value) const {
  std::size_t size = piecesSize_;
  for (const auto& o : occurrences_)
    size += o.code.form == DerivedForm::Full ? value.size() + options_.parentFolder.size() + 1 : value.size();
  return size;
}

}  // namespace quillarde
