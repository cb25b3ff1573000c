#pragma once
// Folder mode: the main window's scanner with the property changes its parameter controls
// make, and the two handlers that turn the scan's reports into collected values.

#include <string>
#include <string_view>
#include <vector>

#include "common/PathStyle.h"
#include "generation/GenerationEngine.h"
#include "values/Scrute.h"

namespace quillarde {

// The folder's own name: what follows the path's last separator.
[[nodiscard]] std::string FolderValueOfFolder(std::string_view folderPath, PathStyle style);
// The name of the folder that holds the file (the whole remainder when it has no separator).
[[nodiscard]] std::string FolderValueOfFile(std::string_view filePath, PathStyle style);
// What the parent-folder box shows after the folder browser returned `chosen`: the path with one
// separator after it, unless it already ends with one (a drive root such as C:\ or "/").
[[nodiscard]] std::string ParentFolderBoxText(std::string_view chosen, PathStyle style);

class FolderValues : public ValueSource {
 public:
  explicit FolderValues(FileSystem& fileSystem = NativeFileSystem(),
                        PathStyle style = PathStyle::Native());
  // The scanner's handlers point at this object.
  FolderValues(const FolderValues&) = delete;
  FolderValues& operator=(const FolderValues&) = delete;

  // Set up as the main window's form sets it: SousDossier false, the two handlers.
  TScruteDossier ScruteDossier1;

  void SetParentFolder(const std::string& folder);      // Edit1Change, Button1Click
  void SetFilterOption(bool ticked);                    // CheckBox2Click
  void SetFilterFileName(const std::string& fileName);  // Edit3Change
  void FileChosen(const std::string& fileName);         // Button2Click; a folder part is dropped
  [[nodiscard]] const std::string& ParentFolder() const { return parentFolder_; }
  [[nodiscard]] bool FilterOption() const { return filterOption_; }
  [[nodiscard]] bool Scanning() const { return values_ != nullptr; }

  // CollectFolderValues: scans the parent folder; returns when the scan ends.
  void Collect(std::vector<std::string>& values) override;
  // Names of the last scan shown with "?" (InexactNamesNotice).
  [[nodiscard]] std::string Notice() const override;

  void ScruteDossier1Dossier(TScruteDossier& Sender, const std::string& Nom);
  void ScruteDossier1Fichier(TScruteDossier& Sender, const std::string& Nom);

 private:
  PathStyle style_;
  std::string parentFolder_;
  std::string filterFileName_;
  bool filterOption_ = false;
  std::vector<std::string>* values_ = nullptr;  // the running scan's list
};

}  // namespace quillarde
