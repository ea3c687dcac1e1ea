// SPDX-License-Identifier: GPL-3.0-or-later
// The chart window end to end: opened from "Extras", following the presses
// and tabs of the main window, hovering, and "Guardar imagen…" with the
// dialog answered by the test.
#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QTimer>
#include <functional>
#include <QImage>
#include <QLegendMarker>
#include <QSet>
#include <QTabBar>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>
#include <QValueAxis>
#include <QXYSeries>
#include <cmath>

#include "answers.h"
#include "forms.h"
#include "test_classes.h"
#include "window_actions.h"
#include "ui/grafico.h"

using namespace hipoteca;

namespace {

void Press(QPushButton* button, std::array<QLineEdit*, 3> edits, const QStringList& texts) {
  for (int k = 0; k < 3; ++k) edits[k]->setText(texts[k]);
  QTest::mouseClick(button, Qt::LeftButton);
}

TForm3* OpenChart(TForm1& form) {
  form.GraficodelaLenguetaActiva1->trigger();
  QCoreApplication::processEvents();
  return form.Form3;
}

QString Title(TForm3* chart) { return QString::fromLatin1(chart->Chart1->Data().title.c_str()); }

// Points drawn by all line series of the chart, band edges included.
qsizetype DrawnPoints(QChart* chart) {
  qsizetype points = 0;
  for (QAbstractSeries* series : chart->series()) {
    if (auto* xy = qobject_cast<QXYSeries*>(series)) points += xy->count();
    for (QObject* child : series->children())
      if (auto* edge = qobject_cast<QXYSeries*>(child)) points += edge->count();
  }
  return points;
}

// Distinct colours of an image: a drawn chart has many, a blank one few.
int Colours(const QImage& image) {
  QSet<QRgb> seen;
  for (int y = 0; y < image.height(); y += 3)
    for (int x = 0; x < image.width(); x += 3) seen.insert(image.pixel(x, y));
  return static_cast<int>(seen.size());
}

TForm3* OpenActiveChart(TForm1& form) {
  form.show();
  TForm3* chart = OpenChart(form);
  chart->move(650, 300);
  chart->activateWindow();
  if (!QTest::qWaitForWindowActive(chart)) return nullptr;
  return chart;
}

}  // namespace

class ChartTest : public QObject {
  Q_OBJECT

 private slots:
  void oneNonModalWindowThatHidesAndComesBack() {
    Forms forms;
    TForm1& f = forms.form1;
    QVERIFY(f.Form3 == nullptr);
    TForm3* chart = OpenChart(f);
    QVERIFY(chart != nullptr);
    QVERIFY(chart->isVisible());
    QVERIFY(!chart->isModal());
    QCOMPARE(chart->windowTitle(), QStringLiteral("Gráfico"));
    QCOMPARE(chart->Button1->text(), QStringLiteral("Guardar imagen…"));
    QVERIFY(chart->isWindow());

    QCOMPARE(OpenChart(f), chart);  // still the one window
    QTest::mouseClick(chart->Button2, Qt::LeftButton);
    QVERIFY(chart->isHidden());
    QCOMPARE(OpenChart(f), chart);
    QVERIFY(chart->isVisible());
  }

  void followsEveryPressAndTabWhileOpen() {
    Forms forms;
    TForm1& f = forms.form1;
    TForm3* chart = OpenChart(f);
    QVERIFY(chart->Chart1->chart()->series().isEmpty());  // the empty grid at start

    Press(f.Button1, {f.Edit1, f.Edit2, f.Edit3}, {"100000", "5", "25"});
    QCOMPARE(Title(chart), QStringLiteral("Pago de Hipotecas"));
    QCOMPARE(chart->Chart1->Data().series.at(1).y.at(0), 3508.0);
    QCOMPARE(chart->Chart1->chart()->series().size(), 7);

    ChooseTab(f, 1);
    Press(f.Button3, {f.Edit4, f.Edit5, f.Edit6}, {"150000", "4.5", "30"});
    QCOMPARE(chart->Chart1->Data().x.size(), std::size_t{360});
    QCOMPARE(chart->Chart1->Data().subtitle.at(0), std::string("Recibo Mensual: 760"));

    ChooseTab(f, 2);
    QCOMPARE(Title(chart), QStringLiteral("Intereses Compuestos"));
    Press(f.Button5, {f.Edit7, f.Edit8, f.Edit9}, {"1000", "7", "3"});
    QCOMPARE(chart->Chart1->Data().series.at(0).y, (std::vector<double>{1070, 1145, 1225}));

    // Closed, it is left alone; opened again, it shows the panel as it is.
    QTest::mouseClick(chart->Button2, Qt::LeftButton);
    Press(f.Button5, {f.Edit7, f.Edit8, f.Edit9}, {"1000", "7", "4"});
    ChooseTab(f, 1);
    QCOMPARE(chart->Chart1->Data().x.size(), std::size_t{3});
    OpenChart(f);
    QCOMPARE(Title(chart), QStringLiteral("Amortizaci\xF3n de Hipotecas"));
    ChooseTab(f, 2);
    QCOMPARE(chart->Chart1->Data().x.size(), std::size_t{4});
  }

