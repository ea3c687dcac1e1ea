// SPDX-License-Identifier: GPL-3.0-or-later
// Entry fields that the calculator reads as numbers, marked while typing when
// their text is not a complete number: the conversion then takes only the
// digits before the first character that does not fit, and the person typing
// should see that. The text and every figure, file and print stay as they
// are; only the field's frame and tooltip change.
//
// A field takes part when the form gives it the dynamic property "reads":
// "real" for ParseReal, "integer" for ParseInteger.
//   "3.5%"  -> marked, tooltip "Se leerá como 35"
//   "5.25 " -> marked, tooltip "Se leerá como 525"
//   "4,5"   -> marked, tooltip "Se leerá como 4"
//   "4.5", "" (nothing typed yet) -> not marked, no tooltip
//
// The same mark for a field read by other rules (the simulator's amounts,
// its offer's name): MarkReading asks a function what to tell of the text
// and marks the field while it tells something; the field's own tooltip
// comes back once the mark goes.
//   MarkReading(EditCapital, tip)  where tip("240.000") is
//       "Se leerá como 240.000,00 €" -> marked, that tooltip
#pragma once

#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

namespace hipoteca {

// Watches every field of `form` that has "reads"; call it once the form is
// set up.
void MarkIncompleteNumbers(QWidget* form);

// Watches `field`: marked, with `tip`'s text as its tooltip, while `tip`
// returns one for the field's text.
using ReadingTip = std::function<std::optional<QString>(const QString& text)>;
void MarkReading(QLineEdit* field, ReadingTip tip);

// Whether the field is marked now.
bool IsMarkedIncomplete(const QLineEdit* field);

}  // namespace hipoteca
