// SPDX-License-Identifier: GPL-3.0-or-later
// Texts the calculator shows to the user, in code page 1252.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace hipoteca {

inline constexpr std::string_view kMissingData = "Faltan datos por Introducir.";

// Terms the tables refuse: a schedule of more periods, or a compound table of
// more years, than anyone can read is a typing mistake, not a plan.
inline constexpr long kMaxTermRows = 1000000;
inline constexpr std::string_view kScheduleTooLong =
    "El plazo es demasiado largo: como m\xE1ximo 1000000 meses.";
inline constexpr std::string_view kCompoundTooLong =
    "El plazo es demasiado largo: como m\xE1ximo 1000000 a\xF1os.";

// The platform's message when memory runs out.
inline constexpr std::string_view kOutOfMemory = "Out of memory";

// The message a failure shows: its own, or kOutOfMemory for memory that ran
// out (std::bad_alloc, whose own text means nothing to a user).
//   FailureMessage(std::bad_alloc()) -> "Out of memory"
//   FailureMessage(FileError(112))  -> "I/O error 112"
std::string_view FailureMessage(const std::exception& error);

// The text of the error box: the message, with a full stop appended when its
// last character sorts after "." (every letter and digit does).
//   ErrorBoxText("Floating point overflow") -> "Floating point overflow."
std::string ErrorBoxText(std::string_view message);

}  // namespace hipoteca
