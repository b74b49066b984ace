#include "platform/scripted_terminal.h"

#include <cctype>
#include <map>

ScriptedTerminal::ScriptedTerminal(std::vector<ScriptStep> steps, TimeOfDay now)
    : steps_(steps.begin(), steps.end()), now_(now) {}

void ScriptedTerminal::Present(const ScreenFrame& frame) {
  screen_ = *frame.bytes;
  columns_ = frame.columns;
  cursorColumn_ = frame.cursorColumn;
  cursorRow_ = frame.cursorRow;
  ++presents_;
}

KeyPress ScriptedTerminal::ReadKey() {
  while (!steps_.empty() && steps_.front().kind != ScriptStep::Kind::Key) {
    const ScriptStep::Kind kind = steps_.front().kind;
    steps_.pop_front();
    if (hook_) hook_(kind);
  }
  if (steps_.empty()) throw ScriptEnded();
  const KeyPress key = steps_.front().key;
  steps_.pop_front();
  return key;
}

void ScriptedTerminal::AddKeys(const std::vector<KeyPress>& keys) {
  for (const KeyPress& key : keys) steps_.push_back(ScriptStep{ScriptStep::Kind::Key, key});
}

std::size_t ScriptedTerminal::KeysLeft() const {
  std::size_t n = 0;
  for (const ScriptStep& step : steps_) n += step.kind == ScriptStep::Kind::Key ? 1 : 0;
  return n;
}

namespace {

const std::map<std::string, KeyPress>& NamedKeys() {
  static const std::map<std::string, KeyPress> keys = {
      {"Enter", {kKeyEnter, false}},    {"Esc", {kKeyEsc, false}},
      {"Bksp", {kKeyBackspace, false}}, {"Tab", {kKeyTab, false}},
      {"Space", {kKeySpace, false}},    {"Up", {kKeyUp, true}},
      {"Down", {kKeyDown, true}},       {"Left", {kKeyLeft, true}},
      {"Right", {kKeyRight, true}},     {"Home", {kKeyHome, true}},
      {"End", {kKeyEnd, true}},         {"PgUp", {kKeyPgUp, true}},
      {"PgDn", {kKeyPgDn, true}},       {"Del", {kKeyDel, true}},
      {"Ins", {kKeyIns, true}},
  };
  return keys;
}

bool KeyToken(const std::string& token, KeyPress& key) {
  const auto& named = NamedKeys();
  if (const auto it = named.find(token); it != named.end()) {
    key = it->second;
    return true;
  }
  if (token.size() == 1 && token[0] > 32 && token[0] < 127) {
    key = KeyPress{static_cast<std::uint8_t>(token[0]), false};
    return true;
  }
  // Code:N and Ext:N carry any key by its number: typed Cyrillic (CP866 bytes), '#', '"', or
  // an extended key without a name.
  for (const auto& [prefix, extended] : {std::pair{"Code:", false}, std::pair{"Ext:", true}}) {
    const std::string p = prefix;
    if (token.size() <= p.size() || token.size() > p.size() + 3 || token.compare(0, p.size(), p))
      continue;
    int code = 0;
    for (std::size_t k = p.size(); k < token.size(); ++k) {
      if (!std::isdigit(static_cast<unsigned char>(token[k]))) return false;
      code = code * 10 + (token[k] - '0');
    }
    if (code < 1 || code > 255) return false;
    key = KeyPress{static_cast<std::uint8_t>(code), extended};
    return true;
  }
  return false;
}

std::string Describe(const std::string& token, int line) {
  return "unknown token '" + token + "' on line " + std::to_string(line);
}

}  // namespace

bool ParseKeyScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error) {
  int line = 1;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      ++i;
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    if (c == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
      continue;
    }
    if (c == '"') {
      const std::size_t close = text.find('"', i + 1);
      const std::size_t newline = text.find('\n', i + 1);
      if (close == std::string::npos || (newline != std::string::npos && newline < close)) {
        error = "unterminated string on line " + std::to_string(line);
        return false;
      }
      for (std::size_t k = i + 1; k < close; ++k) {
        const auto ch = static_cast<unsigned char>(text[k]);
        if (ch < 32 || ch > 126) {
          error = "string on line " + std::to_string(line) +
                  " holds a character that is not printable ASCII";
          return false;
        }
        steps.push_back(ScriptStep{ScriptStep::Kind::Key, KeyPress{ch, false}});
      }
      i = close + 1;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    const std::string token = text.substr(i, end - i);
    i = end;
    if (token == "snap") {
      steps.push_back(ScriptStep{ScriptStep::Kind::Snap, {}});
      continue;
    }
    if (token == "state") {
      steps.push_back(ScriptStep{ScriptStep::Kind::State, {}});
      continue;
    }
    KeyPress key;
    if (KeyToken(token, key)) {
      steps.push_back(ScriptStep{ScriptStep::Kind::Key, key});
      continue;
    }
    // KEY*N; a lone "*" or "*N" with a one-character key stays unambiguous because the key
    // part is everything before the last '*'.
    const std::size_t star = token.rfind('*');
    if (star != std::string::npos && star > 0 && star + 1 < token.size()) {
      const std::string keyPart = token.substr(0, star);
      const std::string count = token.substr(star + 1);
      bool digits = count.size() <= 6;
      for (const char d : count) digits = digits && std::isdigit(static_cast<unsigned char>(d));
      if (digits && KeyToken(keyPart, key)) {
        const int n = std::stoi(count);
        for (int k = 0; k < n; ++k) steps.push_back(ScriptStep{ScriptStep::Kind::Key, key});
        continue;
      }
    }
    error = Describe(token, line);
    return false;
  }
  return true;
}
