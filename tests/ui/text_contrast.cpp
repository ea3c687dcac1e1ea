// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_contrast.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "forms.h"
#include "ui/grafico.h"
#include "ui/simulador.h"

namespace hipoteca::test {
namespace {

// WCAG's relative luminance and contrast ratio, written out here rather
// than taken from the program, which the measure is to judge.
double Luminance(const QColor& colour) {
  const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  const QColor rgb = colour.toRgb();
  return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double Ratio(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A colour with some transparency as it shows over `ground`.
QColor Over(const QColor& colour, const QColor& ground) {
  const double a = colour.alphaF();
  return QColor::fromRgbF(static_cast<float>(colour.redF() * a + ground.redF() * (1 - a)),
                          static_cast<float>(colour.greenF() * a + ground.greenF() * (1 - a)),
                          static_cast<float>(colour.blueF() * a + ground.blueF() * (1 - a)));
}

QString Shortened(QString text) {
  if (Qt::mightBeRichText(text)) {
    QTextDocument document;
    document.setHtml(text);
    text = document.toPlainText();
  }
  text = text.simplified();
  return text.size() > 40 ? text.left(39) + QChar(0x2026) : text;
}

// The colour most pixels of `pixels` (clipped to the picture) have, read
// from every other pixel of every other row: grounds are plain, and the
// count runs for every text of every window.
QColor MostCommon(const QImage& picture, QRect pixels) {
  pixels = pixels.intersected(picture.rect());
  std::vector<QRgb> seen;
  seen.reserve(static_cast<std::size_t>(pixels.width() / 2 + 1) * static_cast<std::size_t>(pixels.height() / 2 + 1));
  for (int y = pixels.top(); y <= pixels.bottom(); y += 2) {
    const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = pixels.left(); x <= pixels.right(); x += 2) seen.push_back(line[x]);
  }
  if (seen.empty()) return {};
  std::sort(seen.begin(), seen.end());
  QRgb most = seen.front();
  std::size_t longest = 0;
  for (std::size_t i = 0; i < seen.size();) {
    std::size_t j = i;
    while (j < seen.size() && seen[j] == seen[i]) ++j;
    if (j - i > longest) {
      longest = j - i;
      most = seen[i];
    }
    i = j;
  }
  return QColor::fromRgb(most);
}

QString PathOf(const QWidget* widget) {
  QStringList names;
  for (const QWidget* w = widget; w != nullptr; w = w->isWindow() ? nullptr : w->parentWidget())
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) names.prepend(w->objectName());
  return names.join(QLatin1Char('/'));
}

class Measure {
 public:
  Measure(QWidget* window, std::vector<TextContrast>& out) : window_(window), out_(out) {
    picture_ = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    scale_ = picture_.devicePixelRatio();
  }

  void All() {
    QList<QWidget*> widgets = window_->findChildren<QWidget*>();
    widgets.prepend(window_);
    for (QWidget* w : widgets) {
      // Windows of their own (the simulator belongs to the main window) are
      // measured on their own.
      if (w->window() != window_ || !w->isVisible() || !w->isEnabled()) continue;
      One(w);
    }
    const QPalette tips = QToolTip::palette();
    Add(PathOf(window_) + QStringLiteral(" (tooltips)"), QString(), tips.color(QPalette::ToolTipText),
        tips.color(QPalette::ToolTipBase));
  }

 private:
  // The colour most of `rect` (in `w`'s coordinates) shows in the picture.
  QColor Ground(const QWidget* w, const QRect& rect) const {
    const QRect in_window(w->mapTo(window_, rect.topLeft()), rect.size());
    const QRect pixels = QRectF(QPointF(in_window.topLeft()) * scale_, QSizeF(in_window.size()) * scale_)
                             .toAlignedRect();
    return MostCommon(picture_, pixels);
  }

  void Add(const QString& where, const QString& text, const QColor& colour, const QColor& ground) {
    const QString label = text.isEmpty() ? where : where + QStringLiteral(" \u00ab") + Shortened(text) + QStringLiteral("\u00bb");
    const QColor shown = Over(colour, ground);
    out_.push_back({label, shown, ground, Ratio(shown, ground)});
  }

