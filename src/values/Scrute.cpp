#include "values/Scrute.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/CodePage.h"

namespace quillarde {

// What one run reads once, after OnExecute, and the path text it reports from. The path grows
// and shrinks as the walk goes down and back up, so a report costs no new string.
struct TScruteDossier::Walk {
  std::vector<std::string> pieces;
  bool sousDossier = true;
  std::string path;
  std::unique_ptr<FolderWalk> folders;
  std::vector<Level> levels;  // the folders the walk stands in, the start folder first
  std::vector<std::string> inexactFiles;  // native names reported by this folder's file pass
};

// A folder being walked: its sub-folders, read in one go so that no listing stays open while
// the walk is below it, and where its path text ends.
struct TScruteDossier::Level {
  std::vector<DirectoryEntry> subFolders;
  std::size_t next = 0;
  std::size_t folderSize = 0;  // the folder's own text, without a final separator
  std::size_t prefix = 0;      // its text with the separator, where the names go
  std::int64_t depth = 0;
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
  inexact_ = {};
  Walk walk;
  walk.pieces = CutFilter(Filtre);
  walk.sousDossier = SousDossier;
  walk.path = StartFolder(Dossier, style_);
  if (MaxPenetration >= 0) walk.folders = fileSystem_.Walk(walk.path);
  if (walk.folders) Open(walk, 0);  // no walk: nothing to list
  // Depth first, one level per entry of `levels`: no recursion, so the tree's depth is bounded
  // by MaxPenetration alone.
  while (!walk.levels.empty()) {
    Level& level = walk.levels.back();
    if (Arret || level.next == level.subFolders.size()) {
      walk.path.resize(level.folderSize);
      walk.levels.pop_back();
      if (walk.levels.empty()) break;
      walk.folders->Leave();
      if (Yield) Yield();  // after the sub-folder just walked
      continue;
    }
    const DirectoryEntry& entry = level.subFolders[level.next++];
    walk.path.resize(level.prefix);
    walk.path += entry.name;
    Met(entry, walk.path);
    if (OnDossier) OnDossier(*this, walk.path);
    const std::int64_t depth = level.depth + 1;
    if (walk.sousDossier && !Arret && !entry.isLink && depth <= MaxPenetration) {
      walk.folders->Enter(entry);
      Open(walk, depth);  // `level` and `entry` may move from here on
      continue;
    }
    if (Yield) Yield();
  }
  if (OnFinExecute) OnFinExecute(*this);
}

void TScruteDossier::Open(Walk& walk, std::int64_t depth) {
  std::string& path = walk.path;
  Level level;
  level.depth = depth;
  level.folderSize = path.size();
  if (path.empty() || path.back() != style_.separator) path += style_.separator;
  level.prefix = path.size();

  FilePass(walk, level);
  walk.levels.push_back(std::move(level));
}

// The file pass, and the folder's sub-folders from the same reading: the first piece is matched
// against a listing of every entry, which gives the sub-folders too, so that a folder is read
// once rather than twice in the usual case of one piece. What is reported, in what order and
// with which yields, is as if each piece had a listing of its own.
void TScruteDossier::FilePass(Walk& walk, Level& level) {
  std::string& path = walk.path;
  walk.inexactFiles.clear();
  bool subFoldersRead = false;
  DirectoryEntry entry;
  for (const std::string& piece : walk.pieces) {
    if (Arret) break;
    if (piece.empty()) continue;  // lists nothing
    const bool withSubFolders = !subFoldersRead;
    const bool everything = piece == "*" || piece == "*.*";
    const auto listing = walk.folders->List(withSubFolders ? std::string("*.*") : piece);
    while (listing && !Arret && listing->Next(entry)) {
      if (withSubFolders) {
        if (entry.isFolder && entry.name != "." && entry.name != "..")
          level.subFolders.push_back(entry);
        if (!everything && !MatchesSearchPattern(piece, entry.name)) continue;
      }
      if (Yield) Yield();
      // A stop pressed during the yield counts before this entry is looked at.
      if (Arret) break;
      if (entry.isFolder || !OnFichier) continue;
      path.resize(level.prefix);
      path += entry.name;
      // A file that matches several pieces is one name met.
      if (!entry.exact && std::find(walk.inexactFiles.begin(), walk.inexactFiles.end(),
                                    entry.native) == walk.inexactFiles.end()) {
        walk.inexactFiles.push_back(entry.native);
        Met(entry, path);
      }
      OnFichier(*this, path);
    }
    subFoldersRead = true;
  }
  if (Arret) {  // a stop in the file pass: the sub-folders are not looked at
    level.subFolders.clear();
    return;
  }
  if (subFoldersRead) return;
  const auto listing = walk.folders->List("*.*");
  while (listing && listing->Next(entry))
    if (entry.isFolder && entry.name != "." && entry.name != "..")
      level.subFolders.push_back(entry);
}

void TScruteDossier::Met(const DirectoryEntry& entry, const std::string& path) {
  if (entry.exact) return;
  ++inexact_.count;
  if (inexact_.first.size() < 3) inexact_.first.push_back(path);
}

std::string InexactNamesNotice(const TScruteDossier::InexactNames& names) {
  if (names.count == 0) return {};
  const bool one = names.count == 1;
  std::string text = std::to_string(names.count);
  text += FromUtf8(one ? " nom de fichier ou de dossier apparaît avec \"?\" à la place\r\n"
                   : " noms de fichiers ou de dossiers apparaissent avec \"?\" à la place\r\n");
  text += FromUtf8("de caractères que Windows-1252 ne peut pas écrire ou d'un saut de ligne");
  text += FromUtf8(one ? " :\r\n" : ".\r\nLes premiers :\r\n");
  for (const std::string& path : names.first) {
    text += path;
    text += "\r\n";
  }
  if (names.count > names.first.size()) text += "...\r\n";
  text.resize(text.size() - 2);
  return text;
}

}  // namespace quillarde
