// SPDX-License-Identifier: GPL-3.0-or-later
// The edge between Qt's Unicode texts and the calculator's code page 1252
// bytes: every entry text is read, and every caption and cell shown, through
// these.
//
//   ToCp1252(QStringLiteral("Cuantía"))  -> "Cuant\xEDa"
//   ToCp1252(QStringLiteral("Ω"))        -> "?"
//   FromCp1252("A\xD1OS ")               -> u"AÑOS "
#pragma once

#include <QString>
#include <string>
#include <string_view>

class QLabel;
class QLineEdit;

namespace hipoteca {

std::string ToCp1252(const QString& text);
QString FromCp1252(std::string_view cp1252);

// An entry field's text as the calculator reads it.
std::string Text(const QLineEdit* edit);

// A label's caption, kept byte for byte: a caption may hold CR LF between its
// lines (the amortization summary), which the label shows as line breaks and
// gives back unchanged. A label with the dynamic property
// "breaksAtColonBeyond" (a width in pixels) shows each line wider than that
// on two, after its first ": ":
//   "Total a Pagar: 175377012452393820000000000000.00" ->
//   "Total a Pagar:" / "175377012452393820000000000000.00"
std::string Caption(const QLabel* label);
void SetCaption(QLabel* label, std::string_view cp1252);

}  // namespace hipoteca
