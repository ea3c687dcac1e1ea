// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/string_grid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include "platform/application.h"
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

// The blank a cell keeps on either side of its text, as the item delegate
// draws the body's cells.
int TextMargin(const QWidget* widget) {
  return widget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
}

// How close to the header column's divider a press in the corner starts a drag.
constexpr int kDividerGrip = 4;

}  // namespace

FixedCells::FixedCells(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent) {}

void FixedCells::Paint(QPainter* painter, const QRect& rect, const QString& text,
                       Qt::Alignment alignment, const QWidget* widget) {
  const QPalette& palette = widget->palette();
  painter->save();
  painter->fillRect(rect, palette.color(QPalette::Active, QPalette::Button));
  // The last pixel column and row are the dividers, where the body has its
  // grid lines; inside them a raised edge.
  const QRect face(rect.left(), rect.top(), rect.width() - 1, rect.height() - 1);
  painter->setPen(palette.color(QPalette::Active, QPalette::Light));
  painter->drawLine(face.topLeft(), face.topRight());
  painter->drawLine(face.topLeft(), face.bottomLeft());
  painter->setPen(palette.color(QPalette::Active, QPalette::Mid));
  painter->drawLine(face.bottomLeft(), face.bottomRight());
  painter->drawLine(face.topRight(), face.bottomRight());
  painter->setPen(palette.color(QPalette::Active, QPalette::Dark));
  painter->drawLine(rect.topRight(), rect.bottomRight());
  painter->drawLine(rect.bottomLeft(), rect.bottomRight());
  // The text stands where a body cell of the same row or column puts its own.
  const int margin = TextMargin(widget);
  painter->setPen(palette.color(QPalette::Active, QPalette::ButtonText));
  painter->setFont(widget->font());
  // The body's delegate centres a line of whole pixels, rounding down; a
  // painter centres to the fraction, which would set the texts a pixel apart.
  const QRect area = face.adjusted(margin, 0, -margin, 0);
  const int height = qRound(QFontMetricsF(widget->font()).height());
  const QRect line(area.left(), area.top() + (area.height() - height) / 2, area.width(), height);
  painter->drawText(line, static_cast<int>((alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop),
                    text);
  painter->restore();
}

void FixedCells::paintSection(QPainter* painter, const QRect& rect, int section) const {
  if (!rect.isValid() || model() == nullptr) return;
  Paint(painter, rect, model()->headerData(section, orientation()).toString(), kTitleAlignment,
        this);
}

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
  setHorizontalHeader(new FixedCells(Qt::Horizontal, this));
  setVerticalHeader(new FixedCells(Qt::Vertical, this));
  setModel(&model_);
  setTextElideMode(Qt::ElideNone);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setTabKeyNavigation(false);  // Tab leaves the grid for the next control
  setShowGrid(true);
  setWordWrap(false);
  // The corner shows cell (0, 0); a click there selects the whole grid.
  setCornerButtonEnabled(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setSectionsMovable(false);
    header->setMinimumSectionSize(1);
    header->setTextElideMode(Qt::ElideNone);
    // Beyond the last row and column the grid is blank, as the body is.
    header->viewport()->setBackgroundRole(QPalette::Base);
    // Qt never measures a section itself: a million rows stay as cheap as
    // twelve. Columns are fitted from the grid's texts instead.
    header->setSectionResizeMode(QHeaderView::Fixed);
  }
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setDefaultAlignment(kTitleAlignment);
  verticalHeader()->setDefaultAlignment(kTitleAlignment);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
    if (sizing_) return;
    const int col = GridModel::GridCol(section);
    // Dragged narrower than its texts, a column stops where they still fit.
    if (col < static_cast<int>(needed_.size()) && size < needed_[col]) {
      SetColWidth(col, needed_[col]);
      return;
    }
    if (col < static_cast<int>(chosen_.size())) chosen_[col] = size;
  });
  // A double-click on a divider fits the column to its texts, measured from
  // the whole grid rather than from the rows in view.
  disconnect(horizontalHeader(), SIGNAL(sectionHandleDoubleClicked(int)), this,
             SLOT(resizeColumnToContents(int)));
  connect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this, [this](int section) {
    const int col = GridModel::GridCol(section);
    if (col < static_cast<int>(needed_.size())) SetColWidth(col, needed_[col]);
  });
  // The corner button is where cell (0, 0) shows; its right edge is the
  // header column's divider.
  if (auto* corner = findChild<QAbstractButton*>()) {
    corner->installEventFilter(this);
    corner->setMouseTracking(true);
  }
  ApplySizes();
}

void StringGrid::Sync() {
  model_.Sync();
  horizontalHeader()->setVisible(Data().HasFixedRow());
  FitColumns();
  if (auto* corner = findChild<QAbstractButton*>()) corner->update();
}

