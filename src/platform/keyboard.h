// The keys every desktop program answers: Return presses the focused button,
// Return in a form's entry field runs the form's command, Escape closes a
// secondary window.
#pragma once

#include <initializer_list>

class QAbstractButton;
class QLineEdit;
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

}  // namespace hipoteca
