#pragma once
// The main window: the three texts on their tabs, the generation parameters below them, the
// tool bar, the menu and the status bar. It only binds: every command is carried out by the
// logic it calls.

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <string>

#include "common/Prompts.h"
#include "common/QtBusyPointer.h"
#include "common/QtLongWork.h"
#include "documents/Documents.h"
#include "documents/Printing.h"
#include "generation/FolderValues.h"
#include "generation/GenerationEngine.h"
#include "generation/ValuePreview.h"
#include "values/ValueListHost.h"

#include "ui_Unit1.h"

class QDialog;
class QDockWidget;
class QToolButton;

namespace quillarde {

class QtAnchors;
class QtReplaceDialog;
class QtHelpWindow;
class QtTextBox;
class QtValuePreview;

class TForm1 : public QMainWindow,
               public Ui::TForm1,
               public GenerationWindow,
               public ValueListHost {
  Q_OBJECT

 public:
  // Without `prompts` the window shows the real boxes; tests hand in scripted ones.
  explicit TForm1(Prompts* prompts = nullptr, QWidget* parent = nullptr);
  ~TForm1() override;

  // The list extraction dialog that "Faire une liste..." shows modally.
  void SetListDialog(QDialog* dialog) { listDialog_ = dialog; }
  // The boxes this window asks through, for the windows that work on its behalf.
  [[nodiscard]] Prompts& UserPrompts() { return *prompts_; }

  // The controls of the form (Unit1.ui) are members by the names the form gives them, from
  // Ui::TForm1; the menu items tied to an action are the action itself.

  // Tool bar buttons, left to right.
  QToolButton* ToolButton1 = nullptr;
  QToolButton* ToolButton3 = nullptr;
  QToolButton* ToolButton12 = nullptr;
  QToolButton* ToolButton5 = nullptr;
  QToolButton* ToolButton6 = nullptr;
  QToolButton* ToolButton7 = nullptr;
  QToolButton* ToolButton14 = nullptr;
  QToolButton* ToolButton13 = nullptr;
  QToolButton* ToolButton9 = nullptr;
  QToolButton* ToolButton11 = nullptr;

  [[nodiscard]] QString StatusText() const;
  [[nodiscard]] FolderValues& Folders() { return folderValues_; }
  // True while a folder-mode run is scanning and the window takes input meanwhile.
  [[nodiscard]] bool Scanning() const { return scanning_; }

  // GenerationWindow
  [[nodiscard]] GenerationRequest ReadRequest() override;
  [[nodiscard]] std::string ReadBaseScript() override;
  [[nodiscard]] std::string ReadFinalScript() override;
  void ClearFinalScript() override;
  void ShowFinalScriptTab() override;
  void SetFinalScript(const std::string& text) override;
  [[nodiscard]] FinalScriptPieces* FinalScriptInPieces() override;
  void Redraw() override;
  void SetStatusText(const std::string& text) override;  // also ValueListHost's

  // ValueListHost
  [[nodiscard]] std::string ValueListText() override;
  void SetValueListText(const std::string& text) override;
  Lines& UndoSnapshot() override { return undoSnapshot_; }
  void RunWork(const std::function<void()>& work) override;
  // True while a command's long work runs off the window's thread: no other command starts.
  [[nodiscard]] bool Working() const { return longWork_.Running(); }

  // Event handlers, named after their control and event.
  void FormCreate();
  void FormDestroy();
  void ApplicationEvents1Activate();
  // RichEdit1MouseDown, RichEdit2MouseDown, RichEdit3MouseDown, Edit1MouseDown,
  // Edit2MouseDown, Edit3MouseDown: one handler for the six boxes.
  void BoxMouseDown();
  void PlainTextClipboard();
  void UpdateEditActions();

  void Gnrerunscriptfinal1Click();
  void ToolButton9Click();

  void Edit1Change();
  void Button1Click();
  // The parent folder as the chooser (or a drop) gave it.
  void ParentFolderChosen(const std::string& folder);
  void CheckBox2Click();
  void Edit3Change();
  void Button2Click();
  void CheckBox3Click();
  void CheckBox4Click();

  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn4Click();
  void BitBtn5Click();
  void BitBtn6Click();
  void BitBtn7Click();
  void BitBtn8Click();
  void BitBtn3Click();

  // The text box of the active tab: what opening, saving, printing and replacing act on.
  [[nodiscard]] QtTextBox* ActiveTextBox() const;

  // Opening and saving (Unit1Documents.cpp).
  void FileOpen1Execute();
  void FileSaveAs1Execute();
  // A file dropped on a tab's box opens into that tab as "&Ouvrir..." opens it.
  void OpenDroppedFile(DocumentTab tab, const QString& file);

  // Printing (Unit1Print.cpp).
  void Imprimer1Click();
  void ToolButton12Click();
  // Prints the active tab's text `copies` times with the given margins (left, right, top,
  // bottom), first setting the three editors' page rectangles unless `unit` is none.
  void PrintActiveText(MarginUnit unit, std::int32_t copies, double left, double right,
                       double top, double bottom);
  // The print dialog and its printer: Qt's unless a test hands in another before printing.
  Printer* PrintDialog1 = nullptr;
  // The page rectangles the three editors keep from the last print.
  [[nodiscard]] const PageRects& EditorPageRects() const { return pageRects_; }

  // Find and replace (Unit1Replace.cpp).
  void Remplacer1Click();
  void ToolButton13Click();
  void ReplaceDialog1Find();
  void ReplaceDialog1Replace();
  // The dialog's find text searched for from the active tab's selection on.
  void FindNextInActiveTab();
  // The replace dialog, created with the window; closing it only hides it.
  QtReplaceDialog* ReplaceDialog1 = nullptr;

  // Help and about (Unit1Help.cpp).
  void Aide1Click();
  void ToolButton11Click();
  void propos1Click();
  // Closes the help window if the program opened it; "&Quitter" runs it first.
  void HelpQuit();
  // The help window once opened, else nullptr.
  [[nodiscard]] QtHelpWindow* HelpWindow() const;
  // Where the help command looks for the guide (beside the executable, then the install's).
  void SetHelpFolders(const QStringList& folders) { helpFolders_ = folders; }

  // The editors: the menu "Affichage" and its options, remembered between runs
  // (Unit1Editors.cpp).
  QMenu* ViewMenu = nullptr;
  QAction* LineNumbersOption = nullptr;
  QAction* InvisiblesOption = nullptr;
  QAction* BatchColouringOption = nullptr;
  void ViewOptionsChange();

  // An editor's everyday habits: "Enregistrer", the recent files, the text size, the
  // shortcuts and the snapshots of unsaved texts (Unit1Save.cpp, Unit1Recent.cpp, Unit1Zoom.cpp,
  // Unit1Shortcuts.cpp, Unit1Recovery.cpp).
  QAction* FileSave1 = nullptr;
  QAction* EditRedo1 = nullptr;
  QAction* FindNext1 = nullptr;
  QAction* ReplaceKeys1 = nullptr;  // Ctrl+F and Ctrl+H
  QMenu* RecentMenu = nullptr;
  QAction* ZoomIn1 = nullptr;
  QAction* ZoomOut1 = nullptr;
  QAction* ZoomReset1 = nullptr;
  QAction* Recover1 = nullptr;
  void FileSave1Execute();
  void FindNext1Execute();
  void OpenRecentFile(const QString& file);
  [[nodiscard]] QStringList RecentFiles() const;
  // The three text boxes' size, in percent of the normal one.
  [[nodiscard]] int TextPercent() const;
  void SetTextPercent(int percent);
  // From now on the unsaved texts are kept in `folder` (the user's state folder in the program,
  // another in tests); false when another instance holds it.
  bool StartRecovery(const std::string& folder);
  // Has the snapshot of each text that no open or save has caught up with, and that changed
  // since its last one, written (off the window's thread).
  void KeepUnsavedTexts();
  // The same, and until they are on the disk.
  void KeepUnsavedTextsBeforeQuit();
  void RecoverTexts();
  // An open or a save made the tab's text match `fileName`, in `format`.
  void FileCaughtUp(DocumentTab tab, const std::string& fileName, DocumentFormat format);
  // True while the tab's text holds changes that no open or save has caught up with.
  [[nodiscard]] bool TabChanged(DocumentTab tab) const;
  // The file the tab's text last came from or went to ("" for none), and its format.
  [[nodiscard]] std::pair<std::string, DocumentFormat> TabFile(DocumentTab tab) const;

  // The value preview and the options of "Traitement" that change how a copy writes the value
  // (Unit1Preview.cpp).
  QAction* ValuePreviewOption = nullptr;
  QAction* GoToPreview = nullptr;
  QDockWidget* ValuePreviewDock = nullptr;
  QtValuePreview* ValuePreviewPane = nullptr;
  QMenu* ProtectionMenu = nullptr;
  QAction* ProtectionNoneOption = nullptr;
  QAction* ProtectionBatchOption = nullptr;
  QAction* ProtectionShellOption = nullptr;
  QAction* DerivedFormsOption = nullptr;
  [[nodiscard]] ValueProtection Protection() const;
  [[nodiscard]] bool DerivedForms() const;
  // True until the preview of the latest change is on screen.
  [[nodiscard]] bool PreviewPending() const;
  void ValuesUsed(std::vector<std::string> values) override;

 signals:
  // The pane shows a new preview.
  void PreviewShown();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  class ScanGuard;

  void CreateToolBar();
  void CreateStatusBar();
  void SetUpFonts();
  void SetUpAnchors();
  void ConnectCommands();
  void ConnectEditActions();
  void ConnectParameters();
  void ConnectValueButtons();
  void SetUpValueButtons();
  void SetUpFileDrops();

  void RunGeneration();
  // Disables (or enables again) what would change a running scan.
  void SetScanning(bool scanning);
  // The box the edit actions act on: the last of the six that had the focus, as long as the
  // focus went only to the menus or the tool bar since; or nullptr.
  [[nodiscard]] QWidget* FocusedBox() const;
  void FocusChanged(QWidget* now);
  void CreateViewMenu();
  struct Habits;
  void SetUpHabits();
  void SetUpShortcuts();
  void SetUpRecentMenu();
  void SetUpZoom();
  void SetUpRecovery();
  void UpdateWindowTitle();
  void AddRecentFile(const std::string& fileName);
  void TextEdited(DocumentTab tab);
  [[nodiscard]] QtTextBox* BoxOf(DocumentTab tab) const;
  [[nodiscard]] bool ZoomWheel(QObject* watched, QEvent* event);
  std::unique_ptr<Habits> habits_;
  void DisconnectFromApplication();
  void ClipboardChanged();

  std::unique_ptr<Prompts> ownPrompts_;
  Prompts* prompts_;
  std::unique_ptr<FinalScriptPieces> finalScriptPieces_;  // into RichEdit2
  QtBusyPointer busyPointer_;
  QtLongWork longWork_{busyPointer_};
  FolderValues folderValues_;
  Lines undoSnapshot_;
  QDialog* listDialog_ = nullptr;
  QLabel* statusText_ = nullptr;
  QtAnchors* panelAnchors_ = nullptr;
  QtAnchors* valueTabAnchors_ = nullptr;
  bool clipboardHoldsText_ = false;
  bool scanning_ = false;
  bool generating_ = false;
  QPointer<QWidget> focusBeforeScan_;

  // State of opening and saving (Unit1Documents.cpp).
  [[nodiscard]] DocumentTab ActiveDocumentTab() const;
  DocumentDialogs documentDialogs_;

  // State of printing (Unit1Print.cpp).
  class PrintBinding;
  void Print();
  [[nodiscard]] Printer& CurrentPrinter();
  PageRects pageRects_;
  std::unique_ptr<Printer> ownPrinter_;
  bool printing_ = false;

  // State of find and replace (Unit1Replace.cpp).
  void SetUpReplace();
  // Deletes the dialog while the window is still whole: hiding it moves the focus, and the
  // window's focus handlers must not run on a half-destroyed window.
  struct ReplaceDialogDeleter {
    void operator()(QtReplaceDialog* dialog) const;
  };
  std::unique_ptr<QtReplaceDialog, ReplaceDialogDeleter> replaceDialogOwner_;

  // State of help and about (Unit1Help.cpp).
  std::unique_ptr<QWidget> helpWindow_;
  QStringList helpFolders_;

  // State of the editors (Unit1Editors.cpp).
  QPointer<QWidget> editBox_;

  // State of the value preview (Unit1Preview.cpp).
  struct PreviewState;
  struct PreviewStateDeleter {
    void operator()(PreviewState* state) const;
  };
  void CreatePreview();
  [[nodiscard]] ValuePreviewRequest ReadPreviewRequest();
  void SchedulePreview();
  void StartPreview();
  void PreviewReady(std::uint64_t serial, std::shared_ptr<const ValuePreview> result,
                    std::shared_ptr<const ValuePreviewRequest> request, const std::string& notice);
  void GenerationStarts();
  void GoToCopy(std::size_t number);
  std::unique_ptr<PreviewState, PreviewStateDeleter> preview_;
};

// The main window, reachable program-wide.
extern TForm1* Form1;

}  // namespace quillarde
