#include "generation/ValuePreview.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <charconv>
#include <functional>
#include <string_view>

#include "common/TextLines.h"
#include "documents/FileFormats.h"
#include "generation/CopyTemplate.h"
#include "platform/CaseMapping.h"
#include "platform/CodePage.h"

namespace quillarde {

namespace {

// A French literal as a program text.
std::string Text(std::string_view utf8) { return std::string(utf8); }

void SetFlag(PreviewRow& row, ValueFlag flag) { row.flags |= 1U << static_cast<unsigned>(flag); }

// The run's copy options; `parentFolder` holds the folder's text that they name (as the run's
// own: its bytes that are no UTF-8 as U+FFFD).
CopyOptions OptionsOf(const GenerationRequest& request, std::string& parentFolder) {
  CopyOptions options;
  options.protection = request.protection;
  options.derivedForms = request.derivedForms;
  if (!request.listMode) parentFolder = ValidUtf8(request.parentFolder);
  options.parentFolder = parentFolder;
  return options;
}

// Whether the character that ends just before `end`, or starts at `start`, is a letter or a digit.
bool WordCharacterBefore(std::string_view text, std::size_t end) {
  if (end == 0) return false;
  std::size_t start = end - 1;
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  const Utf8Character c = DecodeUtf8(text.data() + start, text.data() + end);
  return u_isalnum(static_cast<UChar32>(c.value)) != 0;
}
bool WordCharacterAt(std::string_view text, std::size_t start) {
  if (start >= text.size()) return false;
  const Utf8Character c = DecodeUtf8(text.data() + start, text.data() + text.size());
  return u_isalnum(static_cast<UChar32>(c.value)) != 0;
}

// The characters of `value` the encoding does not keep, each once.
std::string LostCharacters(std::string_view value, PreviewEncoding encoding) {
  std::string lost;
  if (SkipAscii(value) == value.size()) return lost;  // every code page keeps ASCII
  const std::vector<LossyCharacter> lossy =
      encoding == PreviewEncoding::DosCodePage   ? OemLossyCharacters(value)
      : encoding == PreviewEncoding::Windows1252 ? Windows1252LossyCharacters(value)
                                                 : std::vector<LossyCharacter>{};
  for (const LossyCharacter& c : lossy) AppendUtf8(lost, c.character);
  // A name that was not valid text: whatever the encoding, its U+FFFD is no character of it.
  if (encoding == PreviewEncoding::Utf8 && value.find("\uFFFD") != std::string_view::npos)
    AppendUtf8(lost, kReplacementCharacter);
  return lost;
}

// A space, a tab or a no-break space at the start or the end of a value.
bool StartsBlank(std::string_view v) {
  return v.starts_with(' ') || v.starts_with('\t') || v.starts_with("\u00A0");
}
bool EndsBlank(std::string_view v) {
  return v.ends_with(' ') || v.ends_with('\t') || v.ends_with("\u00A0");
}

// The line breaks of a part of a copy, and how it ends and starts: enough to count the lines
// of the copy without joining its parts.
struct CopyPart {
  std::size_t breaks = 0;
  std::size_t size = 0;
  char first = 0;
  char last = 0;
  char beforeLast = 0;
};

CopyPart PartOf(std::string_view text) {
  CopyPart part;
  part.size = text.size();
  if (text.empty()) return part;
  part.first = text.front();
  part.last = text.back();
  if (text.size() > 1) part.beforeLast = text[text.size() - 2];
  for (std::size_t at = text.find(kLineBreak); at != std::string_view::npos;
       at = text.find(kLineBreak, at + kLineBreak.size()))
    ++part.breaks;
  return part;
}

// A copy told part after part; a CR at the end of one part and an LF at the start of the next
// make a break of the copy.
class CopyLines {
 public:
  void Add(const CopyPart& part) {
    if (part.size == 0) return;
    if (size_ != 0 && last_ == '\r' && part.first == '\n') ++breaks_;
    breaks_ += part.breaks;
    beforeLast_ = part.size > 1 ? part.beforeLast : last_;
    last_ = part.last;
    size_ += part.size;
  }
  [[nodiscard]] bool Empty() const { return size_ == 0; }
  [[nodiscard]] bool EndsWithLineBreak() const { return size_ > 1 && beforeLast_ == '\r' && last_ == '\n'; }
  // CountLines of the copy.
  [[nodiscard]] std::size_t Lines() const { return breaks_ + (size_ != 0 && !EndsWithLineBreak() ? 1 : 0); }
  // The lines "appending one line" adds to a text that ends with a break (or is empty).
  [[nodiscard]] std::size_t LinesAdded() const { return breaks_ + 1; }

