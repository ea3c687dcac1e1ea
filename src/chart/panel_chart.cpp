#include "chart/panel_chart.h"

#include <QAreaSeries>
#include <QBuffer>
#include <QFile>
#include <QGraphicsLineItem>
#include <QImage>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QSvgGenerator>
#include <QToolTip>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/text.h"
#include "report/file_writer.h"

namespace hipoteca {

namespace {

// Distinct hues that stay apart on paper and for most colour-blind eyes.
const QColor kLineColours[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28), QColor(0x2c, 0xa0, 0x2c),
                               QColor(0xff, 0x7f, 0x0e), QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b),
                               QColor(0x17, 0xbe, 0xcf)};
const QColor kInterestColour(0xf0, 0x8a, 0x24);
const QColor kCapitalColour(0x3b, 0x7d, 0xd8);
const QColor kBalanceColour(0x9b, 0x1c, 0x1c);
const QColor kCompoundColour(0x2c, 0x8a, 0x3c);

QColor ColourOf(const ChartData& data, std::size_t index) {
  if (const std::optional<std::uint32_t> rgb = data.series[index].rgb) return QColor::fromRgb(*rgb);
  switch (data.tab_index) {
    case kScheduleTab:
      return index == 0 ? kInterestColour : index == 1 ? kCapitalColour : kBalanceColour;
    case kCompoundTab:
      return kCompoundColour;
    default:
      return kLineColours[index % std::size(kLineColours)];
  }
}

QList<QPointF> ToQt(const std::vector<ChartPoint>& points) {
  QList<QPointF> list;
  list.reserve(static_cast<qsizetype>(points.size()));
  for (const ChartPoint& p : points) list.append(QPointF(p.x, p.y));
  return list;
}

// The title, and under it the summary lines in a smaller size.
QString TitleHtml(const ChartData& data) {
  QString html = QStringLiteral("<div align=\"center\"><b>%1</b>").arg(FromCp1252(data.title).toHtmlEscaped());
  if (!data.subtitle.empty()) {
    html += QStringLiteral("<br><span style=\"font-size:small; font-weight:normal\">");
    for (std::size_t i = 0; i < data.subtitle.size(); ++i) {
      if (i > 0) html += QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;");
      html += FromCp1252(data.subtitle[i]).toHtmlEscaped();
    }
    html += QStringLiteral("</span>");
  }
  return html + QStringLiteral("</div>");
}

// Round ticks over the values, and labels with as many decimals as the
// ticks need.
void FitAxis(QValueAxis* axis, std::optional<ValueRange> range, bool from_zero) {
  if (!range) range = ValueRange{0, 1};
  double low = range->min, high = range->max;
  if (from_zero) {
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
  }
  // Value axes start at zero and end at a round tick; the rows' axis spans
  // exactly the table.
  const AxisScale scale = NiceScale(low, high, from_zero || !(high > low));
  // Range and interval change together while the ticks are fixed: with
  // dynamic ticks a wide range over the last chart's narrow interval would
  // lay out millions of ticks in between.
  axis->setTickType(QValueAxis::TicksFixed);
  axis->setRange(scale.min, scale.max);
  axis->setTickAnchor(0);
  axis->setTickInterval(scale.step);
  axis->setTickType(QValueAxis::TicksDynamic);
  axis->setLabelFormat(QString::fromStdString(
      AxisLabelFormat(scale.step, std::max(std::fabs(scale.min), std::fabs(scale.max)))));
}

}  // namespace

