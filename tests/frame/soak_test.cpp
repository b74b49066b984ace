#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/screen_image.h"
#include "console/text_layout.h"
#include "console/text_window.h"
#include "frame/game.h"
#include "frame/play_session.h"
#include "platform/scripted_terminal.h"
#include "tests/frame/world_invariants.h"
#include "tests/support/harness.h"
#include "world/predicates.h"
#include "world/world_state.h"

// Whole games played with random keys, watched at every return to the main menu, before every
// action and at every closed day. KRENOT_SOAK_KEYS sets how many keys to play in all.

namespace {

// The keys of every run of the test command: some 40 seconds in the sanitizer build.
constexpr std::int64_t kDefaultKeys = 500000;
// Each game gets its own game seed and key seed and at most this many keys, so one slow game
// cannot take the whole budget; every tenth, the first among them, plays long enough to pass day
// 100, where the date takes three characters and a station left broken restarts by itself.
constexpr int kKeysPerGame = 20000;
constexpr int kKeysPerLongGame = 200000;
// No action of the game needs this many keys before the main menu comes back.
constexpr int kStuckKeys = 5000;
constexpr std::size_t kKeysRemembered = 40;

std::int64_t KeysToPlay() {
  const char* text = std::getenv("KRENOT_SOAK_KEYS");
  if (text == nullptr || *text == '\0') return kDefaultKeys;
  return std::strtoll(text, nullptr, 10);
}

// Every named key but End (it leaves the game).
const KeyPress kNamedKeys[] = {
    {kKeyEnter, false}, {kKeyEsc, false}, {kKeyBackspace, false}, {kKeyTab, false},
    {kKeySpace, false}, {kKeyUp, true},   {kKeyDown, true},       {kKeyLeft, true},
    {kKeyRight, true},  {kKeyHome, true}, {kKeyPgUp, true},       {kKeyPgDn, true},
    {kKeyDel, true},    {kKeyIns, true},
};

struct Cell {
  int column = 0;
  int row = 0;
  bool operator==(const Cell&) const = default;
};

Cell MapCell(Real x, Real y) {
  return {static_cast<int>(2 * x + 1), static_cast<int>(23 - y)};
}

// The terminal of a soak game: the start-up keys, then random ones. A map pick only ends on an
// object of the kind it asks for (the crew's only on a faulty station), which random keys find
// slowly; there half the keys walk the cursor to such an object and pick it.
class RandomKeys : public Terminal {
 public:
  RandomKeys(std::uint32_t seed, int budget) : random_(seed), budget_(budget) {
    std::vector<ScriptStep> steps;
    std::string error;
    ParseKeyScript(kStartUpKeys, steps, error);
    for (const ScriptStep& step : steps)
      for (std::uint32_t k = 0; k < step.count; ++k) startUp_.push_back(step.key);
  }

  void Present(const ScreenFrame& frame) override {
    cursor_ = {frame.cursorColumn, frame.cursorRow};
  }

  KeyPress ReadKey() override {
    if (stop_ || keys_ >= budget_) throw ScriptEnded();
    if (keysSinceMenu_ >= kStuckKeys) {
      stuck_ = true;
      throw ScriptEnded();
    }
    if (Harness::Text(12, 9, 37) == " СПРАВКА В САНЭПИДСТАНЦИЮ СОСТАВЛЕНА.") gradesShown_ = true;
    KeyPress key;
    if (!startUp_.empty()) {
      key = startUp_.front();
      startUp_.pop_front();
    } else {
      const std::optional<KeyPress> guided = GuidedPick();
      key = guided ? *guided : RandomKey();
    }
    ++keys_;
    ++keysSinceMenu_;
    last_.push_back(key);
    if (last_.size() > kKeysRemembered) last_.pop_front();
    return key;
  }

  TimeOfDay Now() override { return {}; }

  void MainMenuReached() { keysSinceMenu_ = 0; }
  // The next read ends the game.
  void Stop() { stop_ = true; }
  bool TakeGradesShown() { return std::exchange(gradesShown_, false); }
  int Keys() const { return keys_; }
  bool Stuck() const { return stuck_; }
  // As a key script writes them, so the last keys of a fault can be played again.
  std::string LastKeys() const {
    std::string out;
    for (const KeyPress& key : last_) out += KeyScriptToken(key) + " ";
    return out;
  }

