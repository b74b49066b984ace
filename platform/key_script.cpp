/*
 * Turns key-script text into steps and steps back into text, and handles the seed, fields and
 * times that a recording keeps in comments. ParseKeyScript walks the text once and tries each
 * token as snap, state, a single key and last a repeat. It skips comments, apart from checking a
 * seed line at the start, so RecordedSeed, RecordingFields and KeyLineTime scan the text on their
 * own. Every number read goes through ParseDigits, and nothing here keeps state between calls.
 */
#include "platform/key_script.h"

#include <cctype>
#include <utility>

#include "encoding/cp866.h"
#include "platform/message_text.h"

namespace {

constexpr std::size_t kRepeatDigits = 6;
// The largest number that kRepeatDigits digits can write. Change the two together, or
// ScriptStepText could write a repeat that RepeatToken refuses.
constexpr std::uint32_t kLargestRepeat = 999999;
// Nine digits reach 999999999, which fits in 32 signed bits, so ParseSeed can narrow its result
// without a check.
constexpr std::size_t kSeedDigits = 9;
constexpr std::size_t kTimeDigits = 15;

bool IsSpace(char c) {
  // isspace is undefined for negative values other than EOF, and a byte above 127 is negative
  // where char is signed.
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string LineText(int line) {
  return "line " + std::to_string(line);
}

// A key token without a repeat.
std::optional<KeyPress> KeyToken(std::string_view token) {
  if (const std::optional<KeyPress> named = KeyNamed(token)) return named;
  if (token.size() == 1 && token[0] > 32 && token[0] < 127)
    return KeyPress{static_cast<std::uint8_t>(token[0]), false};
  // Code:N and Ext:N carry any key by its number: typed Cyrillic (CP866 bytes), '#', '"', or
  // an extended key without a name.
  for (const auto& [prefix, extended] :
       {std::pair{std::string_view("Code:"), false}, std::pair{std::string_view("Ext:"), true}}) {
    if (token.substr(0, prefix.size()) != prefix) continue;
    const std::optional<std::int64_t> code = ParseDigits(token.substr(prefix.size()), 3);
    // Three digits reach 999, so the range is checked before narrowing: Code:256 would otherwise
    // become code 0.
    if (!code || *code < 1 || *code > 255) return std::nullopt;
    return KeyPress{static_cast<std::uint8_t>(*code), extended};
  }
  return std::nullopt;
}

// KEY*N; a lone "*" or "**N" stays unambiguous because the key part is everything before the
// last '*'.
std::optional<ScriptStep> RepeatToken(std::string_view token) {
  const std::size_t star = token.rfind('*');
  // Both sides must hold something: Code:65*12 splits at index 7 into Code:65 and 12, while *5 and
  // A* are refused.
  if (star == std::string_view::npos || star == 0 || star + 1 == token.size()) return std::nullopt;
  const std::optional<std::int64_t> count = ParseDigits(token.substr(star + 1), kRepeatDigits);
  const std::optional<KeyPress> key = KeyToken(token.substr(0, star));
  if (!count || !key) return std::nullopt;
  return ScriptStep{ScriptStep::Kind::Key, *key, static_cast<std::uint32_t>(*count)};
}

bool IsFieldName(std::string_view name) {
  if (name.empty() || name[0] < 'a' || name[0] > 'z') return false;
  for (const char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  return true;
}

std::string_view WithoutCarriageReturn(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

std::optional<KeyPress> KeyNamed(std::string_view name) {
  for (const KeyName& entry : kKeyNames)
    if (entry.name == name) return entry.key;
  return std::nullopt;
}

std::string_view NameOfKey(const KeyPress& key) {
  for (const KeyName& entry : kKeyNames)
    if (entry.key == key) return entry.name;
  return {};
}

std::optional<std::int64_t> ParseDigits(std::string_view text, std::size_t maxDigits) {
  // Eighteen nines stay below the 64-bit limit of about 9.2e18, so the loop cannot overflow; a
  // maxDigits above 18 refuses every text.
  if (text.empty() || text.size() > maxDigits || maxDigits > 18) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Adds to steps without clearing it, so after a failure the steps read before the bad token are
// still there.
bool ParseKeyScript(std::string_view text, std::vector<ScriptStep>& steps, std::string& error,
                    int* badLine) {
  int line = 1;
  if (badLine) *badLine = 0;
  const auto fail = [&](std::string problem) {
    error = std::move(problem);
    if (badLine) *badLine = line;
    return false;
  };
  std::int64_t keys = 0;
  // Each step's keys are counted as it is read, so a script past the limit is refused at the
  // line that passes it, before anything of its size is held.
  const auto add = [&](const ScriptStep& step) {
    keys += step.kind == ScriptStep::Kind::Key ? step.count : 0;
    if (keys > kMaxScriptKeys)
      return fail("the keys pass the limit of " + std::to_string(kMaxScriptKeys) + " on " +
                  LineText(line));
    // A repeat of none presses nothing: no step, so the steps say back what the script does.
    if (step.kind != ScriptStep::Kind::Key || step.count > 0) steps.push_back(step);
    return true;
  };
  // A seed line that names no seed would play seed 0 and say the recording named none.
  if (BeginsWithSeedLine(text) && !RecordedSeed(text))
    return fail("the seed line " + Quoted(WithoutCarriageReturn(text.substr(0, text.find('\n')))) +
                " names no seed from 0 to 999999999 on " + LineText(1));
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\n') {
      // Line breaks are counted here alone. Comments stop before theirs and strings may not span
      // one, or later errors would name the wrong line.
      ++line;
      ++i;
      continue;
    }
    if (IsSpace(c)) {
      ++i;
      continue;
    }
    if (c == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
      continue;
    }
    if (c == '"') {
      // A string has no escapes: the next quote closes it, and one found past a line break counts
      // as missing.
      const std::size_t close = text.find('"', i + 1);
      const std::size_t newline = text.find('\n', i + 1);
      if (close == std::string_view::npos ||
          (newline != std::string_view::npos && newline < close)) {
        return fail("unterminated string on " + LineText(line));
      }
      for (std::size_t k = i + 1; k < close; ++k) {
        const auto ch = static_cast<unsigned char>(text[k]);
        if (ch < 32 || ch > 126)
          return fail("string on " + LineText(line) +
                      " holds a character that is not printable ASCII");
        // Each character becomes a step of its own, so "ab" gives two steps and an empty string
        // none.
        if (!add(ScriptStep{ScriptStep::Kind::Key, KeyPress{ch, false}})) return false;
      }
      i = close + 1;
      continue;
    }
    // A token runs to the next white space, so '#' inside one starts no comment: Enter#x is a
    // single unknown token.
    std::size_t end = i;
    while (end < text.size() && !IsSpace(text[end])) ++end;
    const std::string_view token = text.substr(i, end - i);
    i = end;
    std::optional<ScriptStep> step;
    if (token == "snap") {
      step = ScriptStep{ScriptStep::Kind::Snap, {}};
    } else if (token == "state") {
      step = ScriptStep{ScriptStep::Kind::State, {}};
    } else if (const std::optional<KeyPress> key = KeyToken(token)) {
      step = ScriptStep{ScriptStep::Kind::Key, *key};
    } else {
      step = RepeatToken(token);
    }
    if (!step) return fail("unknown token " + Quoted(token) + " on " + LineText(line));
    if (!add(*step)) return false;
  }
  return true;
}

std::int64_t KeyCount(const std::vector<ScriptStep>& steps) {
  std::int64_t n = 0;
  // Snap and State steps carry the default count of 1, which must not be added.
  for (const ScriptStep& step : steps) n += step.kind == ScriptStep::Kind::Key ? step.count : 0;
  return n;
}

std::string KeyScriptToken(const KeyPress& key) {
  if (const std::string_view name = NameOfKey(key); !name.empty()) return std::string(name);
  const int code = key.code;
  // '#' opens a comment and '"' a string, so those two go by number.
  if (!key.extended && code > 32 && code < 127 && code != '#' && code != '"')
    return std::string(1, static_cast<char>(code));
  // An extended key without a name comes here even when its code is printable, since the bare
  // character would read back as the ordinary key.
  return (key.extended ? "Ext:" : "Code:") + std::to_string(code);
}

std::string ScriptStepText(const ScriptStep& step) {
  switch (step.kind) {
    case ScriptStep::Kind::Snap:
      return "snap";
    case ScriptStep::Kind::State:
      return "state";
    case ScriptStep::Kind::Key:
      break;
  }
  const std::string token = KeyScriptToken(step.key);
  if (step.count == 1) return token;
  std::string text;
  // Splits a count the parser could not read as one number: 2000000 presses of Up give Up*999999
  // Up*999999 Up*2.
  for (std::uint32_t left = step.count; left > 0;) {
    const std::uint32_t n = left < kLargestRepeat ? left : kLargestRepeat;
    left -= n;
    text += (text.empty() ? "" : " ") + token + "*" + std::to_string(n);
  }
  return text;
}

std::string RecordingSeedLine(std::int32_t seed) {
  return "# seed " + std::to_string(seed) + "\n";
}

std::optional<std::int32_t> ParseSeed(std::string_view text) {
  const std::optional<std::int64_t> seed = ParseDigits(text, kSeedDigits);
  if (!seed) return std::nullopt;
  return static_cast<std::int32_t>(*seed);
}

std::optional<std::int32_t> RecordedSeed(std::string_view script) {
  constexpr std::string_view prefix = "# seed ";
  if (script.substr(0, prefix.size()) != prefix) return std::nullopt;
  const std::size_t digits = prefix.size();
  std::size_t end = digits;
  while (end < script.size() && script[end] >= '0' && script[end] <= '9') ++end;
  // Only the line's end may follow the digits. "# seed 12 x" gives nothing, and ParseKeyScript
  // then refuses the script because BeginsWithSeedLine still holds.
  if (end < script.size() && script[end] != '\n' && script[end] != '\r') return std::nullopt;
  return ParseSeed(script.substr(digits, end - digits));
}

// "# seed" then a blank or the end of the line: a line that means to name the seed, which
// "# seeds of the class" or any other comment does not.
bool BeginsWithSeedLine(std::string_view script) {
  constexpr std::string_view mark = "# seed";
  if (script.substr(0, mark.size()) != mark) return false;
  if (script.size() == mark.size()) return true;
  const char next = script[mark.size()];
  return next == ' ' || next == '\t' || next == '\n' || next == '\r';
}

std::optional<std::string> RecordingFieldLine(std::string_view name, std::string_view value) {
  // A line break in the value would end the comment, and the parser would read the rest as keys.
  if (!IsFieldName(name) || value.find_first_of("\r\n") != std::string_view::npos)
    return std::nullopt;
  return "# " + std::string(name) + ": " + std::string(value) + "\n";
}

std::vector<RecordingField> RecordingFields(std::string_view script) {
  std::vector<RecordingField> fields;
  while (!script.empty()) {
    const std::size_t newline = script.find('\n');
    const std::string_view line = WithoutCarriageReturn(script.substr(0, newline));
    // The line is consumed before the checks, so each continue below moves on to the next one.
    script.remove_prefix(newline == std::string_view::npos ? script.size() : newline + 1);
    if (line.substr(0, 2) != "# ") continue;
    const std::size_t colon = line.find(':');
    // The first colon ends the name and later ones belong to the value: "# note: a: b" gives note
    // and "a: b". "# seed 42" has no colon and is passed over.
    if (colon == std::string_view::npos || !IsFieldName(line.substr(2, colon - 2))) continue;
    // An editor may have taken the blank off an empty value.
    std::string_view value = line.substr(colon + 1);
    if (!value.empty() && value[0] != ' ') continue;
    if (!value.empty()) value.remove_prefix(1);
    fields.push_back(RecordingField{std::string(line.substr(2, colon - 2)), std::string(value)});
  }
  return fields;
}

std::string KeyTimeComment(std::int64_t milliseconds) {
  // KeyLineTime needs the leading blank, and without it the parser would read the '#' as part of
  // the key's token.
  return " # t=" + std::to_string(milliseconds);
}

std::optional<std::int64_t> KeyLineTime(std::string_view line) {
  line = WithoutCarriageReturn(line);
  constexpr std::string_view mark = "# t=";
  const std::size_t at = line.rfind(mark);
  // The comment follows the key's token, after a blank.
  if (at == std::string_view::npos || at == 0 || !IsSpace(line[at - 1])) return std::nullopt;
  // The digits must run to the end of the line: "Enter # t=12345" has its mark at index 6 and
  // gives 12345.
  return ParseDigits(line.substr(at + mark.size()), kTimeDigits);
}

std::string NameProblem(std::string_view name) {
  if (name.empty()) return "is empty";
  // Escaped writes out every control character and every byte outside a UTF-8 character.
  if (Escaped(name) != name) return "holds a control character or a byte that is not UTF-8";
  if (TextLength(name) > kMaxNameCharacters)
    return "is longer than " + std::to_string(kMaxNameCharacters) + " characters";
  return {};
}

std::optional<std::string> RecordedName(std::string_view script) {
  // The loop keeps the returned vector alive, so the value can be moved out of it instead of
  // copied.
  for (RecordingField& field : RecordingFields(script))
    if (field.name == "name") return std::move(field.value);
  return std::nullopt;
}
