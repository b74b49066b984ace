#pragma once

#include <string>
#include <vector>

#include "frame/game.h"
#include "platform/scripted_terminal.h"
#include "run/game_watcher.h"

// The keys that carry a new game past start-up to its first main menu: the title, the
// introduction, the key legend and the instruction pages (left with Esc).
inline const std::string kStartUpKeys = "Space Space Space Esc ";

// Drives the console (or the whole game) headless: keys from a script, the screen in memory.
class Harness {
 public:
  // Attaches a scripted terminal holding the keys of the script (see ParseKeyScript); the data
  // files are read from the build's data folder.
  explicit Harness(const std::string& script = "");
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  ScriptedTerminal& terminal() { return terminal_; }
  void Keys(const std::string& script);

  // Runs the whole game with this seed until the script runs out (or the game ends); returns the
  // exit status, or -1 when the script ran out.
  int RunGame(int seed = 0);
  // The same, the game told to this watcher.
  int RunGame(int seed, GameWatcher& watcher);
  // The same with any options (an exercise).
  int RunGame(const GameOptions& options);
  // The same with the seed taken from the scripted terminal's clock.
  int RunGameFromClock();

  // The game as start-up leaves it, without the start-up screens and their keys: day 1 at 07:00
  // of this seed's scenario, the main menu defined and the map on the screen. Operations can then
  // be called directly, after a test has set the world up as it needs.
  static void StartDayOne(int seed = 0);

  // The console's own screen (not the last presented one), as UTF-8 text and attribute bytes.
  static std::string Row(int row);  // 1-based, full width
  static std::string Text(int column, int row, int length);
  static int Attr(int column, int row);
  static std::vector<std::string> Rows();

 private:
  ScriptedTerminal terminal_;
};

// The arrow keys that carry the map cursor from its starting cell (34, 12) to a screen cell, and
// those to a map point (column 2X + 1, row 23 - Y), each followed by a blank.
std::string MapPathTo(int column, int row);
std::string MapPathToPoint(int x, int y);

// Compares the console's screen with tests/golden/NAME.txt (its rows as UTF-8 text) and NAME.attr
// (its colours as a colour layer, see tools/image_builder/colour_layer.h, compared cell by cell).
// On a mismatch writes NAME.actual.txt/.attr into the build's golden-actual folder and fails;
// KRENOT_UPDATE_GOLDEN=1 rewrites the goldens that differ.
void ExpectGoldenScreen(const std::string& name);

// Compares text with the golden file tests/golden/NAME (NAME may name a subfolder). On a mismatch
// writes the text into the build's golden-actual folder, as NAME with ".actual" before its
// extension, and fails; KRENOT_UPDATE_GOLDEN=1 rewrites the golden.
void ExpectGoldenFile(const std::string& name, const std::string& text);