 private:
  // Arrows weigh most, as a trainee's hands move; a quarter of the keys come in runs of two to
  // eight, which carry menus and the map cursor to their far ends.
  KeyPress RandomKey() {
    if (repeats_ > 0) {
      --repeats_;
      return last_.back();
    }
    if (Draw(4) == 0) repeats_ = 1 + Draw(7);
    const int kind = Draw(40);
    if (kind < 31) {
      static constexpr int kWeights[] = {3, 3, 1, 1, 2, 4, 4, 4, 4, 1, 1, 1, 1, 1};
      int k = 0;
      for (int left = kind; left >= kWeights[k]; ++k) left -= kWeights[k];
      return kNamedKeys[k];
    }
    if (kind < 34) return Plain(static_cast<char>('0' + Draw(10)));
    if (kind < 37) {
      const int letter = Draw(52);
      return Plain(static_cast<char>(letter < 26 ? 'a' + letter : 'A' + letter - 26));
    }
    return Plain(Draw(2) == 0 ? '+' : '-');
  }

  std::optional<KeyPress> GuidedPick() {
    if (cursor_.column < 2 || cursor_.column > 61 || cursor_.row < 3 || cursor_.row > 22)
      return std::nullopt;
    const std::string prompt = Harness::Row(24);
    if (prompt.rfind("Укажите", 0) != 0 && prompt.rfind("УКАЖИТЕ", 0) != 0) return std::nullopt;
    const std::vector<Cell> targets = Targets(prompt);
    if (targets.empty() || Draw(2) == 0) return std::nullopt;
    if (std::find(targets.begin(), targets.end(), target_) == targets.end())
      target_ = targets[static_cast<std::size_t>(Draw(static_cast<int>(targets.size())))];
    const int dx = target_.column - cursor_.column;
    const int dy = target_.row - cursor_.row;
    if (dx == 0 && dy == 0) {
      target_ = {};
      return KeyPress{kKeyEnter, false};
    }
    const bool across = dy == 0 || (dx != 0 && Draw(2) == 0);
    if (across) return KeyPress{dx > 0 ? kKeyRight : kKeyLeft, true};
    return KeyPress{dy > 0 ? kKeyDown : kKeyUp, true};
  }

  // The objects a pick with this prompt accepts; none for a plain point, which random keys find.
  static std::vector<Cell> Targets(const std::string& prompt) {
    std::vector<Cell> cells;
    const bool faulty = prompt.find("неисправную ССК") != std::string::npos;
    if (faulty || prompt.find("станцию") != std::string::npos) {
      for (int s = 1; s <= kStationCount; ++s) {
        if (faulty && StationWorking(s, World.clock.minute)) continue;
        cells.push_back(MapCell(World.stations[s].x, World.stations[s].y));
      }
    } else if (prompt.find("предприяти") != std::string::npos ||
               prompt.find("ПРЕДПРИЯТИ") != std::string::npos) {
      // Enterprises that a lab was sent to or that expect one weigh more: the announcement and
      // the dispatch act on each other.
      for (int i = 1; i <= kSourceCount; ++i) {
        const EmissionSource& source = World.sources[i];
        const bool linked =
            source.labAccepted != 0 || World.labs[1].source == i || World.labs[2].source == i;
        cells.insert(cells.end(), linked ? 8 : 1, MapCell(source.x, source.y));
      }
    }
    return cells;
  }

  int Draw(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  static KeyPress Plain(char c) { return KeyPress{static_cast<std::uint8_t>(c), false}; }

  std::mt19937 random_;
  int budget_;
  std::deque<KeyPress> startUp_;
  std::deque<KeyPress> last_;
  Cell cursor_;
  Cell target_;
  int keys_ = 0;
  int keysSinceMenu_ = 0;
  int repeats_ = 0;
  bool stop_ = false;
  bool stuck_ = false;
  bool gradesShown_ = false;
};

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += "\n  " + line;
  return out;
}

// Watches one game through its observation points and keeps its first fault.
class GameWatch : public GameWatcher {
 public:
  GameWatch(RandomKeys& keys, const ScreenImage& map) : keys_(keys), map_(map) {}

  void AtMainMenu() override {
    ++menus_;
    closedSinceMenu_ = false;

    keys_.MainMenuReached();
    if (SavedScreenDepth() != 0)
      Fail("saved screens left at the main menu: " + std::to_string(SavedScreenDepth()));
    const GameClock& c = World.clock;
    const std::string shown = Harness::Text(63, 1, 30);
    const std::string clock = FormatInt(c.day, 2) + " Июня   " + FormatInt(c.minute / 60, 2) + ":" +
                              FormatInt(c.minute % 60, 2);
    if (shown.rfind(clock, 0) != 0) Fail("status line '" + shown + "', clock " + clock);
    // Every dialog gives back the map it was drawn over.
    for (int row = 4; row <= 23; ++row) {
      const auto at = static_cast<std::ptrdiff_t>((row - 1) * 160);
      if (!std::equal(map_.cells.begin() + at, map_.cells.begin() + at + 160,
                      Console.screen.begin() + at))
        Fail("map row " + std::to_string(row) + " not restored: '" + Harness::Row(row) + "'");
    }
    ClockMovesOn("main menu");
    CheckWorld("main menu", WorldFaults());
  }

