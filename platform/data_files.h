#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Folders searched, in order, for the game's data files.
void SetDataDirectories(std::vector<std::string> directories);
const std::vector<std::string>& DataDirectories();

// The default search: the current folder; the program's own folder and its ../share/krenot, so
// that an installed copy finds its files wherever it was installed; and, for a program run from
// the build tree, the build's data folder.
std::vector<std::string> DefaultDataDirectories();

struct DataFile {
  bool found = false;
  std::string path;  // where it was read, or the folders searched when not found
  std::vector<std::uint8_t> bytes;
};

// Reads at most maxBytes of the named file from the first data folder that has it. A folder, a
// device or a pipe of that name is passed over; a file that is there but cannot be read ends the
// program (Fatal) with a message naming it.
DataFile ReadDataFile(const std::string& name, std::size_t maxBytes);
