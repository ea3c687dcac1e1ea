// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/font_dialog.h"

#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QTimer>
#include <cstdlib>
#include <utility>

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/printer.h"

namespace hipoteca {
namespace {

bool SameFace(const QFont& a, const QFont& b) {
  return a.family() == b.family() && a.pointSizeF() == b.pointSizeF() && a.weight() == b.weight() &&
         a.style() == b.style() && a.underline() == b.underline() && a.strikeOut() == b.strikeOut();
}

// How far a style is from a family's plain face: its weight's distance from
// normal, italic or oblique, and a narrowed or widened cut by its name.
int Plainness(const QString& family, const QString& style) {
  const QFont face = QFontDatabase::font(family, style, 12);
  int distance = std::abs(face.weight() - QFont::Normal);
  if (face.style() != QFont::StyleNormal) distance += 1000;
  static const char* const kCuts[] = {"condensed", "narrow", "expanded", "extended", "semi", "light", "thin"};
  for (const char* cut : kCuts)
    if (style.contains(QLatin1String(cut), Qt::CaseInsensitive)) distance += 100;
  return distance;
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

QString RegularStyle(const QString& family) {
  const QStringList styles = QFontDatabase::styles(family);
  QString best;
  int best_distance = 0;
  for (const QString& style : styles) {
    const int distance = Plainness(family, style);
    if (best.isEmpty() || distance < best_distance) {
      best = style;
      best_distance = distance;
    }
  }
  return best;
}

std::optional<QFont> RunFontDialog(QWidget* parent, const QFont& initial) {
  const QFont shown = ShownFont(initial);
  // Qt's own dialog: no size limits, underline and strike-out on offer.
  Centred<QFontDialog> dialog(parent != nullptr ? parent : CommandWindow::Current());
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setCurrentFont(shown);
  // Qt keeps the style name across families and, where the new family has
  // no style of that name, takes the first of its list ("Condensed Italic"
  // for DejaVu Serif): a family picked starts on its regular style instead.
  QString family = shown.family();
  QObject::connect(&dialog, &QFontDialog::currentFontChanged, &dialog, [&dialog, &family](const QFont& font) {
    if (font.family() == family) return;
    family = font.family();
    const QString regular = RegularStyle(family);
    if (regular.isEmpty() || font.styleName() == regular) return;
    // Once the dialog has done with the new family's lists.
    QTimer::singleShot(0, &dialog, [&dialog, family, regular] {
      QFont plain = dialog.currentFont();
      if (plain.family() != family) return;
      plain.setStyleName(regular);
      const QFont face = QFontDatabase::font(family, regular, 12);
      plain.setWeight(face.weight());
      plain.setStyle(face.style());
      dialog.setCurrentFont(plain);
    });
  });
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
