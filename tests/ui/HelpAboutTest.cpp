// Help and the about box, through the main window's commands.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <memory>

#include "app/QtHelpWindow.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "common/QtText.h"
#include "documents/Documents.h"
#include "documents/FileFormats.h"
#include "support/ScriptedPrompts.h"
#include "WindowTestSupport.h"

using namespace quillarde;

namespace {

const QString kGuideDir = QStringLiteral(QUILLARDE_GUIDE_DIR);

int CountOf(const char* className) {
  int n = 0;
  for (QWidget* w : QApplication::allWidgets())
    if (w->inherits(className)) ++n;
  return n;
}

void Screenshot(QWidget* window, const QString& name) {
  const QString dir = qEnvironmentVariable("QUILLARDE_SCREENSHOT_DIR");
  if (dir.isEmpty()) return;
  QDir().mkpath(dir);
  QVERIFY(window->grab().save(dir + u'/' + name));
}

// Copies the guide and its pictures into `folder`.
void CopyGuide(const QString& folder) {
  QDir().mkpath(folder + QStringLiteral("/aide"));
  QVERIFY(QFile::copy(kGuideDir + QStringLiteral("/Aide.html"), folder + QStringLiteral("/Aide.html")));
  for (const QString& picture : QDir(kGuideDir + QStringLiteral("/aide")).entryList(QDir::Files))
    QVERIFY(QFile::copy(kGuideDir + QStringLiteral("/aide/") + picture,
                        folder + QStringLiteral("/aide/") + picture));
}

}  // namespace

class HelpAboutTest : public QObject, public MainWindowFixture {
  Q_OBJECT

 private:
  std::unique_ptr<TAboutBox> about;
  std::unique_ptr<QTemporaryDir> temp;

 private slots:
  void init() {
    MakeWindow();
    about = std::make_unique<TAboutBox>(form.get());
    temp = std::make_unique<QTemporaryDir>();
    QVERIFY(ShowWindow());
  }
  void cleanup() {
    about.reset();
    CloseWindow();
    temp.reset();
  }

  void aboutBoxAsItsFormGivesIt() {
    QCOMPARE(AboutBox, about.get());
    QVERIFY(!about->isVisible());
    QCOMPARE(about->windowTitle(), U("A propos"));
    QCOMPARE(about->size(), QSize(323, 271));
    QCOMPARE(about->minimumSize(), about->maximumSize());
    QCOMPARE(about->Panel1->geometry(), QRect(8, 8, 305, 217));
    QCOMPARE(about->Panel1->frameShape(), QFrame::Box);
    QCOMPARE(about->Panel1->frameShadow(), QFrame::Sunken);
    QCOMPARE(about->ProgramIcon->geometry(), QRect(20, 10, 64, 64));
    QVERIFY(!about->ProgramIcon->pixmap().isNull());
    QCOMPARE(about->ProgramIcon->pixmap().deviceIndependentSize().toSize(), QSize(64, 64));

    QVERIFY(about->Comments->wordWrap());
    QCOMPARE(about->Comments->width(), 279);
    QVERIFY(about->Label1->wordWrap());
    QCOMPARE(about->Label1->size().width(), 281);
    QCOMPARE(about->Label1->textFormat(), Qt::PlainText);

    QCOMPARE(about->OKButton->text(), U("OK"));
    QCOMPARE(about->OKButton->geometry(), QRect(124, 236, 75, 25));
    QVERIFY(about->OKButton->isDefault());
  }

