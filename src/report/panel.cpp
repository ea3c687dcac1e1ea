#include "report/panel.h"

#include "calc/tables.h"

namespace hipoteca {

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
