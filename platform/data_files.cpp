#include "platform/data_files.h"

#include <filesystem>
#include <fstream>

namespace {
std::vector<std::string> searchDirectories = DefaultDataDirectories();
}

void SetDataDirectories(std::vector<std::string> directories) {
  searchDirectories = std::move(directories);
}

const std::vector<std::string>& DataDirectories() {
  return searchDirectories;
}

std::vector<std::string> DefaultDataDirectories() {
  std::vector<std::string> dirs{"."};
#ifdef KRENOT_BUILD_DATA_DIR
  dirs.emplace_back(KRENOT_BUILD_DATA_DIR);
#endif
#ifdef KRENOT_INSTALL_DATA_DIR
  dirs.emplace_back(KRENOT_INSTALL_DATA_DIR);
#endif
  return dirs;
}

DataFile ReadDataFile(const std::string& name, std::size_t maxBytes) {
  DataFile result;
  std::string tried;
  for (const std::string& dir : searchDirectories) {
    // Only the game's own fixed names reach here; a name never carries a folder of its own.
    const std::string path = dir.empty() ? name : dir + "/" + name;
    // A folder or a device of that name is not the data file (and a pipe would block the read).
    std::error_code error;
    const bool regular = std::filesystem::is_regular_file(path, error);
    std::ifstream in;
    if (regular) in.open(path, std::ios::binary);
    if (!regular || !in) {
      tried += tried.empty() ? dir : ", " + dir;
      continue;
    }
    result.found = true;
    result.path = path;
    result.bytes.resize(maxBytes);
    in.read(reinterpret_cast<char*>(result.bytes.data()), static_cast<std::streamsize>(maxBytes));
    result.bytes.resize(static_cast<std::size_t>(in.gcount()));
    return result;
  }
  result.path = tried;
  return result;
}
