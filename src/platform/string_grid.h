// SPDX-License-Identifier: GPL-3.0-or-later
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
//
// With the whole grid selected (Ctrl+A) the copy starts with the header row
// and each line with its header cell, ready to paste into a spreadsheet.
//
// Every text is shown whole, never elided: after each Sync a column whose
// widest text no longer fits grows to it, and none is ever narrower than
// designed. The user may drag a header divider to widen a column (that width
// then holds) and double-click it to fit the column to its texts.
#pragma once

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QTableView>
#include <memory>
#include <string_view>
#include <vector>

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

// The fixed row and column: cells in the button face with a raised edge and
// dividers, their texts placed exactly as the body's, so that the header row,
// the header column and the corner read as one piece with the grid.
class FixedCells : public QHeaderView {
  Q_OBJECT

 public:
  explicit FixedCells(Qt::Orientation orientation, QWidget* parent = nullptr);

  // Draws one fixed cell; the corner is drawn the same way.
  static void Paint(QPainter* painter, const QRect& rect, const QString& text,
                    Qt::Alignment alignment, const QWidget* widget);

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int section) const override;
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

  // The selected range as tab-separated lines, without padding blanks; the
  // whole grid with its header row and column.
  QString SelectedText() const;
  void CopySelection() const;

  // The width in pixels that shows every text of a grid column whole (its
  // header cell included), never less than the designed width.
  int FittingWidth(int grid_col) const;
  // The column's width, grid column 0 being the header column.
  int ColWidth(int grid_col) const;
  // Sets a column's width as the user's dragging does: it holds from now on.
  void SetColWidth(int grid_col, int width);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  int sizeHintForColumn(int column) const override;

 private:
  void ApplySizes();
  // Measures every column and grows those whose texts no longer fit.
  void FitColumns();
  // The width each grid column's widest text needs.
  std::vector<int> MeasureColumns() const;
  bool OnCornerDivider(int x) const;

  GridModel model_;
  int col_width_ = 64;
  int row_height_ = 24;
  // Per grid column: the width its widest text needs, as last measured, and
  // the width the user chose (0: none).
  std::vector<int> needed_;
  std::vector<int> chosen_;
  bool sizing_ = false;       // the program, not the user, is resizing
  bool corner_dragging_ = false;  // the header column's divider is being dragged
  int corner_grab_ = 0;           // where, from the divider, the drag took hold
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
