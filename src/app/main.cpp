#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include "app/ApplicationTitle.h"
#include "app/QtMissingFrench.h"
#include "app/Unit1.h"
#include "documents/Recovery.h"
#include "app/Unit2.h"
#include "common/QtText.h"
#include "common/SafeWrite.h"
#include "values/Unit4.h"

namespace {
int signalPipe[2];
void OnTerminate(int) {
  const char byte = 1;
  [[maybe_unused]] auto n = ::write(signalPipe[1], &byte, 1);
}
}  // namespace

int main(int argc, char* argv[]) {
  using namespace quillarde;
  PrepareSaving();
  QApplication app(argc, argv);
  // The title comes from the executable's name. It is the application's name rather than its
  // display name, which Qt would append to every window caption.
  QApplication::setApplicationName(
      ToQt(ApplicationTitle(FromQt(QCoreApplication::applicationFilePath()))));
  // Ties the window to the installed desktop entry, so the task bar groups it under its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("fr.quillarde.Quillarde"));

  // Qt's own dialogs and menus (file chooser, edit menus) speak French like the rest.
  QTranslator qtTexts;
  if (qtTexts.load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtTexts);
  QtMissingFrench missingTexts;
  QApplication::installTranslator(&missingTexts);

  TForm1 window;
  TAboutBox aboutBox(&window);  // hidden until "À propos"; reads the version once
  TForm4 listDialog(window, window.UserPrompts(), &window);
  Form4 = &listDialog;
  window.SetListDialog(&listDialog);

  QApplication::setWindowIcon(window.windowIcon());
  // A termination request (logout, kill) closes the window as its close box would.
  ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe);
  QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
  QObject::connect(&notifier, &QSocketNotifier::activated, &window, [&] {
    char byte;
    [[maybe_unused]] auto n = ::read(signalPipe[0], &byte, 1);
    window.close();
  });
  // A hang-up ends the program at once, without a temporary left; termination and interruption
  // close the window instead, once a save under way has ended.
  RemoveTemporariesOnSignals();
  std::signal(SIGTERM, OnTerminate);
  std::signal(SIGINT, OnTerminate);
  // Unsaved texts are kept in the user's state folder, unless another instance keeps its own there.
  window.StartRecovery(DefaultRecoveryFolder());
  window.showMaximized();
  const int result = app.exec();
  Form4 = nullptr;
  return result;
}
