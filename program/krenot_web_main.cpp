// krenot in a web page: the game on the page's screen (platform/web), its five data files and the
// site's exercises built into the bundle. The page passes ?seed=N on as --seed N and
// ?exercise=NAME as --exercise NAME; without either the game takes the seed from the browser's
// clock, as it takes it from the system's. The page stays open after the game ends, showing that
// it has.
#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

#include "frame/game.h"
#include "frame/play_session.h"
#include "platform/data_files.h"
#include "platform/key_script.h"
#include "platform/message_text.h"
#include "platform/recording_terminal.h"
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
  std::string refusal;
};

PageOptions ReadPageOptions(int argc, char** argv) {
  PageOptions page;
  std::optional<std::string> seedText;
  std::optional<std::string> name;
  for (int i = 1; i < argc; i += 2) {
    const std::string option = argv[i];
    std::optional<std::string>& value = option == "--seed" ? seedText : name;
    if (i + 1 == argc || (option != "--seed" && option != "--exercise") || value) {
      page.refusal = "the page passes only --seed N and --exercise NAME";
      return page;
    }
    value = argv[i + 1];
  }
  if (seedText && name) {
    page.refusal = "?seed= goes against the exercise's own seed";
  } else if (seedText) {
    page.seed = ParseSeed(*seedText);
    if (!page.seed)
      page.refusal = "?seed= takes a whole number from 0 to 999999999, not '" + *seedText + "'";
  } else if (name && !IsSiteExerciseName(*name)) {
    page.refusal =
        "?exercise= takes the name of one of the site's exercises (letters, digits, - and _), "
        "not " +
        Quoted(*name);
  } else if (name) {
    const std::string path = std::string(kSiteExercisesFolder) + "/" + *name + ".toml";
    struct stat file;
    if (stat(path.c_str(), &file) != 0) {
      page.refusal = "the site has no exercise " + Quoted(*name);
    } else {
      page.exercise = ReadExerciseFile(path);
      if (!page.exercise.exercise) page.refusal = page.exercise.error;
    }
  }
  return page;
}

}  // namespace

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
  }
  const SessionResult result = PlaySession(terminal, game);
  ShowGameOver(result.status, result.message);
  return result.status;
}
