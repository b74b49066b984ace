#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Folders searched, in order, for the game's data files.
void SetDataDirectories(std::vector<std::string> directories);
const std::vector<std::string>& DataDirectories();

// The default search: the current folder, then the build's data folder, then the installed one.
std::vector<std::string> DefaultDataDirectories();

struct DataFile {
  bool found = false;
  std::string path;  // where it was read, or the folders searched when not found
  std::vector<std::uint8_t> bytes;
};

// Reads at most maxBytes of the named file from the first data folder that has it.
DataFile ReadDataFile(const std::string& name, std::size_t maxBytes);