  // A text drawn in `role` of `w`'s palette, over `rect` of `w`; the
  // palette's active and inactive colours both, as the window is in front
  // or not.
  void Text(const QWidget* w, const QString& text, QPalette::ColorRole role, const QRect& rect,
            const QString& what = QString()) {
    // Only the part on show: a text scrolled out of its view is measured
    // once scrolled into it (MeasureTexts).
    const QRect seen = rect.intersected(w->visibleRegion().boundingRect());
    if (text.trimmed().isEmpty() || seen.isEmpty()) return;
    const QColor ground = Ground(w, seen);
    const QString where = PathOf(w) + what;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
      Add(where, text, w->palette().color(group, role), ground);
  }

  void One(QWidget* w) {
    QStyle* style = w->style();
    if (auto* field = qobject_cast<QLineEdit*>(w)) {
      const QRect inside = field->rect().adjusted(3, 3, -3, -3);
      if (!field->text().isEmpty())
        Text(field, field->text(), QPalette::Text, inside);
      else
        Text(field, field->placeholderText(), QPalette::PlaceholderText, inside, QStringLiteral(" (example)"));
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      if (combo->isEditable()) return;  // its line edit is measured
      QStyleOptionComboBox option;
      option.initFrom(combo);
      option.editable = false;
      Text(combo, combo->currentText(), QPalette::ButtonText,
           style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo));
    } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
      Header(header);
    } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
      Cells(view);
    } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < bar->count(); ++i)
        if (bar->isTabEnabled(i) && bar->isTabVisible(i))
          Text(bar, bar->tabText(i), QPalette::WindowText, bar->tabRect(i).adjusted(2, 2, -2, -2));
    } else if (auto* menus = qobject_cast<QMenuBar*>(w)) {
      for (QAction* title : menus->actions()) {
        if (!title->isVisible() || title->isSeparator()) continue;
        Text(menus, title->text(), QPalette::ButtonText, menus->actionGeometry(title));
        if (title->menu() != nullptr) Menu(title->menu());
      }
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
      QStyleOptionButton option;
      option.initFrom(check);
      Text(check, check->text(), QPalette::WindowText, style->subElementRect(QStyle::SE_CheckBoxContents, &option, check));
    } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
      QStyleOptionButton option;
      option.initFrom(radio);
      Text(radio, radio->text(), QPalette::WindowText,
           style->subElementRect(QStyle::SE_RadioButtonContents, &option, radio));
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      Text(button, button->text(), QPalette::ButtonText, button->rect().adjusted(4, 4, -4, -4));
    } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
      QStyleOptionGroupBox option;
      option.initFrom(box);
      option.text = box->title();
      option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
      option.fontMetrics = box->fontMetrics();
      Text(box, box->title(), QPalette::WindowText,
           style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box));
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
      Text(label, label->text(), label->foregroundRole(), label->contentsRect());
    } else if (auto* chart_view = qobject_cast<QChartView*>(w)) {
      Chart(chart_view);
    }
  }

  // The cells in sight, but the selected ones.
  void Cells(QAbstractItemView* view) {
    const QAbstractItemModel* model = view->model();
    if (model == nullptr) return;
    // The cells on show, within the view and any frame that scrolls it.
    const QRect sight = view->viewport()->visibleRegion().boundingRect();
    const QItemSelectionModel* selection = view->selectionModel();
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
      bool row_in_sight = false;
      for (int col = 0; col < model->columnCount(view->rootIndex()); ++col) {
        const QModelIndex index = model->index(row, col, view->rootIndex());
        const QRect cell = view->visualRect(index);
        if (!cell.intersects(sight)) continue;
        row_in_sight = true;
        if (selection != nullptr && selection->isSelected(index)) continue;
        const QVariant foreground = index.data(Qt::ForegroundRole);
        const QColor colour = foreground.canConvert<QBrush>() && foreground.value<QBrush>().style() != Qt::NoBrush
                                  ? foreground.value<QBrush>().color()
                                  : view->palette().color(QPalette::Text);
        const QString text = index.data().toString();
        if (text.trimmed().isEmpty()) continue;
        // A row cut by the viewport's edge to a line or two of pixels shows
        // no text to measure.
        const QRect seen = cell.intersected(sight).adjusted(1, 1, -1, -1);
        if (seen.isEmpty()) continue;
        const QColor ground = Ground(view->viewport(), seen);
        Add(PathOf(view) + QStringLiteral(" [%1,%2]").arg(row).arg(col), text, colour, ground);
      }
      if (!row_in_sight && view->visualRect(model->index(row, 0, view->rootIndex())).top() > sight.bottom()) break;
    }
  }

  void Header(QHeaderView* header) {
    const QAbstractItemModel* model = header->model();
    if (model == nullptr || header->isHidden()) return;
    for (int visual = 0; visual < header->count(); ++visual) {
      const int section = header->logicalIndex(visual);
      if (header->isSectionHidden(section)) continue;
      const int at = header->sectionViewportPosition(section), size = header->sectionSize(section);
      const QRect rect = header->orientation() == Qt::Horizontal ? QRect(at, 0, size, header->height())
                                                                  : QRect(0, at, header->width(), size);
      const QRect sight = header->viewport()->visibleRegion().boundingRect();
      if (!rect.intersects(sight)) continue;
      const QString text = model->headerData(section, header->orientation()).toString();
      if (text.trimmed().isEmpty()) continue;
      const QRect inside = rect.intersected(sight).adjusted(2, 2, -2, -2);
      // A heading cut by the view's edge to less than a line of text shows
      // no text to measure, only the tops of its letters.
      if (inside.height() < header->fontMetrics().height() / 2 || inside.width() < 2) continue;
      const QColor ground = Ground(header->viewport(), inside);
      for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        Add(PathOf(header) + QStringLiteral(" [%1]").arg(section), text,
            header->palette().color(group, QPalette::ButtonText), ground);
    }
  }

  // A menu as it would open, drawn on its own.
  void Menu(QMenu* menu) {
    const QImage picture = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal scale = picture.devicePixelRatio();
    for (QAction* entry : menu->actions()) {
      if (!entry->isVisible() || !entry->isEnabled() || entry->isSeparator() || entry->text().isEmpty()) continue;
      const QRect rect = menu->actionGeometry(entry).adjusted(2, 2, -2, -2);
      const QRect pixels = QRectF(QPointF(rect.topLeft()) * scale, QSizeF(rect.size()) * scale).toAlignedRect();
      const QColor ground = MostCommon(picture, pixels);
      for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        Add(PathOf(window_) + QStringLiteral(" menu ") + menu->title(), entry->text(),
            menu->palette().color(group, QPalette::Text), ground);
    }
  }

  // A chart's texts stand on the chart's own background, in its theme's
  // colours, whatever the palette.
  void Chart(QChartView* view) {
    const QChart* chart = view->chart();
    if (chart == nullptr) return;
    // A gradient's every colour is ground somewhere.
    const QBrush background = chart->backgroundBrush();
    QList<QColor> grounds;
    if (background.gradient() != nullptr)
      for (const QGradientStop& stop : background.gradient()->stops()) grounds << stop.second;
    else
      grounds << background.color();
    const QString where = PathOf(view);
    for (const QColor& ground : grounds) {
      if (!chart->title().isEmpty())
        Add(where + QStringLiteral(" title"), chart->title(), chart->titleBrush().color(), ground);
      for (const QAbstractAxis* axis : chart->axes()) {
        if (!axis->isVisible()) continue;
        if (axis->labelsVisible())
          Add(where + QStringLiteral(" axis labels"), QString(), axis->labelsBrush().color(), ground);
        if (axis->isTitleVisible() && !axis->titleText().isEmpty())
          Add(where + QStringLiteral(" axis title"), axis->titleText(), axis->titleBrush().color(), ground);
      }
      if (chart->legend() != nullptr && chart->legend()->isVisible())
        Add(where + QStringLiteral(" legend"), QString(), chart->legend()->labelColor(), ground);
    }
  }

  QWidget* window_;
  std::vector<TextContrast>& out_;
  QImage picture_;
  qreal scale_ = 1;
};

}  // namespace

