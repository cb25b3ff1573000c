#include "generation/GenerationEngine.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "common/EditorBytes.h"
#include "common/Failure.h"
#include "generation/CopyTemplate.h"
#include "platform/CaseMapping.h"
#include "platform/CodePage.h"
#include "platform/SortKeys.h"

namespace quillarde {

namespace {

// What the base script is searched for: the placeholder folded, and composed when typed with
// combining accents (a box takes "e" and an accent as two characters; scripts hold "é").
std::string PlaceholderNeedle(std::string_view placeholder) {
  if (HoldsCombiningAccent(placeholder)) return FoldedText(ComposedUtf8(placeholder)).folded();
  return FoldedText(placeholder).folded();
}

}  // namespace

std::optional<std::string> CheckGenerationRequest(const GenerationRequest& request,
                                                  FileSystem& fileSystem) {
  if (!request.listMode) {
    if (request.parentFolder.empty())
      return std::string("Vous devez localiser un dossier parent,\r\nrecommencez.");
    if (!fileSystem.FolderExists(request.parentFolder))
      return std::string("Le dossier ") + request.parentFolder +
             std::string(" est introuvable,\r\nvérifiez votre saisie.");
    if (request.filterOption && request.filterFileName.empty())
      return std::string(
          "Il n'y a aucune valeur d'inscrite dans la zone de saisie\r\nvérifiez vos paramètres.");
  }
  if (CharactersIn(request.placeholder) < 4)
    return std::string(
        "La valeur à remplacer dans le script est absente\r\nou comporte moins de 4 "
        "caractères,\r\nvérifiez votre saisie.");
  if (FoldedText(request.baseScript).folded().find(PlaceholderNeedle(request.placeholder)) ==
      std::string::npos)
    return std::string("La valeur à remplacer est absente dans votre script de base\r\nvérifiez votre saisie.");
  if (FirstLine(request.baseScript).empty())
    return std::string(
        "Le script doit comporter une valeur sur la première ligne\r\nvérifiez votre saisie.");
  if (request.listMode && FirstLine(request.valueList).empty())
    return std::string(
        "La liste doit comporter une valeur sur la première ligne\r\nvérifiez votre saisie.");
  return std::nullopt;
}

namespace {

// The base script cut at the placeholder's occurrences, found once per run: a copy is then
// the pieces joined by the value, with no search per copy.
struct Template {
  std::vector<std::string_view> pieces;  // occurrences + 1 pieces
};

Template CutAtOccurrences(std::string_view baseScript, std::string_view placeholder) {
  Template t;
  if (placeholder.empty()) {
    t.pieces.push_back(baseScript);
    return t;
  }
  // Found in the folded text, cut in the text itself: a folded character may change size.
  const FoldedText text(baseScript);
  const std::string needle = PlaceholderNeedle(placeholder);
  std::size_t folded = 0;
  std::size_t position = 0;
  for (;;) {
    const std::size_t found = text.folded().find(needle, folded);
    if (found == std::string::npos) break;
    const std::size_t start = text.OriginalOffset(found);
    t.pieces.push_back(baseScript.substr(position, start - position));
    folded = found + needle.size();
    position = text.OriginalOffset(folded);
  }
  t.pieces.push_back(baseScript.substr(position));
  return t;
}

void AppendTemplateCopy(std::string& out, const Template& t, std::string_view value) {
  out += t.pieces.front();
  for (std::size_t i = 1; i < t.pieces.size(); ++i) {
    out += value;
    out += t.pieces[i];
  }
}

std::size_t CopySize(const Template& t, std::string_view value) {
  std::size_t size = (t.pieces.size() - 1) * value.size();
  for (const auto& piece : t.pieces) size += piece.size();
  return size;
}

// The copy loop of a run whose copies protect the value or derive its forms.
void AppendCopies(GenerationWindow& window, std::string& finalScript, CopyTemplate& t,
                  const std::vector<std::string>& values, std::size_t maxLength) {
  std::size_t total = finalScript.size();
  for (const auto& value : values) total += t.ApproximateSize(value) + kLineBreak.size();
  finalScript.reserve(std::min(total, maxLength));
  std::size_t number = 0;
  for (const auto& value : values) {
    const std::size_t before = finalScript.size();
    ++number;
    AppendLineWith(finalScript, [&](std::string& out) { t.AppendCopy(out, value, number); });
    if (finalScript.size() > maxLength) {
      finalScript.resize(before);
      window.SetFinalScript(finalScript);
      throw Failure("Erreur d'insertion de ligne RichEdit");
    }
  }
}

// Writes `text` (the script appended to) and then one copy per value to `stream`, as they are
// made; holds no more than a piece. Returns the final script's line count. A copy that would
// take the text past `maxLength` ends the run with a Failure, once everything before it is
// written.
template <class WriteCopy>
std::size_t StreamCopies(FinalScriptStream& stream, std::string text,
                         const std::vector<std::string>& values, std::size_t maxLength,
                         WriteCopy&& writeCopy) {
  const std::size_t pieceSize = std::max<std::size_t>(stream.PieceSize(), 1);
  std::size_t breaks = 0;
  std::size_t flushed = 0;
  bool lastWasCr = false;
  bool written = false;
  // Writes all but the last `keep` bytes: what stays tells the next copy how the text ends.
  const auto flush = [&](std::size_t keep) {
    if (text.size() <= keep) return;
    const std::string_view out(text.data(), text.size() - keep);
    for (std::size_t at = out.find('\n'); at != std::string_view::npos; at = out.find('\n', at + 1))
      breaks += at == 0 ? lastWasCr : out[at - 1] == '\r';
    lastWasCr = out.back() == '\r';
    stream.Write(out);
    flushed += out.size();
    written = true;
    text.erase(0, out.size());
  };
  flush(kLineBreak.size());
  std::size_t number = 0;
  for (const auto& value : values) {
    ++number;
    const std::size_t before = text.size();
    AppendLineWith(text, [&](std::string& out) { writeCopy(out, value, number); });
    if (flushed + text.size() > maxLength) {
      // The editor refuses the copy: what was appended before stays.
      text.resize(before);
      flush(0);
      throw Failure("Erreur d'insertion de ligne RichEdit");
    }
    if (text.size() >= pieceSize) flush(kLineBreak.size());
  }
  const bool empty = !written && text.empty();
  const bool endsWithBreak = EndsWithLineBreak(text);
  flush(0);
  return breaks + (!empty && !endsWithBreak ? 1 : 0);
}

}  // namespace

std::string MakeCopy(std::string_view baseScript, std::string_view placeholder,
                     std::string_view value) {
  const Template t = CutAtOccurrences(baseScript, placeholder);
  std::string copy;
  copy.reserve(CopySize(t, value));
  AppendTemplateCopy(copy, t, value);
  return copy;
}

std::vector<std::string_view> PiecesBetweenOccurrences(std::string_view baseScript,
                                                       std::string_view placeholder) {
  return CutAtOccurrences(baseScript, placeholder).pieces;
}

std::string MakeCopy(std::string_view baseScript, std::string_view placeholder,
                     std::string_view value, const CopyOptions& options, std::size_t number) {
  if (options.Plain()) return MakeCopy(baseScript, placeholder, value);
  CopyTemplate t(baseScript, placeholder, options);
  std::string copy;
  copy.reserve(t.ApproximateSize(value));
  t.AppendCopy(copy, value, number);
  return copy;
}

std::size_t CountOccurrences(std::string_view baseScript, std::string_view placeholder) {
  if (placeholder.empty()) return 0;
  return CutAtOccurrences(baseScript, placeholder).pieces.size() - 1;
}

void SortCollectedValues(std::vector<std::string>& values) { SortValues(values); }

std::string GenerationStatusText(std::size_t copies, std::size_t lines) {
  return std::string("Le script a été reproduit ") + std::to_string(copies) + " fois et compte " +
         std::to_string(lines) + " lignes";
}

void CollectListValues(std::string_view valueList, std::vector<std::string>& values) {
  values.reserve(values.size() + CountLines(valueList));  // counted first: no regrowth of a long list
  ForEachLine(valueList, [&](std::string_view line) { values.emplace_back(line); });
}

void GenerateFinalScript(GenerationWindow& window, Prompts& prompts, ValueSource& folderValues,
                         FileSystem& fileSystem, std::size_t maxLength) {
  NoBusyPointer none;
  GenerateFinalScript(window, prompts, folderValues, fileSystem, none, maxLength);
}

void GenerateFinalScript(GenerationWindow& window, Prompts& prompts, ValueSource& folderValues,
                         FileSystem& fileSystem, BusyPointer& busyPointer, std::size_t maxLength) {
  const GenerationRequest request = window.ReadRequest();
  if (auto message = CheckGenerationRequest(request, fileSystem)) {
    prompts.Message(*message);
    return;
  }
  // A million values, or a base script of tens of megabytes, take seconds.
  const BusyPointerGuard busy(busyPointer);
  const std::string placeholder = request.placeholder;
  if (!request.appendOption) window.ClearFinalScript();
  window.ShowFinalScriptTab();

  std::size_t copies = 0;
  std::vector<std::string> values;
  std::string baseScript;
  std::string finalScript;
  if (request.listMode) {
    CollectListValues(request.valueList, values);
    if (request.sortAtRun) SortCollectedValues(values);
    baseScript = request.baseScript;
    finalScript = request.appendOption ? request.finalScript : std::string{};
  } else {
    folderValues.Collect(values);
    SortCollectedValues(values);
    // The window took input during the scan: copy what the boxes hold now.
    baseScript = window.ReadBaseScript();
    finalScript = window.ReadFinalScript();
  }

  CopyOptions options;
  options.protection = request.protection;
  options.derivedForms = request.derivedForms;
  // The folder's bytes name it on disk; a copy is a text (the command line takes any bytes).
  const std::string parentFolder = request.listMode ? std::string() : ValidUtf8(request.parentFolder);
  options.parentFolder = parentFolder;
  // Protection and derived forms take their own template; without them the copy is today's.
  const Template t = options.Plain() ? CutAtOccurrences(baseScript, placeholder) : Template{};
  std::optional<CopyTemplate> withOptions;
  if (!options.Plain()) withOptions.emplace(baseScript, placeholder, options);
  const auto streamCopies = [&](FinalScriptStream& stream, std::size_t limit) {
    return withOptions ? StreamCopies(stream, std::move(finalScript), values, limit,
                                      [&](std::string& out, const std::string& value, std::size_t number) {
                                        withOptions->AppendCopy(out, value, number);
                                      })
                       : StreamCopies(stream, std::move(finalScript), values, limit,
                                      [&](std::string& out, const std::string& value, std::size_t) {
                                        AppendTemplateCopy(out, t, value);
                                      });
  };
  if (FinalScriptPieces* pieces = window.FinalScriptInPieces()) {
    // The copies go to the editor as they are made: no whole text apart from the editor's, and
    // no second pass over it for its lines (a million copies: 68 MB less to write and count).
    std::size_t total = finalScript.size();
    for (const auto& value : values)
      total += (withOptions ? withOptions->ApproximateSize(value) : CopySize(t, value)) + kLineBreak.size();
    pieces->Start(std::min(total, maxLength));
    struct Finishing {
      FinalScriptPieces* pieces;
      void Now() { std::exchange(pieces, nullptr)->Finish(); }
      ~Finishing() { if (pieces) pieces->Finish(); }
    } finishing{pieces};
    const std::size_t lines = streamCopies(*pieces, maxLength);
    const std::size_t made = values.size();
    window.ValuesUsed(std::move(values));
    finishing.Now();
    window.Redraw();
    window.SetStatusText(GenerationStatusText(made, lines));
    if (!request.listMode) {
      const std::string notice = folderValues.Notice();
      if (!notice.empty()) prompts.Information(notice);
    }
    return;
  }
  if (FinalScriptStream* stream = window.FinalScriptStreamed()) {
    // The command line's output has no longest length.
    const std::size_t lines = streamCopies(*stream, std::numeric_limits<std::size_t>::max());
    const std::size_t made = values.size();
    window.ValuesUsed(std::move(values));
    window.SetStatusText(GenerationStatusText(made, lines));
    if (!request.listMode) {
      const std::string notice = folderValues.Notice();
      if (!notice.empty()) prompts.Information(notice);
    }
    return;
  }
  if (withOptions) {
    AppendCopies(window, finalScript, *withOptions, values, maxLength);
    copies = values.size();
  } else {
  std::size_t total = finalScript.size();
  for (const auto& value : values) total += CopySize(t, value) + kLineBreak.size();
  finalScript.reserve(std::min(total, maxLength));

  for (const auto& value : values) {
    const std::size_t size = CopySize(t, value) + kLineBreak.size();
    if (finalScript.size() + size > maxLength) {
      // The editor refuses the copy: what was appended before stays.
      window.SetFinalScript(finalScript);
      throw Failure("Erreur d'insertion de ligne RichEdit");
    }
    AppendLineWith(finalScript, [&](std::string& out) { AppendTemplateCopy(out, t, value); });
    ++copies;
  }
  }
  window.ValuesUsed(std::move(values));

  const std::size_t lines = CountLines(finalScript);
  window.SetFinalScript(finalScript);
  window.Redraw();
  window.SetStatusText(GenerationStatusText(copies, lines));
  if (!request.listMode) {
    const std::string notice = folderValues.Notice();
    if (!notice.empty()) prompts.Information(notice);
  }
}

}  // namespace quillarde
