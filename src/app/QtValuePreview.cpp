#include "app/QtValuePreview.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

#include "app/QtEditMenu.h"
#include "common/QtText.h"

namespace quillarde {

namespace {

QString Joined(const std::vector<std::string>& parts, const char* separator) {
  std::string text;
  for (const std::string& part : parts) {
    if (!text.empty()) text += separator;
    text += part;
  }
  return ToQt(text);
}

// A label that wraps, can be selected with the mouse and the keyboard, and speaks its text.
QLabel* InfoLabel(QWidget* parent, const char* name, const char* accessibleName) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setAccessibleName(QString::fromUtf8(accessibleName));
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return label;
}

}  // namespace

// The model ----------------------------------------------------------------------------------

void QtValuePreviewModel::SetPreview(std::shared_ptr<const ValuePreview> preview) {
  beginResetModel();
  preview_ = std::move(preview);
  Order();
  endResetModel();
}

const PreviewRow* QtValuePreviewModel::RowAt(int row) const {
  if (!preview_ || row < 0 || static_cast<std::size_t>(row) >= order_.size()) return nullptr;
  return &preview_->rows[order_[static_cast<std::size_t>(row)]];
}

int QtValuePreviewModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int QtValuePreviewModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant QtValuePreviewModel::data(const QModelIndex& index, int role) const {
  const PreviewRow* row = RowAt(index.row());
  if (!row) return {};
  if (role == Qt::TextAlignmentRole && index.column() == NumberColumn)
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  switch (index.column()) {
    case NumberColumn: return QString::number(row->number);
    case ValueColumn: return ToQt(row->value);
    case WrittenColumn: return Joined(row->written, " | ");
    case FlagsColumn: return Joined(RowFlagTexts(*row), " ; ");
    default: return {};
  }
}

QVariant QtValuePreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case NumberColumn: return QString::fromUtf8("N°");
    case ValueColumn: return QString::fromUtf8("Valeur");
    case WrittenColumn: return QString::fromUtf8("Écrite");
    case FlagsColumn: return QString::fromUtf8("Indicateurs");
    default: return {};
  }
}

void QtValuePreviewModel::sort(int column, Qt::SortOrder order) {
  sortColumn_ = column;
  sortOrder_ = order;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const QModelIndexList before = persistentIndexList();
  std::vector<std::size_t> rowsBefore;
  rowsBefore.reserve(static_cast<std::size_t>(before.size()));
  for (const QModelIndex& index : before) rowsBefore.push_back(order_[static_cast<std::size_t>(index.row())]);
  Order();
  std::vector<int> position(order_.size());
  for (std::size_t i = 0; i < order_.size(); ++i) position[order_[i]] = static_cast<int>(i);
  QModelIndexList after;
  after.reserve(before.size());
  for (qsizetype i = 0; i < before.size(); ++i)
    after.push_back(index(position[rowsBefore[static_cast<std::size_t>(i)]], before[i].column()));
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void QtValuePreviewModel::Order() {
  const std::size_t count = preview_ ? preview_->rows.size() : 0;
  order_.resize(count);
  std::iota(order_.begin(), order_.end(), std::size_t{0});
  if (!preview_ || sortColumn_ == NumberColumn || sortColumn_ < 0) {
    if (sortOrder_ == Qt::DescendingOrder && sortColumn_ == NumberColumn)
      std::reverse(order_.begin(), order_.end());
    return;
  }
  const auto& rows = preview_->rows;
  // Rows that compare equal stay in generation order, whichever way the column is sorted.
  auto less = [&](std::size_t a, std::size_t b) {
    switch (sortColumn_) {
      case ValueColumn: return rows[a].value < rows[b].value;
      case WrittenColumn: return rows[a].written < rows[b].written;
      default: {
        // By flag: each flag in its order weighs more than all the later ones together, so
        // the rows with the first flag come together, then those with the next.
        auto key = [&](std::size_t r) {
          std::uint32_t reversed = 0;
          for (std::size_t f = 0; f < kValueFlagCount; ++f)
            if ((rows[r].flags >> f) & 1U) reversed |= 1U << (kValueFlagCount - 1 - f);
          return reversed;
        };
        return key(a) < key(b);
      }
    }
  };
  if (sortOrder_ == Qt::AscendingOrder)
    std::stable_sort(order_.begin(), order_.end(), less);
  else
    std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) { return less(b, a); });
}

// The pane -----------------------------------------------------------------------------------