std::vector<TextContrast> MeasureTexts(QWidget* window) {
  std::vector<TextContrast> texts;
  QCoreApplication::processEvents();
  Measure(window, texts).All();
  // A frame taller than its view, page by page.
  for (QScrollArea* area : window->findChildren<QScrollArea*>()) {
    QScrollBar* bar = area->verticalScrollBar();
    if (area->window() != window || !area->isVisible() || bar->maximum() == 0) continue;
    const int was = bar->value();
    for (int at = bar->minimum(); at < bar->maximum();) {
      at = std::min(at + std::max(1, bar->pageStep()), bar->maximum());
      bar->setValue(at);
      QCoreApplication::processEvents();
      Measure(window, texts).All();
    }
    bar->setValue(was);
    QCoreApplication::processEvents();
  }
  QList<QTabBar*> bars;
  for (QTabBar* bar : window->findChildren<QTabBar*>())
    if (bar->window() == window && bar->isVisible()) bars << bar;
  for (QTabBar* bar : bars) {
    const int was = bar->currentIndex();
    for (int i = 0; i < bar->count(); ++i) {
      if (i == was || !bar->isTabEnabled(i)) continue;
      bar->setCurrentIndex(i);
      QCoreApplication::processEvents();
      Measure(window, texts).All();
    }
    bar->setCurrentIndex(was);
    QCoreApplication::processEvents();
  }
  return texts;
}