PanelChartView::PanelChartView(QWidget* parent)
    : QChartView(new QChart, parent),
      x_axis_(new QValueAxis(this)),
      y_axis_(new QValueAxis(this)),
      y2_axis_(new QValueAxis(this)) {
  setRenderHint(QPainter::Antialiasing);
  setMouseTracking(true);
  setMinimumSize(320, 240);
  QChart* c = chart();
  // The calculator writes every number with "."; the axes do the same.
  c->setLocalizeNumbers(false);
  c->setLocale(QLocale::c());
  c->legend()->setAlignment(Qt::AlignBottom);
  c->addAxis(x_axis_, Qt::AlignBottom);
  c->addAxis(y_axis_, Qt::AlignLeft);
  for (QValueAxis* axis : {x_axis_, y_axis_, y2_axis_}) axis->setMinorTickCount(0);
  marker_ = new QGraphicsLineItem(c);
  marker_->setPen(QPen(QColor(0x55, 0x55, 0x55), 1, Qt::DashLine));
  marker_->setZValue(100);
  marker_->hide();
  // The axes' new ranges move the plot area while SetPanel sets them up:
  // SetPanel draws once they all stand, on axes the chart holds.
  connect(c, &QChart::plotAreaChanged, this, [this] {
    if (!setting_up_axes_ && PlotColumns() != drawn_columns_) DrawSeries();
  });
  PanelSnapshot none;
  none.tab_index = -1;
  SetPanel(none);
}

void PanelChartView::SetPanel(const PanelSnapshot& panel) { SetChart(PanelChart(panel), panel.grid); }

void PanelChartView::SetChart(ChartData chart_data, const Grid* grid) {
  data_ = std::move(chart_data);
  grid_ = grid;
  marker_->hide();
  {
    const QScopedValueRollback<bool> setting_up(setting_up_axes_, true);
    SetUpAxes();
  }
  DrawSeries();
}

void PanelChartView::SetUpAxes() {
  QChart* c = chart();
  c->setTitle(TitleHtml(data_));
  x_axis_->setTitleText(FromCp1252(data_.x_title));
  y_axis_->setTitleText(FromCp1252(data_.y_title));
  y2_axis_->setTitleText(FromCp1252(data_.y2_title));

  const std::optional<ValueRange> x_range = RangeOf(data_.x);
  x_min_ = x_range ? x_range->min : 0;
  x_max_ = x_range ? x_range->max : 1;
  FitAxis(x_axis_, x_range, false);

  std::optional<ValueRange> left, right;
  for (const ChartSeries& s : data_.series) {
    const std::optional<ValueRange> r = RangeOf(s.y);
    if (!r) continue;
    std::optional<ValueRange>& side = s.second_axis ? right : left;
    side = side ? ValueRange{std::min(side->min, r->min), std::max(side->max, r->max)} : *r;
  }
  FitAxis(y_axis_, left, true);
  const bool two_axes = !data_.y2_title.empty();
  if (two_axes) {
    FitAxis(y2_axis_, right, true);
    if (!c->axes(Qt::Vertical).contains(y2_axis_)) c->addAxis(y2_axis_, Qt::AlignRight);
  } else if (c->axes(Qt::Vertical).contains(y2_axis_)) {
    c->removeAxis(y2_axis_);
    y2_axis_->setParent(this);
  }
}

int PanelChartView::PlotColumns() const {
  const int width = static_cast<int>(std::ceil(chart()->plotArea().width()));
  return width > 0 ? width : std::max(1, this->width());
}

