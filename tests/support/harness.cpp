/*
 * Lets tests run the game without a real terminal: scripted keys go in, and the console's screen
 * in memory is read back as text and attributes or compared with golden files. The constructor
 * prepares the global state and attaches its terminal; a test then plays a session, or sets up day
 * one and calls operations itself. The screen functions read the one global console, so they judge
 * whatever was drawn last. A golden comparison ends in one routine that rewrites the golden or
 * leaves the actual version in the build tree.
 */
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "console/console.h"
#include "console/text_window.h"
#include "encoding/cp866.h"
#include "frame/game.h"
#include "frame/play_session.h"
#include "platform/data_files.h"
#include "platform/fatal.h"
#include "run/selections.h"
#include "tools/image_builder/colour_layer.h"
#include "world/daily_update.h"
#include "world/scenario.h"
#include "world/world_state.h"

Harness::Harness(const std::string& script) {
  SetDataDirectories({KRENOT_DATA_DIR});
  ResetRun();
  Keys(script);
  AttachTerminal(&terminal_);
}

Harness::~Harness() {
  // Detached here because the member terminal is destroyed right after this body, and the console
  // must not be left with a pointer to it.
  AttachTerminal(nullptr);
}

void Harness::Keys(const std::string& script) {
  // The whole script is parsed before a step is added, so a bad script leaves the terminal's steps
  // as they were.
  std::vector<ScriptStep> steps;
  std::string error;
  if (!ParseKeyScript(script, steps, error)) {
    ADD_FAILURE() << "bad key script: " << error;
    return;
  }
  for (const ScriptStep& step : steps) terminal_.Add(step);
}

namespace {

// A fatal error goes on to the test, which may expect it, as it would end the program.
int Run(ScriptedTerminal& terminal, const GameOptions& options) {
  const SessionResult result = PlaySession(terminal, options);
  switch (result.ending) {
    case SessionResult::Ending::kEnd:
      return result.status;
    case SessionResult::Ending::kScriptEnded:
      return -1;
    case SessionResult::Ending::kFatal:
      // Leaves the switch for the throw below; the other two endings have returned.
      break;
  }
  throw FatalError(result.message, result.status);
}

}  // namespace

int Harness::RunGame(int seed) {
  GameOptions options;
  options.seed = seed;
  return Run(terminal_, options);
}

int Harness::RunGame(int seed, GameWatcher& watcher) {
  GameOptions options;
  options.seed = seed;
  options.watcher = &watcher;
  return Run(terminal_, options);
}

int Harness::RunGame(const GameOptions& options) {
  return Run(terminal_, options);
}

int Harness::RunGameFromClock() {
  return Run(terminal_, GameOptions{});
}

void Harness::StartDayOne(int seed) {
  // Set before the scenario is drawn, which depends on it. The map comes last, on a cleared screen
  // and after the daily update.
  RandomSeed = seed;
  SetWindow(kWholeScreen);
  SetColours(kBlue, kWhite);
  ClearWindow();
  InitScenario();
  DailyUpdate();
  BuildMainMenu();
  ShowGameMap();
}

std::string Harness::Text(int column, int row, int length) {
  std::string out;
  // Stops at the console's width, so the text can be shorter than asked: on forty columns, five
  // cells from column 38 give three. Its size in bytes can be larger than its number of cells, as
  // it is UTF-8.
  for (int c = column; c < column + length && c <= Console.columns; ++c) {
    const std::uint8_t ch = CellChar(c, row);
    AppendUtf8(out, ch == 0 ? U' ' : Cp866ToUnicode(ch));
  }
  return out;
}

std::string Harness::Row(int row) {
  return Text(1, row, Console.columns);
}

int Harness::Attr(int column, int row) {
  return CellAttribute(column, row);
}

std::vector<std::string> Harness::Rows() {
  std::vector<std::string> rows;
  for (int r = 1; r <= kScreenRows; ++r) rows.push_back(Row(r));
  return rows;
}

std::string MapPathTo(int column, int row) {
  std::string keys;
  const auto repeat = [&keys](const char* key, int n) {
    // A count of zero or less adds nothing, so of two opposite keys at most one is written: cell
    // (36, 10) gives "Right*2 Up*2 " and the starting cell an empty string.
    if (n > 0) keys += std::string(key) + "*" + std::to_string(n) + " ";
  };
  repeat("Right", column - 34);
  repeat("Left", 34 - column);
  repeat("Down", row - 12);
  repeat("Up", 12 - row);
  return keys;
}

std::string MapPathToPoint(int x, int y) {
  // Y grows upwards and rows downwards: point (1, 1) is cell (3, 22), reached with Left*31 and
  // Down*10.
  return MapPathTo(2 * x + 1, 23 - y);
}

