#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the programs set up before a session: the seed a tool replays, the script it reads and the
// folders searched for the data files.

// Where a tool's seed came from.
enum class SeedSource { kOption, kRecording, kDefault };

struct ChosenSeed {
  std::int32_t seed = 0;
  SeedSource source = SeedSource::kDefault;
};

// The option, else the seed line of a recording, else 0.
ChosenSeed ChooseSeed(std::optional<std::int32_t> option, const std::string& script);

// The whole text of a script: the named file, or standard input when none or "-" is named.
// Nothing when it cannot be read (a missing file, a folder).
std::optional<std::string> ReadScript(const std::optional<std::string>& path);

// The game's data folders: the current folder first, then its own and the build's.
std::vector<std::string> GameDataFolders();
// A tool's: the same without the current folder, so a replay never reads whatever the folder it
// runs in holds.
std::vector<std::string> ToolDataFolders();

// Reads the five data files as a session will. When one cannot be read, prints
// "PROGRAM: <why>" on standard error and gives the status to exit with (1), so that a program can
// say so before it takes the terminal or begins on a class.
std::optional<int> CheckDataFiles(const char* program);
