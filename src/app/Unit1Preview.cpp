// The value preview of the main window and the two options of "Traitement" that change how a
// copy writes the value: the pane follows the parameters after a pause in typing, worked out
// off the window's thread, and a chosen row leads to its copy in "Script final".

#include <QAction>
#include <QApplication>
#include <QActionGroup>
#include <QCheckBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenu>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSettings>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <atomic>
#include <memory>
#include <thread>

#include "app/QtTextBox.h"
#include "app/QtValuePreview.h"
#include "app/Unit1.h"
#include "common/QtText.h"
#include "common/TextLines.h"
#include "platform/CodePage.h"
#include "documents/Documents.h"

namespace quillarde {

namespace {

QSettings OptionSettings() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quillarde"),
                   QStringLiteral("Quillarde"));
}

const char* const kPreviewKey = "view/valuePreview";
const char* const kProtectionKey = "generation/protection";
const char* const kDerivedKey = "generation/derivedForms";

// How long typing must pause before the preview is worked out again.
constexpr int kPreviewPauseMs = 150;
// The pane's width beside a window that is not maximised.
constexpr int kPaneWidth = 440;

std::size_t LineBreaks(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = text.find(kLineBreak); at != std::string_view::npos;
       at = text.find(kLineBreak, at + kLineBreak.size()))
    ++count;
  return count;
}

}  // namespace

struct TForm1::PreviewState {
  QTimer pause;
  // One preview at a time is worked out; a change meanwhile waits for it, and its result is
  // dropped: what the pane shows always comes from one reading of the controls.
  std::thread worker;
  std::atomic<bool> overtaken{false};  // a newer change came: the running scan may stop
  bool running = false;
  bool pending = false;
  std::uint64_t serial = 0;

  // The last generation, to find a copy in "Script final": the lines the script held before
  // it, the values in the order of their copies and what the copies were made from.
  struct Generated {
    std::size_t lineBreaksBefore = 0;
    bool startsAtLineStart = true;
    std::vector<std::string> values;
    ValuePreviewRequest request;
  };
  std::optional<Generated> generated;
  Generated starting;
  // Where F6 came from, for Escape to go back.
  QPointer<QWidget> cameFrom;

  ~PreviewState() {
    overtaken = true;
    if (worker.joinable()) worker.join();
  }
};

void TForm1::PreviewStateDeleter::operator()(PreviewState* state) const { delete state; }

