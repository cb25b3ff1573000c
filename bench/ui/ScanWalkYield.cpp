// The folder scanner's full walk with the window's yield, in an offscreen application with a
// small window (a progress label and a stop button), as the list builder runs it.
// Usage: bench_ScanWalkYield FOLDER
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

#include "common/QtYield.h"
#include "platform/CodePage.h"
#include "values/Scrute.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* label = new QLabel(QStringLiteral("0"));
  auto* stop = new QPushButton(QString::fromUtf8("Arrêter"));
  layout->addWidget(label);
  layout->addWidget(stop);
  window.show();
  QCoreApplication::processEvents();

  quillarde::TScruteDossier scanner;
  QObject::connect(stop, &QPushButton::clicked, [&scanner] { scanner.Arret = true; });
  scanner.Dossier = std::string(argv[1]);
  scanner.Filtre = "*.*";
  scanner.SousDossier = true;
  scanner.Yield = quillarde::WindowYield();
  long files = 0;
  long folders = 0;
  scanner.OnFichier = [&files](quillarde::TScruteDossier&, const std::string&) { ++files; };
  scanner.OnDossier = [&folders](quillarde::TScruteDossier&, const std::string&) { ++folders; };
  scanner.Execute();
  std::printf("%ld files, %ld folders\n", files, folders);
  return 0;
}
