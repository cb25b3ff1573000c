#include "app/QtHelpWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/QtEditMenu.h"

namespace quillarde {

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

QToolButton* Button(QWidget* parent, const char* name, const char* caption, const char* tip) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(Utf8(caption));
  button->setToolTip(Utf8(tip));
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setAutoRaise(true);
  return button;
}

}  // namespace

QtHelpWindow::QtHelpWindow(QStringList folders, QWidget* parent)
    : QWidget(parent, Qt::Window), folders_(std::move(folders)) {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(Utf8("Guide d'utilisation"));
  // Closing the main window ends the program even while the guide is open.
  setAttribute(Qt::WA_QuitOnClose, false);

  contentsButton_ = Button(this, "ContentsButton", "Sommaire", "Revenir au sommaire du guide");
  backButton_ = Button(this, "BackButton", "Précédent", "Revenir à la page précédente");
  forwardButton_ = Button(this, "ForwardButton", "Suivant", "Aller à la page suivante");
  browser_ = new QTextBrowser(this);
  browser_->setObjectName(QStringLiteral("HelpBrowser"));
  browser_->setOpenLinks(true);
  browser_->setOpenExternalLinks(true);
  UseLetteredMenu(browser_);

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(4, 2, 4, 2);
  buttons->addWidget(contentsButton_);
  buttons->addWidget(backButton_);
  buttons->addWidget(forwardButton_);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(buttons);
  layout->addWidget(browser_);

  backButton_->setEnabled(false);
  forwardButton_->setEnabled(false);
  connect(contentsButton_, &QToolButton::clicked, browser_, &QTextBrowser::home);
  connect(backButton_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
  connect(forwardButton_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
  connect(browser_, &QTextBrowser::backwardAvailable, backButton_, &QWidget::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forwardButton_, &QWidget::setEnabled);
  connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
    const QString title = browser_->documentTitle();
    setWindowTitle(title.isEmpty() ? Utf8("Guide d'utilisation") : title);
  });
  auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(close, &QShortcut::activated, this, &QWidget::close);

  resize(820, 640);
}

QStringList QtHelpWindow::DefaultFolders() {
  const QString dir = QCoreApplication::applicationDirPath();
  return {dir, QDir::cleanPath(dir + QStringLiteral("/../share/quillarde"))};
}

void QtHelpWindow::ShowContents() {
  if (!loaded_) Load();
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
  browser_->setFocus();
}

void QtHelpWindow::Load() {
  guidePath_.clear();
  for (const QString& folder : folders_) {
    const QString path = QDir(folder).filePath(QString::fromLatin1(kGuideName));
    if (QFileInfo(path).isFile()) {
      guidePath_ = QFileInfo(path).absoluteFilePath();
      break;
    }
  }
  if (guidePath_.isEmpty()) {
    ShowMissing();
    return;
  }
  browser_->setSource(QUrl::fromLocalFile(guidePath_));
  browser_->clearHistory();
  browser_->verticalScrollBar()->setValue(0);
  loaded_ = true;
}

void QtHelpWindow::ShowMissing() {
  QString places;
  for (const QString& folder : folders_)
    places += QStringLiteral("<li>") + QDir::toNativeSeparators(folder).toHtmlEscaped() +
              QStringLiteral("</li>");
  browser_->setHtml(
      Utf8("<h2>Guide introuvable</h2>"
           "<p>Le guide d'utilisation (fichier «&nbsp;%1&nbsp;») est introuvable. "
           "Il a été cherché dans les dossiers suivants&nbsp;:</p><ul>%2</ul>"
           "<p>Réinstallez le programme, ou placez le fichier %1 et son dossier d'images "
           "«&nbsp;aide&nbsp;» dans le dossier du programme.</p>")
          .arg(QString::fromLatin1(kGuideName), places));
  setWindowTitle(Utf8("Guide d'utilisation"));
}

}  // namespace quillarde
