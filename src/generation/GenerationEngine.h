#pragma once
// The generation command: checks, substitution, appending, sorting and the status text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/BusyPointer.h"
#include "common/Prompts.h"
#include "common/TextLines.h"
#include "generation/CopyOptions.h"
#include "platform/DirectoryListing.h"

namespace quillarde {

// Everything one run reads, as the controls hold it when the command starts.
struct GenerationRequest {
  bool listMode = false;
  std::string parentFolder;
  bool filterOption = false;
  std::string filterFileName;
  std::string placeholder;
  std::string baseScript;
  std::string valueList;
  bool appendOption = false;
  bool sortAtRun = false;
  std::string finalScript;
  ValueProtection protection = ValueProtection::None;  // "Protection des valeurs"
  bool derivedForms = false;                           // "Formes dérivées de la valeur"
};

// The message of the first check that fails, or nothing.
[[nodiscard]] std::optional<std::string> CheckGenerationRequest(const GenerationRequest& request,
                                                                FileSystem& fileSystem);

// The base script with every occurrence of the placeholder, case ignored, replaced by `value`.
[[nodiscard]] std::string MakeCopy(std::string_view baseScript, std::string_view placeholder,
                                   std::string_view value);

// The same, the value protected and its forms derived as `options` say; `number` is the copy's
// number in its run, from 1 (~i).
[[nodiscard]] std::string MakeCopy(std::string_view baseScript, std::string_view placeholder,
                                   std::string_view value, const CopyOptions& options,
                                   std::size_t number);

// How many occurrences of the placeholder, case ignored, a copy replaces.
[[nodiscard]] std::size_t CountOccurrences(std::string_view baseScript, std::string_view placeholder);

// Ascending by CompareValues; values that compare equal keep their order.
void SortCollectedValues(std::vector<std::string>& values);

[[nodiscard]] std::string GenerationStatusText(std::size_t copies, std::size_t lines);

// Where a run gets its values.
class ValueSource {
 public:
  virtual ~ValueSource() = default;
  virtual void Collect(std::vector<std::string>& values) = 0;
  // What the run tells the user once it has ended, about the last collection (empty: nothing).
  [[nodiscard]] virtual std::string Notice() const { return {}; }
};

// The lines of the value list, in order (list mode).
void CollectListValues(std::string_view valueList, std::vector<std::string>& values);

// Where a run writes its final script as the copies are made, instead of holding it whole: the
// bytes in order, in pieces of about PieceSize().
class FinalScriptStream {
 public:
  virtual ~FinalScriptStream() = default;
  virtual void Write(std::string_view bytes) = 0;
  [[nodiscard]] virtual std::size_t PieceSize() const { return std::size_t{1} << 20; }
};

// The final script handed to the window's editor in pieces as the copies are made, so that the
// whole text is never held apart from the editor. Start replaces the final script by nothing
// (`expectedBytes` is about what it will take); Finish ends the text, after a failure too:
// what was written stays.
class FinalScriptPieces : public FinalScriptStream {
 public:
  virtual void Start(std::size_t expectedBytes) = 0;
  virtual void Finish() = 0;
};

// What a run reads from and writes to in the window.
class GenerationWindow {
 public:
  virtual ~GenerationWindow() = default;
  [[nodiscard]] virtual GenerationRequest ReadRequest() = 0;
  // Re-read after a folder scan, during which the window took input.
  [[nodiscard]] virtual std::string ReadBaseScript() = 0;
  [[nodiscard]] virtual std::string ReadFinalScript() = 0;
  virtual void ClearFinalScript() = 0;
  virtual void ShowFinalScriptTab() = 0;
  // The whole final script, in one step.
  virtual void SetFinalScript(const std::string& text) = 0;
  virtual void Redraw() = 0;
  virtual void SetStatusText(const std::string& text) = 0;
  // The values of the run in the order of their copies, handed over once every copy is
  // appended; a window that keeps nothing lets them go.
  virtual void ValuesUsed(std::vector<std::string> values) { (void)values; }
  // A window that takes the final script as it is made (the command line) gives a stream: no
  // whole text is then held, set or limited in length. Null: the whole text in one step.
  [[nodiscard]] virtual FinalScriptStream* FinalScriptStreamed() { return nullptr; }
  // A window whose editor takes the final script in pieces gives them here; the longest length
  // holds as for the whole text. Null: SetFinalScript with the whole text.
  [[nodiscard]] virtual FinalScriptPieces* FinalScriptInPieces() { return nullptr; }
};

// The whole command. In folder mode `folderValues` gathers the values; in list mode the value
// list's lines do. A final script that would pass `maxLength` ends the run with a Failure. Once
// the checks pass, the busy pointer shows until the run ends.
void GenerateFinalScript(GenerationWindow& window, Prompts& prompts, ValueSource& folderValues,
                         FileSystem& fileSystem, BusyPointer& busyPointer,
                         std::size_t maxLength = kMaxTextLength);
// The same without a pointer to show, for logic run without a window.
void GenerateFinalScript(GenerationWindow& window, Prompts& prompts, ValueSource& folderValues,
                         FileSystem& fileSystem, std::size_t maxLength = kMaxTextLength);

}  // namespace quillarde
