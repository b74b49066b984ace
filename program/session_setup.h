#pragma once

#include <cstddef>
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

// A script as read from its file, or why it could not be.
struct ScriptFile {
  enum class Problem { kNone, kFolder, kTooLarge, kUnreadable };
  Problem problem = Problem::kNone;
  int error = 0;  // the system's error number, of an unreadable file
  std::string text;
};

// The whole text of a script: the named file, or standard input when none or "-" is named. A
// folder is refused, and a file past kMaxScriptBytes as soon as its reading passes the limit.
ScriptFile ReadScript(const std::optional<std::string>& path);
// The same for any text file the programs read, with its own limit.
ScriptFile ReadLimitedFile(const std::optional<std::string>& path, std::size_t limit);
// The problem of a script that could not be read, as one line naming the file: "'DIR' is a
// folder, not a key script", "'FILE' passes the limit of 67108864 bytes of a script", "cannot
// read 'FILE': REASON". Standard input is named so.
std::string ReadProblemText(const ScriptFile& file, const std::optional<std::string>& path);

// The game's data folders: the current folder first, then its own and the build's.
std::vector<std::string> GameDataFolders();
// A tool's: the same without the current folder, so a replay never reads whatever the folder it
// runs in holds.
std::vector<std::string> ToolDataFolders();

// Reads the five data files as a session will. When one cannot be read, prints
// "PROGRAM: <why>" on standard error and gives the status to exit with (1), so that a program can
// say so before it takes the terminal or begins on a class.
std::optional<int> CheckDataFiles(const char* program);
