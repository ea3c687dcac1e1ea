// A panel's chart on screen: the points of report/chart_data drawn with Qt
// Charts, axes and legends in Spanish and numbers with "." whatever the
// desktop's region.
//
// The view keeps the full table and draws what ReducePoints keeps for the
// plot's width in pixels, again whenever that width changes, so a
// million-row schedule draws and resizes like a twelve-row one. Hovering
// the plot shows the cells of the nearest row as the grid shows them.
#pragma once

#include <QChartView>
#include <QString>

#include "report/chart_data.h"
#include "report/panel.h"

class QGraphicsLineItem;
class QValueAxis;

namespace hipoteca {

class PanelChartView : public QChartView {
  Q_OBJECT

 public:
  explicit PanelChartView(QWidget* parent = nullptr);

  // Reads the panel's grid and summary now and draws them. The grid must
  // outlive the view or the next SetPanel: hovering reads its texts.
  void SetPanel(const PanelSnapshot& panel);
  // Draws any chart; hovering shows the cells of `grid` at the rows that
  // chart_data.grid_rows names (nothing without a grid). The same lifetime
  // rule.
  void SetChart(ChartData chart_data, const Grid* grid);
  const ChartData& Data() const { return data_; }

  // The row under the pointer at a position of the view; the empty text
  // when there is none. The same text RowHovered sends.
  QString RowCaptionAt(QPoint position);

  // The chart as PNG or SVG bytes, at the view's size.
  enum class ImageFormat { kPng, kSvg };
  QByteArray Image(ImageFormat format);

 signals:
  // The cells of the row under the pointer; empty when the pointer leaves.
  void RowHovered(const QString& caption);

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void SetUpAxes();
  void DrawSeries();
  int PlotColumns() const;

  ChartData data_;
  const Grid* grid_ = nullptr;
  QValueAxis* x_axis_;
  QValueAxis* y_axis_;
  QValueAxis* y2_axis_;
  QGraphicsLineItem* marker_;
  double x_min_ = 0, x_max_ = 1;
  int drawn_columns_ = -1;  // the plot width the series were reduced for
  bool setting_up_axes_ = false;
};

// PNG unless the name ends in ".svg" (in any case).
PanelChartView::ImageFormat ImageFormatOf(const QString& file_name);

// Writes the chart to a file through the report's file writer: a file that
// cannot be written raises the same FileError as the text report.
void SaveChartImage(PanelChartView& view, const QString& file_name);

}  // namespace hipoteca
