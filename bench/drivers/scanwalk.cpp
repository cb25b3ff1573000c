// The folder scanner's full walk of one tree, without yielding: every sub-folder entered, every
// file reported to a callback that only counts. Usage: bench_scanwalk FOLDER
#include <cstdio>

#include "platform/CodePage.h"
#include "values/Scrute.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  quillarde::TScruteDossier scanner;
  scanner.Dossier = std::string(argv[1]);
  scanner.Filtre = "*.*";
  scanner.SousDossier = true;
  long files = 0;
  long folders = 0;
  scanner.OnFichier = [&files](quillarde::TScruteDossier&, const std::string&) { ++files; };
  scanner.OnDossier = [&folders](quillarde::TScruteDossier&, const std::string&) { ++folders; };
  scanner.Execute();
  std::printf("%ld files, %ld folders\n", files, folders);
  return 0;
}
