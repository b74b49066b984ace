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
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/data_files.h"
#include "platform/key_script.h"
#include "tools/debrief/class_page.h"
#include "tools/debrief/session_page.h"

#ifndef KRENOT_VERSION
#define KRENOT_VERSION "unknown"
#endif

namespace {

constexpr const char* kUsage =
    "usage: krenot-debrief [--seed N] SCRIPT [-o PAGE.html]\n"
    "       krenot-debrief --class DIR [-o PAGE.html]\n"
    "       krenot-debrief --help | --version\n"
    "Replays a recorded session (krenot --record) and writes its debrief page: for every day\n"
    "the report's answers beside the truth and the points, the grades, maps of the truth, the\n"
    "day's events and the trainee's actions. --class takes every recording in DIR (hidden\n"
    "files and .html pages aside) and writes one page for the class. --seed overrides the\n"
    "seed the recording names. The page goes to standard output unless -o names a file.\n";

int UsageError(const std::string& problem) {
  std::fprintf(stderr, "krenot-debrief: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

std::string Stem(const std::string& path) {
  return std::filesystem::path(path).stem().string();
}

// Replays one recording; on failure error names the file and says why (a bad token's line).
bool Debrief(const std::string& path, std::optional<std::int32_t> seed, SessionDebrief& session,
             std::string& error) {
  std::string text;
  if (!ReadFile(path, text)) {
    error = "cannot read '" + path + "'";
    return false;
  }
  session.name = Stem(path);
  if (!DebriefScript(text, seed, session, error)) {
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
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::puts("krenot-debrief " KRENOT_VERSION);
      return 0;
    }
    if (arg == "--seed" || arg == "--class" || arg == "-o") {
      if (i + 1 >= argc) return UsageError(arg + " needs a value");
      const std::string value = argv[++i];
      if (arg == "--seed") {
        const std::optional<std::int32_t> n = ParseSeed(value);
        if (!n)
          return UsageError("--seed takes a whole number from 0 to 999999999, not '" + value + "'");
        seed = *n;
      } else if (arg == "--class") {
        classFolder = value;
      } else {
        output = value;
      }
    } else if (!arg.empty() && arg[0] == '-') {
      return UsageError("unknown option '" + arg + "'");
    } else if (script) {
      return UsageError("only one script may be given");
    } else {
      script = arg;
    }
  }
  if (classFolder && (script || seed))
    return UsageError("--class takes the recordings of its folder, neither a script nor --seed");
  if (!classFolder && !script) return UsageError("a script or --class DIR is needed");

  // The build's data folder or the installed one, never whatever the current folder holds.
  std::vector<std::string> dirs = DefaultDataDirectories();
  dirs.erase(dirs.begin());
  SetDataDirectories(dirs);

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
    return UsageError("'" + *classFolder + "' is not a folder");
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
