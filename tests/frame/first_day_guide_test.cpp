#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "report/item_points.h"
#include "tests/support/harness.h"
#include "world/world_state.h"

// The trainee's guide (doc/kak-igrat.md) walks through a whole first day and gives it as a key
// script. Played, the script must show the clock the guide names after each of its lines, and
// every text the walk quotes must be on one of that day's screens.

namespace {

struct GuideLine {
  std::vector<std::string> keys;
  int day = 0;  // 0: the line names no time
  int minute = 0;
};

struct GuideScript {
  int seed = -1;
  std::vector<GuideLine> lines;
};

std::string ReadSource(const std::string& path) {
  std::ifstream in(std::string(KRENOT_SOURCE_DIR) + "/" + path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ReadGuide() {
  return ReadSource("doc/kak-igrat.md");
}

// From a "## " heading to the next one.
std::string Section(const std::string& guide, const std::string& heading) {
  const std::size_t start = guide.find("## " + heading);
  if (start == std::string::npos) return "";
  const std::size_t end = guide.find("\n## ", start + 1);
  return guide.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// "→ 7:30" or "→ 2 июня 7:00" in a line's comment.
void ReadTime(const std::string& comment, GuideLine& line) {
  static const std::regex time("→ (?:([0-9]+) июня )?([0-9]+):([0-9][0-9])");
  std::smatch m;
  if (!std::regex_search(comment, m, time)) return;
  line.day = m[1].matched ? std::stoi(m[1]) : 1;
  line.minute = std::stoi(m[2]) * 60 + std::stoi(m[3]);
}

GuideScript ReadScript(const std::string& walk) {
  GuideScript script;
  const std::size_t open = walk.find("```\n");
  const std::size_t close = walk.find("```", open + 4);
  if (open == std::string::npos || close == std::string::npos) return script;
  std::istringstream block(walk.substr(open + 4, close - open - 4));
  for (std::string text; std::getline(block, text);) {
    const std::size_t hash = text.find('#');
    const std::string comment = hash == std::string::npos ? "" : text.substr(hash);
    if (comment.rfind("# seed ", 0) == 0) {
      script.seed = std::stoi(comment.substr(7));
      continue;
    }
    GuideLine line;
    std::istringstream keys(text.substr(0, hash));
    for (std::string key; keys >> key;) line.keys.push_back(key);
    ReadTime(comment, line);
    if (!line.keys.empty()) script.lines.push_back(line);
  }
  return script;
}

// The texts between « and »; a quote broken over lines of the page reads with one blank there.
std::vector<std::string> Quotes(const std::string& walk) {
  static const std::regex lineBreak("\n *");
  std::vector<std::string> quotes;
  for (std::size_t at = walk.find("«"); at != std::string::npos; at = walk.find("«", at + 1)) {
    const std::size_t from = at + std::string("«").size();
    const std::size_t to = walk.find("»", from);
    if (to == std::string::npos) break;
    quotes.push_back(std::regex_replace(walk.substr(from, to - from), lineBreak, " "));
  }
  return quotes;
}

struct Snap {
  int day;
  int minute;
};

TEST(FirstDayGuide, TheScriptShowsTheTimesAndTheTextsTheWalkNames) {
  const std::string walk = Section(ReadGuide(), "Первый день шаг за шагом");
  const GuideScript script = ReadScript(walk);
  ASSERT_GE(script.seed, 0) << "the script names its seed";
  ASSERT_GE(script.lines.size(), 10u);
  const std::vector<std::string> quotes = Quotes(walk);
  ASSERT_GE(quotes.size(), 30u);

  // A snap before the first key and after every key shows each screen the day passes through.
  std::string keys = "snap ";
  for (const GuideLine& line : script.lines)
    for (const std::string& key : line.keys) keys += key + " snap ";
  Harness h(keys);
  std::vector<Snap> snaps;
  std::vector<std::string> rows;
  h.terminal().SetHook([&](ScriptStep::Kind) {
    snaps.push_back({World.clock.day, World.clock.minute});
    for (const std::string& row : Harness::Rows()) rows.push_back(row);
  });
  EXPECT_EQ(h.RunGame(script.seed), -1) << "the day ends with the game still running";

  std::size_t snap = 1;
  for (std::size_t i = 0; i < script.lines.size(); ++i) {
    const GuideLine& line = script.lines[i];
    snap += line.keys.size();
    if (line.day == 0) continue;
    ASSERT_LE(snap, snaps.size());
    EXPECT_EQ(snaps[snap - 1].day, line.day) << "script line " << i + 1;
    EXPECT_EQ(snaps[snap - 1].minute, line.minute) << "script line " << i + 1;
  }
  for (const std::string& quote : quotes) {
    bool shown = false;
    for (const std::string& row : rows) shown = shown || row.find(quote) != std::string::npos;
    EXPECT_TRUE(shown) << "«" << quote << "» is on no screen of the day";
  }
}

// The guide's table of the report's items and the manual page's list of them give each item's
// maximum; both must be the game's.
TEST(FirstDayGuide, TheReportItemsHaveTheGamesMaxima) {
  const std::string table = Section(ReadGuide(), "Справка в СЭС");
  const std::string page = ReadSource("doc/krenot.6");
  for (int item = 1; item <= kReportItemCount; ++item) {
    SCOPED_TRACE(item);
    const std::regex row("\\n\\| " + std::to_string(item) + " \\|[^|]*\\|[^|]*\\| ([0-9]+) \\|");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(table, m, row)) << "the guide's row of the item";
    EXPECT_EQ(std::stoi(m[1]), kItemMaxima[item]);
    const std::regex entry("\\.B \"" + std::to_string(item) + " \\(([0-9]+) балл");
    ASSERT_TRUE(std::regex_search(page, m, entry)) << "the manual's entry of the item";
    EXPECT_EQ(std::stoi(m[1]), kItemMaxima[item]);
  }
}

}  // namespace