QtValuePreview::QtValuePreview(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ValuePreviewPane"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);

  SummaryLabel = InfoLabel(this, "PreviewSummary", "Totaux de l'aperçu");
  InWordLabel = InfoLabel(this, "PreviewInWord", "Valeur à remplacer dans un mot");
  CheckLabel = InfoLabel(this, "PreviewCheck", "Vérification avant la génération");
  NoticeLabel = InfoLabel(this, "PreviewNotice", "Noms de fichiers ou de dossiers");
  InWordLabel->hide();
  CheckLabel->hide();
  NoticeLabel->hide();
  layout->addWidget(SummaryLabel);
  layout->addWidget(InWordLabel);
  layout->addWidget(CheckLabel);
  layout->addWidget(NoticeLabel);

  auto* split = new QSplitter(Qt::Vertical, this);
  split->setObjectName(QStringLiteral("PreviewSplit"));
  split->setChildrenCollapsible(false);
  model_ = new QtValuePreviewModel(this);
  Table = new QTableView(split);
  Table->setObjectName(QStringLiteral("PreviewTable"));
  Table->setAccessibleName(QString::fromUtf8("Valeurs de l'aperçu"));
  Table->setModel(model_);
  Table->setSelectionBehavior(QAbstractItemView::SelectRows);
  Table->setSelectionMode(QAbstractItemView::SingleSelection);
  Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Table->setWordWrap(false);
  Table->setTabKeyNavigation(false);
  // Every row the same height and no column measured over all rows: a preview of a hundred
  // thousand values costs what the visible rows cost.
  Table->verticalHeader()->hide();
  Table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  Table->verticalHeader()->setDefaultSectionSize(Table->fontMetrics().height() + 4);
  Table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  Table->horizontalHeader()->setStretchLastSection(true);
  Table->horizontalHeader()->setSortIndicator(QtValuePreviewModel::NumberColumn, Qt::AscendingOrder);
  Table->setSortingEnabled(true);
  Table->setColumnWidth(QtValuePreviewModel::NumberColumn, 48);
  Table->setColumnWidth(QtValuePreviewModel::ValueColumn, 120);
  Table->setColumnWidth(QtValuePreviewModel::WrittenColumn, 120);
  Table->installEventFilter(this);

  CopyView = new QPlainTextEdit(split);
  CopyView->setObjectName(QStringLiteral("PreviewCopy"));
  CopyView->setAccessibleName(QString::fromUtf8("Copie de la valeur choisie"));
  CopyView->setReadOnly(true);
  UseLetteredMenu(CopyView);
  CopyView->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont copyFont(QStringLiteral("Courier New"));
  copyFont.setStyleHint(QFont::Monospace);
  copyFont.setPixelSize(13);
  CopyView->setFont(copyFont);
  split->addWidget(Table);
  split->addWidget(CopyView);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);
  layout->addWidget(split, 1);

  connect(Table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &QtValuePreview::ShowSelectedCopy);
  connect(Table, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    if (const PreviewRow* row = model_->RowAt(index.row())) emit RowChosen(row->number);
  });
}

void QtValuePreview::SetPreview(std::shared_ptr<const ValuePreview> preview,
                                std::shared_ptr<const ValuePreviewRequest> request,
                                const std::string& notice) {
  // The same value stays selected when the new preview still has its number.
  const PreviewRow* selected = SelectedRow();
  const std::size_t keep = selected ? selected->number : 0;
  request_ = std::move(request);
  const ValuePreview& p = *preview;
  if (p.checkMessage) {
    CheckLabel->setText(ToEditor(*p.checkMessage));
    SummaryLabel->setText(QString::fromUtf8("Protection : ") + ToQt(ProtectionName(p.summary.protection)));
    InWordLabel->clear();
  } else {
    CheckLabel->clear();
    SummaryLabel->setText(ToQt(PreviewSummaryText(p.summary)));
    InWordLabel->setText(ToEditor(PlaceholderInWordText(p.summary, request_->generation.placeholder)));
  }
  NoticeLabel->setText(ToEditor(notice));
  NoticeLabel->setVisible(!notice.empty());
  CheckLabel->setVisible(p.checkMessage.has_value());
  InWordLabel->setVisible(!InWordLabel->text().isEmpty());
  Table->setVisible(!p.checkMessage);
  CopyView->setVisible(!p.checkMessage);
  model_->SetPreview(std::move(preview));
  if (keep != 0 && keep <= model_->Preview()->rows.size()) {
    for (int r = 0; r < model_->rowCount(); ++r)
      if (model_->RowAt(r)->number == keep) {
        Table->selectionModel()->setCurrentIndex(model_->index(r, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        break;
      }
  }
  ShowSelectedCopy();
}

const PreviewRow* QtValuePreview::SelectedRow() const {
  const QModelIndex current = Table->selectionModel()->currentIndex();
  return current.isValid() ? model_->RowAt(current.row()) : nullptr;
}

void QtValuePreview::FocusTable() {
  if (Table->isVisible()) {
    Table->setFocus(Qt::ShortcutFocusReason);
    if (!Table->selectionModel()->currentIndex().isValid() && model_->rowCount() > 0)
      Table->selectionModel()->setCurrentIndex(model_->index(0, 0),
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  } else {
    CheckLabel->setFocus(Qt::ShortcutFocusReason);
  }
}

void QtValuePreview::ShowSelectedCopy() {
  const PreviewRow* row = SelectedRow();
  CopyView->setPlainText(row && request_ ? ToEditor(PreviewCopy(*request_, *row)) : QString());
}

bool QtValuePreview::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Table && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (const PreviewRow* row = SelectedRow()) emit RowChosen(row->number);
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      emit LeaveRequested();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace quillarde
