// SPDX-License-Identifier: GPL-3.0-or-later
// Fields named after the labels that stand for them (their buddies), as a
// screen reader and a message about the field call them: "Capital (€)" for
// the field beside "Capital (€):", whatever kind of field it is (a combo box
// would otherwise be called by its current choice). A name the form gives a
// field itself is kept.
#pragma once

class QWidget;

namespace hipoteca {

// Names every field of `window` that a label stands for: the label's text
// without its mnemonic's "&" and its closing ":".
void NameFieldsAfterTheirLabels(QWidget* window);

}  // namespace hipoteca
