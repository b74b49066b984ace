// krenot-debrief [--seed N | --exercise FILE] SCRIPT [-o PAGE.html [--force]]
// krenot-debrief --class DIR [-o PAGE.html [--force]]
// Replays recorded sessions headlessly with the game's own code and writes one self-contained
// HTML page: each day's answers beside the truth and the points, the grades, maps of the truth,
// the day's events and the trainee's actions, and an exercise's expectations met and missed;
// for a class, the table of all trainees as well. The page goes to standard output unless -o
// names a file.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/data_files.h"
#include "platform/key_script.h"
#include "platform/message_text.h"
#include "program/command_line.h"
#include "program/exercise_setup.h"
#include "program/session_setup.h"
#include "program/tool_output.h"
#include "tools/debrief/class_page.h"
#include "tools/debrief/page_output.h"
#include "tools/debrief/session_page.h"

namespace {

constexpr const char* kUsage =
    "usage: krenot-debrief [--seed N | --exercise FILE] SCRIPT [-o PAGE.html [--force]]\n"
    "       krenot-debrief --class DIR [-o PAGE.html [--force]]\n"
    "       krenot-debrief --help | --version\n"
    "Replays a recorded session (krenot --record) and writes its debrief page: for every day\n"
    "the report's answers beside the truth and the points, the grades, maps of the truth, the\n"
    "day's events and the trainee's actions. --class takes every recording in DIR (hidden\n"
    "files and .html pages aside) and writes one page for the class. --seed N (0 to 999999999)\n"
    "overrides the seed the recording names; a seed is taken modulo 32768, so 0 and 32768\n"
    "play the same game. A recording of an exercise (krenot --exercise --record) plays it and\n"
    "shows its expectations met and missed; --exercise FILE plays FILE's exercise with a script\n"
    "that carries none, and goes neither with --seed nor with --class, where every recording\n"
    "plays its own. The page goes to standard output unless -o names a file; -o refuses a\n"
    "recording it reads, and an existing file that is not a debrief page unless --force.\n";

// A recording's name on the page.
std::string Stem(const std::string& path) {
  return Escaped(std::filesystem::path(path).stem().string());
}

// Replays one recording; on failure error names the file and says why (a bad token's line).
bool Debrief(const std::string& path, std::optional<std::int32_t> seed,
             const std::optional<std::string>& exerciseFile, SessionDebrief& session,
             std::string& error) {
  const ScriptFile file = ReadScript(path);
  if (file.problem != ScriptFile::Problem::kNone) {
    error = ReadProblemText(file, path);
    if (file.problem == ScriptFile::Problem::kFolder)
      error += " (--class '" + Escaped(path) + "' takes the recordings in it)";
    return false;
  }
  // Its messages name the recording or the exercise's file themselves.
  const ChosenExercise exercise = ChooseExercise(exerciseFile, seed.has_value(), file.text, path);
  if (!exercise.error.empty()) {
    error = exercise.error;
    return false;
  }
  session.name = Stem(path);
  if (!DebriefScript(file.text, seed, session, error,
                     exercise.file.exercise ? &*exercise.file.exercise : nullptr)) {
    error = Escaped(path) + ": " + error;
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
  ToolOutput out = output ? OutputFile(*output) : StandardOutput();
  Put(out, page);
  if (Finish(out)) return 0;
  const std::string name = output ? "'" + Escaped(*output) + "'" : "standard output";
  std::fprintf(stderr, "krenot-debrief: %s\n", OutputProblemText(out, name).c_str());
  return kOutputFailedStatus;
}

// Refuses an output that would wipe out a recording or another file, before anything is replayed.
bool OutputAllowed(const std::optional<std::string>& output,
                   const std::vector<std::string>& recordings, bool force) {
  if (!output) return true;
  const std::optional<std::string> problem = PageOutputProblem(*output, recordings, force);
  if (problem) std::fprintf(stderr, "krenot-debrief: %s\n", problem->c_str());
  return !problem;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::int32_t> seed;
  std::optional<std::string> classFolder;
  std::optional<std::string> output;
  std::optional<std::string> script;
  bool force = false;
  CommandLine line("krenot-debrief", kUsage);
  line.Seed(seed, "a whole number from 0 to 999999999");
  line.Value("--class", classFolder);
  std::optional<std::string> exerciseFile;
  line.Value("--exercise", exerciseFile);
  line.Value("-o", output);
  line.Flag("--force", force);
  line.Script(script, false);
  if (const std::optional<int> status = line.Parse(argc, argv)) return *status;
  if (force && !output) return line.UsageError("--force goes with -o");
  if (classFolder && (script || seed))
    return line.UsageError(
        "--class takes the recordings of its folder, neither a script nor --seed");
  if (classFolder && exerciseFile)
    return line.UsageError("--class plays each recording's own exercise, not --exercise");
  if (seed && exerciseFile) return line.UsageError("--seed goes against the exercise's own seed");
  if (!classFolder && !script) return line.UsageError("a script or --class DIR is needed");
  SetDataDirectories(ToolDataFolders());
  // Once for the whole class, rather than as every recording's own error.
  if (const std::optional<int> status = CheckDataFiles("krenot-debrief")) return *status;

  if (script) {
    if (!OutputAllowed(output, {*script}, force)) return 2;
    SessionDebrief session;
    std::string error;
    if (!Debrief(*script, seed, exerciseFile, session, error)) {
      std::fprintf(stderr, "krenot-debrief: %s\n", error.c_str());
      return 2;
    }
    return WritePage(SessionPage(session, Escaped(*script)), output);
  }

  std::error_code ec;
  if (!std::filesystem::is_directory(*classFolder, ec))
    return line.UsageError("'" + Escaped(*classFolder) + "' is not a folder");
  const std::vector<std::string> files = Recordings(*classFolder);
  if (files.empty()) {
    std::fprintf(stderr, "krenot-debrief: no recordings in '%s'\n", Escaped(*classFolder).c_str());
    return 2;
  }
  if (!OutputAllowed(output, files, force)) return 2;
  std::vector<ClassMember> members;
  for (const std::string& file : files) {
    ClassMember m;
    m.file = file;
    m.name = Stem(file);
    m.replayed = Debrief(file, std::nullopt, std::nullopt, m.session, m.error);
    // The rest of the class still shows; the page lists the error too.
    if (!m.replayed) std::fprintf(stderr, "krenot-debrief: %s\n", m.error.c_str());
    members.push_back(std::move(m));
  }
  return WritePage(ClassPage(members, Escaped(*classFolder)), output);
}
