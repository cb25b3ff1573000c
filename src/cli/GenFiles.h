#pragma once
// The files of quillarde-gen, read as the open command reads them and written as the save
// command writes them. Paths are the file system's bytes; "-" is a standard stream. Failures
// are Failures carrying the error box's message.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/GenOptions.h"
#include "documents/DocumentFiles.h"
#include "documents/FileFormats.h"
#include "generation/GenerationEngine.h"

namespace quillarde {

class Console;

// A script file (base script, final script to append to): by its extension, as the script tabs
// open it. Standard input is read as plain text.
[[nodiscard]] std::string ReadScript(const std::string& path, Console& console,
                                     std::optional<TextEncoding> encoding = std::nullopt);
// A value list: always plain text, whatever the extension.
[[nodiscard]] std::string ReadValueList(const std::string& path, Console& console,
                                        std::optional<TextEncoding> encoding = std::nullopt);

// A value list's text, held in the bytes read when they are that text already (ASCII or UTF-8
// with CR LF breaks, the usual list: nothing is converted or copied), else made from them.
class ValueListText {
 public:
  [[nodiscard]] std::string_view Text() const {
    return asRead_ ? bytes_.View() : std::string_view(text_);
  }

 private:
  friend ValueListText ReadValueListText(const std::string&, Console&, std::optional<TextEncoding>);
  FileBytes bytes_;
  bool asRead_ = false;
  std::string text_;
};
// The value list's text as ReadValueList gives it.
[[nodiscard]] ValueListText ReadValueListText(const std::string& path, Console& console,
                                              std::optional<TextEncoding> encoding = std::nullopt);

// The characters that the format would change (the batch format only), as a message naming
// them; empty when the text goes through unchanged.
[[nodiscard]] std::string LossyCharactersMessage(std::string_view text, OutputFormat format);
[[nodiscard]] std::string LossyCharactersMessage(const std::vector<LossyCharacter>& lossy,
                                                 OutputFormat format);

// The bytes onto standard output; a failure names the system's reason.
void WriteToStandardOutput(Console& console, std::string_view bytes);

// Writes the text in the format, replacing a file as a whole or onto standard output.
void WriteText(const std::string& path, std::string_view text, OutputFormat format,
               Console& console);

// The text with each CR LF line break as a lone LF, as a script for sh is written.
[[nodiscard]] std::string WithLfLineEnds(std::string_view text);

class SafeWriter;
class StreamWriter;

// The final script written as the copies are made, in the format's bytes: onto standard output,
// directly into a pipe or a terminal, or into a file through the atomic (or in-place) writer,
// which takes its new bytes at Finish. Nothing is opened before the first bytes or Finish.
class StreamedOutput final : public FinalScriptStream {
 public:
  StreamedOutput(std::string path, OutputFormat format, Console& console);
  ~StreamedOutput() override;
  StreamedOutput(const StreamedOutput&) = delete;
  StreamedOutput& operator=(const StreamedOutput&) = delete;

  void Write(std::string_view text) override;
  // A batch text ends with a line break, as the save writes it; a file takes its bytes.
  void Finish();

  // Looks at each copy for characters the code page lacks; from the first one on nothing more
  // is written, and the file is left as it was unless Finish is called.
  void RefuseLossyCharacters() { checkLoss_ = true; }
  // Only that: nothing is opened or written, for a first run that looks before a stream that
  // cannot be taken back is written.
  void LookOnly() { lookOnly_ = checkLoss_ = true; }
  [[nodiscard]] const std::vector<LossyCharacter>& LossyCharacters() const { return lossy_; }
  // Writes each CR LF line break as LF (plain and UTF-8 texts).
  void WriteLfLineEnds() { lf_ = true; }

 private:
  void Open();
  void Put(std::string_view bytes);

  std::string path_;
  OutputFormat format_;
  Console& console_;
  bool opened_ = false;
  bool toConsole_ = false;
  std::unique_ptr<SafeWriter> writer_;        // a file
  std::unique_ptr<StreamWriter> streamWriter_;  // a pipe, a terminal, a device
  std::string tail_;  // the text's last two characters
  bool checkLoss_ = false;
  bool lookOnly_ = false;
  bool lf_ = false;
  bool pendingCr_ = false;  // the last piece ended with a CR: a LF may follow in the next
  std::vector<LossyCharacter> lossy_;  // lines counted from the text's start
  std::size_t linesBefore_ = 0;        // line breaks in the copies already looked at
};

}  // namespace quillarde
