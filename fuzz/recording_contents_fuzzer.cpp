// A recording taken apart for --resume, on arbitrary bytes. Besides not crashing: a recording it
// accepts has no error and as many keys as its steps hold, and the first n of them are n keys;
// one it refuses says why in one line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/recording_contents.h"

namespace {

[[noreturn]] void Broken(const char* what, const std::string& detail) {
  std::fprintf(stderr, "recording contents: %s: %s\n", what, detail.c_str());
  std::abort();
}

std::int64_t Keys(const std::vector<RecordedStep>& steps) {
  std::int64_t keys = 0;
  for (const RecordedStep& s : steps)
    if (s.step.kind == ScriptStep::Kind::Key) keys += s.step.count;
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  RecordingContents contents;
  std::string error;
  if (!ReadRecordingContents(text, contents, error)) {
    if (error.empty()) Broken("a refusal without a reason", "");
    if (error.find('\n') != std::string::npos) Broken("a reason of several lines", error);
    return 0;
  }
  if (!error.empty()) Broken("an accepted recording with an error", error);
  if (Keys(contents.steps) != contents.keys)
    Broken("keys miscounted", std::to_string(contents.keys));
  const std::int64_t half = contents.keys / 2;
  if (Keys(FirstKeys(contents.steps, half)) != half) Broken("the first keys cut wrong", "");
  return 0;
}
