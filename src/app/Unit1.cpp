#include "app/Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include "app/QtAnchors.h"
#include "app/QtTextBox.h"
#include "app/Unit1Habits.h"
#include "common/Failure.h"
#include "common/QtPrompts.h"
#include "common/QtText.h"
#include "common/QtYield.h"
#include "platform/CodePage.h"

namespace quillarde {

TForm1* Form1 = nullptr;

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// The final script tab's editor takes the copies as a run makes them.
class BoxPieces final : public FinalScriptPieces {
 public:
  explicit BoxPieces(QtTextBox& box) : box_(box) {}
  void Start(std::size_t expectedBytes) override { box_.StartLogicText(expectedBytes); }
  void Write(std::string_view bytes) override { box_.AppendLogicText(bytes); }
  void Finish() override { box_.FinishLogicText(); }

 private:
  QtTextBox& box_;
};

}  // namespace

// The folder scan of a run, with what would change it disabled until it ends.
class TForm1::ScanGuard final : public ValueSource {
 public:
  explicit ScanGuard(TForm1& window) : window_(window) {}
  void Collect(std::vector<std::string>& values) override {
    window_.SetScanning(true);
    struct Reset {
      TForm1& window;
      ~Reset() { window.SetScanning(false); }
    } reset{window_};
    window_.folderValues_.Collect(values);
  }
  // The names shown with "?" are the scan's to tell.
  [[nodiscard]] std::string Notice() const override { return window_.folderValues_.Notice(); }

 private:
  TForm1& window_;
};

TForm1::TForm1(Prompts* prompts, QWidget* parent)
    : QMainWindow(parent),
      ownPrompts_(prompts ? nullptr : std::make_unique<QtPrompts>()),
      prompts_(prompts ? prompts : ownPrompts_.get()) {
  setupUi(this);
  SetUpFonts();
  CreateToolBar();
  CreateStatusBar();
  SetUpValueButtons();
  SetUpAnchors();
  setWindowIcon(QIcon(QStringLiteral(":/icons/quillarde.svg")));

  Label3->hide();
  Edit3->hide();
  Button2->hide();
  GroupBox3->hide();
  PageControl1->setTabVisible(PageControl1->indexOf(TabSheet3), false);

  folderValues_.ScruteDossier1.Yield = WindowYield();

  ConnectCommands();
  ConnectEditActions();
  ConnectParameters();
  ConnectValueButtons();
  CreateViewMenu();
  CreatePreview();
  SetUpReplace();
  SetUpFileDrops();
  SetUpHabits();

  if (const QScreen* screen = this->screen())
    move(screen->availableGeometry().center() - rect().center());
  Form1 = this;
  FormCreate();
}

TForm1::~TForm1() {
  // Closing the still visible window later moves the focus, and the application would tell
  // this half-destroyed window about it.
  DisconnectFromApplication();
  FormDestroy();
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::SetUpFonts() {
  // "MS Sans Serif" 8 points is not on this platform; Liberation Sans has the same metrics
  // as the Arial that stands in for it on Windows.
  QFont windowFont;
  windowFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                          QStringLiteral("Arial")});
  windowFont.setPixelSize(11);
  setFont(windowFont);

  QFont boxFont(QStringLiteral("Courier New"));
  boxFont.setStyleHint(QFont::Monospace);
  boxFont.setPixelSize(13);
  for (QLineEdit* edit : {Edit1, Edit2, Edit3}) edit->setFont(boxFont);
}

