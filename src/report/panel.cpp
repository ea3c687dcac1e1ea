// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/panel.h"

#include "calc/tables.h"

namespace hipoteca {

const ReportTexts* ReportTextsOf(int tab_index) {
  static const ReportTexts kTexts[] = {
      {"Comparaciones del Pago de Hipotecas.", "COMPARACIONES DEL PAGO DE HIPOTECAS.",
       "Tabla de Mensualidades en funci\xF3n del Capital y el Inter\xE9s:"},
      {"AMORTIZACION DE HIPOTECAS.", "AMORTIZACION DE HIPOTECAS.", "Tabla de Mensualidades:"},
      {"CALCULO DE INTERESES COMPUESTOS.", "CALCULO DE INTERESES COMPUESTOS.", "Intereses compuestos anuales:"},
  };
  if (tab_index < kPaymentTab || tab_index > kCompoundTab) return nullptr;
  return &kTexts[tab_index];
}

std::array<std::string, 3> DesignCaptions(int tab_index, bool months) {
  const std::string amount = "Cuant\xED" "a de la Hipoteca:";
  const std::string rate = "Inter\xE9s Base:";
  const std::string years(TermCaption(false));
  switch (tab_index) {
    case kPaymentTab:
      return {amount, rate, years};
    case kScheduleTab:
      return {amount, rate, std::string(TermCaption(months))};
    case kCompoundTab:
      return {"Capital:", rate, years};
    default:
      return {};
  }
}

}  // namespace hipoteca
