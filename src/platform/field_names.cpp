// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/field_names.h"

#include <QLabel>

namespace hipoteca {

void NameFieldsAfterTheirLabels(QWidget* window) {
  for (const QLabel* label : window->findChildren<QLabel*>()) {
    QWidget* field = label->buddy();
    if (field == nullptr || !field->accessibleName().isEmpty()) continue;
    QString name = label->text();
    name.remove(QLatin1Char('&'));
    if (name.endsWith(QLatin1Char(':'))) name.chop(1);
    field->setAccessibleName(name);
  }
}

}  // namespace hipoteca