void TForm1::CreateToolBar() {
  auto actionButton = [this](QAction* action, const char* icon, const char* name) {
    action->setIcon(QIcon(QString::fromLatin1(icon)));
    auto* button = new QToolButton(ToolBar1);
    button->setObjectName(QString::fromLatin1(name));
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    ToolBar1->addWidget(button);
    return button;
  };
  auto plainButton = [this](const char* icon, const QString& tip, const char* name) {
    auto* button = new QToolButton(ToolBar1);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setToolTip(tip);
    // A button that shows only a picture speaks its hint.
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    ToolBar1->addWidget(button);
    return button;
  };
  // The form's heights: the tool bar 29 pixels, the status bar 19.
  ToolBar1->setFixedHeight(29);
  ToolBar1->addSeparator();
  ToolButton1 = actionButton(FileOpen1, ":/icons/open.svg", "ToolButton1");
  ToolButton3 = actionButton(FileSaveAs1, ":/icons/saveas.svg", "ToolButton3");
  ToolButton12 = plainButton(":/icons/print.svg", QString(), "ToolButton12");
  // It has no hint; a screen reader still needs to say what it does.
  ToolButton12->setAccessibleName(Utf8("Imprimer"));
  ToolBar1->addSeparator();
  ToolButton5 = actionButton(EditCut1, ":/icons/cut.svg", "ToolButton5");
  ToolButton6 = actionButton(EditCopy1, ":/icons/copy.svg", "ToolButton6");
  ToolButton7 = actionButton(EditPaste1, ":/icons/paste.svg", "ToolButton7");
  ToolButton14 = actionButton(EditUndo1, ":/icons/undo.svg", "ToolButton14");
  ToolButton13 = plainButton(":/icons/replace.svg", Utf8("Remplacer"), "ToolButton13");
  ToolBar1->addSeparator();
  ToolButton9 = plainButton(":/icons/generate.svg", Utf8("Générer un script final"), "ToolButton9");
  ToolBar1->addSeparator();
  ToolButton11 = plainButton(":/icons/help.svg", Utf8("Guide d'utilisation"), "ToolButton11");
}

void TForm1::CreateStatusBar() {
  StatusBar1->setFixedHeight(19);
  statusText_ = new QLabel(StatusBar1);
  statusText_->setObjectName(QStringLiteral("StatusText"));
  // A long status text is cut, never allowed to widen the window.
  statusText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  StatusBar1->addWidget(statusText_, 1);
  statusText_->setText(Utf8("Complétez les paramètres"));
}

void TForm1::SetUpAnchors() {
  // Captions take the width their text needs when this platform's font is wider.
  for (QWidget* w : std::initializer_list<QWidget*>{CheckBox3, CheckBox1, CheckBox2, Label1,
                                                    Label2, Label3}) {
    const int needed = w->sizeHint().width();
    if (needed > w->width()) w->resize(needed, w->height());
  }

  panelAnchors_ = new QtAnchors(Panel1, QSize(491, 96));
  panelAnchors_->Attach(CheckBox3, AnchorLeft | AnchorTop);
  panelAnchors_->Attach(Label1, AnchorLeft);
  panelAnchors_->Attach(Edit1, AnchorLeft | AnchorRight);
  panelAnchors_->Attach(Button1, AnchorRight | AnchorBottom);
  panelAnchors_->Attach(CheckBox1, AnchorLeft | AnchorBottom);
  panelAnchors_->Attach(Label2, AnchorRight | AnchorBottom);
  panelAnchors_->Attach(Edit2, AnchorRight | AnchorBottom);
  panelAnchors_->Attach(CheckBox2, AnchorLeft | AnchorBottom);
  panelAnchors_->Attach(Label3, AnchorRight | AnchorBottom);
  panelAnchors_->Attach(Edit3, AnchorRight | AnchorBottom);
  panelAnchors_->Attach(Button2, AnchorRight | AnchorBottom);

  valueTabAnchors_ = new QtAnchors(TabSheet3, QSize(483, 275));
  valueTabAnchors_->Attach(RichEdit3, AnchorLeft | AnchorTop | AnchorRight | AnchorBottom);
  valueTabAnchors_->Attach(GroupBox1, AnchorTop | AnchorRight);
  valueTabAnchors_->Attach(GroupBox3, AnchorRight | AnchorBottom);
  valueTabAnchors_->Attach(BitBtn3, AnchorRight | AnchorBottom);
}

void TForm1::ConnectCommands() {
  connect(FileExit1, &QAction::triggered, this, [this] {
    HelpQuit();
    close();
  });
  connect(Gnrerunscriptfinal1, &QAction::triggered, this, &TForm1::Gnrerunscriptfinal1Click);
  connect(ToolButton9, &QToolButton::clicked, this, &TForm1::ToolButton9Click);
  connect(FileOpen1, &QAction::triggered, this, &TForm1::FileOpen1Execute);
  connect(FileSaveAs1, &QAction::triggered, this, &TForm1::FileSaveAs1Execute);
  connect(Imprimer1, &QAction::triggered, this, &TForm1::Imprimer1Click);
  connect(ToolButton12, &QToolButton::clicked, this, &TForm1::ToolButton12Click);
  connect(Remplacer1, &QAction::triggered, this, &TForm1::Remplacer1Click);
  connect(ToolButton13, &QToolButton::clicked, this, &TForm1::ToolButton13Click);
  connect(Aide1, &QAction::triggered, this, &TForm1::Aide1Click);
  connect(ToolButton11, &QToolButton::clicked, this, &TForm1::ToolButton11Click);
  connect(propos1, &QAction::triggered, this, &TForm1::propos1Click);
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
    if (s == Qt::ApplicationActive) ApplicationEvents1Activate();
  });
}

