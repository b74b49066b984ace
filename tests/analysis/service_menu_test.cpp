/*
 * Walks the service menu and the programs under it with scripted keys, checking the menu's text,
 * the total time a visit costs and one full path from the main menu. The totals show how the
 * charges of nested menus combine: once a result has been charged, the Esc keys that lead back out
 * add nothing. Each timed visit must also use up its keys and leave no saved screen behind.
 */
#include <gtest/gtest.h>

#include <string>

#include "analysis/service_menu.h"
#include "console/text_window.h"
#include "run/selections.h"
#include "tests/analysis/analysis_test_support.h"
#include "world/world_state.h"

TEST(ServiceMenu, TheMenu) {
  Harness h;
  Harness::StartDayOne();
  // With no keys the first read ends the script, leaving the freshly drawn menu on the screen.
  EXPECT_THROW(ServiceMenu(), ScriptEnded);
  EXPECT_EQ(Harness::Text(9, 4, 20), "╔ВЫЗЫВАЙТЕ ПРОГРАММУ");
  EXPECT_EQ(Harness::Text(10, 5, 61),
            "Построение поля загрязнения по известным выбросам предприятий");
  EXPECT_EQ(Harness::Text(10, 9, 22), "Работы с банком данных");
  EXPECT_EQ(Harness::Text(75, 10, 1), "╝");
}

TEST(ServiceMenu, TimeCosts) {
  // Program 1 from its first menu: the passport condition, then a moment or a forecast.
  const std::string kMoment = "Enter Enter Enter + Enter Enter ";
  const std::string kSquares = "Down Enter Space ";
  const std::string kPoint = "Enter Enter Space ";
  // Without a result the levels add up: 5 for the service menu, 10 with program 1 opened, 15 with
  // its weather menu. A result costs 20 and makes the way out free. In the last row the
  // interpolation's 20 is followed by the full 10 of opening and leaving program 1, because its
  // mark was cleared.
  const struct {
    const char* what;
    std::string keys;
    int minutes;
  } cases[] = {
      {"leaving at once", "Esc", 5},
      {"program 1 left at once", "Enter Esc Esc", 10},
      {"Esc at the weather menu", "Enter Enter Esc Esc Esc", 15},
      {"a moment of 00:00 is no choice", "Enter Enter Enter Enter Enter Esc Esc Esc", 15},
      {"a forecast not requested", "Enter Enter Down Enter Enter Space Esc Esc Esc", 15},
      {"the squares table", kMoment + kSquares + "Esc Esc Esc Esc", 20},
      {"the point result", kMoment + kPoint + "Esc Esc Esc Esc", 20},
      {"both, one after the other", kMoment + kSquares + kPoint + "Esc Esc Esc Esc", 40},
      {"an interpolation", "Down Enter Enter Enter Enter Space Esc", 20},
      {"an interpolation refused", "Down Enter Left + Enter Enter Space Esc", 5},
      {"program 1 clears what program 2 charged",
       "Down Enter Enter Enter Enter Space Enter Esc Esc", 30},
  };
  for (const auto& c : cases) {
    Harness h(c.keys);
    StartWindyDay();
    World.clock.minute = 600;
    ServiceMenu();
    EXPECT_EQ(World.clock.minute, 600 + c.minutes) << c.what;
    EXPECT_EQ(h.terminal().KeysLeft(), 0u) << c.what;
    EXPECT_EQ(SavedScreenDepth(), 0) << c.what;
    EXPECT_EQ(Harness::Text(63, 1, 15), DayOneClock(600 + c.minutes)) << c.what;
  }
}

TEST(ServiceMenu, ProgramOneAtOnePointThroughTheMainMenu) {
  // Item 1 is the first of the main menu; after the service menu the loop waits for a key.
  Harness h(kStartUpKeys + "Enter Enter Enter Enter + Enter Enter Enter Enter Space " +
            "Esc Esc Esc Esc x");
  EXPECT_EQ(h.RunGame(7), -1);  // back at the main menu when the keys run out
  EXPECT_EQ(h.terminal().KeysLeft(), 0u);
  // Minute 440 is 7:20, twenty minutes after seven: the price of one point result, with nothing
  // added on the way out through the menus.
  EXPECT_EQ(World.clock.minute, 440);
  EXPECT_EQ(CursorX, 17);
  EXPECT_EQ(CursorY, 11);
  EXPECT_EQ(MainMenuItem, 1);
  EXPECT_EQ(SavedScreenDepth(), 0);
  EXPECT_EQ(Harness::Text(63, 1, 15), " 1 Июня    7:20");
}
