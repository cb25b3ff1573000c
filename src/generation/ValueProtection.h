#pragma once
// Values written so that the script's interpreter reads them back as they are: cmd for a batch
// file, sh for a shell script. Which quotes an occurrence stands in is read from its line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "generation/CopyOptions.h"

namespace quillarde {

enum class QuoteContext : std::uint8_t { Outside, Double, Single };

// The quotes each position of `offsets` (ascending) stands in, each read from the start of its
// line up to it by the interpreter's rules: for cmd a double quote opens and closes and ^ takes
// the next character outside quotes; for sh single and double quotes, and a backslash that
// takes the next character outside single quotes. Everything is Outside without protection.
[[nodiscard]] std::vector<QuoteContext> QuoteContextsAt(std::string_view text,
                                                        const std::vector<std::size_t>& offsets,
                                                        ValueProtection protection);

// Batch values that no escaping makes safe in every context: a double quote, "!" (delayed
// expansion), a line break. They are written as they are.
[[nodiscard]] bool BatchCannotProtect(std::string_view value);

// Appends `value` as the protection writes it in `context`.
void AppendProtected(std::string& out, std::string_view value, ValueProtection protection,
                     QuoteContext context);

// The characters of `value` special to the protection's interpreter in `context`, each once in
// order of appearance, appended to `out` unless already there. sh: the ASCII characters that
// make a value need quotes (outside), \ $ ` " (inside double quotes), ' (inside single quotes).
void AppendSpecialCharacters(std::string& out, std::string_view value, ValueProtection protection,
                             QuoteContext context);

}  // namespace quillarde
