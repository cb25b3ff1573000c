#pragma once
// The command line of quillarde-gen, GNU style, turned into a request. Texts arrive in the
// locale's encoding (UTF-8), as the request's texts and the window's boxes hold them; paths are
// the file system's bytes as typed, UTF-8 or not.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "documents/FileFormats.h"
#include "generation/CopyOptions.h"
#include "values/ListExtraction.h"

namespace quillarde {

// The output file's format: the save command's formats.
using OutputFormat = DocumentFormat;

// Standard input or output where a file name is expected.
inline constexpr const char* kStandardStream = "-";

// A generation run: what the window's parameters and tabs would hold.
struct GenRequest {
  std::string baseFile;                     // --base
  std::optional<std::string> placeholder;   // --placeholder
  std::optional<std::string> folder;        // --folder (folder mode)
  std::optional<std::string> filter;        // --filter (the filter option with its file name)
  std::optional<std::string> listFile;      // --list (list mode)
  bool sort = false;                        // --sort
  std::optional<std::string> appendFile;    // --append
  OutputFormat format = OutputFormat::Plain;
  bool lf = false;                          // --lf: LF line ends instead of CR LF
  std::optional<TextEncoding> encoding;     // --encoding: nothing for auto, as the window reads
  std::string outputFile = kStandardStream;  // --output
  bool quiet = false;
  bool dryRun = false;
  bool lossy = false;
  ValueProtection protection = ValueProtection::None;  // --protect
  bool derived = false;                                // --derived
};

// `quillarde-gen list DIR ...`: the list builder's settings.
struct ListRequest {
  ListExtractionSettings settings;
  std::string outputFile = kStandardStream;
  OutputFormat format = OutputFormat::Plain;  // --format: plain or utf8
  bool lossy = false;                         // --lossy
  bool quiet = false;
};

struct GenCommand {
  enum class Kind { Generate, List, Help, Version, BadUsage };
  Kind kind = Kind::Generate;
  GenRequest generate;
  ListRequest list;
  std::string usageError;  // BadUsage: what was wrong, UTF-8
};

// The one table of the options: the parser, the help, the manual page and the shell
// completion are all made from it.
enum class GenCommandName { Generate, List, Both };
enum class GenValueKind { None, Text, File, Folder, Number, Choice };
struct GenOption {
  std::string_view name;       // the long name, without "--"
  char shortName;              // 0 when there is none
  GenValueKind kind;           // None: a flag
  std::string_view valueName;  // the value's name in the help ("FICHIER")
  std::string_view help;       // one sentence, UTF-8, wrapped where it is shown
  GenCommandName command;      // which command takes it
  std::string_view choices;    // Choice: the values, separated by blanks
};
[[nodiscard]] std::span<const GenOption> GenOptionTable();

// `arguments` without the program's name.
[[nodiscard]] GenCommand ParseGenCommand(const std::vector<std::string>& arguments);

// The --help text, UTF-8.
[[nodiscard]] std::string GenHelpText();
// The --version text, as GNU tools print it.
[[nodiscard]] std::string GenVersionText(std::string_view version);

// The manual page quillarde-gen(1) in French (roff), and the bash completion script.
[[nodiscard]] std::string GenManualPage(std::string_view version, std::string_view date);
[[nodiscard]] std::string GenBashCompletion();

}  // namespace quillarde
