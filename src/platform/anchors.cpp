// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/anchors.h"

#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QRect>
#include <QResizeEvent>
#include <QSize>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace hipoteca {
namespace {

struct Anchored {
  QPointer<QWidget> widget;
  QRect designed;
  bool left, top, right, bottom;
  bool fits;          // grows to its size hint
  QString yields_to;  // the sibling it gives way to
};

struct Parent {
  QSize designed;  // invalid until known
  std::vector<Anchored> children;
};

class Anchors : public QObject {
 public:
  using QObject::QObject;

  void Add(QWidget* widget, const QString& sides) {
    const QStringList list = sides.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QWidget* parent = widget->parentWidget();
    Parent& entry = parents_[parent];
    if (entry.children.empty()) {
      // A parent placed by the form has its designed size now; one placed by
      // a layout (the window's client area) gets it at its first layout, which
      // is at the window's designed size.
      if (parent->testAttribute(Qt::WA_Resized)) entry.designed = parent->size();
      parent->installEventFilter(this);
    }
    entry.children.push_back({widget, widget->geometry(), list.contains(QStringLiteral("left")),
                              list.contains(QStringLiteral("top")),
                              list.contains(QStringLiteral("right")),
                              list.contains(QStringLiteral("bottom")),
                              widget->property("fitsText").toBool(),
                              widget->property("yieldsTo").toString()});
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::Resize || type == QEvent::LayoutRequest || type == QEvent::Show) {
      auto* parent = static_cast<QWidget*>(watched);
      auto it = parents_.find(parent);
      // A child's text changed (its size hint with it), or the parent shows
      // texts set while it was hidden.
      if (it != parents_.end())
        Place(*it, type == QEvent::Resize ? static_cast<QResizeEvent*>(event)->size() : parent->size());
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  static QRect Anchor(const Anchored& a, int dx, int dy) {
    QRect r = a.designed;
    if (a.right) {
      if (a.left) r.setWidth(r.width() + dx); else r.translate(dx, 0);
    }
    if (a.bottom) {
      if (a.top) r.setHeight(r.height() + dy); else r.translate(0, dy);
    }
    return r;
  }

  // The anchored place grown to the widget's whole text, inside the parent.
  static QRect Fit(const Anchored& a, QRect r, QSize room) {
    const QSize wanted = a.widget->sizeHint();
    const int width = std::min(std::max(r.width(), wanted.width()), room.width());
    if (a.right && !a.left) r.setLeft(std::max(0, r.right() + 1 - width)); else r.setWidth(width);
    r.setHeight(std::min(std::max(r.height(), wanted.height()), room.height() - r.top()));
    return r;
  }

  static void Place(Parent& parent, QSize size) {
    if (!parent.designed.isValid()) parent.designed = size;
    // Never below the designed size: the window's minimum keeps it there.
    const int dx = std::max(0, size.width() - parent.designed.width());
    const int dy = std::max(0, size.height() - parent.designed.height());
    QHash<QString, QRect> fitted;  // where each fitted widget went, by name
    for (const Anchored& a : parent.children) {
      if (a.widget == nullptr || !a.fits) continue;
      const QRect r = Fit(a, Anchor(a, dx, dy), size);
      fitted.insert(a.widget->objectName(), r);
      if (a.widget->geometry() != r) a.widget->setGeometry(r);
    }
    for (const Anchored& a : parent.children) {
      if (a.widget == nullptr || a.fits) continue;
      QRect r = Anchor(a, dx, dy);
      const auto sibling = std::find_if(parent.children.begin(), parent.children.end(),
                                        [&a](const Anchored& s) { return s.widget != nullptr && s.widget->objectName() == a.yields_to; });
      if (!a.yields_to.isEmpty() && sibling != parent.children.end() && fitted.contains(a.yields_to)) {
        const int gap = sibling->designed.left() - a.designed.right();
        r.setRight(std::max(r.left() + r.width() / 2, std::min(r.right(), fitted[a.yields_to].left() - gap)));
      }
      if (a.widget->geometry() != r) a.widget->setGeometry(r);
    }
  }

  QHash<QWidget*, Parent> parents_;
};

}  // namespace

void ApplyAnchors(QWidget* root) {
  auto* anchors = new Anchors(root);
  for (QWidget* widget : root->findChildren<QWidget*>()) {
    const QVariant sides = widget->property("anchors");
    if (sides.isValid() && widget->parentWidget() != nullptr) anchors->Add(widget, sides.toString());
  }
}

}  // namespace hipoteca
