// SPDX-License-Identifier: GPL-3.0-or-later
// Widgets that grow or move with their parent when the window is enlarged.
//
// A widget's dynamic property "anchors" in the form names the parent's edges
// that its own edges keep their designed distance to, as a list of "left",
// "top", "right" and "bottom" (left and top are the default):
//
//   "left top right bottom"  grows with the parent in both directions
//   "top right"              keeps its size and moves with the right edge
//
// Every other widget keeps its designed place. At the parent's designed size
// every widget stands where the form puts it.
//
// Two more properties let a text keep room for itself:
//
//   "fitsText" true      the widget grows beyond its anchored place to its
//                        size hint (its whole text): leftwards when it keeps
//                        to the right edge, else rightwards, and downwards;
//                        never out of its parent
//   "yieldsTo" "Label11" the widget's right edge keeps its designed distance
//                        from that sibling's left edge when the sibling grows
//                        towards it
//
// A fitted widget is placed again whenever its size hint changes.
#pragma once

class QWidget;

namespace hipoteca {

// Applies the "anchors" of every descendant of `root`; call it once the form
// is set up, before the window is shown.
void ApplyAnchors(QWidget* root);

}  // namespace hipoteca