namespace {

// The attribute of every cell of the console's screen; columns past its width stay 0.
ColourCells ScreenColours() {
  ColourCells cells{};
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= Console.columns; ++c)
      cells[static_cast<std::size_t>((r - 1) * 80 + c - 1)] = CellAttribute(c, r);
  }
  return cells;
}

bool SameColours(const ColourCells& a, const ColourCells& b) {
  for (std::size_t r = 0; r < kLayerRows; ++r) {
    // Columns past the console's width are skipped: on a forty-column screen whatever the golden
    // holds there does not count.
    for (std::size_t c = 0; c < static_cast<std::size_t>(Console.columns); ++c) {
      if (a[r * kLayerColumns + c] != b[r * kLayerColumns + c]) return false;
    }
  }
  return true;
}

std::string TextRows() {
  std::string out;
  for (const std::string& row : Harness::Rows()) out += row + '\n';
  return out;
}

std::string ReadAll(const std::string& path) {
  // A file that cannot be opened reads as an empty string, so a golden that does not exist yet is
  // a mismatch with a screen's text.
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteAll(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
}

bool Updating() {
  const char* update = std::getenv("KRENOT_UPDATE_GOLDEN");
  return update != nullptr && std::string(update) == "1";
}

// Where a golden file lives, and where its actual version goes on a mismatch: the build tree,
// so the sources stay as checked out, under the same name with ".actual" before the extension.
struct GoldenPlace {
  std::string golden;
  std::string actual;
};

GoldenPlace PlaceOf(const std::string& name) {
  const std::filesystem::path relative(name);
  // For example "title/day.txt" becomes "title/day.actual.txt".
  const std::filesystem::path actual =
      relative.parent_path() /
      (relative.stem().string() + ".actual" + relative.extension().string());
  return {std::string(KRENOT_SOURCE_DIR) + "/tests/golden/" + name,
          std::string(KRENOT_BINARY_DIR) + "/golden-actual/" + actual.string()};
}

// Compares one golden file, given whether it matches and the text to write when it does not.
// Returns whether it matched (or was rewritten).
bool Settle(const GoldenPlace& place, bool matches, const std::string& actual) {
  if (Updating()) {
    if (!matches) WriteAll(place.golden, actual);
    // Clears away the leftover of an earlier mismatch; when there is none, the failure to remove
    // it is ignored.
    std::remove(place.actual.c_str());
    return true;
  }
  if (matches) {
    std::remove(place.actual.c_str());
    return true;
  }
  WriteAll(place.actual, actual);
  return false;
}

}  // namespace

void ExpectGoldenFile(const std::string& name, const std::string& text) {
  const GoldenPlace place = PlaceOf(name);
  if (!Settle(place, ReadAll(place.golden) == text, text))
    ADD_FAILURE() << "differs from golden " << name << " (see " << place.actual
                  << "; KRENOT_UPDATE_GOLDEN=1 rewrites the golden)";
}

void ExpectGoldenScreen(const std::string& name) {
  const GoldenPlace text = PlaceOf(name + ".txt");
  const GoldenPlace colours = PlaceOf(name + ".attr");
  const std::string rows = TextRows();
  // A mismatch does not return here, so that one run can write both the text and the colours.
  const bool textMatches = Settle(text, ReadAll(text.golden) == rows, rows);

  // The colours are compared cell by cell, so the legend's keys and comments are free; a layer
  // written for a mismatch keeps the golden's keys, so the two differ only where the colours do.
  ColourLayer golden;
  // A golden that does not read leaves a problem text: the colours then count as different, the
  // legend starts afresh and the text joins the failure message.
  const std::string problem = ReadColourLayer(colours.golden, ReadAll(colours.golden), golden);
  const ColourCells cells = ScreenColours();
  const std::optional<std::string> layer =
      WriteColourLayer(cells, static_cast<std::size_t>(Console.columns),
                       {"Colours of the golden screen " + name + ".txt, one key per cell."},
                       problem.empty() ? golden.legend : ColourLegend{});
  if (!layer) {
    ADD_FAILURE() << "the screen holds more colours than a colour layer has keys";
    return;
  }
  const bool coloursMatch =
      Settle(colours, problem.empty() && SameColours(cells, golden.cells), *layer);
  if (textMatches && coloursMatch) return;
  std::string written = textMatches ? "" : text.actual;
  if (!coloursMatch) written += (written.empty() ? "" : " and ") + colours.actual;
  ADD_FAILURE() << "screen differs from golden " << name << " (see " << written
                << (problem.empty() ? "" : "; " + problem)
                << "; KRENOT_UPDATE_GOLDEN=1 rewrites the golden)";
}
