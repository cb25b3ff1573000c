#pragma once
// Texts about the main window's tabs that more than one subsystem shows.

#include <cstddef>
#include <string>
#include <string_view>

namespace quillarde {

// The value list tab's caption, as messages name it.
inline constexpr std::string_view kValueListCaption = "Liste de valeurs";

// The confirmation asked before a command replaces the text of the tab named `caption`.
[[nodiscard]] std::string OverwriteTabQuestion(std::string_view caption);

// "Le nombre de lignes de la liste de valeurs est : " and the count.
[[nodiscard]] std::string LineCountMessage(std::size_t lineCount);

}  // namespace quillarde
