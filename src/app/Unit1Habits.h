#pragma once
// The state behind the main window's everyday habits: each tab's file and change, the recent
// files, the text size and the snapshots of unsaved texts.

#include <QSettings>
#include <QString>
#include <QTimer>
#include <array>
#include <memory>
#include <string>

#include "app/Unit1.h"
#include "documents/Recovery.h"

namespace quillarde {

struct TForm1::Habits {
  struct Tab {
    std::string fileName;
    DocumentFormat format = DocumentFormat::Plain;
    bool changed = false;
    bool snapshotDue = false;  // changed since its snapshot was taken
  };
  std::array<Tab, 3> tabs;  // by DocumentTab
  Tab& Of(DocumentTab tab) { return tabs[static_cast<std::size_t>(tab)]; }
  const Tab& Of(DocumentTab tab) const { return tabs[static_cast<std::size_t>(tab)]; }

  QString title;  // the window's own title, without a file
  int textPercent = 100;
  std::unique_ptr<RecoveryFolder> recovery;
  std::unique_ptr<SnapshotWriter> snapshots;  // goes first: it writes into `recovery`
  QTimer snapshotTimer;
};

// The file the view options are kept in, with the recent files and the text size.
inline QSettings WindowSettings() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quillarde"),
                   QStringLiteral("Quillarde"));
}

inline constexpr std::array<DocumentTab, 3> kWindowTabs = {
    DocumentTab::FinalScript, DocumentTab::BaseScript, DocumentTab::ValueList};

}  // namespace quillarde
