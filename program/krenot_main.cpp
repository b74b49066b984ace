// krenot: the game on a real terminal; the data files are read from the current folder first,
// then from the build's or the installed data folder. Without options it reads nothing of the
// command line's and writes no file. With --resume it plays a recording's keys again unseen and
// hands the game over where they leave it.
// Exit statuses: 0 End, 1 a data file that cannot be read, 2 a usage or environment error or a
// recording that cannot be written, 128 + n killed by signal n. After End or a signal asked for it
// says the session's last word on standard error (program/session_summary.h).
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "frame/game.h"
#include "frame/play_session.h"
#include "platform/data_files.h"
#include "platform/fatal.h"
#include "platform/key_script.h"
#include "platform/message_text.h"
#include "platform/ncurses/fatal_report.h"
#include "platform/ncurses/ncurses_terminal.h"
#include "platform/ncurses/screen_guard.h"
#include "platform/recording_terminal.h"
#include "platform/resuming_terminal.h"
#include "program/briefing.h"
#include "program/command_line.h"
#include "program/exercise_setup.h"
#include "program/resume_setup.h"
#include "program/seed_to_recording.h"
#include "program/session_ending.h"
#include "program/session_setup.h"
#include "program/session_summary.h"

namespace {

constexpr const char* kUsage =
    "usage: krenot [--record FILE [--force] [--name NAME]] [--seed N | --exercise FILE]\n"
    "       krenot --resume FILE [--at N --record NEW [--force] [--name NAME]]\n"
    "       krenot --help | --version\n"
    "Runs the game in this terminal, which needs a UTF-8 locale and at least 80x25 cells.\n"
    "The End key leaves (on a Mac keyboard without one: Fn+Right, with Shift in Terminal.app).\n"
    "\n"
    "  --record FILE  also write the session to FILE as it is played: the seed and every key,\n"
    "                 a script that krenot-replay and krenot-debrief read back\n"
    "  --force        let --record overwrite a FILE that exists\n"
    "  --name NAME    the trainee's name, which the new recording carries (at most 60\n"
    "                 characters, on one line)\n"
    "  --seed N       play the scenario of seed N (0 to 999999999) instead of the clock's,\n"
    "                 so that a class can play the same days; a seed is taken modulo 32768,\n"
    "                 so 0 and 32768 play the same game\n"
    "  --exercise FILE  play the exercise an instructor wrote in FILE (krenot-exercise(5)):\n"
    "                 its briefing first, then its days; a recording carries it whole\n"
    "  --resume FILE  go on with the session recorded in FILE, interrupted before End: its keys\n"
    "                 are played again unseen, then the game is yours where it stood and the\n"
    "                 new keys go on at the end of FILE\n"
    "  --at N         with --resume and --record NEW: play the recording's keys before its key\n"
    "                 N again (N from 1) and go on from there into NEW; FILE stays as it is\n"
    "  --help         print this text\n"
    "  --version      print the version\n";

// The session's recording: a new FILE (with --resume --at, the session gone on from), or the
// resumed FILE itself to append to. Nothing when it cannot be had, problem saying why.
std::unique_ptr<SessionRecording> OpenRecording(
    const std::optional<std::string>& record, bool force, const std::optional<std::string>& resume,
    const std::optional<std::string>& name, const Resumption& resumption,
    const ExerciseFile& exercise, std::string& problem) {
  const std::int64_t lastTime = LastKeyTime(resumption.replayed);
  if (!record)
    return SessionRecording::Append(*resume, resumption.recording.seed, lastTime, problem);
  // A folder or a FIFO of that name is refused by the recording itself, which says what it is.
  std::error_code ignored;
  if (!force && std::filesystem::is_regular_file(*record, ignored)) {
    problem = "'" + *record + "' exists already; --force overwrites it";
    return nullptr;
  }
  if (resume && std::filesystem::equivalent(*record, *resume, ignored)) {
    problem = "--record NEW is to be another file than '" + Escaped(*resume) + "'";
    return nullptr;
  }
  std::unique_ptr<SessionRecording> recording = SessionRecording::Create(*record, force, problem);
  if (!recording) return nullptr;
  if (resume) {
    recording->SetHeader(ResumedHeader(resumption.recording.header, name));
    recording->ContinueFrom(lastTime);
  } else {
    recording->SetHeader((name ? NameHeaderLine(*name) : "") +
                         (exercise.exercise ? ExerciseHeaderLines(exercise.text) : ""));
  }
  return recording;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::string> record;
  bool force = false;
  std::optional<std::int32_t> seed;
  CommandLine line("krenot", kUsage);
  line.Value("--record", record, "--record needs a file name");
  line.Flag("--force", force);
  line.Seed(seed, "a whole number from 0 to 999999999");
  std::optional<std::string> exerciseFile;
  line.Value("--exercise", exerciseFile, "--exercise needs a file name");
  std::optional<std::string> resume;
  line.Value("--resume", resume, "--resume needs a file name");
  std::optional<std::string> atText;
  line.Value("--at", atText);
  std::optional<std::string> name;
  line.Value("--name", name);
  if (const std::optional<int> status = line.Parse(argc, argv)) return *status;
  if (resume && (seed || exerciseFile))
    return line.UsageError("--resume plays the recording's own seed and exercise");
  if (resume && record && !atText)
    return line.UsageError("--resume goes on in its own file; --record NEW goes with --at N");
  if (atText && !resume) return line.UsageError("--at goes with --resume");
  if (atText && !record)
    return line.UsageError("--at N goes on into a new recording: --record NEW");
  if (force && !record) return line.UsageError("--force goes with --record");
  if (name && !record) return line.UsageError("--name goes into a new recording: with --record");
  if (seed && exerciseFile) return line.UsageError("--seed goes against the exercise's own seed");
  std::optional<std::int64_t> at;
  if (atText) {
    at = ParseDigits(*atText, 8);
    if (!at || *at < 1)
      return line.UsageError("--at takes the number of a key from 1, not " + Quoted(*atText));
  }
  if (name) {
    if (const std::string problem = NameProblem(*name); !problem.empty())
      return line.UsageError("--name " + Quoted(*name) + " " + problem);
  }
  ExerciseFile exercise;
  if (exerciseFile) {
    exercise = ReadExerciseFile(*exerciseFile);
    if (!exercise.exercise) {
      std::fprintf(stderr, "krenot: %s\n", exercise.error.c_str());
      return 2;
    }
  }
  SetDataDirectories(GameDataFolders());
  // Before the terminal is taken: a bad data file is said at once, not after the title pages.
  if (const std::optional<int> status = CheckDataFiles("krenot")) return *status;

  // A session to go on with is checked whole, played headless, before anything is written.
  std::string problem;
  Resumption resumption;
  if (resume) {
    if (!PrepareResumption(*resume, at, resumption, problem)) {
      std::fprintf(stderr, "krenot: %s\n", problem.c_str());
      return 2;
    }
    seed = resumption.recording.seed;
    exercise = std::move(resumption.exercise);
  }

  // The file is made before the terminal is taken: a session that could not be kept is not
  // started.
  std::unique_ptr<SessionRecording> recording;
  if (record || resume) {
    recording = OpenRecording(record, force, resume, name, resumption, exercise, problem);
    if (!recording) {
      std::fprintf(stderr, "krenot: %s\n", problem.c_str());
      return 2;
    }
    if (!record) record = resume;
  }
  // A limit on the size of files then fails a write, which stops the game with a message,
  // instead of killing it.
  if (recording) std::signal(SIGXFSZ, SIG_IGN);

  // A session taken up again was briefed when it began.
  if (exercise.exercise && !resume && !ShowBriefing(*exercise.exercise)) {
    if (recording) recording->Discard();
    return 0;
  }
  const std::unique_ptr<NcursesTerminal> terminal = NcursesTerminal::Open(problem);
  if (!terminal) {
    if (recording) recording->Discard();
    std::fprintf(stderr, "krenot: %s\n", problem.c_str());
    return 2;
  }
  std::optional<RecordingTerminal> recorder;
  std::optional<SeedToRecording> seedWatcher;
  GameOptions game;
  game.seed = seed;
  if (exercise.exercise) game.exercise = &*exercise.exercise;
  if (recording) {
    recorder.emplace(*terminal, *recording);
    seedWatcher.emplace(*recording);
    NoteSignalsIn(recording->fd(),
                  [](int signal) { return SessionRecording::EndingLine(SignalEnding(signal)); });
  }
  Terminal& played = recorder ? static_cast<Terminal&>(*recorder) : *terminal;
  // Into a new recording the keys played again are written as they had been, with their times.
  const std::vector<RecordedStep>& replayed = resumption.replayed;
  std::optional<ResumingTerminal> resumer;
  if (resume) {
    ResumingTerminal::Fed copy;
    if (at) {
      copy = [&recording, &replayed](std::size_t step, const KeyPress& key) {
        recording->Replayed(key, replayed[step].time);
      };
    }
    resumer.emplace(played, ScriptSteps(replayed), std::move(copy));
  }
  // The last word is kept ready for a signal, and brought up to date by every report.
  SayOnSignal(SessionSummaryLine({}, record));
  ReportTally tally(
      seedWatcher ? static_cast<GameWatcher&>(*seedWatcher) : QuietWatcher(),
      [&record](const ReportsFiled& reports) { SayOnSignal(SessionSummaryLine(reports, record)); });
  game.watcher = &tally;
  const SessionResult result =
      PlaySession(resumer ? static_cast<Terminal&>(*resumer) : played, game);
  SayOnSignal("");
  if (recording) {
    StopNotingSignals();
    recording->End(SessionEnding(result));
  }
  int status = result.status;
  if (result.ending == SessionResult::Ending::kFatal)
    status = ReportFatalError(*terminal, FatalError(result.message, result.status), stderr);
  terminal->Restore();
  // After End, on the size notice too; an error has said its own line instead.
  const bool leftWithEnd =
      result.ending == SessionResult::Ending::kEnd ||
      (result.ending == SessionResult::Ending::kFatal && result.message.empty());
  if (leftWithEnd)
    std::fprintf(stderr, "%s\n", SessionSummaryLine(tally.reports(), record).c_str());
  // A failure during play has stopped the game and been said; one after it (the last line) not.
  if (recording && !recording->problem().empty() && !recorder->stopped()) {
    std::fprintf(stderr, "krenot: the recording is incomplete: %s\n", recording->problem().c_str());
    status = 2;
  }
  return status;
}