  void ActionStarts(int item) override {
    if (item < 1 || item > 9) {
      Fail("action of item " + std::to_string(item));
      return;
    }
    ++actions_[static_cast<std::size_t>(item)];
    // The archive reads whether the check before the action closed a day.
    if (World.clock.dayEnded != (closedSinceMenu_ ? 1 : 0))
      Fail("day-ended flag " + std::to_string(World.clock.dayEnded) + " before item " +
           std::to_string(item));
    // The end-of-day check has run: no action starts after 20:00.
    if (World.clock.minute >= kDayOverMinute)
      Fail("item " + std::to_string(item) + " starts at minute " +
           std::to_string(World.clock.minute));
    ClockMovesOn("action " + std::to_string(item));
  }

  void DayClosed(std::int32_t closedAt) override {
    ++days_;
    closedSinceMenu_ = true;
    if (closedAt < kDayOverMinute || closedAt < minute_)
      Fail("day closed at minute " + std::to_string(closedAt) + " after minute " +
           std::to_string(minute_));
    if (World.clock.day != day_ + 1)
      Fail("day " + std::to_string(day_) + " closed into day " + std::to_string(World.clock.day));
    if (!keys_.TakeGradesShown()) Fail("day " + std::to_string(day_) + " closed without a report");
    CheckWorld("new day", NewDayFaults());
    CheckWorld("new day", WorldFaults());
    day_ = World.clock.day;
    minute_ = World.clock.minute;
    logs_ = TakeLogSnapshot();
  }

  const std::string& Fault() const { return fault_; }
  int Menus() const { return menus_; }
  int Days() const { return days_; }
  std::int64_t Actions(int item) const { return actions_[static_cast<std::size_t>(item)]; }

 private:
  // Within a day the minute never goes back, and only a report changes the day.
  void ClockMovesOn(const std::string& where) {
    const GameClock& c = World.clock;
    if (c.day != day_) {
      Fail(where + ": day " + std::to_string(day_) + " became " + std::to_string(c.day) +
           " without a report");
      return;
    }
    if (c.minute < minute_)
      Fail(where + ": minute " + std::to_string(minute_) + " went back to " +
           std::to_string(c.minute));
    CheckWorld(where, LogFaultsSince(logs_));
    minute_ = c.minute;
    logs_ = TakeLogSnapshot();
  }

  void CheckWorld(const std::string& where, const std::vector<std::string>& faults) {
    if (!faults.empty()) Fail(where + ":" + Lines(faults));
  }

  void Fail(const std::string& what) {
    if (!fault_.empty()) return;
    fault_ = what + " (day " + std::to_string(World.clock.day) + ", minute " +
             std::to_string(World.clock.minute) + ")";
    keys_.Stop();
  }

  RandomKeys& keys_;
  const ScreenImage& map_;
  std::int32_t day_ = 1;
  std::int32_t minute_ = kDayStartMinute;
  LogSnapshot logs_;
  int menus_ = 0;
  int days_ = 0;
  bool closedSinceMenu_ = false;
  std::array<std::int64_t, 10> actions_{};
  std::string fault_;
};

std::string Screen() {
  std::string out;
  for (const std::string& row : Harness::Rows()) out += "\n  |" + row + "|";
  return out;
}

}  // namespace