std::vector<int> StringGrid::MeasureColumns() const {
  const Grid& grid = Data();
  const QFontMetricsF metrics(font());
  // A text's width is close to the sum of its characters' advances, which
  // costs an addition per character; only the few widest texts of a column
  // are then measured exactly (kerning and shaping included). One pass over
  // the rows serves every column, in the order the grid stores its cells.
  std::array<float, 256> advance{};
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    advance[static_cast<std::size_t>(byte)] =
        static_cast<float>(metrics.horizontalAdvance(FromCp1252(std::string_view(&c, 1))));
  }
  constexpr std::size_t kMaxCandidates = 16;
  constexpr float kCloseEnough = 1.5f;
  struct Column {
    float widest = 0;
    std::vector<std::pair<float, std::string_view>> candidates;
  };
  const int cols = grid.ColCount();
  std::vector<Column> columns(static_cast<std::size_t>(cols));
  for (int row = 0; row < grid.RowCount(); ++row) {
    for (int col = 0; col < cols; ++col) {
      const std::string_view text = WithoutPadding(grid.Cell(col, row));
      float width = 0;
      for (const char c : text) width += advance[static_cast<unsigned char>(c)];
      Column& column = columns[static_cast<std::size_t>(col)];
      if (width + kCloseEnough < column.widest) continue;
      if (width > column.widest) {
        column.widest = width;
        std::erase_if(column.candidates,
                      [&](const auto& c) { return c.first + kCloseEnough < column.widest; });
      }
      if (column.candidates.size() < kMaxCandidates &&
          std::none_of(column.candidates.begin(), column.candidates.end(),
                       [&](const auto& c) { return c.second == text; }))
        column.candidates.emplace_back(width, text);
    }
  }
  std::vector<int> widths;
  widths.reserve(columns.size());
  for (const Column& column : columns) {
    qreal exact = column.widest;
    for (const auto& candidate : column.candidates)
      exact = std::max(exact, metrics.horizontalAdvance(FromCp1252(candidate.second)));
    // The text's blanks on both sides, and the divider.
    widths.push_back(static_cast<int>(std::ceil(exact)) + 2 * TextMargin(this) + 2);
  }
  return widths;
}

void StringGrid::FitColumns() {
  const int cols = Data().ColCount();
  needed_ = MeasureColumns();
  chosen_.resize(static_cast<std::size_t>(cols), 0);
  for (int col = 0; col < cols; ++col) {
    const auto i = static_cast<std::size_t>(col);
    needed_[i] = std::max(col_width_, needed_[i]);
    const int base = chosen_[i] > 0 ? chosen_[i] : col_width_;
    const int width = std::max(base, needed_[i]);
    if (ColWidth(col) != width) {
      sizing_ = true;
      if (col == 0) {
        verticalHeader()->setFixedWidth(width);
        updateGeometries();  // the body moves aside for the header column
      } else {
        horizontalHeader()->resizeSection(col - 1, width);
      }
      sizing_ = false;
    }
  }
}

int StringGrid::FittingWidth(int grid_col) const {
  if (grid_col < 0 || grid_col >= static_cast<int>(needed_.size())) return col_width_;
  return needed_[static_cast<std::size_t>(grid_col)];
}

int StringGrid::ColWidth(int grid_col) const {
  if (grid_col == 0) return verticalHeader()->width();
  return horizontalHeader()->sectionSize(grid_col - 1);
}

void StringGrid::SetColWidth(int grid_col, int width) {
  if (grid_col < 0 || grid_col >= ColCount()) return;
  width = std::max(width, FittingWidth(grid_col));
  if (static_cast<std::size_t>(grid_col) < chosen_.size())
    chosen_[static_cast<std::size_t>(grid_col)] = width;
  sizing_ = true;
  if (grid_col == 0) {
    verticalHeader()->setFixedWidth(width);
    updateGeometries();
  } else {
    horizontalHeader()->resizeSection(grid_col - 1, width);
  }
  sizing_ = false;
}

int StringGrid::sizeHintForColumn(int column) const {
  return FittingWidth(GridModel::GridCol(column));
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
  horizontalHeader()->setFixedHeight(row_height_);
  chosen_.assign(chosen_.size(), 0);
  FitColumns();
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
  // The whole grid comes with its header row and column, as it stands.
  const bool whole = top == 0 && left == 0 && bottom == model_.rowCount() - 1 &&
                     right == model_.columnCount() - 1;
  const int first_col = whole ? 0 : GridModel::GridCol(left);
  const int last_col = GridModel::GridCol(right);
  const int first_row = whole ? 0 : model_.GridRow(top);
  const int last_row = model_.GridRow(bottom);
  QString text;
  for (int r = first_row; r <= last_row; ++r) {
    for (int c = first_col; c <= last_col; ++c) {
      if (c > first_col) text += QLatin1Char('\t');
      text += model_.ShownText(c, r);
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
    const BusyCursor busy;  // a whole million-row table takes a moment
    CopySelection();
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

bool StringGrid::OnCornerDivider(int x) const {
  return x >= verticalHeader()->width() - kDividerGrip;
}

bool StringGrid::eventFilter(QObject* watched, QEvent* event) {
  auto* corner = qobject_cast<QAbstractButton*>(watched);
  if (corner == nullptr) return QTableView::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Paint: {
      QPainter painter(corner);
      FixedCells::Paint(&painter, corner->rect(), model_.ShownText(0, 0), kTitleAlignment, this);
      return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const int x = static_cast<int>(mouse->position().x());
      if (mouse->button() != Qt::LeftButton || !OnCornerDivider(x)) break;
      if (event->type() == QEvent::MouseButtonDblClick) {
        SetColWidth(0, FittingWidth(0));
        corner_dragging_ = false;
      } else {
        corner_dragging_ = true;
        corner_grab_ = x - verticalHeader()->width();
      }
      return true;
    }
    case QEvent::MouseMove: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const int x = static_cast<int>(mouse->position().x());
      if (corner_dragging_ && (mouse->buttons() & Qt::LeftButton)) {
        SetColWidth(0, x - corner_grab_);
        return true;
      }
      corner->setCursor(OnCornerDivider(x) ? Qt::SplitHCursor : Qt::ArrowCursor);
      break;
    }
    case QEvent::MouseButtonRelease:
      if (corner_dragging_) {
        corner_dragging_ = false;
        return true;
      }
      break;
    default:
      break;
  }
  return QTableView::eventFilter(watched, event);
}

}  // namespace hipoteca

// The meta-object code of the header's classes, compiled here with the
// rest of the module rather than as a file of its own.
#include "moc_string_grid.cpp"
