/*
 * Prepares what a program needs before it plays: a seed, a script's text, the data folders and a
 * check of the data files. Failures come back as values: ReadLimitedFile records the kind of
 * problem and the system's error number, ReadProblemText words them, and CheckDataFiles turns a
 * FatalError into an exit status.
 */
#include "program/session_setup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/screen_image.h"
#include "platform/data_files.h"
#include "platform/fatal.h"
#include "platform/key_script.h"
#include "platform/message_text.h"

ChosenSeed ChooseSeed(std::optional<std::int32_t> option, const std::string& script) {
  // The source is kept beside the number because 0 alone is ambiguous: it may be asked for,
  // recorded or the default.
  if (option) return {*option, SeedSource::kOption};
  if (const std::optional<std::int32_t> recorded = RecordedSeed(script))
    return {*recorded, SeedSource::kRecording};
  return {0, SeedSource::kDefault};
}

ScriptFile ReadScript(const std::optional<std::string>& path) {
  return ReadLimitedFile(path, kMaxScriptBytes);
}

ScriptFile ReadLimitedFile(const std::optional<std::string>& path, std::size_t limit) {
  const bool input = !path || *path == "-";
  ScriptFile file;
  const int fd = input ? STDIN_FILENO : open(path->c_str(), O_RDONLY | O_CLOEXEC);
  // Every failure leaves through here, which closes a file opened above but not standard input,
  // and drops text read so far. Callers pass errno by value, so close cannot change the number
  // reported.
  const auto fail = [&](ScriptFile::Problem problem, int error) {
    if (fd >= 0 && !input) close(fd);
    file.problem = problem;
    file.error = error;
    file.text.clear();
    return file;
  };
  if (fd < 0) return fail(ScriptFile::Problem::kUnreadable, errno);
  struct stat status {};
  if (fstat(fd, &status) != 0) return fail(ScriptFile::Problem::kUnreadable, errno);
  if (S_ISDIR(status.st_mode)) return fail(ScriptFile::Problem::kFolder, EISDIR);
  // A regular file tells its size; a device or a pipe (/dev/zero) is cut off as it is read.
  if (S_ISREG(status.st_mode) && status.st_size > static_cast<off_t>(limit))
    return fail(ScriptFile::Problem::kTooLarge, 0);
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(ScriptFile::Problem::kUnreadable, errno);
    if (n == 0) break;
    // Tested before appending, so the text never grows past the limit: with a limit of 10, 10
    // bytes are accepted and an 11th is refused. This also catches a regular file that grows after
    // its size was taken.
    if (file.text.size() + static_cast<std::size_t>(n) > limit)
      return fail(ScriptFile::Problem::kTooLarge, 0);
    file.text.append(buffer, static_cast<std::size_t>(n));
  }
  if (!input) close(fd);
  return file;
}

std::string ReadProblemText(const ScriptFile& file, const std::optional<std::string>& path) {
  const std::string name = !path || *path == "-" ? "standard input" : "'" + Escaped(*path) + "'";
  switch (file.problem) {
    case ScriptFile::Problem::kFolder:
      return name + " is a folder, not a key script";
    case ScriptFile::Problem::kTooLarge:
      // The limit named is ReadScript's, so this wording does not suit a file read with another
      // limit.
      return name + " passes the limit of " + std::to_string(kMaxScriptBytes) +
             " bytes of a script";
    case ScriptFile::Problem::kUnreadable:
      return "cannot read " + name + ": " + std::strerror(file.error);
    case ScriptFile::Problem::kNone:
      break;
  }
  return "";
}

std::vector<std::string> GameDataFolders() {
  return DefaultDataDirectories();
}

std::vector<std::string> ToolDataFolders() {
  std::vector<std::string> folders = DefaultDataDirectories();
  // This relies on DefaultDataDirectories listing the current folder first; a change of that order
  // would drop the wrong one.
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
