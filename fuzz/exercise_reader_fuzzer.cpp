// The exercise reader on arbitrary bytes. Besides not crashing, it must keep its word: a file it
// refuses is refused with "FILE:LINE:COLUMN: why", naming a line the file has, and a file it
// accepts carries no error.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "exercise/exercise_reader.h"

namespace {

[[noreturn]] void Broken(const char* what, const std::string& detail) {
  std::fprintf(stderr, "exercise reader: %s: %s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const ExerciseReading reading = ReadExercise(text, "fuzz.toml");
  if (reading.exercise) {
    if (!reading.error.empty()) Broken("an accepted file with an error", reading.error);
    return 0;
  }
  constexpr std::string_view prefix = "fuzz.toml:";
  if (reading.error.compare(0, prefix.size(), prefix) != 0)
    Broken("a refusal without its file", reading.error);
  char* end = nullptr;
  const long line = std::strtol(reading.error.c_str() + prefix.size(), &end, 10);
  if (end == nullptr || *end != ':') Broken("a refusal without a line and column", reading.error);
  long lines = 1;
  for (const char c : text) lines += c == '\n' ? 1 : 0;
  if (line < 1 || line > lines) Broken("a refusal naming a line the file has not", reading.error);
  return 0;
}
