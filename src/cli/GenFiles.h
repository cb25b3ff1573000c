#pragma once
// The files of quillarde-gen, read as the open command reads them and written as the save
// command writes them. Paths are Windows-1252 texts; "-" is a standard stream. Failures are
// Failures carrying the error box's message.

#include <string>
#include <string_view>
#include <vector>

#include "cli/GenOptions.h"

namespace quillarde {

class Console;

// A script file (base script, final script to append to): by its extension, as the script tabs
// open it. Standard input is read as plain text.
[[nodiscard]] std::string ReadScript(const std::string& path, Console& console);
// A value list: always plain text, whatever the extension.
[[nodiscard]] std::string ReadValueList(const std::string& path, Console& console);

// The characters that the format would change (the batch format only), as a message naming
// them; empty when the text goes through unchanged.
[[nodiscard]] std::string LossyCharactersMessage(std::string_view text, OutputFormat format);

// The bytes onto standard output; a failure names the system's reason.
void WriteToStandardOutput(Console& console, std::string_view bytes);

// Writes the text in the format, replacing a file as a whole or onto standard output.
void WriteText(const std::string& path, std::string_view text, OutputFormat format,
               Console& console);

}  // namespace quillarde