void TForm1::CreatePreview() {
  preview_.reset(new PreviewState);
  const QSettings settings = OptionSettings();

  // "Traitement": how a copy writes the value.
  Options1->addSeparator();
  ProtectionMenu = Options1->addMenu(QString::fromUtf8("&Protection des valeurs"));
  ProtectionMenu->setObjectName(QStringLiteral("ProtectionMenu"));
  ProtectionMenu->menuAction()->setIconVisibleInMenu(false);
  auto* protections = new QActionGroup(this);
  protections->setExclusive(true);
  auto protectionItem = [&](QAction*& action, const char* caption, const char* name, const char* key) {
    action = ProtectionMenu->addAction(QString::fromUtf8(caption));
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(true);
    action->setData(QString::fromLatin1(key));
    action->setIconVisibleInMenu(false);
    protections->addAction(action);
  };
  protectionItem(ProtectionNoneOption, "&Aucune", "ProtectionNoneOption", "none");
  protectionItem(ProtectionBatchOption, "Pour un fichier &batch (cmd)", "ProtectionBatchOption", "batch");
  protectionItem(ProtectionShellOption, "Pour un script &shell (sh)", "ProtectionShellOption", "sh");
  const QString stored = settings.value(QString::fromLatin1(kProtectionKey)).toString();
  QAction* chosen = ProtectionNoneOption;
  for (QAction* a : protections->actions())
    if (a->data().toString() == stored) chosen = a;
  chosen->setChecked(true);
  connect(protections, &QActionGroup::triggered, this, [this](QAction* action) {
    OptionSettings().setValue(QString::fromLatin1(kProtectionKey), action->data().toString());
    SchedulePreview();
  });

  DerivedFormsOption = Options1->addAction(QString::fromUtf8("&Formes dérivées de la valeur"));
  DerivedFormsOption->setObjectName(QStringLiteral("DerivedFormsOption"));
  DerivedFormsOption->setCheckable(true);
  DerivedFormsOption->setIconVisibleInMenu(false);
  DerivedFormsOption->setChecked(settings.value(QString::fromLatin1(kDerivedKey), false).toBool());
  connect(DerivedFormsOption, &QAction::toggled, this, [this](bool on) {
    OptionSettings().setValue(QString::fromLatin1(kDerivedKey), on);
    SchedulePreview();
  });

  // "Affichage": the pane, off at first start, and the way into it.
  ViewMenu->addSeparator();
  ValuePreviewOption = ViewMenu->addAction(QString::fromUtf8("&Aperçu des valeurs"));
  ValuePreviewOption->setObjectName(QStringLiteral("ValuePreviewOption"));
  ValuePreviewOption->setCheckable(true);
  ValuePreviewOption->setIconVisibleInMenu(false);
  GoToPreview = ViewMenu->addAction(QString::fromUtf8("Aller à l'aperçu des &valeurs"));
  GoToPreview->setObjectName(QStringLiteral("GoToPreview"));
  GoToPreview->setIconVisibleInMenu(false);
  // F6 moves between panes in most programs; no box of the window takes it.
  GoToPreview->setShortcut(QKeySequence(Qt::Key_F6));
  GoToPreview->setShortcutContext(Qt::WindowShortcut);

  ValuePreviewPane = new QtValuePreview;
  ValuePreviewDock = new QDockWidget(QString::fromUtf8("Aperçu des valeurs"), this);
  ValuePreviewDock->setObjectName(QStringLiteral("ValuePreviewDock"));
  ValuePreviewDock->setAccessibleName(QString::fromUtf8("Aperçu des valeurs"));
  // A pane of the window, shown and hidden by its menu item only.
  ValuePreviewDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
  ValuePreviewDock->setWidget(ValuePreviewPane);
  ValuePreviewPane->setMinimumWidth(240);
  addDockWidget(Qt::RightDockWidgetArea, ValuePreviewDock);
  ValuePreviewDock->hide();

  preview_->pause.setSingleShot(true);
  preview_->pause.setInterval(kPreviewPauseMs);
  connect(&preview_->pause, &QTimer::timeout, this, &TForm1::StartPreview);

  connect(ValuePreviewOption, &QAction::toggled, this, [this](bool on) {
    OptionSettings().setValue(QString::fromLatin1(kPreviewKey), on);
    // The pane comes beside the texts, never over the parameters' room: a window that is not
    // maximised grows by the pane's width and gives it back when the pane goes.
    const bool sized = isMaximized() || isFullScreen();
    const int separator = style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, this);
    if (on) {
      ClientArea->setMinimumWidth(minimumWidth());
      const int paneWidth = sized ? width() * 9 / 20 : kPaneWidth;
      if (!sized) resize(width() + paneWidth + separator, height());
      ValuePreviewDock->setVisible(true);
      resizeDocks({ValuePreviewDock}, {paneWidth}, Qt::Horizontal);
      StartPreview();
    } else {
      const int paneWidth = ValuePreviewDock->width();
      ValuePreviewDock->setVisible(false);
      ClientArea->setMinimumWidth(0);
      if (!sized) resize(std::max(width() - paneWidth - separator, minimumWidth()), height());
      preview_->pause.stop();
      if (ValuePreviewDock->isAncestorOf(QApplication::focusWidget())) RichEdit1->setFocus();
    }
  });
  connect(GoToPreview, &QAction::triggered, this, [this] {
    QWidget* focus = QApplication::focusWidget();
    if (focus && !ValuePreviewDock->isAncestorOf(focus)) preview_->cameFrom = focus;
    ValuePreviewOption->setChecked(true);
    ValuePreviewPane->FocusTable();
  });
  connect(ValuePreviewPane, &QtValuePreview::RowChosen, this, &TForm1::GoToCopy);
  connect(ValuePreviewPane, &QtValuePreview::LeaveRequested, this, [this] {
    QWidget* back = preview_->cameFrom.data();
    (back && back->isVisible() && back->isEnabled() ? back : static_cast<QWidget*>(RichEdit1))->setFocus();
  });

  // Every parameter the preview reads.
  const auto schedule = [this] { SchedulePreview(); };
  for (QtTextBox* box : {RichEdit1, RichEdit3}) connect(box, &QsciScintilla::textChanged, this, schedule);
  // The final script counts only when the copies are appended to it.
  connect(RichEdit2, &QsciScintilla::textChanged, this, [this] {
    if (CheckBox1->isChecked()) SchedulePreview();
  });
  for (QLineEdit* box : {static_cast<QLineEdit*>(Edit1), static_cast<QLineEdit*>(Edit2),
                         static_cast<QLineEdit*>(Edit3)})
    connect(box, &QLineEdit::textChanged, this, schedule);
  for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
    connect(box, &QCheckBox::toggled, this, schedule);
  // A save may change the code page the final script is saved in.
  connect(FileSaveAs1, &QAction::triggered, this, schedule);

  ValuePreviewOption->setChecked(settings.value(QString::fromLatin1(kPreviewKey), false).toBool());
}

