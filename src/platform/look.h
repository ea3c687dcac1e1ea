// SPDX-License-Identifier: GPL-3.0-or-later
// The program's style: the platform's own, with group-box titles standing on
// their frame line (the frame drawn around them, not through them) and in the
// box's own font, so that nothing inside a box touches its frame.
//
// Colours that stay readable under any palette the desktop chooses: a text's
// designed colour is kept where it reads against its background with the
// contrast WCAG AA asks of text (4.5:1), and otherwise made lighter on a
// dark background or darker on a light one, just as far as needed.
//   ContrastRatio(Qt::black, Qt::white)           -> 21
//   ReadableOn(navy #000080, light grey #efefef)  -> navy, unchanged (13.6:1)
//   ReadableOn(navy #000080, dark grey #353535)   -> a light blue (>= 4.5:1)
//   ReadableOn(red #ff0000, light grey #efefef)   -> a darker red (>= 4.5:1)
#pragma once

#include <QColor>

class QWidget;

namespace hipoteca {

// Installs the style for the whole application (InstallLookAndFeel does).
void InstallStyle();

// The contrast ratio of two colours as WCAG defines it, from 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

// `designed`, or the nearest shade of it (mixed with white or black) that
// stands out from `background` by at least `ratio`.
QColor ReadableOn(const QColor& designed, const QColor& background, double ratio = 4.5);

// A label's designed text colour lives in the form as the dynamic property
// "textColour" ("#000080"); the label shows it as ReadableOn its window's
// background, now and whenever the palette changes. The style applies it to
// every widget that has the property (InstallStyle).

}  // namespace hipoteca
