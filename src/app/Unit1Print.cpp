#include "app/Unit1.h"

namespace quillarde {

void TForm1::Imprimer1Click() {}
void TForm1::ToolButton12Click() {}

}  // namespace quillarde