void PanelChartView::DrawSeries() {
  QChart* c = chart();
  c->removeAllSeries();
  drawn_columns_ = PlotColumns();

  std::vector<std::vector<ChartPoint>> reduced(data_.series.size());
  for (std::size_t i = 0; i < data_.series.size(); ++i) {
    reduced[i] = ReducePoints(data_.x, data_.series[i].y, x_min_, x_max_, drawn_columns_);
    // Values beyond an axis that could not span them all are gaps.
    const QValueAxis* axis = data_.series[i].second_axis ? y2_axis_ : y_axis_;
    for (ChartPoint& p : reduced[i])
      if (p.y < axis->min() || p.y > axis->max()) p.y = std::numeric_limits<double>::quiet_NaN();
  }

  for (std::size_t i = 0; i < data_.series.size(); ++i) {
    const ChartSeries& s = data_.series[i];
    const QColor colour = ColourOf(data_, i);
    const QString name = FromCp1252(s.name);
    bool first = true;
    for (const std::vector<ChartPoint>& run : SplitAtBreaks(reduced[i])) {
      QAbstractSeries* drawn;
      if (s.style == ChartSeries::Style::kBand) {
        auto* area = new QAreaSeries;
        auto* upper = new QLineSeries(area);
        upper->replace(ToQt(run));
        auto* lower = new QLineSeries(area);
        if (s.base < 0) {
          lower->replace({QPointF(run.front().x, 0), QPointF(run.back().x, 0)});
        } else {
          // The band below, over the same stretch of rows.
          QList<QPointF> base;
          for (const ChartPoint& p : reduced[static_cast<std::size_t>(s.base)])
            if (!std::isnan(p.y) && p.x >= run.front().x && p.x <= run.back().x) base.append(QPointF(p.x, p.y));
          lower->replace(base);
        }
        area->setUpperSeries(upper);
        area->setLowerSeries(lower);
        QColor fill = colour;
        fill.setAlpha(170);
        area->setBrush(fill);
        area->setPen(QPen(colour.darker(120), 1));
        drawn = area;
      } else {
        auto* line = new QLineSeries;
        line->replace(ToQt(run));
        line->setPen(QPen(colour, 2));
        drawn = line;
      }
      drawn->setName(name);
      c->addSeries(drawn);
      drawn->attachAxis(x_axis_);
      drawn->attachAxis(s.second_axis ? y2_axis_ : y_axis_);
      // One legend entry per column of the table, however many stretches.
      if (!first)
        for (QLegendMarker* m : c->legend()->markers(drawn)) m->setVisible(false);
      first = false;
    }
  }
  c->legend()->setVisible(!c->series().isEmpty());
}

QString PanelChartView::RowCaptionAt(QPoint position) {
  QChart* c = chart();
  const QPointF at = c->mapFromScene(mapToScene(position));
  if (grid_ == nullptr || data_.Empty() || !c->plotArea().contains(at) || c->series().isEmpty()) {
    marker_->hide();
    return {};
  }
  const QPointF value = c->mapToValue(at, c->series().front());
  const int index = NearestRow(data_, value.x());
  if (index < 0) {
    marker_->hide();
    return {};
  }
  const double x = data_.x[static_cast<std::size_t>(index)];
  if (!std::isnan(x)) {
    const QPointF top = c->mapToPosition(QPointF(x, y_axis_->max()), c->series().front());
    const QPointF bottom = c->mapToPosition(QPointF(x, y_axis_->min()), c->series().front());
    marker_->setLine(QLineF(top, bottom));
    marker_->show();
  }
  return FromCp1252(RowCaption(*grid_, data_.grid_rows[static_cast<std::size_t>(index)]));
}

void PanelChartView::mouseMoveEvent(QMouseEvent* event) {
  const QString caption = RowCaptionAt(event->position().toPoint());
  if (caption.isEmpty()) {
    QToolTip::hideText();
  } else {
    QToolTip::showText(event->globalPosition().toPoint(), caption, this);
  }
  emit RowHovered(caption);
  QChartView::mouseMoveEvent(event);
}

void PanelChartView::leaveEvent(QEvent* event) {
  marker_->hide();
  emit RowHovered(QString());
  QChartView::leaveEvent(event);
}

QByteArray PanelChartView::Image(ImageFormat format) {
  const QSize size = this->size();
  const bool marked = marker_->isVisible();
  marker_->hide();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (format == ImageFormat::kSvg) {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(FromCp1252(data_.title));
    QPainter painter(&svg);
    painter.setRenderHint(QPainter::Antialiasing);
    scene()->render(&painter, QRectF(QPointF(0, 0), size), chart()->geometry());
  } else {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      scene()->render(&painter, QRectF(QPointF(0, 0), size), chart()->geometry());
    }
    image.save(&buffer, "PNG");
  }
  marker_->setVisible(marked);
  return bytes;
}

PanelChartView::ImageFormat ImageFormatOf(const QString& file_name) {
  return file_name.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive) ? PanelChartView::ImageFormat::kSvg
                                                                         : PanelChartView::ImageFormat::kPng;
}

void SaveChartImage(PanelChartView& view, const QString& file_name) {
  const QByteArray bytes = view.Image(ImageFormatOf(file_name));
  FileWriter file(QFile::encodeName(file_name).toStdString());
  file.Write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  file.Close();
}

}  // namespace hipoteca
