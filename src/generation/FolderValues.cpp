#include "generation/FolderValues.h"

namespace quillarde {

namespace {

std::string_view AfterLastSeparator(std::string_view path, char separator) {
  const std::size_t last = path.rfind(separator);
  return last == std::string_view::npos ? path : path.substr(last + 1);
}

// Clears the running scan's list on every way out of a scan.
class ScanGuard {
 public:
  ScanGuard(std::vector<std::string>*& slot, std::vector<std::string>& values) : slot_(slot) {
    slot_ = &values;
  }
  ~ScanGuard() { slot_ = nullptr; }
  ScanGuard(const ScanGuard&) = delete;
  ScanGuard& operator=(const ScanGuard&) = delete;

 private:
  std::vector<std::string>*& slot_;
};

}  // namespace

std::string FolderValueOfFolder(std::string_view folderPath, PathStyle style) {
  return std::string(AfterLastSeparator(folderPath, style.separator));
}

std::string FolderValueOfFile(std::string_view filePath, PathStyle style) {
  const std::size_t last = filePath.rfind(style.separator);
  if (last == std::string_view::npos) return {};
  return std::string(AfterLastSeparator(filePath.substr(0, last), style.separator));
}

std::string ParentFolderBoxText(std::string_view chosen, PathStyle style) {
  std::string text(chosen);
  if (text.empty() || text.back() != style.separator) text += style.separator;
  return text;
}

FolderValues::FolderValues(FileSystem& fileSystem, PathStyle style)
    : ScruteDossier1(fileSystem, style), style_(style) {
  ScruteDossier1.Dossier = "c:\\";
  ScruteDossier1.Filtre = "*.*";
  ScruteDossier1.SousDossier = false;
  ScruteDossier1.MaxPenetration = 10000;
  ScruteDossier1.OnDossier = [this](TScruteDossier& sender, const std::string& nom) {
    ScruteDossier1Dossier(sender, nom);
  };
  ScruteDossier1.OnFichier = [this](TScruteDossier& sender, const std::string& nom) {
    ScruteDossier1Fichier(sender, nom);
  };
}

void FolderValues::SetParentFolder(const std::string& folder) { parentFolder_ = folder; }

void FolderValues::SetFilterOption(bool ticked) {
  filterOption_ = ticked;
  ScruteDossier1.SousDossier = ticked;
  if (ticked) ScruteDossier1.MaxPenetration = 1;
}

void FolderValues::SetFilterFileName(const std::string& fileName) {
  filterFileName_ = fileName;
  ScruteDossier1.Filtre = fileName;
}

void FolderValues::FileChosen(const std::string& fileName) {
  SetFilterFileName(std::string(AfterLastSeparator(fileName, style_.separator)));
  ScruteDossier1.SousDossier = true;
}

void FolderValues::Collect(std::vector<std::string>& values) {
  const ScanGuard guard(values_, values);
  ScruteDossier1.Dossier = parentFolder_;
  ScruteDossier1.Execute();
}

std::string FolderValues::Notice() const { return InexactNamesNotice(ScruteDossier1.NomsInexacts()); }

void FolderValues::ScruteDossier1Dossier(TScruteDossier&, const std::string& Nom) {
  if (filterOption_ || values_ == nullptr) return;
  values_->push_back(FolderValueOfFolder(Nom, style_));
}

void FolderValues::ScruteDossier1Fichier(TScruteDossier&, const std::string& Nom) {
  if (!filterOption_ || values_ == nullptr) return;
  values_->push_back(FolderValueOfFile(Nom, style_));
}

}  // namespace quillarde
