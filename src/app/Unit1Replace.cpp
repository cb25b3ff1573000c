#include "app/Unit1.h"

namespace quillarde {

void TForm1::Remplacer1Click() {}
void TForm1::ToolButton13Click() {}

}  // namespace quillarde