 private:
  std::size_t breaks_ = 0;
  std::size_t size_ = 0;
  char last_ = 0;
  char beforeLast_ = 0;
};

// For each value, the first row (from 1) with the same value, letter case folded; 0 for that
// first row itself. The folded values go side by side into one text, hashed first, so that
// the table, sized for every value at the start, is probed with its slots fetched ahead.
std::vector<std::size_t> FirstRowsOf(const std::vector<std::string>& values) {
  std::string texts;
  std::vector<std::size_t> starts;
  std::vector<std::size_t> hashes;
  starts.reserve(values.size() + 1);
  hashes.reserve(values.size());
  std::size_t size = 0;
  for (const std::string& value : values) size += value.size();
  texts.reserve(size);
  starts.push_back(0);
  for (const std::string& value : values) {
    const std::size_t start = texts.size();
    texts += FoldedText(value).folded();
    starts.push_back(texts.size());
    hashes.push_back(std::hash<std::string_view>{}(std::string_view(texts).substr(start)));
  }
  const auto text = [&](std::size_t i) {
    return std::string_view(texts).substr(starts[i], starts[i + 1] - starts[i]);
  };

  std::size_t slots = 16;
  while (slots < 2 * values.size()) slots *= 2;
  const std::size_t mask = slots - 1;
  std::vector<std::size_t> table(slots, 0);  // 1 + the index of a first value; 0: free
  std::vector<std::size_t> first(values.size(), 0);
  constexpr std::size_t kAhead = 16;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i + kAhead < values.size()) __builtin_prefetch(&table[hashes[i + kAhead] & mask]);
    for (std::size_t at = hashes[i] & mask;; at = (at + 1) & mask) {
      if (table[at] == 0) {
        table[at] = i + 1;
        break;
      }
      const std::size_t other = table[at] - 1;
      if (hashes[other] == hashes[i] && text(other) == text(i)) {
        first[i] = other + 1;
        break;
      }
    }
  }
  return first;
}

