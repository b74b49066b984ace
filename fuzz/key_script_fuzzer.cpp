// The replay-script parser on arbitrary bytes. Besides not crashing, it must keep its word: a
// script it accepts says back the same steps when written out in its own terms, and a script it
// refuses is refused with a reason that names a line of the script.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/key_script.h"

namespace {

[[noreturn]] void Broken(const char* what, const std::string& detail) {
  std::fprintf(stderr, "key script parser: %s: %s\n", what, detail.c_str());
  std::abort();
}

std::string Written(const std::vector<ScriptStep>& steps) {
  std::string text;
  for (const ScriptStep& step : steps) text += ScriptStepText(step) + '\n';
  return text;
}

bool SameSteps(const std::vector<ScriptStep>& a, const std::vector<ScriptStep>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].kind != b[i].kind ||
        (a[i].kind == ScriptStep::Kind::Key && (a[i].key != b[i].key || a[i].count != b[i].count)))
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<ScriptStep> steps;
  std::string error;
  if (!ParseKeyScript(text, steps, error)) {
    const std::size_t at = error.rfind("line ");
    if (at == std::string::npos) Broken("a refusal without a line", error);
    const long line = std::strtol(error.c_str() + at + 5, nullptr, 10);
    long lines = 1;
    for (const char c : text) lines += c == '\n' ? 1 : 0;
    if (line < 1 || line > lines) Broken("a refusal naming a line the script has not", error);
    return 0;
  }
  if (!error.empty()) Broken("an accepted script with an error", error);
  if (KeyCount(steps) > kMaxScriptKeys) Broken("more keys than the limit accepted", Written(steps));
  std::vector<ScriptStep> again;
  if (!ParseKeyScript(Written(steps), again, error)) Broken("its own steps refused", error);
  if (!SameSteps(steps, again)) Broken("its own steps read back otherwise", Written(steps));
  return 0;
}
