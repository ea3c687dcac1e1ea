// SPDX-License-Identifier: GPL-3.0-or-later
#include "loan/simulator_document.h"

#include <algorithm>
#include <utility>

#include "loan/simulation.h"

namespace hipoteca::loan {

std::vector<const Offer*> SimulatorDocument::ComparedOffers() const {
  std::vector<const Offer*> offers;
  for (const Simulation& s : offers_) offers.push_back(&s.offer);
  return offers;
}

std::vector<std::string> SimulatorDocument::OfferNames() const {
  std::vector<std::string> names;
  for (const Simulation& s : offers_) names.push_back(s.offer.name);
  return names;
}

std::string SimulatorDocument::NextOfferName() const { return OfferNameByPlace(OfferNames()); }

void SimulatorDocument::ShowResult(LoanForm form, LoanInputs inputs) {
  const auto pinned =
      std::find_if(offers_.begin(), offers_.end(), [&form](const Simulation& s) { return s.form == form; });
  if (pinned != offers_.end()) {
    current_offer_ = static_cast<int>(pinned - offers_.begin());
    current_ = *pinned;
    return;
  }
  current_offer_ = -1;
  LoanResult result = Simulate(inputs);
  current_ = Simulation{std::move(form), {std::string(), std::move(inputs), std::move(result)}};
}

bool SimulatorDocument::ShowOffer(int column) {
  if (!IsOffer(column)) return false;
  current_offer_ = column;
  current_ = offers_[static_cast<std::size_t>(column)];
  return true;
}

bool SimulatorDocument::CanPin() const { return current_ && current_offer_ < 0 && offers_.size() < kMaxOffers; }

std::optional<std::string> SimulatorDocument::Pin(const std::string& name) {
  if (!CanPin()) return std::nullopt;
  if (std::optional<std::string> repeated = RepeatedOfferName(OfferNames(), name)) return repeated;
  current_->offer.name = name.empty() ? NextOfferName() : name;
  offers_.push_back(*current_);
  current_offer_ = static_cast<int>(offers_.size()) - 1;
  return std::nullopt;
}

bool SimulatorDocument::Remove(int column) {
  if (!IsOffer(column)) return false;
  offers_.erase(offers_.begin() + column);
  if (current_offer_ == column) {
    // The result stays on show, no longer pinned.
    current_offer_ = -1;
    if (current_) current_->offer.name.clear();
  } else if (current_offer_ > column) {
    --current_offer_;
  }
  return true;
}

std::optional<std::string> SimulatorDocument::Rename(int column, const std::string& name) {
  if (!IsOffer(column)) return std::nullopt;
  std::vector<std::string> others = OfferNames();
  others.erase(others.begin() + column);
  std::optional<std::string> repeated = RepeatedOfferName(others, name);
  std::string& kept = offers_[static_cast<std::size_t>(column)].offer.name;
  if (!name.empty() && !repeated) kept = name;
  if (current_offer_ == column && current_) current_->offer.name = kept;
  return repeated;
}

}  // namespace hipoteca::loan
