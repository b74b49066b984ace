// krenot in a web page: the game on the page's screen (platform/web), its five data files built
// into the bundle. The page passes ?seed=N on as --seed N; without it the game takes the seed from
// the browser's clock, as it takes it from the system's. The page stays open after the game ends,
// showing that it has.
#include <cstdint>
#include <optional>
#include <string>

#include "frame/game.h"
#include "frame/play_session.h"
#include "platform/data_files.h"
#include "platform/key_script.h"
#include "platform/recording_terminal.h"
#include "platform/web/web_terminal.h"
#include "program/seed_to_recording.h"

namespace {

// The folder the bundle's data files are mounted at.
constexpr const char* kBundledData = "/data";

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::int32_t> seed;
  if (argc == 3 && std::string(argv[1]) == "--seed") {
    seed = ParseSeed(argv[2]);
    if (!seed) {
      ShowGameOver(
          2, std::string("?seed= takes a whole number from 0 to 999999999, not '") + argv[2] + "'");
      return 2;
    }
  } else if (argc != 1) {
    ShowGameOver(2, "the page passes only --seed N");
    return 2;
  }
  SetDataDirectories({kBundledData});
  // They outlive main: the page still downloads the session after the game has ended. The page
  // learns the scenario when start-up chooses it, from the clock as ever or from ?seed=.
  static SessionRecording recording;
  static WebTerminal page(recording);
  static RecordingTerminal terminal(page, recording);
  static SeedToRecording seedToRecording(recording);
  GameOptions options;
  options.seed = seed;
  options.watcher = &seedToRecording;
  const SessionResult result = PlaySession(terminal, options);
  ShowGameOver(result.status, result.message);
  return result.status;
}
