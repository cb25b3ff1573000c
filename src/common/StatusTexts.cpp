#include "common/StatusTexts.h"

namespace quillarde {

std::string LineCountMessage(std::size_t lineCount) {
  return "Le nombre de lignes de la liste de valeurs est : " + std::to_string(lineCount);
}

}  // namespace quillarde
