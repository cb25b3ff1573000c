#pragma once
// The help window: the French user guide "Aide.html", shown in a browser window of its own.
// The guide is looked for beside the running executable first, then where the installation
// puts it; when it is nowhere, the window says so and where it looked.

#include <QStringList>
#include <QWidget>

class QTextBrowser;
class QToolButton;

namespace quillarde {

class QtHelpWindow : public QWidget {
  Q_OBJECT

 public:
  // The guide's file name.
  static constexpr const char* kGuideName = "Aide.html";

  // `folders`: where to look for the guide, in order.
  explicit QtHelpWindow(QStringList folders, QWidget* parent = nullptr);

  // The folder of the running executable, then <that folder>/../share/quillarde.
  [[nodiscard]] static QStringList DefaultFolders();

  // Shows the window in front. The first time, or while the guide is missing, it (re)loads
  // the guide and shows its contents; otherwise the reader keeps the place reached.
  void ShowContents();

  [[nodiscard]] QTextBrowser* Browser() const { return browser_; }
  // The guide shown, or empty when it was not found.
  [[nodiscard]] QString GuidePath() const { return guidePath_; }
  [[nodiscard]] const QStringList& Folders() const { return folders_; }

 private:
  void Load();
  void ShowMissing();

  QStringList folders_;
  QString guidePath_;
  bool loaded_ = false;
  QTextBrowser* browser_ = nullptr;
  QToolButton* contentsButton_ = nullptr;
  QToolButton* backButton_ = nullptr;
  QToolButton* forwardButton_ = nullptr;
};

}  // namespace quillarde
