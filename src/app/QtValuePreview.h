#pragma once
// The "Aperçu des valeurs" pane: the line of totals, the placeholder-in-a-word finding, the check
// message that would stop a run, the table of values and the copy of the selected one. It only
// shows what the preview logic worked out; the window decides when to work it out.

#include <QAbstractTableModel>
#include <QWidget>
#include <cstddef>
#include <memory>
#include <vector>

#include "generation/ValuePreview.h"

class QLabel;
class QPlainTextEdit;
class QTableView;

namespace quillarde {

// One row per value: number, value, written forms, flags. Sorting keeps a permutation of the
// rows, so a new preview of 100,000 values never waits on a sort it did not ask for.
class QtValuePreviewModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { NumberColumn, ValueColumn, WrittenColumn, FlagsColumn, ColumnCount };

  using QAbstractTableModel::QAbstractTableModel;

  void SetPreview(std::shared_ptr<const ValuePreview> preview);
  [[nodiscard]] const ValuePreview* Preview() const { return preview_.get(); }
  // The preview's row shown at `row` of the model (sorted or not), or nullptr.
  [[nodiscard]] const PreviewRow* RowAt(int row) const;

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
  [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void sort(int column, Qt::SortOrder order) override;

 private:
  void Order();

  std::shared_ptr<const ValuePreview> preview_;
  std::vector<std::size_t> order_;  // model row -> preview row
  int sortColumn_ = NumberColumn;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

class QtValuePreview final : public QWidget {
  Q_OBJECT

 public:
  explicit QtValuePreview(QWidget* parent = nullptr);

  // What the pane shows from now on; `request` is what the preview was worked out from (the
  // copies are made from it), `notice` what the run would tell about the names it read.
  void SetPreview(std::shared_ptr<const ValuePreview> preview,
                  std::shared_ptr<const ValuePreviewRequest> request, const std::string& notice = {});
  [[nodiscard]] const ValuePreview* Preview() const { return model_->Preview(); }
  [[nodiscard]] const ValuePreviewRequest* Request() const { return request_.get(); }

  // Into the table, on the selected row (the first when none is).
  void FocusTable();

  QLabel* SummaryLabel = nullptr;
  QLabel* InWordLabel = nullptr;
  QLabel* CheckLabel = nullptr;
  QLabel* NoticeLabel = nullptr;
  QTableView* Table = nullptr;
  QPlainTextEdit* CopyView = nullptr;
  [[nodiscard]] QtValuePreviewModel* Model() const { return model_; }
  // The selected row of the preview, or nullptr.
  [[nodiscard]] const PreviewRow* SelectedRow() const;

 signals:
  // Double-click or Enter on a row.
  void RowChosen(std::size_t number);
  // Escape in the table: back to where the keyboard came from.
  void LeaveRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowSelectedCopy();

  QtValuePreviewModel* model_ = nullptr;
  std::shared_ptr<const ValuePreviewRequest> request_;
};

}  // namespace quillarde
