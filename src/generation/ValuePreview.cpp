#include "generation/ValuePreview.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <unordered_map>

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

CopyOptions OptionsOf(const GenerationRequest& request) {
  CopyOptions options;
  options.protection = request.protection;
  options.derivedForms = request.derivedForms;
  if (!request.listMode) options.parentFolder = request.parentFolder;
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

std::size_t LinesAdded(std::string_view copy) {
  return CountLines(copy) + (copy.empty() || EndsWithLineBreak(copy) ? 1 : 0);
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
  const GenerationRequest& g = request.generation;
  ValuePreview preview;
  PreviewSummary& summary = preview.summary;
  summary.protection = g.protection;
  summary.encoding = request.encoding;

  const CopyOptions options = OptionsOf(g);
  CopyTemplate copyTemplate(g.baseScript, g.placeholder, options);
  const auto& occurrences = copyTemplate.Occurrences();
  summary.occurrences = occurrences.size();

  // Placeholders inside a longer word, one finding per line.
  std::size_t lastLine = 0;
  for (const CopyOccurrence& o : occurrences) {
    if (!WordCharacterBefore(g.baseScript, o.offset) &&
        !WordCharacterAt(g.baseScript, o.end))
      continue;
    const std::string_view before = std::string_view(g.baseScript).substr(0, o.offset);
    std::size_t line = 1;
    for (std::size_t at = before.find(kLineBreak); at != std::string_view::npos;
         at = before.find(kLineBreak, at + kLineBreak.size()))
      ++line;
    if (line == lastLine) continue;
    lastLine = line;
    const std::size_t start = before.rfind(kLineBreak) == std::string_view::npos
                                  ? 0
                                  : before.rfind(kLineBreak) + kLineBreak.size();
    const std::size_t end = g.baseScript.find(kLineBreak, o.offset);
    summary.inWord.push_back({line, g.baseScript.substr(start, end == std::string::npos ? end : end - start)});
  }

  // The quotes the value itself is written in, each kind once, in base script order.
  std::vector<QuoteContext> contexts;
  for (const CopyOccurrence& o : occurrences)
    if (std::find(contexts.begin(), contexts.end(), o.context) == contexts.end())
      contexts.push_back(o.context);

  std::string existing = g.appendOption ? g.finalScript : std::string{};
  summary.finalLines = CountLines(existing);
  bool atLineStart = existing.empty() || EndsWithLineBreak(existing);

  std::unordered_map<std::string, std::size_t> seen;
  std::string copy;
  preview.rows.reserve(values.size());
  for (const std::string& value : values) {
    PreviewRow row;
    row.number = preview.rows.size() + 1;
    row.value = value;
    if (value.empty()) SetFlag(row, ValueFlag::Empty);
    const auto [first, inserted] = seen.emplace(FoldedText(value).folded(), row.number);
    if (!inserted) {
      SetFlag(row, ValueFlag::Duplicate);
      row.duplicateOf = first->second;
    }
    row.lostCharacters = LostCharacters(value, request.encoding);
    if (!row.lostCharacters.empty()) SetFlag(row, ValueFlag::Lost);
    if (StartsBlank(value) || EndsBlank(value)) SetFlag(row, ValueFlag::Spaces);
    if (!value.empty() && value.front() == '-') SetFlag(row, ValueFlag::LeadingDash);

    std::string special;
    for (const QuoteContext context : contexts) AppendSpecialCharacters(special, value, g.protection, context);
    if (!special.empty()) {
      const bool unsafe = g.protection == ValueProtection::Batch && BatchCannotProtect(value);
      SetFlag(row, unsafe ? ValueFlag::Unsafe : ValueFlag::Special);
      (unsafe ? row.unsafeCharacters : row.specialCharacters) = special;
    }

    for (const QuoteContext context : contexts) {
      std::string written;
      AppendProtected(written, value, g.protection, context);
      if (std::find(row.written.begin(), row.written.end(), written) == row.written.end())
        row.written.push_back(std::move(written));
    }
    if (row.written.empty()) row.written.push_back(value);
    for (const std::string& w : row.written)
      if (w != value) SetFlag(row, ValueFlag::Changed);

    copy.clear();
    copyTemplate.AppendCopy(copy, value, row.number);
    if (atLineStart) {
      summary.finalLines += LinesAdded(copy);
    } else {
      summary.finalLines += CountLines(copy);
      atLineStart = copy.empty() || EndsWithLineBreak(copy);
    }

    for (std::size_t f = 0; f < kValueFlagCount; ++f)
      if ((row.flags >> f) & 1U) ++summary.flagCounts[f];
    preview.rows.push_back(std::move(row));
  }
  summary.copies = preview.rows.size();
  return preview;
}

ValuePreview PreviewGeneration(const ValuePreviewRequest& request, FileSystem& fileSystem,
                               ValueSource& folderValues) {
  const GenerationRequest& g = request.generation;
  if (auto message = CheckGenerationRequest(g, fileSystem)) {
    ValuePreview stopped;
    stopped.checkMessage = std::move(message);
    stopped.summary.protection = g.protection;
    stopped.summary.encoding = request.encoding;
    return stopped;
  }
  std::vector<std::string> values;
  if (g.listMode) {
    CollectListValues(g.valueList, values);
    if (g.sortAtRun) SortCollectedValues(values);
  } else {
    folderValues.Collect(values);
    SortCollectedValues(values);
  }
  return PreviewValues(request, values);
}

std::string PreviewCopy(const ValuePreviewRequest& request, const PreviewRow& row) {
  const GenerationRequest& g = request.generation;
  return MakeCopy(g.baseScript, g.placeholder, row.value, OptionsOf(g), row.number);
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
  if (row.Has(ValueFlag::Unsafe))
    texts.push_back(Text("non protégeable, écrite telle quelle :") + quoted(row.unsafeCharacters));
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

std::string Field(std::string_view text) {
  std::string field;
  field.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '\t': field += "\\t"; break;
      case '\n': field += "\\n"; break;
      case '\r': field += "\\r"; break;
      default: field += c;
    }
  }
  return field;
}

}  // namespace

std::string PreviewTable(const ValuePreview& preview) {
  std::string table = Text("numéro\tvaleur\técrite\tindicateurs\n");
  for (const PreviewRow& row : preview.rows) {
    std::string written;
    for (const std::string& w : row.written) written += (written.empty() ? "" : " | ") + w;
    std::string flags;
    for (const std::string& f : RowFlagTexts(row)) flags += (flags.empty() ? "" : " ; ") + f;
    table += std::to_string(row.number) + '\t' + Field(row.value) + '\t' + Field(written) + '\t' + Field(flags) + '\n';
  }
  return table;
}

}  // namespace quillarde