std::vector<TextContrast> MeasureEveryWindow(Forms& forms) {
  TForm1& f = forms.form1;
  f.show();
  const struct {
    QLineEdit *amount, *rate, *term;
    QPushButton* button;
  } panels[] = {{f.Edit1, f.Edit2, f.Edit3, f.Button1}, {f.Edit4, f.Edit5, f.Edit6, f.Button3},
                {f.Edit7, f.Edit8, f.Edit9, f.Button5}};
  for (const auto& panel : panels) {
    panel.amount->setText(QStringLiteral("150000"));
    panel.rate->setText(QStringLiteral("4.5"));
    panel.term->setText(QStringLiteral("30"));
    panel.button->click();
  }
  std::vector<TextContrast> texts = MeasureTexts(&f);
  const auto add = [&texts](QWidget* window) {
    for (TextContrast& t : MeasureTexts(window)) texts.push_back(std::move(t));
  };
  f.Configuracin1->trigger();
  add(&forms.form2);
  f.GraficodelaLenguetaActiva1->trigger();
  add(f.Form3);

  f.SimuladordeHipoteca1->trigger();
  TForm4& simulator = *f.Form4;
  add(&simulator);
  loan::LoanForm offer;
  offer.capital = "240000";
  offer.term = "30";
  offer.kind = loan::RateKind::kVariable;
  offer.tin = "2,5";
  offer.spread = "0,75";
  offer.euribor = "3,2; 2,9";
  offer.repayments.push_back({"60", "20000", loan::RepaymentMode::kReduceTerm});
  // A fee above the legal cap, told under the table; products, whose
  // savings the summary tells.
  offer.repayment_fee = "1";
  offer.bonuses.push_back({"Nómina", "0,25", "0"});
  offer.bonuses.push_back({"Seguro de vida", "0,3", "420"});
  simulator.Entrada->SetForm(offer);
  simulator.Calculate();
  simulator.PinResult();
  add(&simulator);
  return texts;
}

QString Below(const std::vector<TextContrast>& texts, double ratio) {
  QStringList lines;
  for (const TextContrast& t : texts)
    if (t.ratio < ratio)
      lines << QStringLiteral("%1: %2 on %3, %4:1").arg(t.where, t.text.name(), t.ground.name()).arg(t.ratio, 0, 'f', 2);
  lines.removeDuplicates();
  return lines.join(QLatin1Char('\n'));
}

QString Lowest(std::vector<TextContrast> texts, std::size_t count) {
  std::sort(texts.begin(), texts.end(), [](const TextContrast& a, const TextContrast& b) { return a.ratio < b.ratio; });
  QStringList lines;
  for (const TextContrast& t : texts) {
    const QString line =
        QStringLiteral("%1: %2 on %3, %4:1").arg(t.where, t.text.name(), t.ground.name()).arg(t.ratio, 0, 'f', 2);
    if (!lines.contains(line)) lines << line;
    if (static_cast<std::size_t>(lines.size()) >= count) break;
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace hipoteca::test
