#include "platform/message_text.h"

#include <cstdint>

namespace {

// The length of the UTF-8 character at the start of text; 0 when its first byte begins none
// (a stray continuation, an overlong form, a surrogate, a code point past U+10FFFF, a cut end).
std::size_t CharacterLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t first = byte(0);
  if (first < 0x80) return 1;
  std::size_t length = 0;
  std::uint32_t code = 0;
  std::uint32_t least = 0;
  if ((first & 0xE0) == 0xC0) {
    length = 2;
    code = first & 0x1F;
    least = 0x80;
  } else if ((first & 0xF0) == 0xE0) {
    length = 3;
    code = first & 0x0F;
    least = 0x800;
  } else if ((first & 0xF8) == 0xF0) {
    length = 4;
    code = first & 0x07;
    least = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  // C1 controls, which a terminal may take for the start of a command.
  if (code >= 0x80 && code <= 0x9F) return 0;
  return length;
}

std::string ByteEscape(std::uint8_t byte) {
  if (byte == 0) return "\\0";
  constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string("\\x") + kDigits[byte >> 4] + kDigits[byte & 0x0F];
}

// Appends the characters of text, escaped, to out, at most limit of them; returns the bytes of
// text taken.
std::size_t AppendEscaped(std::string_view text, std::size_t limit, std::string& out) {
  std::size_t at = 0;
  for (std::size_t shown = 0; at < text.size() && shown < limit; ++shown) {
    const std::size_t length = CharacterLength(text.substr(at));
    const auto first = static_cast<std::uint8_t>(text[at]);
    if (length == 0 || first < 0x20 || first == 0x7F) {
      out += ByteEscape(first);
      ++at;
    } else {
      out.append(text.substr(at, length));
      at += length;
    }
  }
  return at;
}

}  // namespace

std::string Escaped(std::string_view text) {
  std::string out;
  AppendEscaped(text, text.size(), out);
  return out;
}

std::string Quoted(std::string_view text) {
  std::string out = "'";
  const std::size_t taken = AppendEscaped(text, kQuotedCharacters, out);
  out += "'";
  if (taken < text.size()) out += "\xE2\x80\xA6 (" + std::to_string(text.size()) + " bytes)";
  return out;
}