  // The labels of the box: text, place, and every word seen.
  void aboutLabels_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("text");
    QTest::newRow("ProductName") << U("ProductName") << QPoint(112, 16)
                                 << QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QTest::newRow("Version") << U("Version") << QPoint(112, 40) << U("Version : 4.2.0.0");
    QTest::newRow("Copyright") << U("Copyright") << QPoint(8, 80)
                               << U("Réalisé par l'équipe Quillarde");
    QTest::newRow("Comments")
        << U("Comments") << QPoint(8, 104)
        << U("À partir d'un script de base, recopie ce script en remplaçant une valeur par le nom du "
             "sous dossier d'une arborescence spécifiée ou à partir d'une liste de valeurs.");
    QTest::newRow("Label1")
        << U("Label1") << QPoint(8, 152)
        << U("Le logiciel inclut un utilitaire d'extraction de listes à partir de l'arborescence "
             "des supports de stockage.");
  }
  void aboutLabels() {
    QFETCH(QString, label);
    QFETCH(QPoint, at);
    QFETCH(QString, text);
    auto* shown = about->findChild<QLabel*>(label);
    QVERIFY(shown);
    QCOMPARE(shown->text(), text);
    QCOMPARE(shown->pos(), at);
    QCOMPARE(shown->parentWidget(), about->Panel1);
    // Every word is seen: a one-line label is as wide as its text, the others wrap.
    QVERIFY(shown->height() >= shown->heightForWidth(shown->width()) || !shown->wordWrap());
    QVERIFY(shown->wordWrap() || shown->width() >= shown->sizeHint().width());
    QVERIFY(about->Panel1->rect().contains(shown->geometry()));
  }

  void aboutShownTwiceStaysOneBoxInFront() {
    form->propos1->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(about.get()));
    form->propos1->trigger();
    QCOMPARE(CountOf("quillarde::TAboutBox"), 1);
    QVERIFY(about->isVisible());
    QVERIFY(!about->isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(QTest::qWaitForWindowActive(about.get()));
    Screenshot(about.get(), U("about-box.png"));

    // The main window stays usable meanwhile, and "À propos" brings the box back to the front.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->Edit2->setFocus();
    QTest::keyClicks(form->Edit2, U("NOMREP"));
    QCOMPARE(form->Edit2->text(), U("NOMREP"));
    form->propos1->trigger();
    QVERIFY(QTest::qWaitForWindowActive(about.get()));

    // "OK" (also Enter, the default button) hides it; shown again, it is unchanged.
    QTest::keyClick(about.get(), Qt::Key_Return);
    QVERIFY(!about->isVisible());
    form->propos1->trigger();
    QVERIFY(about->isVisible());
    QCOMPARE(about->Version->text(), U("Version : 4.2.0.0"));
    about->OKButton->click();
    QVERIFY(!about->isVisible());
    // The close box hides it too, and does not destroy it.
    form->propos1->trigger();
    QVERIFY(about->close());
    QVERIFY(!about->isVisible());
    QCOMPARE(AboutBox, about.get());
    QVERIFY(prompts->asked.empty());
  }

  void helpOpensTheGuideAtItsContents() {
    // The first folder holds no guide; the second does.
    form->SetHelpFolders({temp->path(), kGuideDir});
    form->Aide1->trigger();
    QtHelpWindow* help = form->HelpWindow();
    QVERIFY(help);
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QCOMPARE(help->GuidePath(), QFileInfo(kGuideDir + U("/Aide.html")).absoluteFilePath());
    QCOMPARE(help->Browser()->source(), QUrl::fromLocalFile(help->GuidePath()));
    QCOMPARE(help->windowTitle(), U("Quillarde – Guide d'utilisation"));
    QVERIFY(help->Browser()->toPlainText().contains(U("Sommaire")));
    QCOMPARE(help->Browser()->verticalScrollBar()->value(), 0);
    QVERIFY(help->isActiveWindow() || QTest::qWaitForWindowActive(help));
    Screenshot(help, U("help-window.png"));

    // Help again, from the tool button: the same window, in front, at the place reached.
    help->Browser()->scrollToAnchor(U("formats"));
    const int place = help->Browser()->verticalScrollBar()->value();
    QVERIFY(place > 0);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->ToolButton11->click();
    QCOMPARE(form->HelpWindow(), help);
    QCOMPARE(CountOf("quillarde::QtHelpWindow"), 1);
    QVERIFY(QTest::qWaitForWindowActive(help));
    QCOMPARE(help->Browser()->verticalScrollBar()->value(), place);
    QVERIFY(prompts->asked.empty());

    // "Sommaire" leads back to the contents.
    help->findChild<QToolButton*>(U("ContentsButton"))->click();
    QCOMPARE(help->Browser()->verticalScrollBar()->value(), 0);
  }

  void toolButtonOpensHelpToo() {
    form->SetHelpFolders({kGuideDir});
    form->ToolButton11->click();
    QVERIFY(form->HelpWindow());
    QVERIFY(form->HelpWindow()->isVisible());
    QVERIFY(!form->HelpWindow()->GuidePath().isEmpty());
  }

  void quitClosesTheHelpWindowFirst() {
    form->SetHelpFolders({kGuideDir});
    form->Aide1->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(form->HelpWindow()));
    bool helpOpenWhenMainCloses = true;
    // Watch the order: the help window must be gone before the main window closes.
    struct Watcher : QObject {
      TForm1* form;
      bool* helpOpen;
      bool eventFilter(QObject* o, QEvent* e) override {
        if (o == form && e->type() == QEvent::Close) *helpOpen = form->HelpWindow()->isVisible();
        return false;
      }
    } watcher;
    watcher.form = form.get();
    watcher.helpOpen = &helpOpenWhenMainCloses;
    form->installEventFilter(&watcher);
    form->FileExit1->trigger();
    form->removeEventFilter(&watcher);
    QVERIFY(!helpOpenWhenMainCloses);
    QVERIFY(!form->HelpWindow()->isVisible());
    QVERIFY(!form->isVisible());
  }

  void closingTheMainWindowDoesNotWaitForTheGuide() {
    form->SetHelpFolders({kGuideDir});
    form->Aide1->trigger();
    QVERIFY(!form->HelpWindow()->testAttribute(Qt::WA_QuitOnClose));
  }

  void missingGuideSaysWhereItLooked() {
    const QString first = temp->path() + U("/vide");
    const QString second = temp->path() + U("/Ωmega dossier é\u00A0œ");  // outside Windows-1252
    QDir().mkpath(first);
    form->SetHelpFolders({first, second});
    form->Aide1->trigger();
    QtHelpWindow* help = form->HelpWindow();
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QVERIFY(help->GuidePath().isEmpty());
    const QString text = help->Browser()->document()->toRawText();  // keeps no-break spaces
    QVERIFY2(text.contains(U("Le guide d'utilisation (fichier «\u00A0Aide.html\u00A0») est introuvable.")),
             qPrintable(text));
    QVERIFY(text.contains(U("Il a été cherché dans les dossiers suivants")));
    QVERIFY2(text.contains(first), qPrintable(text));
    QVERIFY2(text.contains(second), qPrintable(text));
    QVERIFY(prompts->asked.empty());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    Screenshot(help, U("help-window-missing.png"));

    // Once the guide is there, help finds it.
    CopyGuide(second);
    form->Aide1->trigger();
    QCOMPARE(help->GuidePath(), QFileInfo(second + U("/Aide.html")).absoluteFilePath());
    QVERIFY(help->Browser()->toPlainText().contains(U("Sommaire")));
    // Its pictures come along from that folder too.
    QVERIFY(!help->Browser()->document()->resource(QTextDocument::ImageResource,
                                                   QUrl(U("aide/fenetre-principale.png")))
                 .isNull());
  }

  void defaultFoldersAreBesideTheExecutableThenTheInstalledShare() {
    const QString exeDir = QCoreApplication::applicationDirPath();
    QCOMPARE(QtHelpWindow::DefaultFolders(),
             (QStringList{exeDir, QDir::cleanPath(exeDir + U("/../share/quillarde"))}));
  }

  // The guide names every menu and menu item as the window shows it.
  void guideNamesEveryCommandAsTheWindowShowsIt() {
    QFile file(kGuideDir + U("/Aide.html"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    int named = 0;
    for (QAction* menuAction : form->MainMenu1->actions()) {
      QMenu* menu = menuAction->menu();
      QVERIFY(menu);
      QStringList captions{menu->title()};
      for (QAction* item : menu->actions())
        if (!item->isSeparator()) captions << item->text();
      for (QString caption : captions) {
        caption.remove(u'&');
        const QString quoted = U("<b>") + caption.toHtmlEscaped() + U("</b>");
        QVERIFY2(html.contains(quoted), qPrintable(quoted));
        ++named;
      }
    }
    QVERIFY(named >= 20);
  }

  // The guide quotes the program's own questions, word for word, and says what it does at start.
  void guideQuotesTheProgram() {
    QFile file(kGuideDir + U("/Aide.html"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Lines of the HTML and no-break spaces count as spaces.
    const auto plain = [](QString text) {
      return text.replace(QChar(0xA0), u' ').replace(QChar(0x202F), u' ').simplified();
    };
    const QString guide = plain(QString::fromUtf8(file.readAll()));
    const QStringList loss =
        ToQt(OemLossQuestion({{0x80, '?', 1}, {0x9C, 'o', 2}})).split(QStringLiteral("\r\n"));
    const QString quoted[] = {loss.front(), loss.back(), ToQt(OverwriteQuestion(DocumentTab::BaseScript))
                                                             .replace(QStringLiteral("\r\n"), QStringLiteral(" "))};
    for (const QString& text : quoted)
      QVERIFY2(guide.contains(plain(text)), qPrintable(text));
    // The window opens maximised, which is not full screen.
    QVERIFY(guide.contains(U("s'ouvre agrandie")));
    QVERIFY(!guide.contains(U("plein écran")));
    // The French term, as the program's own texts write it.
    QVERIFY(!guide.contains(U("page de code ")));
  }

  // Every link of the guide leads somewhere and every picture it shows is there.
  void guideLinksAndPicturesResolve() {
    QFile file(kGuideDir + U("/Aide.html"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    QSet<QString> anchors;
    for (const auto& m : QRegularExpression(U("<a name=\"([^\"]+)\"")).globalMatch(html))
      anchors.insert(m.captured(1));
    int links = 0;
    for (const auto& m : QRegularExpression(U("href=\"#([^\"]+)\"")).globalMatch(html)) {
      QVERIFY2(anchors.contains(m.captured(1)), qPrintable(m.captured(1)));
      ++links;
    }
    QVERIFY(links >= 12);
    int pictures = 0;
    for (const auto& m : QRegularExpression(U("<img src=\"([^\"]+)\"")).globalMatch(html)) {
      QVERIFY2(QFileInfo(kGuideDir + u'/' + m.captured(1)).isFile(), qPrintable(m.captured(1)));
      ++pictures;
    }
    QVERIFY(pictures >= 5);
  }
};

QTEST_MAIN(HelpAboutTest)
#include "HelpAboutTest.moc"
