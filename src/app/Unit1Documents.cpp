#include "app/Unit1.h"

namespace quillarde {

void TForm1::FileOpen1Execute() {}
void TForm1::FileSaveAs1Execute() {}

}  // namespace quillarde
