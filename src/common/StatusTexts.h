#pragma once
// Status bar texts that more than one subsystem shows.

#include <cstddef>
#include <string>

namespace quillarde {

// "Le nombre de lignes de la liste de valeurs est : " and the count.
[[nodiscard]] std::string LineCountMessage(std::size_t lineCount);

}  // namespace quillarde
