#include "generation/CopyTemplate.h"

#include <algorithm>

namespace quillarde {

namespace {

// Whether sh's word that starts in `context` at the start of `rest` runs to the end of its
// line: no blank or operator outside quotes ends it before the line break.
bool WordReachesLineEnd(std::string_view rest, QuoteContext context) {
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const char c = rest[i];
    if (c == '\r' || c == '\n') return true;
    switch (context) {
      case QuoteContext::Single:
        if (c == '\'') context = QuoteContext::Outside;
        break;
      case QuoteContext::Double:
        if (c == '\\') ++i;
        else if (c == '"') context = QuoteContext::Outside;
        break;
      default:
        if (c == ' ' || c == '\t' || std::string_view(";&|<>()").find(c) != std::string_view::npos) return false;
        if (c == '\\') ++i;
        else if (c == '\'') context = QuoteContext::Single;
        else if (c == '"') context = QuoteContext::Double;
        break;
    }
  }
  return true;  // every copy ends with a line break
}

std::string_view AfterLastBreak(std::string_view piece) {
  const std::size_t at = piece.rfind('\n');
  return at == std::string_view::npos ? piece : piece.substr(at + 1);
}

std::string_view BeforeFirstBreak(std::string_view piece) {
  std::size_t at = piece.find('\n');
  if (at == std::string_view::npos) return piece;
  if (at > 0 && piece[at - 1] == '\r') --at;
  return piece.substr(0, at);
}

}  // namespace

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
  QuotePlaces places = QuotePlacesAt(baseScript, offsets, options.protection);
  hereDocuments_ = std::move(places.hereDocuments);
  occurrences_.resize(offsets.size());
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    CopyOccurrence& o = occurrences_[i];
    o.offset = offsets[i];
    o.end = static_cast<std::size_t>(pieces_[i + 1].data() - baseScript.data());
    o.context = places.contexts[i];
    o.hereDocument = places.hereDocumentOf[i];
    // A comment's words run nothing: its CR does not matter.
    if (options.protection == ValueProtection::Shell && o.context != QuoteContext::Comment)
      o.reachesLineEnd = o.hereDocument != kNoHereDocument || WordReachesLineEnd(baseScript.substr(o.end), WithinBackquotes(o.context));
    reachesLineEnd_ = reachesLineEnd_ || o.reachesLineEnd;
    // A code is read only in the text up to the next occurrence: occurrences come first.
    if (options.derivedForms) {
      o.code = ReadFormCode(pieces_[i + 1]);
      pieces_[i + 1].remove_prefix(o.code.length);
    }
  }
  for (const auto& piece : pieces_) piecesSize_ += piece.size();

  // Occurrences on one line share their here-document: the line is the pieces between them.
  for (std::size_t i = 0; i < occurrences_.size(); ++i) {
    if (occurrences_[i].hereDocument == kNoHereDocument) continue;
    HereLine line;
    line.first = i;
    line.head = AfterLastBreak(pieces_[i]);
    while (i + 1 < occurrences_.size() && pieces_[i + 1].find('\n') == std::string_view::npos) ++i;
    line.last = i;
    line.tail = BeforeFirstBreak(pieces_[i + 1]);
    line.fixed = line.head.size() + line.tail.size();
    for (std::size_t k = line.first; k <= line.last; ++k) {
      if (k < line.last) line.fixed += pieces_[k + 1].size();
      line.values = line.values && occurrences_[k].code.form == DerivedForm::Value;
    }
    if (hereDocuments_[occurrences_[line.first].hereDocument].stripTabs)
      line.headTabs = std::min(line.head.find_first_not_of('\t'), line.head.size());
    hereLines_.push_back(line);
  }
}

HereDocumentFaults CopyTemplate::HereDocumentFaultsOf(std::string_view value, std::size_t number) {
  HereDocumentFaults faults;
  for (const HereLine& line : hereLines_) {
    const HereDocument& document = hereDocuments_[occurrences_[line.first].hereDocument];
    // Most values make the line longer than its delimiter: a body only escapes, so each form
    // is at least the value, and only a value starting with a tab can lose bytes to <<-.
    if (line.values && !value.empty() && value.front() != '\t' &&
        line.fixed - line.headTabs + (line.last - line.first + 1) * value.size() > document.delimiter.size())
      continue;
    line_.assign(line.head);
    std::size_t firstWritten = std::string::npos;  // where the first non-empty form starts
    for (std::size_t i = line.first; i <= line.last; ++i) {
      const std::size_t before = line_.size();
      AppendOccurrence(line_, i, value, number);
      if (firstWritten == std::string::npos && line_.size() > before) firstWritten = before;
      if (i < line.last) line_ += pieces_[i + 1];
    }
    line_ += line.tail;
    std::string_view compared = line_;
    if (document.stripTabs) {
      const std::size_t tabs = std::min(compared.find_first_not_of('\t'), compared.size());
      if (firstWritten != std::string::npos && tabs > firstWritten) faults.losesLeadingTabs = true;
      compared.remove_prefix(tabs);
    }
    // A value holding a line break is already one that cannot be protected there.
    if (compared == document.delimiter && faults.endedBy == nullptr) faults.endedBy = &document;
  }
  return faults;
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
