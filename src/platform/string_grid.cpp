#include "platform/string_grid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <algorithm>
#include <string_view>

#include "platform/text.h"

namespace hipoteca {
namespace {

std::string_view WithoutPadding(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// Body cells are figures; the header row and column hold titles and the
// figures that head the rows, centred.
constexpr Qt::Alignment kNumberAlignment = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kTitleAlignment = Qt::AlignCenter;

}  // namespace

GridModel::GridModel(QObject* parent)
    : QAbstractTableModel(parent), grid_(std::make_unique<Grid>(2, 2)) {
  shown_rows_ = grid_->RowCount() - 1;
  fixed_row_ = grid_->HasFixedRow();
}

void GridModel::Reshape(int col_count, int row_count) {
  beginResetModel();
  grid_ = std::make_unique<Grid>(col_count, row_count);
  fixed_row_ = grid_->HasFixedRow();
  shown_rows_ = grid_->RowCount() - (fixed_row_ ? 1 : 0);
  endResetModel();
}

void GridModel::Sync() {
  const bool fixed = grid_->HasFixedRow();
  const int rows = grid_->RowCount() - (fixed ? 1 : 0);
  if (fixed != fixed_row_ || rows != shown_rows_) {
    beginResetModel();
    fixed_row_ = fixed;
    shown_rows_ = rows;
    endResetModel();
    return;
  }
  if (rows > 0) emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
  emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
  if (rows > 0) emit headerDataChanged(Qt::Vertical, 0, rows - 1);
}

QString GridModel::ShownText(int col, int row) const {
  return FromCp1252(WithoutPadding(grid_->Cell(col, row)));
}

int GridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shown_rows_;
}

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : grid_->ColCount() - 1;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return ShownText(GridCol(index.column()), GridRow(index.row()));
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(kNumberAlignment);
    default:
      return {};
  }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  const bool across = orientation == Qt::Horizontal;
  switch (role) {
    case Qt::DisplayRole:
      return across ? ShownText(GridCol(section), 0) : ShownText(0, GridRow(section));
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(kTitleAlignment);
    default:
      return {};
  }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

StringGrid::StringGrid(QWidget* parent) : QTableView(parent), model_(this) {
  setModel(&model_);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setTabKeyNavigation(false);  // Tab leaves the grid for the next control
  setShowGrid(true);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setSectionsMovable(false);
    header->setMinimumSectionSize(1);
    // Fixed sizes keep a million rows as cheap as twelve: no section is
    // ever measured.
    header->setSectionResizeMode(QHeaderView::Fixed);
  }
  horizontalHeader()->setDefaultAlignment(kTitleAlignment);
  verticalHeader()->setDefaultAlignment(kTitleAlignment);
  // The corner button is where cell (0, 0) shows.
  if (auto* corner = findChild<QAbstractButton*>()) corner->installEventFilter(this);
  ApplySizes();
}

void StringGrid::Sync() {
  model_.Sync();
  horizontalHeader()->setVisible(Data().HasFixedRow());
  if (auto* corner = findChild<QAbstractButton*>()) corner->update();
}

QString StringGrid::Cells(int col, int row) const { return FromCp1252(Data().Cell(col, row)); }

void StringGrid::setColCount(int cols) {
  const int rows = Data().RowCount();
  model_.Reshape(cols, rows);
  Sync();
}

void StringGrid::setRowCount(int rows) {
  Data().SetRowCount(rows);
  Sync();
}

void StringGrid::setDefaultColWidth(int width) {
  col_width_ = width;
  ApplySizes();
}

void StringGrid::setDefaultRowHeight(int height) {
  row_height_ = height;
  ApplySizes();
}

void StringGrid::ApplySizes() {
  horizontalHeader()->setDefaultSectionSize(col_width_);
  verticalHeader()->setDefaultSectionSize(row_height_);
  // Column 0 is the vertical header and row 0 the horizontal one.
  verticalHeader()->setFixedWidth(col_width_);
  horizontalHeader()->setFixedHeight(row_height_);
}

QString StringGrid::SelectedText() const {
  const QItemSelection selection = selectionModel()->selection();
  if (selection.isEmpty()) return {};
  int top = selection.first().top(), bottom = selection.first().bottom();
  int left = selection.first().left(), right = selection.first().right();
  for (const QItemSelectionRange& range : selection) {
    top = std::min(top, range.top());
    bottom = std::max(bottom, range.bottom());
    left = std::min(left, range.left());
    right = std::max(right, range.right());
  }
  QString text;
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      if (c > left) text += QLatin1Char('\t');
      text += model_.ShownText(GridModel::GridCol(c), model_.GridRow(r));
    }
    text += QLatin1Char('\n');
  }
  return text;
}

void StringGrid::CopySelection() const {
  const QString text = SelectedText();
  if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

void StringGrid::keyPressEvent(QKeyEvent* event) {
  if (event == QKeySequence::Copy) {
    CopySelection();
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

bool StringGrid::eventFilter(QObject* watched, QEvent* event) {
  auto* corner = qobject_cast<QAbstractButton*>(watched);
  if (corner && event->type() == QEvent::Paint) {
    QPainter painter(corner);
    QStyleOptionHeader option;
    option.initFrom(corner);
    // The button is disabled (it selects nothing) but its text is a cell's.
    option.state |= QStyle::State_Enabled | QStyle::State_Raised;
    option.palette.setCurrentColorGroup(QPalette::Active);
    option.rect = corner->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.text = model_.ShownText(0, 0);
    option.textAlignment = kTitleAlignment;
    corner->style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
    return true;
  }
  return QTableView::eventFilter(watched, event);
}

}  // namespace hipoteca