  // An error box ends the press part-way: the chart follows once the box is
  // closed and shows the partial table, its missing cells as gaps.
  void followsAPressThatEndsInTheErrorBox() {
    Forms forms;
    TForm1& f = forms.form1;
    TForm3* chart = OpenChart(f);
    RecordedBoxes boxes;
    double first_x_while_box_open = 0;
    boxes.on_box = [&](const MessageBoxRequest&) { first_x_while_box_open = chart->Chart1->Data().x.at(0); };
    Press(f.Button1, {f.Edit1, f.Edit2, f.Edit3}, {"100000", "5.25 ", "25"});
    QCOMPARE(boxes.boxes.size(), std::size_t{1});
    QCOMPARE(boxes.boxes[0].text, QStringLiteral("Floating point overflow."));
    QVERIFY(std::isnan(first_x_while_box_open));  // still the empty grid from before the press
    const ChartData& data = chart->Chart1->Data();
    QCOMPARE(data.x.at(0), 525.0);
    QVERIFY(std::isnan(data.series.at(0).y.at(0)));
  }

  void hoverShowsTheNearestRowsCells() {
    Forms forms;
    TForm1& f = forms.form1;
    ChooseTab(f, 1);
    Press(f.Button3, {f.Edit4, f.Edit5, f.Edit6}, {"150000", "4.5", "30"});
    TForm3* chart = OpenChart(f);
    QChart* c = chart->Chart1->chart();
    const QPointF at_month_181 = c->mapToPosition(QPointF(181, 100), c->series().front());
    const QPoint position = chart->Chart1->mapFromScene(c->mapToScene(at_month_181));
    QTest::mouseMove(chart->Chart1->viewport(), position);
    QCOMPARE(chart->Label1->text(), QStringLiteral("MES: 181   CAPITAL: ") + f.StringGrid2->Cells(1, 181).trimmed() +
                                        "   INTERESES: " + f.StringGrid2->Cells(2, 181).trimmed() +
                                        "   RESTO: " + f.StringGrid2->Cells(3, 181).trimmed());
    // Outside the plot there is no row.
    QCOMPARE(chart->Chart1->RowCaptionAt(QPoint(2, 2)), QString());
  }

