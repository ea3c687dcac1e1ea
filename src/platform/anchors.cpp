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
#include <vector>

namespace hipoteca {
namespace {

struct Anchored {
  QPointer<QWidget> widget;
  QRect designed;
  bool left, top, right, bottom;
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
                              list.contains(QStringLiteral("bottom"))});
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) {
      auto it = parents_.find(static_cast<QWidget*>(watched));
      if (it != parents_.end()) Place(*it, static_cast<QResizeEvent*>(event)->size());
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  static void Place(Parent& parent, QSize size) {
    if (!parent.designed.isValid()) parent.designed = size;
    // Never below the designed size: the window's minimum keeps it there.
    const int dx = std::max(0, size.width() - parent.designed.width());
    const int dy = std::max(0, size.height() - parent.designed.height());
    for (const Anchored& a : parent.children) {
      if (a.widget == nullptr) continue;
      QRect r = a.designed;
      if (a.right) {
        if (a.left) r.setWidth(r.width() + dx); else r.translate(dx, 0);
      }
      if (a.bottom) {
        if (a.top) r.setHeight(r.height() + dy); else r.translate(0, dy);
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