// The rows of `values`, each made in the row `rows.Next()` gives and handed back to `rows.Done`.
template <class Rows>
PreviewSummary MakeRows(const ValuePreviewRequest& request, const std::vector<std::string>& values, Rows& rows) {
  const GenerationRequest& g = request.generation;
  PreviewSummary summary;
  summary.protection = g.protection;
  summary.encoding = request.encoding;

  std::string parentFolder;
  const CopyOptions options = OptionsOf(g, parentFolder);
  CopyTemplate copyTemplate(g.baseScript, g.placeholder, options);
  const auto& occurrences = copyTemplate.Occurrences();
  summary.occurrences = occurrences.size();

  // Placeholders inside a longer word, one finding per line; the lines counted as the
  // occurrences go, left to right.
  const std::string_view base = g.baseScript;
  std::size_t lastLine = 0;
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (const CopyOccurrence& o : occurrences) {
    for (std::size_t at = base.find(kLineBreak, lineStart); at != std::string_view::npos && at + kLineBreak.size() <= o.offset;
         at = base.find(kLineBreak, lineStart)) {
      ++line;
      lineStart = at + kLineBreak.size();
    }
    if (!WordCharacterBefore(base, o.offset) && !WordCharacterAt(base, o.end)) continue;
    if (line == lastLine) continue;
    lastLine = line;
    const std::size_t end = base.find(kLineBreak, o.offset);
    summary.inWord.push_back({line, std::string(base.substr(lineStart, end == std::string_view::npos ? end : end - lineStart))});
  }

  // The quotes the value itself is written in, each kind once, in base script order, and the
  // kind each occurrence writes the value in.
  std::vector<QuoteContext> contexts;
  std::vector<std::size_t> contextOf;
  for (const CopyOccurrence& o : occurrences) {
    auto known = std::find(contexts.begin(), contexts.end(), o.context);
    if (known == contexts.end()) known = contexts.insert(contexts.end(), o.context);
    contextOf.push_back(static_cast<std::size_t>(known - contexts.begin()));
  }
  // The copies' lines come from the pieces' own, counted once, and the value as written.
  std::vector<CopyPart> pieces;
  for (const std::string_view piece : copyTemplate.Pieces()) pieces.push_back(PartOf(piece));

  const std::string_view existing = g.appendOption ? std::string_view(g.finalScript) : std::string_view();
  summary.finalLines = CountLines(existing);
  bool atLineStart = existing.empty() || EndsWithLineBreak(existing);

  const std::vector<std::size_t> firstRows = FirstRowsOf(values);
  std::vector<std::string> writtenIn(contexts.size());  // the value as each kind of quotes writes it
  std::vector<CopyPart> writtenParts(contexts.size());
  std::string form;
  std::string special;
  std::string unsafe;
  // Whatever the value, sh then reads a CR with it.
  const bool crBeforeLineEnd = request.crLfLineEnds && copyTemplate.ReachesLineEnd();
  std::size_t number = 0;
  for (const std::string& value : values) {
    PreviewRow& row = rows.Next();
    row.number = ++number;
    row.value = value;
    if (value.empty()) SetFlag(row, ValueFlag::Empty);
    if (const std::size_t first = firstRows[number - 1]; first != 0) {
      SetFlag(row, ValueFlag::Duplicate);
      row.duplicateOf = first;
    }
    row.lostCharacters = LostCharacters(value, request.encoding);
    if (!row.lostCharacters.empty()) SetFlag(row, ValueFlag::Lost);
    if (StartsBlank(value) || EndsBlank(value)) SetFlag(row, ValueFlag::Spaces);
    if (!value.empty() && value.front() == '-') SetFlag(row, ValueFlag::LeadingDash);

    if (g.protection != ValueProtection::None) {
      special.clear();
      unsafe.clear();
      for (const QuoteContext context : contexts)
        AppendSpecialCharacters(CannotProtect(value, g.protection, context) ? unsafe : special, value,
                                g.protection, context);
      if (!special.empty()) {
        SetFlag(row, ValueFlag::Special);
        row.specialCharacters = special;
      }
      if (!unsafe.empty()) {
        SetFlag(row, ValueFlag::Unsafe);
        row.unsafeCharacters = unsafe;
      }
      if (copyTemplate.WritesIntoHereDocuments()) {
        const HereDocumentFaults faults = copyTemplate.HereDocumentFaultsOf(value, number);
        if (faults.endedBy != nullptr) row.endsHereDocument = faults.endedBy->delimiter;
        row.losesLeadingTabs = faults.losesLeadingTabs;
      }
      row.crBeforeLineEnd = crBeforeLineEnd;
      if (row.endsHereDocument || row.losesLeadingTabs || row.crBeforeLineEnd) SetFlag(row, ValueFlag::Unsafe);
    }

    std::size_t forms = 0;  // row.written is filled in place: a reused row keeps its room
    const auto addForm = [&row, &forms](std::string_view written) {
      if (std::find(row.written.begin(), row.written.begin() + static_cast<std::ptrdiff_t>(forms), written) !=
          row.written.begin() + static_cast<std::ptrdiff_t>(forms))
        return;
      if (forms < row.written.size())
        row.written[forms].assign(written);
      else
        row.written.emplace_back(written);
      ++forms;
    };
    for (std::size_t c = 0; c < contexts.size(); ++c) {
      std::string& written = writtenIn[c];
      written.clear();
      AppendProtected(written, value, g.protection, contexts[c]);
      writtenParts[c] = PartOf(written);
      addForm(written);
    }
    if (forms == 0) addForm(value);
    row.written.resize(forms);
    for (const std::string& w : row.written)
      if (w != value) SetFlag(row, ValueFlag::Changed);

    CopyLines copy;
    copy.Add(pieces.front());
    for (std::size_t i = 0; i < occurrences.size(); ++i) {
      if (occurrences[i].code.form == DerivedForm::Value) {
        copy.Add(writtenParts[contextOf[i]]);
      } else {
        form.clear();
        copyTemplate.AppendOccurrence(form, i, value, row.number);
        copy.Add(PartOf(form));
      }
      copy.Add(pieces[i + 1]);
    }
    if (atLineStart) {
      summary.finalLines += copy.LinesAdded();
    } else {
      summary.finalLines += copy.Lines();
      atLineStart = copy.Empty() || copy.EndsWithLineBreak();
    }

    for (std::size_t f = 0; f < kValueFlagCount; ++f)
      if ((row.flags >> f) & 1U) ++summary.flagCounts[f];
    rows.Done(row);
  }
  summary.copies = number;
  return summary;
}

// The values a run would use, or the message of the check that would stop it.
std::optional<std::string> GatherValues(const GenerationRequest& g, FileSystem& fileSystem,
                                        ValueSource& folderValues, std::vector<std::string>& values) {
  if (auto message = CheckGenerationRequest(g, fileSystem)) return message;
  if (g.listMode) {
    CollectListValues(g.valueList, values);
    if (g.sortAtRun) SortCollectedValues(values);
  } else {
    folderValues.Collect(values);
    SortCollectedValues(values);
  }
  return std::nullopt;
}

}  // namespace

