/*
 * Turns keys and the scenario's seed into key-script text, and reads seeds back. A key becomes its
 * name, else its own character, else a numbered code. RecordedSeed reads back what
 * RecordingSeedLine writes for a seed of one to nine digits.
 */
#include "platform/key_recording.h"

namespace {

const char* NameOf(const KeyPress& key) {
  if (key.extended) {
    switch (key.code) {
      case kKeyUp:
        return "Up";
      case kKeyDown:
        return "Down";
      case kKeyLeft:
        return "Left";
      case kKeyRight:
        return "Right";
      case kKeyHome:
        return "Home";
      case kKeyEnd:
        return "End";
      case kKeyPgUp:
        return "PgUp";
      case kKeyPgDn:
        return "PgDn";
      case kKeyDel:
        return "Del";
      case kKeyIns:
        return "Ins";
      default:
        return nullptr;
    }
  }
  switch (key.code) {
    case kKeyEnter:
      return "Enter";
    case kKeyEsc:
      return "Esc";
    case kKeyBackspace:
      return "Bksp";
    case kKeyTab:
      return "Tab";
    case kKeySpace:
      return "Space";
    default:
      return nullptr;
  }
}

}  // namespace

std::string KeyScriptToken(const KeyPress& key) {
  if (const char* name = NameOf(key)) return name;
  const int code = key.code;
  // '#' opens a comment and '"' a string, so those two go by number.
  if (!key.extended && code > 32 && code < 127 && code != '#' && code != '"')
    return std::string(1, static_cast<char>(code));
  // An extended key without a name ends here even if its code is printable: extended 59 gives
  // Ext:59, while a typed 59 gives the character itself.
  return (key.extended ? "Ext:" : "Code:") + std::to_string(code);
}

std::string RecordingSeedLine(std::int32_t seed) {
  return "# seed " + std::to_string(seed) + "\n";
}

std::optional<std::int32_t> ParseSeed(const std::string& text) {
  // Nine digits reach 999999999 at most, so the sum below cannot overflow 32 bits.
  if (text.empty() || text.size() > 9) return std::nullopt;
  std::int32_t seed = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    seed = seed * 10 + (c - '0');
  }
  return seed;
}

std::optional<std::int32_t> RecordedSeed(const std::string& script) {
  const std::string prefix = "# seed ";
  if (script.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  std::size_t i = prefix.size();
  std::int64_t seed = 0;
  std::size_t digits = 0;
  for (; i < script.size() && script[i] >= '0' && script[i] <= '9'; ++i, ++digits) {
    seed = seed * 10 + (script[i] - '0');
    // The count excludes the digit just added, so the tenth is refused, leading zeros included.
    if (digits >= 9) return std::nullopt;
  }
  if (digits == 0) return std::nullopt;
  // The number must end its line or the script: "# seed 12x" gives nothing.
  if (i < script.size() && script[i] != '\n' && script[i] != '\r') return std::nullopt;
  return static_cast<std::int32_t>(seed);
}
