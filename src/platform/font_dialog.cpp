#include "platform/font_dialog.h"

#include <QFontDialog>
#include <utility>

#include "platform/printer.h"

namespace hipoteca {
namespace {

std::optional<QFont> RunQFontDialog(QWidget* parent, const QFont& initial) {
  bool ok = false;
  // No size limits, and underline and strike-out on offer.
  const QFont chosen = QFontDialog::getFont(&ok, initial, parent);
  if (!ok) return std::nullopt;
  return chosen;
}

FontDialogRunner& Runner() {
  static FontDialogRunner runner = RunQFontDialog;
  return runner;
}

}  // namespace

FontDialogRunner SetFontDialogRunner(FontDialogRunner runner) {
  if (!runner) runner = RunQFontDialog;
  return std::exchange(Runner(), std::move(runner));
}

TFontDialog::TFontDialog() : Font(DefaultPrinterFont()) {}

bool TFontDialog::Execute(QWidget* parent) {
  Printer().Device();
  std::optional<QFont> chosen = Runner()(parent, Font);
  if (!chosen) return false;
  Font = *chosen;
  return true;
}

}  // namespace hipoteca
