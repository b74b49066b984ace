#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/key_codes.h"

// The key-script format, read by the replay, the debrief and the tests and written by the
// recorder. Tokens are separated by white space and '#' starts a comment to the end of the line.
// Named keys Enter Esc Bksp Tab Space Up Down Left Right Home End PgUp PgDn Del Ins; any other
// printable ASCII character stands for itself; Code:N is the ordinary key of code N (1..255) and
// Ext:N the extended key of code N; "text" types its characters; KEY*N presses a key N times
// (N up to six digits); snap and state print the screen and the world state.

// The named keys, one table read both ways.
struct KeyName {
  std::string_view name;
  KeyPress key;
};
inline constexpr KeyName kKeyNames[] = {
    {"Enter", {kKeyEnter, false}}, {"Esc", {kKeyEsc, false}},     {"Bksp", {kKeyBackspace, false}},
    {"Tab", {kKeyTab, false}},     {"Space", {kKeySpace, false}}, {"Up", {kKeyUp, true}},
    {"Down", {kKeyDown, true}},    {"Left", {kKeyLeft, true}},    {"Right", {kKeyRight, true}},
    {"Home", {kKeyHome, true}},    {"End", {kKeyEnd, true}},      {"PgUp", {kKeyPgUp, true}},
    {"PgDn", {kKeyPgDn, true}},    {"Del", {kKeyDel, true}},      {"Ins", {kKeyIns, true}},
};
std::optional<KeyPress> KeyNamed(std::string_view name);
// The key's name; empty for a key without one.
std::string_view NameOfKey(const KeyPress& key);

// A whole number in decimal digits and nothing else, at most maxDigits of them (at most 18);
// nothing for an empty text, another character or more digits. Every number of the format.
std::optional<std::int64_t> ParseDigits(std::string_view text, std::size_t maxDigits);

// One step of a key script: a key pressed count times in a row (a repeat stays one step, so a
// script's steps take room by its length, not by its keys), or a request to print the screen or
// the world state.
struct ScriptStep {
  enum class Kind { Key, Snap, State };
  Kind kind = Kind::Key;
  KeyPress key;
  std::uint32_t count = 1;  // of a Key step
};

// A script read from text presses at most this many keys: far above a month of play, and a
// bound on how long a replay runs.
inline constexpr std::int64_t kMaxScriptKeys = 10'000'000;

// A script file holds at most this many bytes (64 MB): a recording of a month of play takes a
// few hundred kilobytes. Its reader refuses a larger one before holding more of it.
inline constexpr std::size_t kMaxScriptBytes = 64 * 1024 * 1024;

// Appends the script's steps. On a bad token, a seed line without a seed (see RecordedSeed), or
// when the keys pass kMaxScriptKeys, error names the token, the line or the limit and the line's
// number, and the steps are not to be used. A token is quoted as Quoted shows it. With badLine,
// the number of the line that failed goes there too.
bool ParseKeyScript(std::string_view text, std::vector<ScriptStep>& steps, std::string& error,
                    int* badLine = nullptr);

// The keys the steps press.
std::int64_t KeyCount(const std::vector<ScriptStep>& steps);

// The token of one key that the parser reads back as the same key: a key's name where it has
// one, a printable ASCII character as itself, any other key as Code:N or Ext:N.
std::string KeyScriptToken(const KeyPress& key);
// A step as the parser reads it back: its key's token, with *N when it presses more than once
// (several such tokens past the largest repeat), or snap, or state. Empty for a step of no keys.
std::string ScriptStepText(const ScriptStep& step);

// A recording is a key script. Its first line "# seed N" names the scenario; then every key
// read, one token a line with its time (KeyTimeComment).
std::string RecordingSeedLine(std::int32_t seed);
// A seed as the command line and the page give it: a whole number from 0 to 999999999, digits
// only; nothing for any other text.
std::optional<std::int32_t> ParseSeed(std::string_view text);
// The seed of a script whose first line is "# seed N" (N from 0 to 999999999); nothing for any
// other script, which plays the seed it is given. A first line "# seed" followed by a blank or
// its end is a seed line all the same and must hold a seed: the parser refuses one that does not
// ("# seed -1", "# seed"); "# seeds of the class" is an ordinary comment.
std::optional<std::int32_t> RecordedSeed(std::string_view script);
// Whether the script begins with a seed line, with a seed or without one: a recording does.
bool BeginsWithSeedLine(std::string_view script);

// Everything else a recording says about its session goes in comments, which a reader that does
// not know them skips, so that it plays the same keys. A field is a line of its own,
// "# NAME: VALUE", anywhere after the seed line; a key's time follows its token on the key's own
// line, "Enter # t=12345".
struct RecordingField {
  std::string name;
  std::string value;
  bool operator==(const RecordingField&) const = default;
};
// The field's line with its newline; nothing when the name is not a lower-case letter followed by
// lower-case letters, digits and '-', or the value holds a line break. A text of several lines
// is written as one field per line under the same name.
std::optional<std::string> RecordingFieldLine(std::string_view name, std::string_view value);
// Every field line of a recording, in order (a name may come more than once).
std::vector<RecordingField> RecordingFields(std::string_view script);
// What follows a key's token on its line: the key read at this many milliseconds.
std::string KeyTimeComment(std::int64_t milliseconds);
// The time one line of a recording gives its key; nothing for a line without one.
std::optional<std::int64_t> KeyLineTime(std::string_view line);

// The trainee's name, a field "# name: NAME" after the seed line: at most this many characters,
// of printable UTF-8 (no line break, no control character).
inline constexpr int kMaxNameCharacters = 60;
// What is wrong with a name as a recording's field, as words that follow it ("is empty", "is
// longer than 60 characters", "holds a control character or a byte that is not UTF-8"); empty
// for a good one.
std::string NameProblem(std::string_view name);
// The name a recording carries: its first name field; nothing when it carries none.
std::optional<std::string> RecordedName(std::string_view script);
