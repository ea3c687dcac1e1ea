// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/messages.h"

#include <new>

namespace hipoteca {

std::string_view FailureMessage(const std::exception& error) {
  // The library's own what() text for bad_alloc is replaced by the fixed text a user can read.
  if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) return kOutOfMemory;
  return error.what();
}

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  // Compares unsigned bytes, so code page 1252 letters above 0x7F also get the full stop. An empty
  // message stays empty.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) text += '.';
  return text;
}

}  // namespace hipoteca
