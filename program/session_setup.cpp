#include "program/session_setup.h"

#include <cstdio>

#include "console/screen_image.h"
#include "platform/data_files.h"
#include "platform/fatal.h"
#include "platform/key_script.h"

ChosenSeed ChooseSeed(std::optional<std::int32_t> option, const std::string& script) {
  if (option) return {*option, SeedSource::kOption};
  if (const std::optional<std::int32_t> recorded = RecordedSeed(script))
    return {*recorded, SeedSource::kRecording};
  return {0, SeedSource::kDefault};
}

std::optional<std::string> ReadScript(const std::optional<std::string>& path) {
  const bool input = !path || *path == "-";
  std::FILE* file = input ? stdin : std::fopen(path->c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  // Read as bytes: a folder opens but fails here (EISDIR), and is refused like a missing file.
  std::string text;
  char buffer[65536];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  const bool failed = std::ferror(file) != 0;
  if (!input) std::fclose(file);
  if (failed) return std::nullopt;
  return text;
}

std::vector<std::string> GameDataFolders() {
  return DefaultDataDirectories();
}

std::vector<std::string> ToolDataFolders() {
  std::vector<std::string> folders = DefaultDataDirectories();
  folders.erase(folders.begin());  // the current folder
  return folders;
}

std::optional<int> CheckDataFiles(const char* program) {
  try {
    CheckScreenImages();
  } catch (const FatalError& error) {
    std::fprintf(stderr, "%s: %s\n", program, error.what());
    return error.status();
  }
  return std::nullopt;
}
