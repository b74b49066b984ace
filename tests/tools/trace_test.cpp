// Five days of one session, frozen: the world state after each day for three seeds. A change that
// keeps every rule but moves a draw (day 4's accidents, a repair time, a report's square) shows as
// a diff of tests/golden/trace/.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/harness.h"
#include "tests/support/temp_folder.h"

namespace {

const std::string kScript = std::string(KRENOT_SOURCE_DIR) + "/tests/golden/trace/five_days.keys";

// Station 1 is out of order on the first morning of each, as the script needs.
constexpr int kSeeds[] = {3, 19, 53};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool Has(const std::string& line, const std::string& part) {
  return line.find(part) != std::string::npos;
}

// The attribute of a cell of a screen line: its "attr" rows are hex text.
int AttrOf(const std::string& screen, int column, int row) {
  std::size_t at = screen.find("\"attr\":[");
  if (at == std::string::npos) return -1;
  at += 8;
  for (int r = 1; r < row; ++r) at = screen.find(',', at) + 1;
  return std::stoi(screen.substr(at + 1 + 2 * static_cast<std::size_t>(column - 1), 2), nullptr,
                   16);
}

// What each snap of the script shows, in order: the action really ran.
struct Expected {
  const char* action;
  std::vector<std::string> texts;
};

std::vector<Expected> ExpectedSnaps() {
  const Expected crew{"the crew sent", {"Бригада направлена на указанную Вами ССК"}};
  const Expected enterprise{"the enterprise asked", {"ОТ ПРЕДПРИЯТИЯ N  4 ПОЛУЧЕН ОТВЕТ:"}};
  const Expected detection{"source detection",
                           {"на11 час.", "Предприятия с аварийными выбросами:"}};
  const Expected report{"the report's second item", {"ПУНКТ 2", "│  НОРМА  |"}};
  std::vector<Expected> snaps{crew};
  for (int day = 1; day <= 5; ++day) {
    snaps.push_back(enterprise);
    snaps.push_back(detection);
    snaps.push_back(report);
  }
  return snaps;
}

}  // namespace

TEST(Trace, FiveDaysOfThreeSeedsKeepTheirWorldStates) {
  for (const int seed : kSeeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const ProcessRun run = RunProcess(std::string(KRENOT_REPLAY) + " --seed " +
                                      std::to_string(seed) + " " + ShellQuoted(kScript));
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> screens;
    std::string states;
    int day = 1;
    for (const std::string& line : Lines(run.output)) {
      if (line.rfind("{\"kind\":\"screen\"", 0) == 0) screens.push_back(line);
      if (line.rfind("{\"kind\":\"state\"", 0) != 0) continue;
      ++day;
      EXPECT_EQ(
          line.rfind("{\"kind\":\"state\",\"day\":" + std::to_string(day) + ",\"minute\":420,", 0),
          0u)
          << "each state is taken at the first main menu of the next day";
      states += line + "\n";
    }
    EXPECT_EQ(day, 6) << "a state after each of five days";

    // The snaps, then the screen the replay prints at the end.
    const std::vector<Expected> snaps = ExpectedSnaps();
    ASSERT_EQ(screens.size(), snaps.size() + 1);
    for (std::size_t i = 0; i < snaps.size(); ++i) {
      for (const std::string& text : snaps[i].texts)
        EXPECT_TRUE(Has(screens[i], text)) << "snap " << i + 1 << ", " << snaps[i].action;
    }
    for (std::size_t i = 3; i < snaps.size(); i += 3)
      EXPECT_EQ(AttrOf(screens[i], 12, 12), 0x31) << "snap " << i + 1 << ": НОРМА is chosen";

    ExpectGoldenFile("trace/seed" + std::to_string(seed) + ".states", states);
  }
}
