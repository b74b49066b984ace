#include <gtest/gtest.h>

#include <algorithm>

#include "console/console.h"

#include "console/main_menu.h"
#include "run/selections.h"
#include "tests/support/harness.h"
#include "world/world_state.h"

TEST(GameLoop, EscThenEndLeavesWithoutAnyAction) {
  Harness h(kStartUpKeys + "Esc End Enter");
  EXPECT_EQ(h.RunGame(0), 0);
  EXPECT_EQ(World.clock.minute, 420);
  EXPECT_EQ(World.clock.day, 1);
  EXPECT_EQ(h.terminal().KeysLeft(), 1u);
}

TEST(GameLoop, OnlyTheExtendedEndKeyEndsTheGame) {
  // A capital Latin O has the End key's code but is an ordinary key: the loop goes on.
  Harness h(kStartUpKeys + "Esc O Esc Space Esc End");
  EXPECT_EQ(h.RunGame(0), 0);
  EXPECT_EQ(h.terminal().KeysLeft(), 0u);
}

TEST(GameLoop, AnyOtherKeyAfterAnActionReturnsToTheMenu) {
  Harness h(kStartUpKeys + "Esc Down Esc Left Esc x");
  EXPECT_EQ(h.RunGame(0), -1);  // the script ran out in the main menu
  EXPECT_EQ(World.clock.day, 1);
}

TEST(GameLoop, TheMainMenuDefinitionHoldsTheNineItems) {
  Harness h(kStartUpKeys);
  h.RunGame(0);
  ASSERT_EQ(MainMenuSpec.count, 9);
  EXPECT_EQ(MainMenuSpec.title, " Что Вы намерены сделать сейчас ?");
  EXPECT_EQ(MainMenuSpec.items[4].name, "С С К   ");
  EXPECT_EQ(MainMenuSpec.items[8].description,
            "ПРЕДСТАВИТЬ СПРАВКУ СЭС ОБ ЭКОЛОГИЧЕСКОЙ ОБСТАНОВКЕ");
  EXPECT_EQ(MainMenuSpec.items[9].foreground, 4);
  EXPECT_EQ(MainMenuSpec.items[9].background, 7);
  EXPECT_EQ(MainMenuSpec.frame, (Rect{18, 9, 70, 19}));
}

TEST(GameLoop, EqualClockSumsPlayTheSameGame) {
  Harness a(kStartUpKeys);
  a.RunGame(37);
  const WorldState first = World;
  Harness b(kStartUpKeys);
  b.RunGame(37);
  EXPECT_EQ(World, first);
  Harness c(kStartUpKeys);
  c.RunGame(38);
  EXPECT_FALSE(World == first);
}

TEST(GameLoop, TheSeedIsTheSumOfTheClockReadings) {
  Harness fromSeed(kStartUpKeys);
  fromSeed.RunGame(10 + 20 + 30 + 99);
  const WorldState expected = World;
  Harness fromClock(kStartUpKeys);
  fromClock.terminal().SetNow(TimeOfDay{10, 20, 30, 99});
  fromClock.RunGameFromClock();
  EXPECT_EQ(World, expected);
}

TEST(GameLoop, AfterAnActionAnArrowReturnsToTheMenuAndEndLeavesAtOnce) {
  // Item 9, a break of 15 minutes; Down after it is an extended key that is not End.
  Harness h(kStartUpKeys + "Left Enter Enter Enter Down Left Enter Enter Enter End Esc");
  EXPECT_EQ(h.RunGame(0), 0);
  EXPECT_EQ(World.clock.minute, 450);
  EXPECT_EQ(h.terminal().KeysLeft(), 1u);
}

TEST(GameLoop, StartDayOneLeavesTheWorldAndScreenAsStartUpDoes) {
  Harness played(kStartUpKeys);
  played.RunGame(5);
  const WorldState world = World;
  const std::int32_t seed = RandomSeed;
  const ScreenBytes screen = Console.screen;
  Harness direct;
  Harness::StartDayOne(5);
  EXPECT_EQ(World, world);
  EXPECT_EQ(RandomSeed, seed);
  // The loop has drawn its menu bar over rows 1-3 since; the map below is the same.
  EXPECT_TRUE(std::equal(screen.begin() + 3 * 160, screen.end(), Console.screen.begin() + 3 * 160));
}
