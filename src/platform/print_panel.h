// SPDX-License-Identifier: GPL-3.0-or-later
// The print command: one panel, as it stands, printed as one job on the
// default printer. The window's "Imprimir Lengüeta Activa." and
// hipoteca-informe --imprimir both come here.
#pragma once

#include "platform/printer.h"
#include "platform/progress.h"
#include "report/panel.h"

namespace hipoteca {

// In this order: pen width 1, page height, page width, begin the document,
// the pages of the layout, end the document. Throws EPrinter when the
// printer cannot be found or opened, or a job of this process is open; no
// job stays open after it returns or throws. With `progress`, each page
// drawn is told to it, and its Cancelled ends the job unprinted.
void PrintPanel(TPrinter& printer, const PanelSnapshot& panel, WorkProgress* progress = nullptr);

}  // namespace hipoteca
