/*
 * Checks the visit that wraps a player's actions: it saves the screen, runs the actions, adds 5
 * idle minutes if nothing was charged, then restores the screen and redraws the clock. Each test
 * feeds scripted keys through a Harness, sets the clock and the shared mark World.timeCharged with
 * StartAt, and then runs a visit. Callbacks passed to the visit look at the state while it is
 * still open; the checks after it compare the minutes, the mark and the screen. The clock row is
 * compared apart from the others, because a visit that costs time must change it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/popup_menu.h"
#include "console/rect.h"
#include "console/text_layout.h"
#include "console/text_window.h"
#include "platform/fatal.h"
#include "run/action_menu.h"
#include "run/time_charging.h"
#include "tests/support/harness.h"
#include "world/world_state.h"

namespace {

constexpr int kStart = 600;
// Differs from the 5 idle minutes, so a total shows which charge was made: 5 for idle, 20 for one
// action, 40 for two.
constexpr int kActionCost = 20;

MenuSpec TwoActions() {
  return MakeMenu("ЧТО СДЕЛАТЬ", {14, 6, 45, 9}, {"Первое действие", "Второе действие"});
}

// The clock row's text for a minute of day 1. Numbers are padded with a blank, not a zero, so 605
// gives "10: 5" at the end.
std::string ClockAt(int minute) {
  return " 1 Июня   " + FormatInt(minute / 60, 2) + ":" + FormatInt(minute % 60, 2);
}

std::string Clock() {
  return Harness::Text(63, 1, 15);
}

// Every row but the clock's, to tell that a visit gave back the screen it opened on.
std::vector<std::string> BelowTheClock() {
  std::vector<std::string> rows = Harness::Rows();
  rows.erase(rows.begin());
  return rows;
}

// Day 1 at 10:00 with the map on the screen and the mark as given.
void StartAt(int mark) {
  Harness::StartDayOne();
  World.clock.minute = kStart;
  World.timeCharged = static_cast<std::uint8_t>(mark);
}

}  // namespace

TEST(ActionMenu, ChargesTheIdleVisitByItsRuleOfTheMark) {
  const struct {
    const char* what;
    TimeMark mark;
    int markBefore;
    bool flagBefore;  // the caller's own flag, for TimeMark::kUnused
    const char* keys;
    bool actionCharges;
    // Minutes the whole visit adds to kStart. The idle charge leaves the mark alone: a visit left
    // at once costs 5 and still ends with the mark at 0.
    int minutes;
    int markAfter;
  } cases[] = {
      {"cleared, left at once", TimeMark::kCleared, 1, false, "Esc", false, 5, 0},
      {"cleared, one action charged", TimeMark::kCleared, 0, false, "Enter Esc", true, 20, 1},
      {"cleared, two actions charged", TimeMark::kCleared, 0, false, "Enter Enter Esc", true, 40,
       1},
      {"cleared, actions that charged nothing", TimeMark::kCleared, 1, false, "Enter Enter Esc",
       false, 5, 0},
      {"as found, charged above", TimeMark::kAsFound, 1, false, "Esc", false, 0, 1},
      {"as found, nothing charged above", TimeMark::kAsFound, 0, false, "Esc", false, 5, 0},
      {"as found, one action charged", TimeMark::kAsFound, 0, false, "Down Enter Esc", true, 20, 1},
      {"own flag, the mark ignored", TimeMark::kUnused, 1, false, "Esc", false, 5, 1},
      {"own flag already set", TimeMark::kUnused, 0, true, "Esc", false, 0, 0},
      {"own flag set by the action", TimeMark::kUnused, 0, false, "Enter Esc", true, 20, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h(c.keys);
    StartAt(c.markBefore);
    bool flag = c.flagBefore;
    const std::vector<std::string> before = BelowTheClock();
    RunActionMenu(TwoActions(), {.mark = c.mark, .charged = &flag}, [&](int) {
      if (!c.actionCharges) return;
      if (c.mark == TimeMark::kUnused) {
        // ChargeTime would also set World.timeCharged, and these rows expect the mark to stay as
        // it was, so the clock is moved by hand and only the caller's flag is raised.
        World.clock.minute += kActionCost;
        flag = true;
      } else {
        ChargeTime(kActionCost);
      }
    });
    EXPECT_EQ(World.clock.minute, kStart + c.minutes);
    EXPECT_EQ(World.timeCharged, c.markAfter);
    EXPECT_EQ(h.terminal().KeysLeft(), 0u);
    EXPECT_EQ(SavedScreenDepth(), 0);
    EXPECT_EQ(BelowTheClock(), before);
    EXPECT_EQ(Clock(), ClockAt(kStart + c.minutes));
  }
}

TEST(ActionMenu, RunsTheHighlightedItemOverTheMenuOnTheWholeScreen) {
  Harness h("Down Enter Up Enter Esc");
  StartAt(0);
  std::vector<int> items;
  RunActionMenu(TwoActions(), {}, [&](int item) {
    items.push_back(item);
    EXPECT_EQ((Rect{RecordedWindow.x1, RecordedWindow.y1, RecordedWindow.x2, RecordedWindow.y2}),
              kWholeScreen);
    EXPECT_EQ(Harness::Text(14, 6, 12), "╔ЧТО СДЕЛАТЬ");
    EXPECT_EQ(SavedScreenDepth(), 1);
  });
  // Items count from 1: Down and Enter run 2, then Up and Enter run 1.
  EXPECT_EQ(items, (std::vector<int>{2, 1}));
}

TEST(ActionMenu, EndsBeforeAShowingThatIsNoLongerOpen) {
  // Open for so many showings: as many actions, and the visit ends without an Esc.
  for (const int showings : {0, 1, 2}) {
    SCOPED_TRACE(showings);
    // No Esc in the script: one showing too many would find no key and throw ScriptEnded.
    Harness h(showings == 0 ? "" : showings == 1 ? "Enter" : "Enter Enter");
    StartAt(1);
    int asked = 0;
    int ran = 0;
    const std::vector<std::string> before = BelowTheClock();
    // Asked before each showing, the refused one included. With 2 showings it answers yes, yes,
    // no: three questions, two actions.
    RunActionMenu(TwoActions(), {.stillOpen = [&] { return asked++ < showings; }},
                  [&](int) { ++ran; });
    EXPECT_EQ(asked, showings + 1);
    EXPECT_EQ(ran, showings);
    EXPECT_EQ(h.terminal().KeysLeft(), 0u);
    // Nothing charged, so the visit costs its 5 minutes however it ended.
    EXPECT_EQ(World.clock.minute, kStart + 5);
    EXPECT_EQ(BelowTheClock(), before);
  }
}

TEST(ActionMenu, OpensOnceWithTheMarkClearedAndTheScreenSaved) {
  Harness h("Enter Enter Esc");
  StartAt(1);
  const std::vector<std::string> before = BelowTheClock();
  int opened = 0;
  RunActionMenu(TwoActions(),
                {.opening =
                     [&] {
                       ++opened;
                       EXPECT_EQ(World.timeCharged, 0);
                       EXPECT_EQ(SavedScreenDepth(), 1);
                       // Row 24 lies below the menu's frame, so this text goes away only if the
                       // screen was saved before the opening ran.
                       WriteAt(1, 24, "Выбор сделан до меню");
                       ChargeTime(kActionCost);
                     }},
                [](int) {});
  EXPECT_EQ(opened, 1);
  // What the opening charged counts for the visit, and what it drew goes with the visit.
  EXPECT_EQ(World.clock.minute, kStart + kActionCost);
  EXPECT_EQ(BelowTheClock(), before);
}

TEST(ActionMenu, AVisitCutShortByTheEndOfTheScriptChargesNothing) {
  Harness h("Enter");
  StartAt(1);
  int ran = 0;
  // The first Enter runs the action; the next showing finds no key, and the exception leaves the
  // visit before its idle charge.
  EXPECT_THROW(RunActionMenu(TwoActions(), {}, [&](int) { ++ran; }), ScriptEnded);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(World.clock.minute, kStart);
  EXPECT_EQ(World.timeCharged, 0);
  // The menu stays where the script left it, for the screen to be inspected.
  EXPECT_EQ(Harness::Text(14, 6, 12), "╔ЧТО СДЕЛАТЬ");
}

TEST(ActionVisit, RunsItsBodyOnceAndChargesTheVisitOnlyWhenIdle) {
  for (const bool charges : {false, true}) {
    SCOPED_TRACE(charges);
    // An empty script, since a visit without a menu reads no key of its own.
    Harness h;
    StartAt(1);
    const std::vector<std::string> before = BelowTheClock();
    int ran = 0;
    RunActionVisit([&] {
      ++ran;
      EXPECT_EQ(World.timeCharged, 0);
      WriteAt(1, 24, "Бригада в пути");
      if (charges) ChargeTime(15);
    });
    EXPECT_EQ(ran, 1);
    const int minute = kStart + (charges ? 15 : 5);
    EXPECT_EQ(World.clock.minute, minute);
    EXPECT_EQ(SavedScreenDepth(), 0);
    EXPECT_EQ(BelowTheClock(), before);
    EXPECT_EQ(Clock(), ClockAt(minute));
  }
}

TEST(ActionMenu, AVisitWithoutTheMarkNeedsAFlagOfItsOwn) {
  Harness h("Esc");
  StartAt(0);
  EXPECT_THROW(RunActionMenu(TwoActions(), {.mark = TimeMark::kUnused}, [](int) {}), FatalError);
  // Refused before anything was shown or charged.
  EXPECT_EQ(h.terminal().KeysLeft(), 1u);
  EXPECT_EQ(World.clock.minute, kStart);
}
