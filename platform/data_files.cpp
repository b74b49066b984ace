#include "platform/data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/fatal.h"

namespace {

std::vector<std::string> searchDirectories = DefaultDataDirectories();

// The folder of the running program, empty when the system cannot say.
std::filesystem::path ProgramFolder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || self.empty()) return {};
  return self.parent_path();
}

[[maybe_unused]] bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, error);
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

[[noreturn]] void Unreadable(const std::string& path, int error) {
  Fatal("data file " + path + " cannot be read: " + std::strerror(error));
}

// Reads up to maxBytes; a file that opens but fails to read is as fatal as one that will not
// open, since a picture read in part would be shown as if whole.
std::vector<std::uint8_t> ReadUpTo(const std::string& path, std::size_t maxBytes) {
  // No blocking open: a pipe that turned up in place of the file since the check must not hang.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) Unreadable(path, errno);
  std::vector<std::uint8_t> bytes(maxBytes);
  std::size_t done = 0;
  while (done < maxBytes) {
    const ssize_t n = read(fd, bytes.data() + done, maxBytes - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      close(fd);
      Unreadable(path, error);
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  close(fd);
  bytes.resize(done);
  return bytes;
}

}  // namespace

void SetDataDirectories(std::vector<std::string> directories) {
  searchDirectories = std::move(directories);
}

const std::vector<std::string>& DataDirectories() {
  return searchDirectories;
}

std::vector<std::string> DefaultDataDirectories() {
  std::vector<std::string> dirs{"."};
  const std::filesystem::path program = ProgramFolder();
  if (!program.empty()) {
    dirs.push_back(program.string());
    dirs.push_back((program.parent_path() / "share" / "krenot").string());
  }
#if defined(KRENOT_BUILD_DIR) && defined(KRENOT_BUILD_DATA_DIR)
  // Only a program of the build tree looks there: an installed copy never reads a build's files.
  if (SameFolder(program, KRENOT_BUILD_DIR)) dirs.emplace_back(KRENOT_BUILD_DATA_DIR);
#endif
  return dirs;
}

DataFile ReadDataFile(const std::string& name, std::size_t maxBytes) {
  DataFile result;
  std::string tried;
  for (const std::string& dir : searchDirectories) {
    // Only the game's own fixed names reach here; a name never carries a folder of its own.
    const std::string path = dir.empty() ? name : dir + "/" + name;
    if (!IsRegularFile(path)) {
      tried += tried.empty() ? dir : ", " + dir;
      continue;
    }
    result.found = true;
    result.path = path;
    result.bytes = ReadUpTo(path, maxBytes);
    return result;
  }
  result.path = tried;
  return result;
}
