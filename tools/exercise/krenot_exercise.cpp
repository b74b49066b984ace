// krenot-exercise check FILE [--days D]
// krenot-exercise new --seed N [--days D] [-o FILE [--force]]
// The instructor's tool for exercise files: check reads one and prints its days as the game will
// play them, its expectations and warnings; new writes a file that states what a seed's plain
// world holds, ready to edit.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "exercise/exercise_days.h"
#include "exercise/exercise_reader.h"
#include "platform/message_text.h"
#include "program/command_line.h"
#include "program/exercise_setup.h"
#include "program/session_setup.h"
#include "program/tool_output.h"
#include "tools/exercise/drawn_exercise.h"
#include "tools/exercise/exercise_timeline.h"
#include "tools/exercise/exercise_warnings.h"
#include "tools/exercise/timeline_text.h"

namespace {

constexpr const char* kProgram = "krenot-exercise";
constexpr int kRefusedStatus = 1;
// The usage text states this number too, so the two change together.
constexpr int kDefaultNewDays = 3;

constexpr const char* kUsage =
    "usage: krenot-exercise check FILE [--days D]\n"
    "       krenot-exercise new --seed N [--days D] [-o FILE [--force]]\n"
    "       krenot-exercise --help | --version\n"
    "check reads an exercise file (krenot-exercise(5)); a refused one is said as\n"
    "FILE:LINE:COLUMN: what is wrong, with status 1. A sound one prints its days 1 to D (by\n"
    "default the last day the file names) as the game plays them, then its expectations and\n"
    "warnings. A day's hidden events come one a line, each marked [file] (the file sets it) or\n"
    "[seed] (the seed's plain world draws it):\n"
    "  accident  enterprise E: day D HH:MM to day D HH:MM, level L\n"
    "  raised    enterprise E: L from HH:MM to HH:MM (above the permitted emission, no accident)\n"
    "  station   station S: out of order from HH:MM or since day D HH:MM, to HH:MM or until\n"
    "            repaired\n"
    "  weather   08:00, 15:00, 22:00, завтра 15:00: temperature, pressure, the report's wind\n"
    "            word (Безветрие at 0.5 m/s and below), speed\n"
    "  calm      the o'clock hours at which the wind is calm, or none\n"
    "  rain      the first and the last minute of rain, or none\n"
    "A warning names the file's line: an expectation that the days or the timetables of the\n"
    "labs and the crew leave no way to meet, a seed's own accident the game drops for a fact.\n"
    "new writes an exercise file that states with exact values what the plain world of seed N\n"
    "(0 to 999999999; a seed is taken modulo 32768, so 0 and 32768 play the same game) holds\n"
    "on days 1 to D (3 unless given, at most 99), every fact a table commented out, ready to\n"
    "take in or edit. It goes to standard output unless -o names a FILE, which it does not\n"
    "overwrite without --force.\n"
    "Statuses: 0 done, 1 a refused exercise, 2 a usage error or a file that cannot be read,\n"
    "3 output that could not be written.\n";

// The words after the command, behind the program's name.
std::vector<const char*> CommandWords(int argc, char** argv) {
  // The program's name stays in front so that Parse gets the shape of main's own argv, with only
  // the command taken out: "krenot-exercise check FILE --days 3" becomes "krenot-exercise FILE
  // --days 3". The pointers are argv's own, not copies.
  std::vector<const char*> words = {argv[0]};
  for (int k = 2; k < argc; ++k) words.push_back(argv[k]);
  return words;
}

// Takes bare digits only, without sign or space: "7" and "07" give 7, while "0", "100" and "+5"
// give nothing and lead to the caller's usage error.
std::optional<int> ParseDays(const std::string& text) {
  // At most two characters pass, which is room enough for the last day, 99, and keeps std::stoi
  // below from ever overflowing or throwing.
  if (text.empty() || text.size() > 2) return std::nullopt;
  for (const char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  const int days = std::stoi(text);
  if (days < 1 || days > kExerciseLastDay) return std::nullopt;
  return days;
}

// Returns the status for main. Success is known only after Finish, since a write may fail as late
// as that; name is what the message calls the output.
int Write(ToolOutput out, const std::string& text, const std::string& name) {
  Put(out, text);
  if (Finish(out)) return 0;
  std::fprintf(stderr, "%s: %s\n", kProgram, OutputProblemText(out, name).c_str());
  return kOutputFailedStatus;
}

// Goes from the command line to the file, its exercise, its days and the text, and leaves at the
// first step that fails. The text is put together whole before any of it is written, so a refused
// exercise prints nothing to standard output.
int Check(int argc, char** argv) {
  std::optional<std::string> file;
  std::optional<std::string> daysText;
  CommandLine line(kProgram, kUsage);
  line.Value("--days", daysText, "--days needs a number");
  line.Script(file, false);
  const std::vector<const char*> words = CommandWords(argc, argv);
  // A status from Parse ends the run here; no status means the words were taken in and the command
  // goes on.
  if (const std::optional<int> status = line.Parse(static_cast<int>(words.size()), words.data()))
    return *status;
  if (!file) return line.UsageError("check needs an exercise FILE");
  std::optional<int> days;
  // The assignment inside the condition is meant: it fills days and tests it at once. Without
  // --days the value stays empty and the file's last named day is used below.
  if (daysText && !(days = ParseDays(*daysText)))
    return line.UsageError("--days takes a whole number from 1 to 99, not " + Quoted(*daysText));

  const ScriptFile read = ReadLimitedFile(*file, kMaxExerciseBytes);
  if (read.problem != ScriptFile::Problem::kNone) {
    // ReadExerciseFile is called here for the wording of its error alone; the exercise itself is
    // read from the text already in memory.
    std::fprintf(stderr, "%s: %s\n", kProgram, ReadExerciseFile(*file).error.c_str());
    return 2;
  }
  const ExerciseReading reading = ReadExercise(read.text, *file);
  if (!reading.exercise) {
    // Printed without the program's name in front, because the usage promises a line that begins
    // with FILE:LINE:COLUMN.
    std::fprintf(stderr, "%s\n", reading.error.c_str());
    return kRefusedStatus;
  }
  ExerciseDays exerciseDays(*reading.exercise);
  // --days limits the printed days only. The warnings work from the file's own days, so with
  // --days 1 an expectation of day 3 is still listed and still warned about.
  const std::vector<TimelineDay> timeline =
      BuildTimeline(exerciseDays, days.value_or(LastNamedDay(*reading.exercise)));
  const std::vector<ExerciseWarning> warnings = ExerciseWarnings(exerciseDays);
  // Warnings do not change the status: an exercise that reads well ends with 0 however many it
  // has.
  return Write(StandardOutput(), CheckText(*reading.exercise, *file, timeline, warnings),
               "standard output");
}

int New(int argc, char** argv) {
  std::optional<std::int32_t> seed;
  std::optional<std::string> daysText;
  std::optional<std::string> output;
  bool force = false;
  CommandLine line(kProgram, kUsage);
  line.Seed(seed, "a whole number from 0 to 999999999");
  line.Value("--days", daysText, "--days needs a number");
  line.Value("-o", output, "-o needs a file name");
  line.Flag("--force", force);
  const std::vector<const char*> words = CommandWords(argc, argv);
  if (const std::optional<int> status = line.Parse(static_cast<int>(words.size()), words.data()))
    return *status;
  if (!seed) return line.UsageError("new needs --seed N");
  // Standard output has nothing to overwrite, so --force without -o is refused rather than passed
  // over.
  if (force && !output) return line.UsageError("--force goes with -o");
  std::optional<int> days;
  if (daysText && !(days = ParseDays(*daysText)))
    return line.UsageError("--days takes a whole number from 1 to 99, not " + Quoted(*daysText));

  // Drawn before the output is touched, so the file is opened with its whole content ready.
  const std::string text = DrawnExerciseFile(*seed, days.value_or(kDefaultNewDays));
  if (!output) return Write(StandardOutput(), text, "standard output");
  std::error_code ignored;
  // Only a regular file is held back; a device or a pipe can be named without --force. The
  // error_code form answers false instead of throwing when the path cannot be examined, and a
  // failure to write then comes out through Write.
  if (!force && std::filesystem::is_regular_file(*output, ignored)) {
    std::fprintf(stderr, "%s: '%s' exists already; --force overwrites it\n", kProgram,
                 Escaped(*output).c_str());
    return 2;
  }
  return Write(OutputFile(*output), text, "'" + Escaped(*output) + "'");
}

}  // namespace

int main(int argc, char** argv) {
  // Without the test for argc, a call with no words would build the string from the null pointer
  // that ends argv.
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "check") return Check(argc, argv);
  if (command == "new") return New(argc, argv);
  CommandLine line(kProgram, kUsage);
  // A plain word that is no command is named in the error. Words that begin with a dash go on to
  // the general command line, which answers --help and --version.
  if (!command.empty() && command[0] != '-')
    return line.UsageError("unknown command " + Quoted(command) +
                           ": the commands are check and new");
  if (const std::optional<int> status = line.Parse(argc, argv)) return *status;
  // Reached when Parse found nothing to end the run with, as in a call without words.
  return line.UsageError("a command is needed: check or new");
}