ValueProtection TForm1::Protection() const {
  if (ProtectionBatchOption && ProtectionBatchOption->isChecked()) return ValueProtection::Batch;
  if (ProtectionShellOption && ProtectionShellOption->isChecked()) return ValueProtection::Shell;
  return ValueProtection::None;
}

bool TForm1::DerivedForms() const { return DerivedFormsOption && DerivedFormsOption->isChecked(); }

ValuePreviewRequest TForm1::ReadPreviewRequest() {
  ValuePreviewRequest request;
  request.generation = ReadRequest();
  const bool batch = request.generation.protection == ValueProtection::Batch ||
                     SaveFormat(DocumentTab::FinalScript, documentDialogs_.save.entry) ==
                         DocumentFormat::Batch;
  request.encoding = batch ? PreviewEncoding::DosCodePage : PreviewEncoding::Windows1252;
  return request;
}

void TForm1::SchedulePreview() {
  if (ValuePreviewOption && ValuePreviewOption->isChecked()) preview_->pause.start();
}

bool TForm1::PreviewPending() const {
  return preview_->running || preview_->pending || preview_->pause.isActive();
}

void TForm1::StartPreview() {
  PreviewState& state = *preview_;
  if (!ValuePreviewOption->isChecked()) return;
  if (state.running) {
    state.pending = true;
    state.overtaken = true;
    return;
  }
  auto request = std::make_shared<const ValuePreviewRequest>(ReadPreviewRequest());
  // The scan of the preview is set up as the window's own is.
  const TScruteDossier& scanner = folderValues_.ScruteDossier1;
  const std::string filter = scanner.Filtre;
  const bool subFolders = scanner.SousDossier;
  const std::int32_t depth = scanner.MaxPenetration;
  const std::uint64_t serial = ++state.serial;
  state.running = true;
  state.overtaken = false;
  std::atomic<bool>& overtaken = state.overtaken;
  if (state.worker.joinable()) state.worker.join();
  state.worker = std::thread([this, request, serial, filter, subFolders, depth, &overtaken] {
    FolderValues folders(NativeFileSystem());
    const GenerationRequest& g = request->generation;
    folders.SetParentFolder(g.parentFolder);
    folders.SetFilterOption(g.filterOption);
    folders.SetFilterFileName(g.filterFileName);
    folders.ScruteDossier1.Filtre = filter;
    folders.ScruteDossier1.SousDossier = subFolders;
    folders.ScruteDossier1.MaxPenetration = depth;
    folders.ScruteDossier1.Yield = [&folders, &overtaken] {
      if (overtaken) folders.ScruteDossier1.Arret = true;
    };
    auto result = std::make_shared<const ValuePreview>(PreviewGeneration(*request, NativeFileSystem(), folders));
    // What the run would tell about the names of the scan, told before it runs.
    std::string notice = g.listMode || result->checkMessage ? std::string() : folders.Notice();
    QMetaObject::invokeMethod(
        this,
        [this, serial, result, request, notice = std::move(notice)] {
          PreviewReady(serial, result, request, notice);
        },
        Qt::QueuedConnection);
  });
}

