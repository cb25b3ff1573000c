#pragma once
// The command line of quillarde-gen, GNU style, turned into a request. Arguments arrive in the
// locale's encoding (UTF-8); the request holds Windows-1252 texts, as the window's boxes do.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "documents/FileFormats.h"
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
  std::string outputFile = kStandardStream;  // --output
  bool quiet = false;
  bool dryRun = false;
  bool lossy = false;
};

// `quillarde-gen list DIR ...`: the list builder's settings.
struct ListRequest {
  ListExtractionSettings settings;
  std::string outputFile = kStandardStream;
  bool quiet = false;
};

struct GenCommand {
  enum class Kind { Generate, List, Help, Version, BadUsage };
  Kind kind = Kind::Generate;
  GenRequest generate;
  ListRequest list;
  std::string usageError;  // BadUsage: what was wrong, UTF-8
};

// `arguments` without the program's name.
[[nodiscard]] GenCommand ParseGenCommand(const std::vector<std::string>& arguments);

// The --help text, UTF-8.
[[nodiscard]] std::string GenHelpText();

}  // namespace quillarde
