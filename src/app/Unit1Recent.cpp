// "Fichiers récents": the last files opened or saved, kept with the view options.

#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include "app/Unit1.h"
#include "app/Unit1Habits.h"
#include "common/Failure.h"
#include "common/QtText.h"
#include "documents/DocumentFiles.h"

namespace quillarde {

namespace {

constexpr qsizetype kRecentCount = 8;
constexpr qsizetype kShownLength = 60;
const QString kRecentKey = QStringLiteral("recent/files");

// A long path keeps its start and its file name, the middle gives way.
QString Shortened(const QString& path) {
  if (path.size() <= kShownLength) return path;
  const qsizetype keep = kShownLength - 1;
  const qsizetype tail = keep * 2 / 3;
  return path.left(keep - tail) + QChar(0x2026) + path.right(tail);
}

}  // namespace

QStringList TForm1::RecentFiles() const {
  return WindowSettings().value(kRecentKey).toStringList().mid(0, kRecentCount);
}

void TForm1::SetUpRecentMenu() {
  RecentMenu = new QMenu(QString::fromUtf8("Fichiers &récents"), Fichier1);
  RecentMenu->setObjectName(QStringLiteral("RecentMenu"));
  RecentMenu->menuAction()->setIconVisibleInMenu(false);
  Fichier1->insertMenu(FileExit1, RecentMenu);
  Fichier1->insertSeparator(FileExit1);
  connect(RecentMenu, &QMenu::aboutToShow, this, [this] {
    RecentMenu->clear();
    int number = 0;
    for (const QString& file : RecentFiles()) {
      QString shown = Shortened(QDir::toNativeSeparators(file));
      shown.replace(u'&', QStringLiteral("&&"));
      QAction* item = RecentMenu->addAction(QStringLiteral("&%1 %2").arg(++number).arg(shown));
      connect(item, &QAction::triggered, this, [this, file] { OpenRecentFile(file); });
    }
  });
  RecentMenu->menuAction()->setEnabled(!RecentFiles().isEmpty());
}

void TForm1::AddRecentFile(const std::string& fileName) {
  const QString file = QFileInfo(ToQt(fileName)).absoluteFilePath();
  QStringList files = RecentFiles();
  files.removeAll(file);
  files.prepend(file);
  WindowSettings().setValue(kRecentKey, files.mid(0, kRecentCount));
  RecentMenu->menuAction()->setEnabled(true);
}

void TForm1::OpenRecentFile(const QString& file) {
  // The file is looked for first: no question about the tab's text for a file that is gone.
  // (A name the file system cannot spell is left to the open's own message.)
  const std::string name = FromQt(file);
  bool readable = ToQt(name) != file;
  RunCommand(*prompts_, [&] {
    if (!readable) RequireReadableFile(name);
    readable = true;
  });
  // Then exactly as "Ouvrir..." opens a file once its dialog has answered.
  if (readable) OpenDroppedFile(ActiveDocumentTab(), file);
  if (QFileInfo::exists(file)) return;
  // The error box has told the user; a name that opens nothing leaves the list.
  QStringList files = RecentFiles();
  files.removeAll(file);
  WindowSettings().setValue(kRecentKey, files);
  RecentMenu->menuAction()->setEnabled(!files.isEmpty());
}

}  // namespace quillarde
