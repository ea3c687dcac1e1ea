// SPDX-License-Identifier: GPL-3.0-or-later
// The printer font dialog: a font dialog that remembers its font, run
// through a replaceable function so tests can answer it without a screen.
//
//   TFontDialog FontDialog1;            // starts with 8-point "MS Sans Serif"
//   if (FontDialog1.Execute(window))    // true when the user confirms
//     Printer().Canvas().Font = FontDialog1.Font;
#pragma once

#include <QFont>
#include <functional>
#include <optional>

class QWidget;

namespace hipoteca {

// Shows a modal font dialog opening with `initial`; the chosen font, or
// nothing when cancelled.
using FontDialogRunner = std::function<std::optional<QFont>(QWidget* parent, const QFont& initial)>;

// The font a dialog shows for `font`: the family that really stands in for
// it (fontconfig's choice for "MS Sans Serif"), with its size and style, so
// that the dialog opens on what prints use.
//   ShownFont(8-point "MS Sans Serif") -> 8-point "Liberation Sans", Regular
QFont ShownFont(const QFont& font);

// A family's plainest style: normal weight, upright, neither narrowed nor
// widened, whatever the family calls it.
//   RegularStyle("DejaVu Serif")    -> "Book"
//   RegularStyle("Liberation Sans") -> "Regular"
QString RegularStyle(const QString& family);

// Qt's font dialog (the runner in use unless replaced): it opens on
// ShownFont(initial), centred over the window that asks, and lists that
// family's own styles (bold, italic where the family has them); picking
// another family selects its RegularStyle. Confirming the font it opened on
// gives back `initial` itself, so OK without a change changes nothing.
std::optional<QFont> RunFontDialog(QWidget* parent, const QFont& initial);

// Replaces the runner for every dialog (an empty function restores
// QFontDialog); returns the one it replaces.
FontDialogRunner SetFontDialogRunner(FontDialogRunner runner);

class TFontDialog {
 public:
  QFont Font;

  TFontDialog();

  // The dialog lists the printer's fonts, so it first needs the default
  // printer and throws EPrinter as the printer does when there is none.
  // On confirmation Font holds the choice.
  bool Execute(QWidget* parent);
};

}  // namespace hipoteca
