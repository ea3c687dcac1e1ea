// SPDX-License-Identifier: GPL-3.0-or-later
// The keys every desktop program answers: Return presses the focused button,
// Return in a form's entry field runs the form's command, Escape closes a
// secondary window, F10 opens the menu bar's first menu and Alt pressed and
// released alone marks its first title (the style says so; arrows then move
// along the titles, Return or Down opens one, Escape or Alt again leaves).
// Ctrl+Tab and Ctrl+PgDn among the tabs: tab_control.h.
#pragma once

#include <initializer_list>

class QAbstractButton;
class QLineEdit;
class QMenuBar;
class QWidget;

namespace hipoteca {

// Return and Enter press whichever push button of `window` has the focus
// (Space already does).
void ReturnPressesFocusedButton(QWidget* window);

// Return or Enter in any of `fields` presses `button`, as a calculator's
// "=" does.
void ReturnPresses(std::initializer_list<QLineEdit*> fields, QAbstractButton* button);

// Escape anywhere in `window` closes it.
void EscapeCloses(QWidget* window);

// F10 anywhere in the menu bar's window opens its first menu.
void MenuKeys(QMenuBar* bar);

}  // namespace hipoteca
