// SPDX-License-Identifier: GPL-3.0-or-later
// Code page 1252, the 8-bit text of every entry, cell, label and report.
//
//   Utf8ToCp1252("Cuantía")  -> "Cuant\xED" "a"
//   Utf8ToCp1252("€")        -> "\x80"
//   Utf8ToCp1252("Ω")        -> "?"   (not in the code page)
//   Cp1252ToUtf8("A\xD1OS ") -> "AÑOS "
#pragma once

#include <string>
#include <string_view>

namespace hipoteca {

// Characters the code page cannot hold, and malformed UTF-8 sequences,
// become "?", as text typed into a field does.
std::string Utf8ToCp1252(std::string_view utf8);

// The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) map to the C1 controls of the same number.
std::string Cp1252ToUtf8(std::string_view cp1252);

}  // namespace hipoteca
