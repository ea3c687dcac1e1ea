// The result grid on screen: a table view over a hipoteca::Grid.
//
// Row 0 and column 0 are the grid's fixed header row and column: they are
// drawn as the view's header sections, in the button-face colour, and stay in
// view while the body scrolls. Once the grid has lost its fixed row (row
// count set to 1) row 0 is shown as an ordinary body row; column 0 stays a
// header. Only the visible cells are ever turned into Qt texts, so a grid of
// a million rows opens and scrolls as fast as one of twelve.
//
// The engine writes cells and the row count straight into Data(); Sync()
// (or a GridUpdate guard) then brings the view in line. Cell texts keep their
// padding blanks in the grid; the view shows them without it, numbers
// right-aligned, and Ctrl+C copies the selected range the same way:
//
//   selected cells "     585" "    3508" / "     599" "    3595"
//   clipboard      "585\t3508\n599\t3595\n"
#pragma once

#include <QAbstractTableModel>
#include <QTableView>
#include <memory>

#include "calc/grid.h"

namespace hipoteca {

// The grid as a Qt model: model row r is grid row r + 1 while the grid has
// its fixed row (r otherwise), model column c is grid column c + 1. Row 0 and
// column 0 are the header data.
class GridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit GridModel(QObject* parent = nullptr);

  Grid& Data() { return *grid_; }
  const Grid& Data() const { return *grid_; }
  // A new, empty grid of this shape (the designed shape, before any use).
  void Reshape(int col_count, int row_count);
  // Tells the views what the engine changed in Data().
  void Sync();

  int GridRow(int model_row) const { return model_row + (fixed_row_ ? 1 : 0); }
  static int GridCol(int model_col) { return model_col + 1; }
  // The cell text as shown: without its padding blanks.
  QString ShownText(int col, int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  std::unique_ptr<Grid> grid_;
  int shown_rows_;   // model rows as the views last heard of them
  bool fixed_row_;
};

class StringGrid : public QTableView {
  Q_OBJECT
  // The designed shape and sizes, set from the form description.
  Q_PROPERTY(int colCount READ ColCount WRITE setColCount)
  Q_PROPERTY(int rowCount READ RowCount WRITE setRowCount)
  Q_PROPERTY(int defaultColWidth READ DefaultColWidth WRITE setDefaultColWidth)
  Q_PROPERTY(int defaultRowHeight READ DefaultRowHeight WRITE setDefaultRowHeight)

 public:
  explicit StringGrid(QWidget* parent = nullptr);

  Grid& Data() { return model_.Data(); }
  const Grid& Data() const { return model_.Data(); }
  void Sync();

  // The text of a cell as the engine wrote it, padding included.
  QString Cells(int col, int row) const;

  int ColCount() const { return Data().ColCount(); }
  int RowCount() const { return Data().RowCount(); }
  int DefaultColWidth() const { return col_width_; }
  int DefaultRowHeight() const { return row_height_; }
  void setColCount(int cols);  // design time only: starts an empty grid
  void setRowCount(int rows);
  void setDefaultColWidth(int width);
  void setDefaultRowHeight(int height);

  // The selected range as tab-separated lines, without padding blanks.
  QString SelectedText() const;
  void CopySelection() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ApplySizes();

  GridModel model_;
  int col_width_ = 64;
  int row_height_ = 24;
};

// Brings a grid's view in line when the engine is done with it, also when
// the engine ends by an exception: the cells it wrote before stay and show.
class GridUpdate {
 public:
  explicit GridUpdate(StringGrid& grid) : grid_(grid) {}
  ~GridUpdate() { grid_.Sync(); }
  GridUpdate(const GridUpdate&) = delete;
  GridUpdate& operator=(const GridUpdate&) = delete;
  Grid& Data() { return grid_.Data(); }

 private:
  StringGrid& grid_;
};

}  // namespace hipoteca
