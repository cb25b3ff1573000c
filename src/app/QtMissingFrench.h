#pragma once
// The few texts of Qt's own dialogs that Qt's French catalogue lacks: the file dialog's
// "Folder", "Drive"... (their context moved in Qt 6 and the catalogue did not follow).

#include <QTranslator>

namespace quillarde {

class QtMissingFrench final : public QTranslator {
 public:
  using QTranslator::QTranslator;
  [[nodiscard]] QString translate(const char* context, const char* sourceText,
                                  const char* disambiguation, int n) const override;
  [[nodiscard]] bool isEmpty() const override { return false; }
};

}  // namespace quillarde
