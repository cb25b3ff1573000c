#include "app/Unit1.h"

namespace quillarde {

void TForm1::Aide1Click() {}
void TForm1::ToolButton11Click() {}
void TForm1::propos1Click() {}

}  // namespace quillarde