  // Each panel's chart as the saved image: a real picture of the view's
  // size, titled and with its legend, in PNG and in SVG.
  void savedImagePerPanel_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("legend");
    QTest::newRow("pago") << 0 << QStringList{"100000", "5", "25"} << "Pago de Hipotecas"
                          << QStringList{"100000", "600000", "1100000", "1600000", "2100000", "2600000", "3100000"};
    QTest::newRow("amortizacion") << 1 << QStringList{"150000", "4.5", "30"} << "Amortización de Hipotecas"
                                  << QStringList{"Intereses", "Capital", "Resto"};
    QTest::newRow("compuesto") << 2 << QStringList{"10000", "7", "40"} << "Intereses Compuestos"
                               << QStringList{"Capital"};
  }
  void savedImagePerPanel() {
    QFETCH(int, tab);
    QFETCH(QStringList, texts);
    QFETCH(QString, title);
    QFETCH(QStringList, legend);
    Forms forms;
    TForm1& f = forms.form1;
    ChooseTab(f, tab);
    QPushButton* buttons[] = {f.Button1, f.Button3, f.Button5};
    const std::array<QLineEdit*, 3> edits[] = {{f.Edit1, f.Edit2, f.Edit3}, {f.Edit4, f.Edit5, f.Edit6},
                                               {f.Edit7, f.Edit8, f.Edit9}};
    Press(buttons[tab], edits[tab], texts);
    TForm3* chart = OpenChart(f);

    QCOMPARE(chart->Chart1->LegendTexts(), legend);
    for (QAbstractAxis* axis : chart->Chart1->chart()->axes()) QVERIFY(!axis->titleText().isEmpty());

    QTemporaryDir dir;
    AnsweredSaveDialog dialog(dir.filePath("grafico.png"));
    RecordedBoxes boxes;
    QTest::mouseClick(chart->Button1, Qt::LeftButton);
    QCOMPARE(dialog.asked.at(0).filter, QStringLiteral("Imagen PNG (*.png);;Imagen SVG (*.svg)"));
    QVERIFY(boxes.boxes.empty());
    const QImage image(dir.filePath("grafico.png"), "PNG");
    QCOMPARE(image.size(), chart->Chart1->size());
    QVERIFY2(Colours(image) > 40, "the image holds a drawn chart");

    dialog.answer = dir.filePath("grafico.svg");
    QTest::mouseClick(chart->Button1, Qt::LeftButton);
    QFile svg(dir.filePath("grafico.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(svg.readAll());
    QVERIFY(text.contains(QStringLiteral("<svg")));
    QVERIFY(text.contains(QStringLiteral("<title>") + title.toHtmlEscaped() + QStringLiteral("</title>")));
    QVERIFY(text.contains(legend.front()));
  }

  // The chosen filter decides the format, and gives its extension to a name
  // without one; a name with a filter's extension chooses that filter.
  void chosenFilterDecidesTheFormat_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<bool>("svg");
    QTest::newRow("SVG, no extension") << "sinext2" << 1 << "sinext2.svg" << true;
    QTest::newRow("PNG, no extension") << "sinext3" << 0 << "sinext3.png" << false;
    QTest::newRow("the filter offered") << "sinext4" << -1 << "sinext4.png" << false;
    QTest::newRow("name says SVG") << "grafico.svg" << 0 << "grafico.svg" << true;
    QTest::newRow("name says PNG") << "grafico.PNG" << 1 << "grafico.PNG" << false;
    QTest::newRow("another extension, SVG chosen") << "notas.v2" << 1 << "notas.v2" << true;
  }
  void chosenFilterDecidesTheFormat() {
    QFETCH(QString, typed);
    QFETCH(int, filter);
    QFETCH(QString, saved);
    QFETCH(bool, svg);
    Forms forms;
    TForm3* chart = OpenChart(forms.form1);
    QTemporaryDir dir;
    AnsweredSaveDialog dialog(SaveDialogAnswer(dir.filePath(typed), filter));
    RecordedBoxes boxes;
    QTest::mouseClick(chart->Button1, Qt::LeftButton);
    QVERIFY(boxes.boxes.empty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{saved});
    QFile file(dir.filePath(saved));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes.contains("<svg"), svg);
    QCOMPARE(bytes.startsWith("\x89PNG\r\n"), !svg);
    // The next save offers the name and the filter chosen.
    dialog.answer.reset();
    QTest::mouseClick(chart->Button1, Qt::LeftButton);
    QCOMPARE(dialog.asked.at(1).file_name, dir.filePath(saved));
    QCOMPARE(dialog.asked.at(1).filter_index, svg ? 1 : 0);
  }

  // The error box of a failed save stands centred over "Gráfico", which
  // asked for it, not over the main window.
  void errorBoxStandsOverTheChartWindow() {
    Forms forms;
    TForm3* chart = OpenActiveChart(forms.form1);
    QVERIFY(chart != nullptr);
    QTemporaryDir dir;
    AnsweredSaveDialog dialog(dir.filePath("no/such/folder/grafico.png"));
    QPoint box_centre, chart_centre;
    QString text;
    WhenModalOpens([&](QWidget* modal) {
      box_centre = modal->frameGeometry().center();
      chart_centre = chart->frameGeometry().center();
      text = static_cast<QMessageBox*>(modal)->text();
      static_cast<QDialog*>(modal)->accept();
    });
    QTest::mouseClick(chart->Button1, Qt::LeftButton);
    QCOMPARE(text, QStringLiteral("Invalid filename."));
    QVERIFY2((box_centre - chart_centre).manhattanLength() <= 4,
             qPrintable(QStringLiteral("box at %1,%2, chart at %3,%4")
                            .arg(box_centre.x()).arg(box_centre.y()).arg(chart_centre.x()).arg(chart_centre.y())));
  }

  // Escape closes "Gráfico" like "Cerrar".
  void escapeClosesTheChartWindow() {
    Forms forms;
    TForm3* chart = OpenChart(forms.form1);
    QTest::keyClick(chart->Button1, Qt::Key_Escape);
    QVERIFY(chart->isHidden());
    QCOMPARE(OpenChart(forms.form1), chart);
    QTest::keyClick(chart->Chart1, Qt::Key_Escape);
    QVERIFY(chart->isHidden());
  }

  // With the focus on the chart, Right and Left move the marked row as the
  // pointer would, Home and End go to the ends, and the row's cells show.
  void arrowKeysMoveTheMarkedRow() {
    Forms forms;
    TForm1& f = forms.form1;
    ChooseTab(f, 2);
    Press(f.Button5, {f.Edit7, f.Edit8, f.Edit9}, {"1000", "7", "3"});
    TForm3* chart = OpenChart(f);
    PanelChartView* view = chart->Chart1;
    view->setFocus();
    QCOMPARE(view->MarkedRow(), -1);
    QTest::keyClick(view, Qt::Key_Right);
    QCOMPARE(view->MarkedRow(), 0);
    QCOMPARE(chart->Label1->text(), QStringLiteral("A\u00d1OS: 1   INTERESES COMPUESTOS: 1070"));
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Right);
    QCOMPARE(view->MarkedRow(), 2);
    QCOMPARE(chart->Label1->text(), QStringLiteral("A\u00d1OS: 3   INTERESES COMPUESTOS: 1225"));
    QTest::keyClick(view, Qt::Key_Left);
    QCOMPARE(view->MarkedRow(), 1);
    QTest::keyClick(view, Qt::Key_Home);
    QCOMPARE(view->MarkedRow(), 0);
    QTest::keyClick(view, Qt::Key_End);
    QCOMPARE(view->MarkedRow(), 2);

    // A million rows: a key press passes a pixel's worth of rows.
    ChooseTab(f, 1);
    f.RadioButton2->setChecked(true);
    Press(f.Button3, {f.Edit4, f.Edit5, f.Edit6}, {"100000", "5", "100000"});
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Right);
    const int step = view->MarkedRow();
    const double rows_per_pixel = 100000 / view->chart()->plotArea().width();
    QVERIFY2(step >= rows_per_pixel - 2 && step <= rows_per_pixel + 2, qPrintable(QString::number(step)));
  }

  // No text of the chart is shortened: the legend holds every amount whole
  // and the title every summary line, wrapped onto more lines where the
  // chart is narrow, all inside the chart and none over another.
  void legendAndSummaryStandWhole_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("pago, huge amounts") << 0 << QStringList{"2000000000", "1000000", "1"};
    QTest::newRow("amortizacion, 1e30") << 1 << QStringList{"1e30", "5", "25"};
  }
  void legendAndSummaryStandWhole() {
    QFETCH(int, tab);
    QFETCH(QStringList, texts);
    Forms forms;
    TForm1& f = forms.form1;
    ChooseTab(f, tab);
    f.CheckBox1->setChecked(true);
    QPushButton* buttons[] = {f.Button1, f.Button3};
    const std::array<QLineEdit*, 3> edits[] = {{f.Edit1, f.Edit2, f.Edit3}, {f.Edit4, f.Edit5, f.Edit6}};
    Press(buttons[tab], edits[tab], texts);
    TForm3* chart = OpenChart(f);
    const ChartData& data = chart->Chart1->Data();
    QStringList names;
    for (const ChartSeries& s : data.series) names << QString::fromLatin1(s.name.c_str());
    for (const QSize size : {chart->size(), chart->minimumSizeHint()}) {
      chart->resize(size);
      QCoreApplication::processEvents();
      QCOMPARE(chart->Chart1->LegendTexts(), names);
      const QString title = chart->Chart1->TitleText().simplified();
      for (const std::string& line : data.subtitle)
        QVERIFY2(title.contains(QString::fromLatin1(line.c_str())), qPrintable(title));
      const QRectF inside = QRectF(QPointF(0, 0), chart->Chart1->chart()->size());
      const std::vector<QRectF> boxes = chart->Chart1->TextBoxes();
      // The rows' axis's labels stand side by side, none over another.
      const auto* rows = qobject_cast<QValueAxis*>(chart->Chart1->chart()->axes(Qt::Horizontal).front());
      const QFontMetricsF metrics(rows->labelsFont());
      qreal labels_width = 0;
      for (double v = rows->min(); v <= rows->max(); v += rows->tickInterval())
        labels_width += metrics.horizontalAdvance(QString::asprintf(rows->labelFormat().toLatin1().constData(), v));
      QVERIFY2(labels_width < chart->Chart1->chart()->plotArea().width(), qPrintable(QString::number(labels_width)));
      for (std::size_t i = 0; i < boxes.size(); ++i) {
        QVERIFY(inside.contains(boxes[i]));
        QVERIFY(!boxes[i].intersects(chart->Chart1->chart()->plotArea()));
        for (std::size_t j = i + 1; j < boxes.size(); ++j) QVERIFY(!boxes[i].intersects(boxes[j]));
      }
    }
    if (tab == 0) QCOMPARE(names.front(), QStringLiteral("2000000000"));
  }

  // The schedule's two axes: round ticks whose labels differ, zeros on the
  // same height and every tick of one axis on a tick of the other, and one
  // grid.
  void scheduleAxesShareOneGrid() {
    Forms forms;
    TForm1& f = forms.form1;
    ChooseTab(f, 1);
    f.RadioButton2->setChecked(true);
    f.CheckBox1->setChecked(true);
    Press(f.Button3, {f.Edit4, f.Edit5, f.Edit6}, {"100000", "0.01", "1000000"});
    TForm3* chart = OpenChart(f);
    QChart* c = chart->Chart1->chart();
    const QList<QAbstractAxis*> vertical = c->axes(Qt::Vertical);
    QCOMPARE(vertical.size(), 2);
    auto* left = qobject_cast<QValueAxis*>(vertical[0]);
    auto* right = qobject_cast<QValueAxis*>(vertical[1]);
    QVERIFY(left->isGridLineVisible());
    QVERIFY(!right->isGridLineVisible());
    // Where a value of an axis stands, as a share of the plot's height.
    const auto height_of = [](const QValueAxis* axis, double v) { return (v - axis->min()) / (axis->max() - axis->min()); };
    QCOMPARE(height_of(left, 0), height_of(right, 0));
    const double left_ticks = (left->max() - left->min()) / left->tickInterval();
    const double right_ticks = (right->max() - right->min()) / right->tickInterval();
    QCOMPARE(left_ticks, right_ticks);
    for (const QValueAxis* axis : {left, right}) {
      QStringList labels;
      for (double v = axis->min(); v <= axis->max() + axis->tickInterval() / 2; v += axis->tickInterval())
        labels << QString::asprintf(axis->labelFormat().toLatin1().constData(), v);
      QCOMPARE(QSet<QString>(labels.begin(), labels.end()).size(), labels.size());
    }
  }

  // A file that cannot be written is told as the text report's failures are,
  // and the window goes on; cancelling writes nothing.
  void saveFailuresEndInTheErrorBox() {
    Forms forms;
    TForm3* chart = OpenChart(forms.form1);
    QTemporaryDir dir;
    RecordedBoxes boxes;
    AnsweredSaveDialog dialog(dir.filePath("no/such/folder/grafico.png"));
    QTest::mouseClick(chart->Button1, Qt::LeftButton);
    QCOMPARE(boxes.boxes.size(), std::size_t{1});
    QCOMPARE(boxes.boxes[0].text, QStringLiteral("Invalid filename."));
    QCOMPARE(boxes.boxes[0].icon, QMessageBox::Critical);
    QVERIFY(chart->isVisible());

    dialog.answer = dir.path();  // a folder
    QTest::mouseClick(chart->Button1, Qt::LeftButton);
    QCOMPARE(boxes.boxes.at(1).text, QStringLiteral("File access denied."));

    dialog.answer.reset();
    QTest::mouseClick(chart->Button1, Qt::LeftButton);
    QCOMPARE(boxes.boxes.size(), std::size_t{2});
    QVERIFY(QDir(dir.path()).isEmpty());

    dialog.answer = dir.filePath("ok.png");
    QTest::mouseClick(chart->Button1, Qt::LeftButton);
    QCOMPARE(boxes.boxes.size(), std::size_t{2});
    QVERIFY(QFile::exists(dir.filePath("ok.png")));
  }

  // Figures near the largest double, and sums beyond it, give axes with
  // finite ends: nothing reaches Qt Charts that it refuses with a warning.
  void hugeFiguresKeepTheAxesFinite_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("row");
    QTest::newRow("pago") << int(kPaymentTab) << QStringList{"5.00%", "1.76E+0308", "-1.76E+0308"};
    QTest::newRow("pago, a span beyond the double range") << int(kPaymentTab) << QStringList{"5.00%", "1.0E+0308", "-1.0E+0308"};
    QTest::newRow("amortizacion") << int(kScheduleTab) << QStringList{"1", "1.7E+0308", "1.7E+0308", "1.79E+0308"};
    QTest::newRow("compuesto") << int(kCompoundTab) << QStringList{"1", "1.76E+0308"};
  }
  void hugeFiguresKeepTheAxesFinite() {
    QFETCH(int, tab);
    QFETCH(QStringList, row);
    Grid grid(static_cast<int>(row.size()), 3);
    for (int r = 1; r < 3; ++r)
      for (int c = 0; c < row.size(); ++c) grid.SetCell(c, r, row[c].toStdString());
    grid.SetCell(0, 2, "2");
    PanelSnapshot panel;
    panel.tab_index = tab;
    panel.grid = &grid;

    static QStringList warnings;
    warnings.clear();
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
      if (type == QtWarningMsg && !text.startsWith(QLatin1String("This plugin does not support"))) warnings << text;
      previous(type, context, text);
    });
    const auto restore = qScopeGuard([] { qInstallMessageHandler(previous); });
    PanelChartView view;
    view.resize(640, 480);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.SetPanel(panel);
    QCoreApplication::processEvents();
    QVERIFY(!view.Image(PanelChartView::ImageFormat::kPng).isEmpty());
    QCOMPARE(warnings, QStringList());
    for (QAbstractAxis* axis : view.chart()->axes()) {
      const auto* values = qobject_cast<QValueAxis*>(axis);
      QVERIFY(values != nullptr);
      QVERIFY(std::isfinite(values->min()) && std::isfinite(values->max()));
      QVERIFY(values->max() > values->min());
    }
  }

  // A million-month schedule is drawn from its reduction: a few points per
  // pixel column, and again a few after the window is resized.
  void millionRowScheduleDrawnFromTheReduction() {
    Forms forms;
    TForm1& f = forms.form1;
    ChooseTab(f, 1);
    f.RadioButton2->setChecked(true);
    Press(f.Button3, {f.Edit4, f.Edit5, f.Edit6}, {"100000", "0.001", "1000000"});
    QCOMPARE(f.StringGrid2->RowCount(), 1000001);
    TForm3* chart = OpenChart(f);
    QCOMPARE(chart->Chart1->Data().x.size(), std::size_t{1000000});
    const auto width = [chart] { return chart->Chart1->chart()->plotArea().width(); };
    QVERIFY(DrawnPoints(chart->Chart1->chart()) <= qsizetype(5 * 3 * std::ceil(width()) + 16));
    chart->resize(chart->width() + 300, chart->height());
    QCoreApplication::processEvents();
    QVERIFY(DrawnPoints(chart->Chart1->chart()) <= qsizetype(5 * 3 * std::ceil(width()) + 16));
    QVERIFY(DrawnPoints(chart->Chart1->chart()) > qsizetype(2 * width()));
  }
};

HIPOTECA_UI_TEST(ChartTest, "chart")
#include "chart_test.moc"
