#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "console/console.h"
#include "console/text_window.h"
#include "encoding/cp866.h"
#include "frame/game.h"
#include "frame/play_session.h"
#include "platform/data_files.h"
#include "platform/fatal.h"
#include "run/selections.h"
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
  AttachTerminal(nullptr);
}

void Harness::Keys(const std::string& script) {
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

int Harness::RunGameFromClock() {
  return Run(terminal_, GameOptions{});
}

void Harness::StartDayOne(int seed) {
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
    if (n > 0) keys += std::string(key) + "*" + std::to_string(n) + " ";
  };
  repeat("Right", column - 34);
  repeat("Left", 34 - column);
  repeat("Down", row - 12);
  repeat("Up", 12 - row);
  return keys;
}

std::string MapPathToPoint(int x, int y) {
  return MapPathTo(2 * x + 1, 23 - y);
}

namespace {

std::string AttrRows() {
  std::string out;
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= Console.columns; ++c) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02x", CellAttribute(c, r));
      out += hex;
    }
    out += '\n';
  }
  return out;
}

std::string TextRows() {
  std::string out;
  for (const std::string& row : Harness::Rows()) out += row + '\n';
  return out;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteAll(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

}  // namespace

void ExpectGoldenScreen(const std::string& name) {
  const std::string base = std::string(KRENOT_SOURCE_DIR) + "/tests/golden/" + name;
  // Mismatches go to the build tree: the sources stay as checked out.
  const std::string actualFolder = std::string(KRENOT_BINARY_DIR) + "/golden-actual";
  const std::string actual = actualFolder + "/" + name;
  const std::string text = TextRows();
  const std::string attr = AttrRows();
  const char* update = std::getenv("KRENOT_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    WriteAll(base + ".txt", text);
    WriteAll(base + ".attr", attr);
    return;
  }
  const std::string goldenText = ReadAll(base + ".txt");
  const std::string goldenAttr = ReadAll(base + ".attr");
  if (text != goldenText || attr != goldenAttr) {
    std::filesystem::create_directories(actualFolder);
    WriteAll(actual + ".actual.txt", text);
    WriteAll(actual + ".actual.attr", attr);
    ADD_FAILURE() << "screen differs from golden " << name << " (see " << actual
                  << ".actual.txt/.attr; KRENOT_UPDATE_GOLDEN=1 rewrites the golden)";
  } else {
    std::remove((actual + ".actual.txt").c_str());
    std::remove((actual + ".actual.attr").c_str());
  }
}