void TForm1::PreviewReady(std::uint64_t serial, std::shared_ptr<const ValuePreview> result,
                          std::shared_ptr<const ValuePreviewRequest> request, const std::string& notice) {
  PreviewState& state = *preview_;
  if (state.worker.joinable()) state.worker.join();
  state.running = false;
  if (state.pending) {
    state.pending = false;
    StartPreview();
    return;
  }
  if (serial != state.serial || !ValuePreviewOption->isChecked()) return;
  ValuePreviewPane->SetPreview(std::move(result), std::move(request), notice);
  emit PreviewShown();
}

// Going to a copy ----------------------------------------------------------------------------

void TForm1::GenerationStarts() {
  PreviewState::Generated& g = preview_->starting;
  g = {};
  if (CheckBox1->isChecked()) {
    const int lines = RichEdit2->lines();
    g.lineBreaksBefore = static_cast<std::size_t>(std::max(lines - 1, 0));
    g.startsAtLineStart = lines <= 0 || RichEdit2->lineLength(lines - 1) == 0;
  }
  preview_->generated.reset();
}

void TForm1::ValuesUsed(std::vector<std::string> values) {
  PreviewState::Generated g = std::move(preview_->starting);
  g.values = std::move(values);
  GenerationRequest& r = g.request.generation;
  r.listMode = CheckBox3->isChecked();
  r.parentFolder = FromQt(Edit1->text());
  r.placeholder = FromQt(Edit2->text());
  r.baseScript = ReadBaseScript();
  r.protection = Protection();
  r.derivedForms = DerivedForms();
  preview_->generated = std::move(g);
}

void TForm1::GoToCopy(std::size_t number) {
  const auto& generated = preview_->generated;
  const ValuePreview* shown = ValuePreviewPane->Preview();
  const bool matches = generated && shown && number >= 1 && number <= generated->values.size() &&
                       number <= shown->rows.size() &&
                       generated->values[number - 1] == shown->rows[number - 1].value;
  if (!matches) {
    // Nothing generated from these values yet: the copy the pane shows is all there is.
    SetStatusText(std::string("Générez le script final pour aller à la copie de cette valeur"));
    ValuePreviewPane->CopyView->setFocus();
    return;
  }
  // The copies are appended as the run appends them, one line break between two.
  std::size_t breaks = generated->lineBreaksBefore;
  bool atLineStart = generated->startsAtLineStart;
  PreviewRow row;
  std::string copy;
  for (std::size_t n = 1; n < number; ++n) {
    row.number = n;
    row.value = generated->values[n - 1];
    copy = PreviewCopy(generated->request, row);
    breaks += LineBreaks(copy) + 1;
    if (!atLineStart) atLineStart = copy.empty() || EndsWithLineBreak(copy);
  }
  const std::size_t first = atLineStart ? breaks : breaks + 1;
  row.number = number;
  row.value = generated->values[number - 1];
  copy = PreviewCopy(generated->request, row);
  const std::size_t last = first + LineBreaks(copy) - (EndsWithLineBreak(copy) ? 1 : 0);

  PageControl1->setCurrentWidget(TabSheet1);
  const auto start = RichEdit2->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, first);
  const auto end = RichEdit2->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, last);
  RichEdit2->setFirstVisibleLine(static_cast<int>(first));
  // The caret at the copy's start, the copy selected.
  RichEdit2->SendScintilla(QsciScintillaBase::SCI_SETSEL, end, start);
  RichEdit2->setFocus();
}

}  // namespace quillarde
