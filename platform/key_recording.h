#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "encoding/key_codes.h"

// A recorded session is a key script: its first line "# seed N" names the scenario (a comment
// to the script parser), then every key read, one token each, in order.

// The token of one key that the script parser reads back as the same key: a key's name where it
// has one, a printable ASCII character as itself, any other key as Code:N or Ext:N.
std::string KeyScriptToken(const KeyPress& key);

// The first line of a recording, with its newline.
std::string RecordingSeedLine(std::int32_t seed);

// A seed as the command line and the page give it: a whole number from 0 to 999999999, digits
// only; nothing for any other text.
std::optional<std::int32_t> ParseSeed(const std::string& text);

// The seed of a script whose first line is "# seed N" (N from 0 to 999999999); nothing for any
// other script, which plays the seed it is given.
std::optional<std::int32_t> RecordedSeed(const std::string& script);