void TForm1::FormCreate() {
  PageControl1->setCurrentWidget(TabSheet2);
  // Typing at once goes into the base script.
  RichEdit1->setFocus();
  undoSnapshot_.clear();
}

void TForm1::FormDestroy() { Lines().swap(undoSnapshot_); }

void TForm1::closeEvent(QCloseEvent* event) {
  // Closing during a folder scan ends the scan at its next yield.
  if (scanning_) folderValues_.ScruteDossier1.Arret = true;
  // Quitting asks nothing: what no save caught up with is kept for the next run instead.
  KeepUnsavedTextsBeforeQuit();
  QMainWindow::closeEvent(event);
}

QString TForm1::StatusText() const { return statusText_->text(); }

void TForm1::SetStatusText(const std::string& text) { statusText_->setText(ToQt(text)); }

// Generation ---------------------------------------------------------------------------------

void TForm1::Gnrerunscriptfinal1Click() { RunGeneration(); }

void TForm1::ToolButton9Click() { RunGeneration(); }

void TForm1::RunGeneration() {
  // The command is disabled while a run scans; this also covers a shortcut typed meanwhile.
  if (generating_) return;
  generating_ = true;
  GenerationStarts();
  RunCommand(*prompts_, [this] {
    ScanGuard source(*this);
    GenerateFinalScript(*this, *prompts_, source, NativeFileSystem(), busyPointer_);
  });
  generating_ = false;
}

void TForm1::SetScanning(bool scanning) {
  scanning_ = scanning;
  if (scanning) focusBeforeScan_ = QApplication::focusWidget();
  for (QWidget* control : std::initializer_list<QWidget*>{Edit1, Button1, CheckBox2, Edit3,
                                                          Button2, CheckBox3, Edit2, CheckBox1})
    control->setEnabled(!scanning);
  Gnrerunscriptfinal1->setEnabled(!scanning);
  ToolButton9->setEnabled(!scanning);
  // Disabling moved the focus away from a parameter box; it comes back there.
  if (!scanning && focusBeforeScan_ && focusBeforeScan_->isEnabled() &&
      focusBeforeScan_->isVisible() && focusBeforeScan_->window() == this)
    focusBeforeScan_->setFocus();
}

GenerationRequest TForm1::ReadRequest() {
  GenerationRequest request;
  request.listMode = CheckBox3->isChecked();
  request.parentFolder = FromQt(Edit1->text());
  request.filterOption = CheckBox2->isChecked();
  request.filterFileName = FromQt(Edit3->text());
  request.placeholder = FromQt(Edit2->text());
  request.baseScript = RichEdit1->LogicText();
  // The value list and the final script can be large: read them only when the run uses them.
  if (request.listMode) request.valueList = RichEdit3->LogicText();
  request.appendOption = CheckBox1->isChecked();
  request.sortAtRun = CheckBox4->isChecked();
  if (request.appendOption) request.finalScript = RichEdit2->LogicText();
  request.protection = Protection();
  request.derivedForms = DerivedForms();
  return request;
}

std::string TForm1::ReadBaseScript() { return RichEdit1->LogicText(); }

std::string TForm1::ReadFinalScript() { return RichEdit2->LogicText(); }

void TForm1::ClearFinalScript() { RichEdit2->SetLogicText({}); }

void TForm1::ShowFinalScriptTab() { PageControl1->setCurrentWidget(TabSheet1); }

void TForm1::SetFinalScript(const std::string& text) { RichEdit2->SetLogicText(text); }

FinalScriptPieces* TForm1::FinalScriptInPieces() {
  if (!finalScriptPieces_) finalScriptPieces_ = std::make_unique<BoxPieces>(*RichEdit2);
  return finalScriptPieces_.get();
}

void TForm1::Redraw() { update(); }

// The active tab -----------------------------------------------------------------------------

QtTextBox* TForm1::ActiveTextBox() const {
  QWidget* tab = PageControl1->currentWidget();
  if (tab == TabSheet1) return RichEdit2;
  if (tab == TabSheet3) return RichEdit3;
  return RichEdit1;
}

}  // namespace quillarde
