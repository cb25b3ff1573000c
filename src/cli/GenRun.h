#pragma once
// quillarde-gen's runs on the window's own logic: the generation engine with the main window's
// folder values, the list builder, and the open and save commands' file formats.

#include <string>
#include <string_view>

#include "cli/Console.h"
#include "cli/GenOptions.h"

namespace quillarde {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;     // a check refused the run, or a file failed
inline constexpr int kExitBadUsage = 2;

// Runs one command; returns the exit status. `version` is the program's version.
[[nodiscard]] int RunGenCommand(const GenCommand& command, Console& console,
                                std::string_view version);

// A program text (UTF-8, CR LF breaks) as a terminal shows it: LF breaks.
[[nodiscard]] std::string TerminalText(std::string_view text);

}  // namespace quillarde
