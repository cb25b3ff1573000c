#include "common/TabTexts.h"

#include "platform/CodePage.h"

namespace quillarde {

std::string OverwriteTabQuestion(std::string_view caption) {
  return std::string("Vous allez écraser le texte qui apparaît dans l'onglet \"") +
         std::string(caption) + std::string("\",\r\ndésirez-vous continuer ?");
}

std::string LineCountMessage(std::size_t lineCount) {
  return "Le nombre de lignes de la liste de valeurs est : " + std::to_string(lineCount);
}

}  // namespace quillarde
