// The program's style: the platform's own, with group-box titles standing on
// their frame line (the frame drawn around them, not through them) and in the
// box's own font, so that nothing inside a box touches its frame.
#pragma once

namespace hipoteca {

// Installs the style for the whole application (InstallLookAndFeel does).
void InstallStyle();

}  // namespace hipoteca
