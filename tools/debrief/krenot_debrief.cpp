// krenot-debrief [--seed N | --exercise FILE] SCRIPT [-o PAGE.html [--force]]
// krenot-debrief --class DIR -o OUT [--jobs N]
// Replays recorded sessions headlessly with the game's own code and writes self-contained HTML
// pages: each day's answers beside the truth and the points, the grades, maps of the truth, the
// day's events and the trainee's actions, and an exercise's expectations met and missed. One
// session's page goes to standard output unless -o names a file; a class's folder OUT gets an
// index, one page per trainee and the grades as CSV, the trainees replayed in worker processes.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/data_files.h"
#include "platform/key_script.h"
#include "platform/message_text.h"
#include "program/command_line.h"
#include "program/exercise_setup.h"
#include "program/session_setup.h"
#include "program/tool_output.h"
#include "tools/debrief/class_debrief.h"
#include "tools/debrief/class_workers.h"
#include "tools/debrief/page_output.h"
#include "tools/debrief/session_page.h"

namespace {

constexpr const char* kUsage =
    "usage: krenot-debrief [--seed N | --exercise FILE] SCRIPT [-o PAGE.html [--force]]\n"
    "       krenot-debrief --class DIR -o OUT [--jobs N]\n"
    "       krenot-debrief --help | --version\n"
    "Replays a recorded session (krenot --record) and writes its debrief page: for every day\n"
    "the report's answers beside the truth and the points, the grades, maps of the truth, the\n"
    "day's events and the trainee's actions. --class takes every recording in DIR (a file that\n"
    "begins with its seed line) and writes the folder OUT: index.html, a page per trainee and\n"
    "class.csv; OUT is new or holds an earlier class's pages. --jobs N (1 to 256) replays N\n"
    "trainees at a time, by default one a core. --seed N (0 to 999999999)\n"
    "overrides the seed the recording names; a seed is taken modulo 32768, so 0 and 32768\n"
    "play the same game. A recording of an exercise (krenot --exercise --record) plays it and\n"
    "shows its expectations met and missed; --exercise FILE plays FILE's exercise with a script\n"
    "that carries none, and goes neither with --seed nor with --class, where every recording\n"
    "plays its own. The page goes to standard output unless -o names a file; -o refuses a\n"
    "recording it reads, and an existing file that is not a debrief page unless --force.\n";

// The most trainees replayed at a time.
constexpr int kMostJobs = 256;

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
  session.recording = path;
  if (!DebriefScript(file.text, seed, session, error,
                     exercise.file.exercise ? &*exercise.file.exercise : nullptr)) {
    error = Escaped(path) + ": " + error;
    return false;
  }
  return true;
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
  std::optional<std::string> jobsText;
  line.Value("--jobs", jobsText);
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
  if (classFolder && !output)
    return line.UsageError("--class writes a folder of pages, which -o OUT names");
  if (classFolder && force)
    return line.UsageError(
        "--force does not go with --class: OUT is new or holds an earlier class's pages");
  if (jobsText && !classFolder) return line.UsageError("--jobs goes with --class");
  std::optional<int> jobs;
  if (jobsText) {
    const std::optional<std::int64_t> n = ParseDigits(*jobsText, 3);
    if (!n || *n < 1 || *n > kMostJobs)
      return line.UsageError("--jobs takes a whole number from 1 to " + std::to_string(kMostJobs) +
                             ", not " + Quoted(*jobsText));
    jobs = static_cast<int>(*n);
  }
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
  return DebriefClass(*classFolder, *output, jobs ? *jobs : AvailableCores(),
                      [](const std::string& message) {
                        std::fprintf(stderr, "krenot-debrief: %s\n", message.c_str());
                      });
}
