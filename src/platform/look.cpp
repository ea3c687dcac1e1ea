#include "platform/look.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QRegion>
#include <QStyleOptionGroupBox>

namespace hipoteca {
namespace {

// Blank space on either side of a title, where the frame line stops.
constexpr int kTitlePadding = 2;
// Where a title starts, from the box's left edge.
constexpr int kTitleIndent = 8;

class LookStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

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

// On top of whatever style the desktop or the command line chose.
void InstallStyle() { QApplication::setStyle(new LookStyle(QApplication::style()->name())); }

}  // namespace hipoteca
