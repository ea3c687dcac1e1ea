#include "platform/font_dialog.h"

#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <utility>

#include "platform/application.h"
#include "platform/printer.h"

namespace hipoteca {
namespace {

bool SameFace(const QFont& a, const QFont& b) {
  return a.family() == b.family() && a.pointSizeF() == b.pointSizeF() && a.weight() == b.weight() &&
         a.style() == b.style() && a.underline() == b.underline() && a.strikeOut() == b.strikeOut();
}

FontDialogRunner& Runner() {
  static FontDialogRunner runner = RunFontDialog;
  return runner;
}

}  // namespace

QFont ShownFont(const QFont& font) {
  const QFontInfo real(font);
  QFont shown(real.family());
  shown.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() : real.pointSizeF());
  shown.setWeight(font.weight());
  shown.setStyle(font.style());
  shown.setUnderline(font.underline());
  shown.setStrikeOut(font.strikeOut());
  // The dialog selects its style list's entry by name.
  shown.setStyleName(QFontDatabase::styleString(shown));
  return shown;
}

std::optional<QFont> RunFontDialog(QWidget* parent, const QFont& initial) {
  const QFont shown = ShownFont(initial);
  // Qt's own dialog: no size limits, underline and strike-out on offer.
  QFontDialog dialog(parent);
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setCurrentFont(shown);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  QFont chosen = dialog.selectedFont();
  chosen.setStyleName(QString());  // weight and italic say it
  if (SameFace(chosen, shown)) return initial;
  return chosen;
}

FontDialogRunner SetFontDialogRunner(FontDialogRunner runner) {
  if (!runner) runner = RunFontDialog;
  return std::exchange(Runner(), std::move(runner));
}

TFontDialog::TFontDialog() : Font(DefaultPrinterFont()) {}

bool TFontDialog::Execute(QWidget* parent) {
  Printer().Device();
  const IdleCursor idle;
  std::optional<QFont> chosen = Runner()(parent, Font);
  if (!chosen) return false;
  Font = *chosen;
  return true;
}

}  // namespace hipoteca
