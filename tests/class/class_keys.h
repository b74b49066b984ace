#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/key_script.h"
#include "tools/class/stored_key.h"

// The keys a script presses, as a class server stores them: one token each, timed 250 ms apart.
inline std::vector<StoredKey> StoredKeysOf(const std::string& script) {
  std::vector<ScriptStep> steps;
  std::string error;
  std::vector<StoredKey> keys;
  if (!ParseKeyScript(script, steps, error)) return keys;
  for (const ScriptStep& step : steps) {
    if (step.kind != ScriptStep::Kind::Key) continue;
    for (std::uint32_t n = 0; n < step.count; ++n)
      keys.push_back({KeyScriptToken(step.key), 250 * static_cast<std::int64_t>(keys.size() + 1)});
  }
  return keys;
}

inline std::string SourceFile(const std::string& path) {
  std::ifstream in(std::string(KRENOT_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
