// SPDX-License-Identifier: GPL-3.0-or-later
// What the window "Simulador de Hipoteca" holds apart from its widgets: the
// offers pinned for the comparison, the result on show, and the file they
// came from with whether it holds them as they are. Qt-free: the window
// asks it what the user's command does and redraws what changed, so that
// the rules below are tested without a screen.
//
//   SimulatorDocument document;
//   document.ShowResult(form_a, inputs_a)   // "Calcular"
//   document.Pin("")            -> pinned as "Oferta A"
//   document.ShowResult(form_b, inputs_b)
//   document.Pin("Oferta A")    -> "ya hay una oferta llamada «Oferta A»; escriba otro nombre"
//   document.Pin("Caja Sur")    -> pinned as "Caja Sur"
//   document.ShowResult(form_a, inputs_a)   -> "Oferta A" on show again
//   document.Remove(0)          -> "Caja Sur" alone; "Oferta A"'s result
//                                  stays on show, no longer pinned
//
// The rules: at most kMaxOffers offers, never two of one name (which
// "Menor importe total adeudado: …" must name), a result pinned once; the
// fields of a pinned offer, calculated again unchanged, give that offer
// again; an offer removed while on show stays on show, unpinned.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "loan/loan_form.h"
#include "loan/offer_comparison.h"

namespace hipoteca::loan {

// A result with the fields it was computed from.
struct Simulation {
  LoanForm form{};
  Offer offer{};  // its name is empty until it is pinned
  // What an offer file keeps beside the fields, kept from the file the
  // offer came from (OfferForm).
  std::optional<std::string> entity{};
  std::optional<std::string> notes{};
};

class SimulatorDocument {
 public:
  // The result on show (after "Calcular" or a click on an offer), if any.
  const std::optional<Simulation>& Current() const { return current_; }
  // The pinned offer on show, or -1 when the result on show is not pinned.
  int CurrentOffer() const { return current_offer_; }
  // The offers pinned for the comparison, in their columns' order.
  const std::vector<Simulation>& Offers() const { return offers_; }
  // The same, as CompareOffers and the reports take them. Valid until the
  // offers change: never kept across the event loop.
  std::vector<const Offer*> ComparedOffers() const;
  std::vector<std::string> OfferNames() const;
  // The name a result pinned without one takes: the letter of its place
  // ("Oferta C" for the third), or the first free one (OfferNameByPlace).
  std::string NextOfferName() const;

  // "Calcular": the result of `form`, which ReadLoanForm read as `inputs`.
  // The fields of a pinned offer give that offer (its result, its name).
  void ShowResult(LoanForm form, LoanInputs inputs);
  // A click on an offer's column: its fields and result on show. False for
  // a column without an offer.
  bool ShowOffer(int column);
  // Whether the result on show may be pinned: there is one, it is not
  // pinned yet, and fewer than kMaxOffers are.
  bool CanPin() const;
  // Pins the result on show under `name` (tidied by the caller; empty: the
  // next "Oferta X"). A name another offer has is refused, and the refusal
  // returned; nothing changes then, nor when CanPin() is false.
  std::optional<std::string> Pin(const std::string& name);
  // Takes an offer out of the comparison; the columns after it close up.
  // False for a column without an offer.
  bool Remove(int column);
  // Renames an offer to `name` (tidied by the caller). An empty name keeps
  // the one it had; a name another offer has is refused, the refusal
  // returned, and the name kept too.
  std::optional<std::string> Rename(int column, const std::string& name);

  // The file the offers came from or were last saved to, and whether
  // something on show has changed since (an offer pinned, renamed or
  // removed, a result calculated), so that closing asks first. Declared
  // here for saving and opening files; nothing sets them yet: the file's
  // name stays empty ("no file") and nothing counts as unsaved.
  const std::string& FileName() const { return file_name_; }
  bool Unsaved() const { return unsaved_; }

 private:
  bool IsOffer(int column) const { return column >= 0 && column < static_cast<int>(offers_.size()); }

  std::optional<Simulation> current_;
  std::vector<Simulation> offers_;
  int current_offer_ = -1;
  std::string file_name_;  // UTF-8 path; empty: none
  bool unsaved_ = false;
};

}  // namespace hipoteca::loan