PreviewEncoding PreviewEncodingOf(DocumentFormat format, ValueProtection protection) {
  if (protection == ValueProtection::Batch) return PreviewEncoding::DosCodePage;
  switch (format) {
    case DocumentFormat::Batch: return PreviewEncoding::DosCodePage;
    case DocumentFormat::Utf8: return PreviewEncoding::Utf8;
    case DocumentFormat::Plain:
    case DocumentFormat::Workspace: return PreviewEncoding::Windows1252;
  }
  return PreviewEncoding::Windows1252;
}

ValuePreview PreviewValues(const ValuePreviewRequest& request, const std::vector<std::string>& values) {
  struct Kept {
    std::vector<PreviewRow>& rows;
    PreviewRow& Next() { return rows.emplace_back(); }
    void Done(const PreviewRow&) {}
  };
  ValuePreview preview;
  preview.rows.reserve(values.size());
  Kept kept{preview.rows};
  preview.summary = MakeRows(request, values, kept);
  return preview;
}

PreviewSummary PreviewValueRows(const ValuePreviewRequest& request, const std::vector<std::string>& values,
                                const std::function<void(const PreviewRow&)>& onRow) {
  // One row, made again for each value.
  struct Passed {
    const std::function<void(const PreviewRow&)>& onRow;
    PreviewRow row;
    PreviewRow& Next() {
      row.flags = 0;
      row.duplicateOf = 0;
      row.lostCharacters.clear();
      row.specialCharacters.clear();
      row.unsafeCharacters.clear();
      row.endsHereDocument.reset();
      row.losesLeadingTabs = false;
      row.crBeforeLineEnd = false;
      return row;
    }
    void Done(const PreviewRow& made) { onRow(made); }
  };
  Passed passed{onRow, {}};
  return MakeRows(request, values, passed);
}

ValuePreview PreviewGeneration(const ValuePreviewRequest& request, FileSystem& fileSystem,
                               ValueSource& folderValues) {
  std::vector<std::string> values;
  if (auto message = GatherValues(request.generation, fileSystem, folderValues, values)) {
    ValuePreview stopped;
    stopped.checkMessage = std::move(message);
    stopped.summary.protection = request.generation.protection;
    stopped.summary.encoding = request.encoding;
    return stopped;
  }
  return PreviewValues(request, values);
}

ValuePreview PreviewGenerationRows(const ValuePreviewRequest& request, FileSystem& fileSystem,
                                   ValueSource& folderValues,
                                   const std::function<void(const PreviewRow&)>& onRow) {
  ValuePreview preview;
  std::vector<std::string> values;
  if (auto message = GatherValues(request.generation, fileSystem, folderValues, values)) {
    preview.checkMessage = std::move(message);
    preview.summary.protection = request.generation.protection;
    preview.summary.encoding = request.encoding;
    return preview;
  }
  preview.summary = PreviewValueRows(request, values, onRow);
  return preview;
}

std::string PreviewCopy(const ValuePreviewRequest& request, const PreviewRow& row) {
  const GenerationRequest& g = request.generation;
  std::string parentFolder;
  return MakeCopy(g.baseScript, g.placeholder, row.value, OptionsOf(g, parentFolder), row.number);
}

std::string ProtectionName(ValueProtection protection) {
  switch (protection) {
    case ValueProtection::None: return Text("aucune");
    case ValueProtection::Batch: return Text("pour un fichier batch (cmd)");
    case ValueProtection::Shell: return Text("pour un script shell (sh)");
  }
  return {};
}

std::string EncodingName(PreviewEncoding encoding) {
  switch (encoding) {
    case PreviewEncoding::Windows1252: return Text("Windows-1252");
    case PreviewEncoding::DosCodePage: return Text("page de codes DOS 850");
    case PreviewEncoding::Utf8: return Text("UTF-8");
  }
  return {};
}

std::string ValueFlagName(ValueFlag flag) {
  switch (flag) {
    case ValueFlag::Empty: return Text("vide");
    case ValueFlag::Duplicate: return Text("doublon");
    case ValueFlag::Lost: return Text("caractères perdus");
    case ValueFlag::Special: return Text("caractères spéciaux protégés");
    case ValueFlag::Unsafe: return Text("non protégeable");
    case ValueFlag::Spaces: return Text("espaces au bord");
    case ValueFlag::LeadingDash: return Text("commence par -");
    case ValueFlag::Changed: return Text("modifiée");
  }
  return {};
}

