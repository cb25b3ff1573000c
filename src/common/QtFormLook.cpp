#include "common/QtFormLook.h"

#include <QFont>
#include <QWidget>

namespace quillarde {

void SetUpFixedDialog(QWidget& dialog, QSize clientSize) {
  QFont formFont = dialog.font();
  formFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                        QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
  formFont.setStyleHint(QFont::SansSerif);
  formFont.setPointSize(8);
  dialog.setFont(formFont);
  dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  dialog.setFixedSize(clientSize);
}

}  // namespace quillarde
