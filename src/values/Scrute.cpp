#include "values/Scrute.h"

#include <vector>

namespace quillarde {

// What one run reads once, after OnExecute, and the path text it reports from. The path grows
// and shrinks as the walk goes down and back up, so a report costs no new string.
struct TScruteDossier::Walk {
  std::vector<std::string> pieces;
  bool sousDossier = true;
  std::string path;
};

namespace {

std::vector<std::string> CutFilter(const std::string& filter) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = filter.find(';', start);
    if (end == std::string::npos) break;
    pieces.emplace_back(filter, start, end - start);
    start = end + 1;
  }
  pieces.emplace_back(filter, start);
  return pieces;
}

// The start folder less one trailing separator; a root ("\", "/", "C:\") keeps it, since
// without it the text would name another folder (or none).
std::string StartFolder(std::string folder, PathStyle style) {
  if (folder.empty() || folder.back() != style.separator) return folder;
  const std::size_t rest = folder.size() - 1;
  const bool root = rest == 0 || (style.drivePrefixes && rest == 2 && folder[1] == ':');
  if (!root) folder.pop_back();
  return folder;
}

}  // namespace

TScruteDossier::TScruteDossier(FileSystem& fileSystem, PathStyle style)
    : fileSystem_(fileSystem), style_(style) {}

void TScruteDossier::Execute() {
  if (OnExecute) OnExecute(*this);
  Arret = false;
  Walk walk;
  walk.pieces = CutFilter(Filtre);
  walk.sousDossier = SousDossier;
  walk.path = StartFolder(Dossier, style_);
  Visit(walk, 0);
  if (OnFinExecute) OnFinExecute(*this);
}

void TScruteDossier::Visit(Walk& walk, std::int64_t level) {
  if (level > MaxPenetration) return;
  std::string& path = walk.path;
  const std::string folder = path;
  if (path.empty() || path.back() != style_.separator) path += style_.separator;
  const std::size_t prefix = path.size();

  FilePass(walk, folder, prefix);

  if (!Arret) {
    const auto listing = fileSystem_.List(folder, "*.*");
    DirectoryEntry entry;
    while (listing && !Arret && listing->Next(entry)) {
      if (!entry.isFolder || entry.name == "." || entry.name == "..") continue;
      path.resize(prefix);
      path += entry.name;
      if (OnDossier) OnDossier(*this, path);
      if (walk.sousDossier && !Arret && !entry.isLink) Visit(walk, level + 1);
      if (Yield) Yield();
    }
  }
  path.resize(folder.size());
}

void TScruteDossier::FilePass(Walk& walk, const std::string& folder, std::size_t prefix) {
  std::string& path = walk.path;
  DirectoryEntry entry;
  for (const std::string& piece : walk.pieces) {
    if (Arret) return;
    if (piece.empty()) continue;  // lists nothing
    const auto listing = fileSystem_.List(folder, piece);
    while (listing && !Arret && listing->Next(entry)) {
      if (Yield) Yield();
      // A stop pressed during the yield counts before this entry is looked at.
      if (Arret) break;
      if (entry.isFolder || !OnFichier) continue;
      path.resize(prefix);
      path += entry.name;
      OnFichier(*this, path);
    }
  }
}

}  // namespace quillarde
