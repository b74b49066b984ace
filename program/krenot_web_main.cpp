// krenot in a web page: the game on the page's screen (platform/web), its five data files and the
// site's exercises built into the bundle. The page passes ?seed=N on as --seed N and
// ?exercise=NAME as --exercise NAME; without either the game takes the seed from the browser's
// clock, as it takes it from the system's. A class game brings its lesson's exercise as a file the
// page has written (--exercise-file PATH), and the keys played so far (--keys PATH, a key script
// with their times), which the game plays again unseen before the trainee goes on. The page stays
// open after the game ends, showing that it has.
#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "frame/game.h"
#include "frame/play_session.h"
#include "platform/data_files.h"
#include "platform/key_script.h"
#include "platform/message_text.h"
#include "platform/recording_contents.h"
#include "platform/recording_terminal.h"
#include "platform/resuming_terminal.h"
#include "platform/web/web_terminal.h"
#include "program/exercise_setup.h"
#include "program/seed_to_recording.h"
#include "program/site_exercises.h"

namespace {

// The folder the bundle's data files are mounted at.
constexpr const char* kBundledData = "/data";

// The page's options; a refusal ends the game at once with the message.
struct PageOptions {
  std::optional<std::int32_t> seed;
  ExerciseFile exercise;
  std::vector<RecordedStep> keys;
  std::string refusal;
};

constexpr const char* kOptions[] = {"--seed", "--exercise", "--exercise-file", "--keys"};

// The text of a file of the page's, or nothing.
std::optional<std::string> FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), {});
}

void ReadScenario(const std::optional<std::string>& seedText,
                  const std::optional<std::string>& name,
                  const std::optional<std::string>& exerciseFile, PageOptions& page) {
  if ((seedText ? 1 : 0) + (name ? 1 : 0) + (exerciseFile ? 1 : 0) > 1) {
    page.refusal = seedText ? "?seed= goes against the exercise's own seed"
                            : "the page plays one exercise, of the site or of a file";
  } else if (seedText) {
    page.seed = ParseSeed(*seedText);
    if (!page.seed)
      page.refusal = "?seed= takes a whole number from 0 to 999999999, not '" + *seedText + "'";
  } else if (name && !IsSiteExerciseName(*name)) {
    page.refusal =
        "?exercise= takes the name of one of the site's exercises (letters, digits, - and _), "
        "not " +
        Quoted(*name);
  } else if (name || exerciseFile) {
    const std::string path =
        name ? std::string(kSiteExercisesFolder) + "/" + *name + ".toml" : *exerciseFile;
    struct stat file;
    if (stat(path.c_str(), &file) != 0) {
      page.refusal = name ? "the site has no exercise " + Quoted(*name)
                          : "the page wrote no exercise file " + Quoted(path);
    } else {
      page.exercise = ReadExerciseFile(path);
      if (!page.exercise.exercise) page.refusal = page.exercise.error;
    }
  }
}

PageOptions ReadPageOptions(int argc, char** argv) {
  PageOptions page;
  std::optional<std::string> values[std::size(kOptions)];
  for (int i = 1; i < argc; i += 2) {
    const std::string option = argv[i];
    const auto known = std::find(std::begin(kOptions), std::end(kOptions), option);
    if (i + 1 == argc || known == std::end(kOptions) || values[known - std::begin(kOptions)]) {
      page.refusal =
          "the page passes only --seed N, --exercise NAME, --exercise-file PATH and --keys PATH";
      return page;
    }
    values[known - std::begin(kOptions)] = argv[i + 1];
  }
  ReadScenario(values[0], values[1], values[2], page);
  if (!page.refusal.empty() || !values[3]) return page;
  const std::optional<std::string> keys = FileText(*values[3]);
  std::string error;
  if (!keys) {
    page.refusal = "the page wrote no keys file " + Quoted(*values[3]);
  } else if (!ReadTimedKeys(*keys, page.keys, error)) {
    page.refusal = "the keys played so far do not read: " + error;
  }
  return page;
}

// The index entry of the exercise played, for the page to show its title and briefing.
std::string exerciseEntry = "[]";

}  // namespace

// Called by the page's script: the site's index (program/site_exercises.h) of the exercise being
// played, one entry named "file" when it came from a file; "[]" when none or before the start.
extern "C" EMSCRIPTEN_KEEPALIVE const char* krenot_exercise_entry() {
  return exerciseEntry.c_str();
}

int main(int argc, char** argv) {
  const PageOptions options = ReadPageOptions(argc, argv);
  if (!options.refusal.empty()) {
    ShowGameOver(2, options.refusal);
    return 2;
  }
  SetDataDirectories({kBundledData});
  // They outlive main: the page still downloads the session after the game has ended. The page
  // learns the scenario when start-up chooses it, from the clock as ever, from ?seed= or from the
  // exercise, which the recording's header then carries whole.
  static SessionRecording recording;
  static WebTerminal page(recording);
  static RecordingTerminal terminal(page, recording);
  static SeedToRecording seedToRecording(recording);
  GameOptions game;
  game.seed = options.seed;
  game.watcher = &seedToRecording;
  if (options.exercise.exercise) {
    recording.SetHeader(ExerciseHeaderLines(options.exercise.text));
    game.exercise = &*options.exercise.exercise;
    exerciseEntry = SiteExerciseIndex({SiteExercise{"file", *options.exercise.exercise}});
  }
  // Keys played before (a class game taken up again) go first, unseen, into the recording with
  // the times they had; the trainee's own follow them, timed on from the last.
  const std::vector<RecordedStep>& replayed = options.keys;
  recording.ContinueFrom(LastKeyTime(replayed));
  ResumingTerminal resumer(terminal, ScriptSteps(replayed),
                           [&replayed](std::size_t step, const KeyPress& key) {
                             recording.Replayed(key, replayed[step].time);
                           });
  const SessionResult result = PlaySession(resumer, game);
  ShowGameOver(result.status, result.message);
  return result.status;
}
