// krenot-debrief [--seed N] SCRIPT [-o PAGE.html]
// krenot-debrief --class DIR [-o PAGE.html]
// Replays recorded sessions headlessly with the game's own code and writes one self-contained
// HTML page: each day's answers beside the truth and the points, the grades, maps of the truth,
// the day's events and the trainee's actions; for a class, the table of all trainees as well.
// The page goes to standard output unless -o names a file.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/data_files.h"
#include "platform/key_script.h"
#include "program/command_line.h"
#include "program/session_setup.h"
#include "tools/debrief/class_page.h"
#include "tools/debrief/session_page.h"

namespace {

constexpr const char* kUsage =
    "usage: krenot-debrief [--seed N] SCRIPT [-o PAGE.html]\n"
    "       krenot-debrief --class DIR [-o PAGE.html]\n"
    "       krenot-debrief --help | --version\n"
    "Replays a recorded session (krenot --record) and writes its debrief page: for every day\n"
    "the report's answers beside the truth and the points, the grades, maps of the truth, the\n"
    "day's events and the trainee's actions. --class takes every recording in DIR (hidden\n"
    "files and .html pages aside) and writes one page for the class. --seed N (0 to 999999999)\n"
    "overrides the seed the recording names; a seed is taken modulo 32768, so 0 and 32768\n"
    "play the same game. The page goes to standard output unless -o names a file.\n";

std::string Stem(const std::string& path) {
  return std::filesystem::path(path).stem().string();
}

// Replays one recording; on failure error names the file and says why (a bad token's line).
bool Debrief(const std::string& path, std::optional<std::int32_t> seed, SessionDebrief& session,
             std::string& error) {
  const std::optional<std::string> text = ReadScript(path);
  if (!text) {
    error = "cannot read '" + path + "'";
    return false;
  }
  session.name = Stem(path);
  if (!DebriefScript(*text, seed, session, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

std::vector<std::string> Recordings(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (name.empty() || name[0] == '.' || ext == ".html" || ext == ".htm") continue;
    if (entry.is_regular_file(ec)) files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

int WritePage(const std::string& page, const std::optional<std::string>& output) {
  if (!output) {
    std::cout << page;
    std::cout.flush();
    return std::cout ? 0 : 1;
  }
  std::ofstream out(*output, std::ios::binary);
  out << page;
  out.close();
  if (!out) {
    std::fprintf(stderr, "krenot-debrief: cannot write '%s'\n", output->c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::int32_t> seed;
  std::optional<std::string> classFolder;
  std::optional<std::string> output;
  std::optional<std::string> script;
  CommandLine line("krenot-debrief", kUsage);
  line.Seed(seed, "a whole number from 0 to 999999999");
  line.Value("--class", classFolder);
  line.Value("-o", output);
  line.Script(script, false);
  if (const std::optional<int> status = line.Parse(argc, argv)) return *status;
  if (classFolder && (script || seed))
    return line.UsageError(
        "--class takes the recordings of its folder, neither a script nor --seed");
  if (!classFolder && !script) return line.UsageError("a script or --class DIR is needed");
  SetDataDirectories(ToolDataFolders());
  // Once for the whole class, rather than as every recording's own error.
  if (const std::optional<int> status = CheckDataFiles("krenot-debrief")) return *status;

  if (script) {
    SessionDebrief session;
    std::string error;
    if (!Debrief(*script, seed, session, error)) {
      std::fprintf(stderr, "krenot-debrief: %s\n", error.c_str());
      return 2;
    }
    return WritePage(SessionPage(session, *script), output);
  }

  std::error_code ec;
  if (!std::filesystem::is_directory(*classFolder, ec))
    return line.UsageError("'" + *classFolder + "' is not a folder");
  const std::vector<std::string> files = Recordings(*classFolder);
  if (files.empty()) {
    std::fprintf(stderr, "krenot-debrief: no recordings in '%s'\n", classFolder->c_str());
    return 2;
  }
  std::vector<ClassMember> members;
  for (const std::string& file : files) {
    ClassMember m;
    m.file = file;
    m.name = Stem(file);
    m.replayed = Debrief(file, std::nullopt, m.session, m.error);
    // The rest of the class still shows; the page lists the error too.
    if (!m.replayed) std::fprintf(stderr, "krenot-debrief: %s\n", m.error.c_str());
    members.push_back(std::move(m));
  }
  return WritePage(ClassPage(members, classFolder->c_str()), output);
}