std::vector<std::string> RowFlagTexts(const PreviewRow& row) {
  std::vector<std::string> texts;
  const auto quoted = [](const std::string& characters) {
    return Text(" « ") + characters + Text(" »");
  };
  if (row.Has(ValueFlag::Empty)) texts.push_back(Text("vide : la valeur à remplacer disparaît"));
  if (row.Has(ValueFlag::Duplicate))
    texts.push_back(Text("doublon de la valeur ") + std::to_string(row.duplicateOf));
  if (row.Has(ValueFlag::Lost)) texts.push_back(Text("caractères perdus à l'enregistrement :") + quoted(row.lostCharacters));
  if (row.Has(ValueFlag::Special)) texts.push_back(Text("caractères spéciaux protégés :") + quoted(row.specialCharacters));
  if (row.Has(ValueFlag::Unsafe) && !row.unsafeCharacters.empty())
    texts.push_back(Text("non protégeable, écrite telle quelle :") + quoted(row.unsafeCharacters));
  if (row.endsHereDocument)
    texts.push_back(Text("non protégeable : une ligne du document en ligne devient son délimiteur") +
                    quoted(*row.endsHereDocument));
  if (row.losesLeadingTabs) texts.push_back(Text("non protégeable : <<- retire les tabulations au début de sa ligne"));
  if (row.crBeforeLineEnd) texts.push_back(Text("non protégeable : sh lit avec elle le CR de la fin de ligne CR LF"));
  if (row.Has(ValueFlag::Spaces)) texts.push_back(Text("espaces au début ou à la fin"));
  if (row.Has(ValueFlag::LeadingDash)) texts.push_back(Text("commence par « - » : une commande peut la prendre pour une option"));
  if (row.Has(ValueFlag::Changed)) texts.push_back(Text("modifiée par la protection"));
  return texts;
}

std::string PreviewSummaryText(const PreviewSummary& s) {
  std::string text = std::to_string(s.copies) + Text(" copies, ") + std::to_string(s.finalLines) +
                     Text(" lignes dans le script final, la valeur à remplacer figure ") +
                     std::to_string(s.occurrences) + Text(" fois dans le script de base ; protection : ") +
                     ProtectionName(s.protection);
  for (std::size_t f = 0; f < kValueFlagCount; ++f)
    if (s.flagCounts[f] != 0)
      text += Text(" ; ") + ValueFlagName(static_cast<ValueFlag>(f)) + Text(" : ") + std::to_string(s.flagCounts[f]);
  return text;
}

std::string PlaceholderInWordText(const PreviewSummary& summary, const std::string& placeholder) {
  if (summary.inWord.empty()) return {};
  const PlaceholderInWord& first = summary.inWord.front();
  std::string text = Text("La valeur à remplacer « ") + placeholder + Text(" » fait partie d'un mot plus long à la ligne ") +
                     std::to_string(first.line) + Text(" : ") + first.text;
  if (summary.inWord.size() > 1)
    text += Text(" (et ") + std::to_string(summary.inWord.size() - 1) + Text(" autres lignes)");
  return text;
}

namespace {

// A field of the table: its tabs and line breaks written as escapes, so that a row stays one line.
void AppendField(std::string& out, std::string_view text) {
  std::size_t start = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c != '\t' && c != '\n' && c != '\r') continue;
    out.append(text, start, at - start);
    out += c == '\t' ? "\\t" : c == '\n' ? "\\n" : "\\r";
    start = at + 1;
  }
  out.append(text, start);
}

}  // namespace

std::string PreviewTableHeader() { return Text("numéro\tvaleur\técrite\tindicateurs\n"); }

void AppendPreviewTableRow(std::string& table, const PreviewRow& row) {
  char number[24];
  const auto written = std::to_chars(number, number + sizeof number, row.number);
  table.append(number, written.ptr);
  table += '\t';
  AppendField(table, row.value);
  table += '\t';
  for (std::size_t i = 0; i < row.written.size(); ++i) {
    if (i != 0) table += " | ";
    AppendField(table, row.written[i]);
  }
  table += '\t';
  if (row.flags != 0) {
    const std::vector<std::string> flags = RowFlagTexts(row);
    for (std::size_t i = 0; i < flags.size(); ++i) {
      if (i != 0) table += " ; ";
      AppendField(table, flags[i]);
    }
  }
  table += '\n';
}

std::string PreviewTable(const ValuePreview& preview) {
  std::string table = PreviewTableHeader();
  for (const PreviewRow& row : preview.rows) AppendPreviewTableRow(table, row);
  return table;
}

}  // namespace quillarde
