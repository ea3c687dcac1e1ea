// SPDX-License-Identifier: GPL-3.0-or-later
// What the windows' tests do as a user would: type into a field, pick a tab
// of the main window, look at the modal dialog that a command opens.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <functional>

#include "ui/hipoteca.h"

// Replaces the field's text key by key, as typing does.
inline void Type(QLineEdit* edit, const QString& text) {
  edit->clear();
  QTest::keyClicks(edit, text);
}

// Clicks the tab `index` of the main window's tab bar.
inline void ChooseTab(TForm1& form, int index) {
  QTabBar* bar = form.TabControl1->Bar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// Runs `inspect` on the modal dialog as soon as the one being opened shows.
inline void WhenModalOpens(std::function<void(QWidget*)> inspect) {
  QTimer::singleShot(0, [inspect = std::move(inspect)] {
    QWidget* modal = QApplication::activeModalWidget();
    QVERIFY(modal != nullptr);
    inspect(modal);
  });
}
