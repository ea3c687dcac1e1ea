// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/look.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <QPainter>
#include <QProxyStyle>
#include <QRegion>
#include <QStyleOptionGroupBox>
#include <QStyleOptionMenuItem>

namespace hipoteca {
namespace {

// Blank space on either side of a title, where the frame line stops.
constexpr int kTitlePadding = 2;
// Where a title starts, from the box's left edge.
constexpr int kTitleIndent = 8;

// The relative luminance of a colour, as WCAG computes it.
double Luminance(const QColor& colour) {
  const auto linear = [](double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  const QColor rgb = colour.toRgb();
  return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

// Keeps a widget's text in its designed colour, made readable on the
// background its palette gives, whenever that palette changes.
class DesignedColour : public QObject {
 public:
  using QObject::QObject;

  static void Apply(QWidget* widget) {
    const QColor designed(widget->property(kProperty).toString());
    if (!designed.isValid()) return;
    QPalette palette = widget->palette();
    bool changed = false;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      const QColor readable = ReadableOn(designed, palette.color(group, QPalette::Window));
      if (palette.color(group, QPalette::WindowText) != readable ||
          !(palette.resolveMask() & (1ULL << QPalette::WindowText))) {
        palette.setColor(group, QPalette::WindowText, readable);
        changed = true;
      }
    }
    if (changed) widget->setPalette(palette);
  }

  static constexpr char kProperty[] = "textColour";

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange ||
        event->type() == QEvent::ParentChange)
      Apply(static_cast<QWidget*>(watched));
    return QObject::eventFilter(watched, event);
  }
};

class LookStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  void polish(QWidget* widget) override {
    QProxyStyle::polish(widget);
    if (!widget->property(DesignedColour::kProperty).isValid()) return;
    if (widget->findChild<DesignedColour*>(QString(), Qt::FindDirectChildrenOnly) == nullptr)
      widget->installEventFilter(new DesignedColour(widget));
    DesignedColour::Apply(widget);
  }

  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                       SubControl part, const QWidget* widget) const override {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || box == nullptr || (box->subControls & SC_GroupBoxCheckBox))
      return QProxyStyle::subControlRect(control, option, part, widget);
    const QFontMetrics& metrics = box->fontMetrics;
    const QRect& r = box->rect;
    switch (part) {
      case SC_GroupBoxFrame:
        // The frame's top line runs through the middle of the title.
        return r.adjusted(0, metrics.height() / 2, 0, 0);
      case SC_GroupBoxLabel: {
        if (box->text.isEmpty()) return {};
        const int width = metrics.horizontalAdvance(box->text) + 2 * kTitlePadding;
        return QRect(r.left() + kTitleIndent, r.top(), std::min(width, r.width() - 2 * kTitleIndent),
                     metrics.height());
      }
      case SC_GroupBoxContents:
        return r.adjusted(1, metrics.height(), -1, -1);
      default:
        return QProxyStyle::subControlRect(control, option, part, widget);
    }
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    // Beyond a table's last row or column there is nothing: blank, as the
    // table's own background, not a strip of header.
    if (element == CE_HeaderEmptyArea) {
      painter->fillRect(option->rect, option->palette.brush(QPalette::Base));
      return;
    }
    // A menu title the keyboard has reached (Alt alone, or the arrows along
    // the bar) is marked as an open one is, not only while hovered.
    if (element == CE_MenuBarItem && (option->state & State_Selected) && widget != nullptr && widget->hasFocus()) {
      if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
        QStyleOptionMenuItem marked = *item;
        marked.state |= State_Sunken;
        QProxyStyle::drawControl(element, &marked, painter, widget);
        return;
      }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || box == nullptr || (box->subControls & SC_GroupBoxCheckBox)) {
      QProxyStyle::drawComplexControl(control, option, painter, widget);
      return;
    }
    const QRect title = subControlRect(CC_GroupBox, box, SC_GroupBoxLabel, widget);
    if (box->subControls & SC_GroupBoxFrame) {
      // An etched line all round, stopping on either side of the title.
      const QRect frame = subControlRect(CC_GroupBox, box, SC_GroupBoxFrame, widget);
      painter->save();
      QRegion around(box->rect);
      if (!title.isEmpty()) around -= title;
      painter->setClipRegion(around);
      painter->setBrush(Qt::NoBrush);
      painter->setPen(box->palette.color(QPalette::Mid));
      painter->drawRect(frame.adjusted(0, 0, -2, -2));
      painter->setPen(box->palette.color(QPalette::Light));
      painter->drawRect(frame.adjusted(1, 1, -1, -1));
      painter->restore();
    }
    if (!title.isEmpty() && (box->subControls & SC_GroupBoxLabel)) {
      proxy()->drawItemText(painter, title, Qt::AlignCenter | Qt::TextHideMnemonic, box->palette,
                            box->state & State_Enabled, box->text, QPalette::WindowText);
    }
  }
};

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& designed, const QColor& background, double ratio) {
  if (ContrastRatio(designed, background) >= ratio) return designed;
  // Towards white on a dark ground, towards black on a light one: whichever
  // end stands out more from the background.
  const QColor end = ContrastRatio(Qt::white, background) > ContrastRatio(Qt::black, background)
                         ? QColor(Qt::white) : QColor(Qt::black);
  const QColor from = designed.toRgb();
  QColor mixed = from;
  for (int step = 1; step <= 64; ++step) {
    const double t = step / 64.0;
    mixed = QColor::fromRgbF(static_cast<float>(from.redF() + (end.redF() - from.redF()) * t),
                             static_cast<float>(from.greenF() + (end.greenF() - from.greenF()) * t),
                             static_cast<float>(from.blueF() + (end.blueF() - from.blueF()) * t));
    if (ContrastRatio(mixed, background) >= ratio) break;
  }
  return mixed;
}

// On top of whatever style the desktop or the command line chose.
void InstallStyle() { QApplication::setStyle(new LookStyle(QApplication::style()->name())); }

}  // namespace hipoteca
