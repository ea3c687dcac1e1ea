// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target of the code page 1252 conversions, against the C
// library's UTF-8 decoder (iconv):
// - any code page text goes to valid UTF-8 and comes back byte for byte;
// - valid UTF-8 becomes one byte per character: the character's own byte
//   below 0x80 and from 0xA0 to 0xFF, the byte of 0x80 to 0x9F that stands
//   for it, or "?" for a character the code page lacks;
// - any bytes at all become at most as many bytes, and what comes out
//   converts back and forth unchanged.
#include <iconv.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "calc/cp1252.h"

using namespace hipoteca;

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

// The characters of valid UTF-8, or nothing for anything else.
bool DecodeUtf8(const std::string& text, std::vector<char32_t>& characters) {
  characters.clear();
  if (text.empty()) return true;
  static const iconv_t to_utf32 = iconv_open("UTF-32LE", "UTF-8");
  if (to_utf32 == reinterpret_cast<iconv_t>(-1)) Fail("iconv_open");
  iconv(to_utf32, nullptr, nullptr, nullptr, nullptr);
  characters.assign(text.size(), 0);
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  char* out = reinterpret_cast<char*>(characters.data());
  std::size_t out_left = characters.size() * sizeof(char32_t);
  if (iconv(to_utf32, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1) || in_left != 0) return false;
  characters.resize(characters.size() - out_left / sizeof(char32_t));
  return true;
}

// The byte of 0x80 to 0x9F for each character that the code page puts there.
std::array<char32_t, 32> HighCharacters() {
  std::array<char32_t, 32> high{};
  for (int b = 0x80; b < 0xA0; ++b) {
    std::vector<char32_t> decoded;
    if (!DecodeUtf8(Cp1252ToUtf8(std::string(1, static_cast<char>(b))), decoded) || decoded.size() != 1)
      Fail("a byte of the code page is not one character");
    high[static_cast<std::size_t>(b - 0x80)] = decoded[0];
  }
  return high;
}

char ExpectedByte(char32_t c) {
  static const std::array<char32_t, 32> high = HighCharacters();
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (std::size_t i = 0; i < high.size(); ++i)
    if (high[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<char32_t> characters;

  const std::string utf8 = Cp1252ToUtf8(bytes);
  if (!DecodeUtf8(utf8, characters)) Fail("code page text did not become valid UTF-8");
  if (characters.size() != bytes.size()) Fail("not one character per byte");
  if (Utf8ToCp1252(utf8) != bytes) Fail("code page text did not come back byte for byte");

  const std::string cp1252 = Utf8ToCp1252(bytes);
  if (cp1252.size() > bytes.size()) Fail("more bytes out than in");
  if (Utf8ToCp1252(Cp1252ToUtf8(cp1252)) != cp1252) Fail("the result does not convert back and forth unchanged");
  if (DecodeUtf8(bytes, characters)) {
    std::string expected;
    for (const char32_t c : characters) expected += ExpectedByte(c);
    if (cp1252 != expected) Fail("valid UTF-8 converted wrongly");
  }
  return 0;
}
