#include "common/Failure.h"

#include <gtest/gtest.h>

#include "support/ScriptedPrompts.h"
#include "platform/CodePage.h"
#include "Windows1252.h"

namespace quillarde {
namespace {

using ::quillarde::testing::Cp1252;
using ::quillarde::testing::Cp1252Bytes;

// The application's error box adds a full stop only after a last byte above '.' (0x2E),
// Windows-1252 letters included.
TEST(ErrorBoxText, FullStopOnlyAfterACharacterAboveTheFullStop) {
  struct Case {
    std::string message;
    std::string shown;
  };
  const Case cases[] = {
      {"Aucune imprimante", "Aucune imprimante."},
      {Cp1252("'x' est un masque incorrect \xE0 (7)"), Cp1252("'x' est un masque incorrect \xE0 (7)")},
      {Cp1252("d\xE9j\xE0 fini."), Cp1252("d\xE9j\xE0 fini.")},
      {"Erreur d'insertion de ligne RichEdit", "Erreur d'insertion de ligne RichEdit."},
      {Cp1252("'' n'est pas une valeur enti\xE8re correcte"), Cp1252("'' n'est pas une valeur enti\xE8re correcte.")},
      {Cp1252("cr\xE9\xE9"), Cp1252("cr\xE9\xE9.")},                   // é, 0xE9
      {Cp1252("fin \xA0"), Cp1252("fin \xA0.")},                       // no-break space, 0xA0
      {"copie 9", "copie 9."},                         // digits come after '.'
      {"chemin /", "chemin /."},                       // '/' is 0x2F
      {"chemin -", "chemin -"},                        // '-' is 0x2D
      {"quoi !", "quoi !"},
      {"\"%s\"", "\"%s\""},
      {"fin\r\n", "fin\r\n"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorBoxText(c.message), c.shown) << c.message;
}

TEST(ErrorBoxText, ACommandsFailureReachesTheApplicationsErrorBox) {
  ScriptedPrompts prompts;
  RunCommand(prompts, [] { throw Failure(Cp1252("Aucune imprimante par d\xE9" "faut s\xE9lectionn\xE9" "e")); });
  RunCommand(prompts, [] { throw Failure(Cp1252("'[x' est un masque incorrect \xE0 (7)")); });
  ASSERT_EQ(prompts.asked.size(), 2u);
  EXPECT_EQ(prompts.asked[0].kind, ScriptedPrompts::Kind::ApplicationError);
  EXPECT_EQ(prompts.asked[0].text, std::string("Aucune imprimante par défaut sélectionnée."));
  EXPECT_EQ(prompts.asked[1].text, std::string("'[x' est un masque incorrect à (7)"));
}

}  // namespace
}  // namespace quillarde