TEST(Soak, RandomKeysKeepTheGameSound) {
  const std::int64_t total = KeysToPlay();
  Harness h;
  const ScreenImage map = ReadScreenImage("Karta.Col");
  std::int64_t keys = 0;
  std::int64_t days = 0;
  std::int64_t menus = 0;
  std::array<std::int64_t, 10> actions{};
  int games = 0;
  int longest = 0;
  while (keys < total) {
    // The clock seeds a real game with 0..240; the keys take seeds of their own.
    const std::int32_t gameSeed = games % 241;
    const auto keySeed = static_cast<std::uint32_t>(games);
    const int keysOfGame = games % 10 == 0 ? kKeysPerLongGame : kKeysPerGame;
    const int budget = static_cast<int>(std::min<std::int64_t>(keysOfGame, total - keys));
    RandomKeys terminal(keySeed, budget);
    GameWatch watch(terminal, map);
    GameOptions options;
    options.seed = gameSeed;
    options.watcher = &watch;
    const SessionResult result = PlaySession(terminal, options);
    ++games;
    keys += terminal.Keys();
    days += watch.Days();
    longest = std::max(longest, watch.Days() + 1);
    menus += watch.Menus();
    for (int item = 1; item <= 9; ++item)
      actions[static_cast<std::size_t>(item)] += watch.Actions(item);
    const std::string where = "game seed " + std::to_string(gameSeed) + ", key seed " +
                              std::to_string(keySeed) + ", after " +
                              std::to_string(terminal.Keys()) + " keys";
    std::string fault = watch.Fault();
    if (fault.empty() && terminal.Stuck())
      fault = "no main menu for " + std::to_string(kStuckKeys) + " keys (day " +
              std::to_string(World.clock.day) + ", minute " + std::to_string(World.clock.minute) +
              ")";
    if (fault.empty() && result.ending == SessionResult::Ending::kFatal)
      fault = "fatal error: " + result.message;
    if (fault.empty() && result.ending != SessionResult::Ending::kScriptEnded)
      fault = "the game ended with status " + std::to_string(result.status);
    if (!fault.empty()) {
      ADD_FAILURE() << where << ": " << fault << "\nlast keys: " << terminal.LastKeys()
                    << "\nscreen:" << Screen();
      break;
    }
  }
  std::string perItem;
  for (int item = 1; item <= 9; ++item)
    perItem += (item == 1 ? "" : "/") + std::to_string(actions[static_cast<std::size_t>(item)]);
  std::printf(
      "soak: %lld keys, %lld game days, %d seeds, %lld returns to the main menu "
      "(longest game %d days; actions of items 1-9: %s)\n",
      static_cast<long long>(keys), static_cast<long long>(days), games,
      static_cast<long long>(menus), longest, perItem.c_str());
  EXPECT_GE(keys, total);
  // A full run reaches every action; fewer keys may not.
  if (total >= kDefaultKeys) {
    for (int item = 1; item <= 9; ++item)
      EXPECT_GT(actions[static_cast<std::size_t>(item)], 0) << "item " << item << " never ran";
  }
}

// The watch's own test: each kind of broken state is seen.
TEST(SoakWatch, SeesEachKindOfBrokenState) {
  Harness h;
  Harness::StartDayOne(7);
  ASSERT_EQ(WorldFaults(), std::vector<std::string>{});
  const WorldState sound = World;
  const struct {
    const char* what;
    void (*breakIt)(WorldState&);
  } kCases[] = {
      {"lab back before its results",
       [](WorldState& w) { w.labs[1] = {2, 0, 0, 3, 500, 690, 680}; }},
      {"station working from after its breakdown",
       [](WorldState& w) { w.stations[2].workFrom = w.stations[2].failAt + 1; }},
      {"crew job and repair apart",
       [](WorldState& w) {
         w.crew = {1, 600};
         w.stations[1].nextFailAt += 601 - w.stations[1].repairedAt;
         w.stations[1].repairedAt = 601;
       }},
      {"accident end without a start", [](WorldState& w) { w.sources[4].accidentEnd = 2000; }},
      {"negative emission",
       [](WorldState& w) {
         w.sources[9].regime = {-1, -1, -1, -1};
       }},
      {"emission not a number",
       [](WorldState& w) { w.sources[3].regime[2] = std::numeric_limits<Real>::quiet_NaN(); }},
  };
  for (const auto& c : kCases) {
    World = sound;
    c.breakIt(World);
    EXPECT_NE(WorldFaults(), std::vector<std::string>{}) << c.what;
  }

  World = sound;
  World.clock.minute = 600;
  World.sampleLog = {{560, 4, 4}};
  World.analysisLog = {{800, 5}};
  const LogSnapshot earlier = TakeLogSnapshot();
  World.clock.minute = 640;
  EXPECT_EQ(LogFaultsSince(earlier), std::vector<std::string>{});
  World.sampleLog.push_back({600, 5, 5});  // dispatched before the snapshot
  EXPECT_NE(LogFaultsSince(earlier), std::vector<std::string>{});
  World.sampleLog.pop_back();
  World.analysisLog[0].endAt = 700;  // moved, but not by an announcement made since
  EXPECT_NE(LogFaultsSince(earlier), std::vector<std::string>{});
}
