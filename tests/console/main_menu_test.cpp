#include <gtest/gtest.h>

#include "console/bar_layout.h"
#include "console/main_menu.h"
#include "frame/game.h"
#include "run/selections.h"
#include "tests/support/harness.h"
#include "world/world_state.h"

namespace {

const KeySet kNoKeys{};
const KeySet kEnterEsc{kKeyEnter, kKeyEsc};

class MainMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World.clock.day = 1;
    World.clock.minute = 425;
    BuildMainMenu();
  }
  // The menu as it waits for the key after the script.
  void ShowUntilKeysRunOut() {
    EXPECT_THROW(MainMenu(MainMenuSpec, kNoKeys, kEnterEsc), ScriptEnded);
  }
  MenuResult Run() { return MainMenu(MainMenuSpec, kNoKeys, kEnterEsc); }
  Harness h;
};

}  // namespace

TEST(BarLayout, TheNineMainMenuNamesShareTheSpareColumnsFromItemOne) {
  Harness h;
  BuildMainMenu();
  const BarSlots slots = LayOutBar(MainMenuSpec, 79);
  const int widths[9] = {8, 9, 8, 10, 10, 9, 7, 9, 9};
  const int starts[9] = {1, 9, 18, 26, 36, 46, 55, 62, 71};
  for (int j = 1; j <= 9; ++j) {
    EXPECT_EQ(slots.width[j], widths[j - 1]) << "item " << j;
    EXPECT_EQ(slots.start[j], starts[j - 1]) << "item " << j;
  }
}

TEST(BarLayout, NamesTooLongForTheBarShrinkTheirSlotsFromItemOne) {
  BarMenuSpec menu;
  menu.count = 3;
  menu.items[1].name = "Первый";   // 6
  menu.items[2].name = "Второй";   // 6
  menu.items[3].name = "Третий!";  // 7: 19 in all, 4 too many for 15
  const BarSlots slots = LayOutBar(menu, 15);
  EXPECT_EQ(slots.width[1], 4);
  EXPECT_EQ(slots.width[2], 5);
  EXPECT_EQ(slots.width[3], 6);
  EXPECT_EQ(slots.start[2], 5);
  EXPECT_EQ(slots.start[3], 10);
}

TEST_F(MainMenuTest, BarTitleClockAndDescriptionLine) {
  h.Keys("Right Right");
  ShowUntilKeysRunOut();
  ExpectGoldenScreen("main_menu_item3");
}

TEST_F(MainMenuTest, OnlyTheNameTakesTheHighlightAndTheDescriptionFillsRowThree) {
  h.Keys("Right*3");  // item 4, "С С К   " in light green on black
  ShowUntilKeysRunOut();
  EXPECT_EQ(Harness::Text(26, 2, 10), "С С К     ");
  EXPECT_EQ(Harness::Attr(26, 2), 0x1F);  // the name's own eight characters
  EXPECT_EQ(Harness::Attr(33, 2), 0x1F);
  EXPECT_EQ(Harness::Attr(34, 2), 0x30);  // the slot's spare columns
  EXPECT_EQ(Harness::Attr(18, 2), 0x30);  // the other items
  EXPECT_EQ(Harness::Text(1, 3, 17), "ОБРАТИТЬСЯ К ССК ");
  EXPECT_EQ(Harness::Attr(1, 3), 0x0A);
  EXPECT_EQ(Harness::Attr(80, 3), 0x0A);
  // Row 1: title white on blue, then the cleared bar, the clock, blanks in the clock's colours.
  EXPECT_EQ(Harness::Attr(1, 1), 0x1F);
  EXPECT_EQ(Harness::Attr(40, 1), 0x30);
  EXPECT_EQ(Harness::Text(63, 1, 15), " 1 Июня    7: 5");
  EXPECT_EQ(Harness::Attr(63, 1), 0x0E);
  EXPECT_EQ(Harness::Attr(80, 1), 0x0E);
}

TEST_F(MainMenuTest, MovingAlongTheBar) {
  const struct {
    const char* keys;
    int item;
  } cases[] = {
      {"Enter", 1},
      {"Left Enter", 9},                  // wraps from item 1 to the last
      {"Left Right Enter", 1},            // and from the last back to item 1
      {"Right*4 Home Enter", 1},          // Home from anywhere
      {"Right*2 Up Down PgDn Enter", 3},  // other extended keys only redraw
      {"Right*2 x Enter", 3},
  };
  for (const auto& c : cases) {
    h.Keys(c.keys);
    const MenuResult result = Run();
    EXPECT_EQ(result.item, c.item) << c.keys;
    EXPECT_EQ(result.key, kKeyEnter) << c.keys;
  }
}

TEST_F(MainMenuTest, AShorterDescriptionLeavesNoTail) {
  h.Keys("Right*7 Left");  // item 8's long description, then item 7's
  ShowUntilKeysRunOut();
  EXPECT_EQ(Harness::Row(3), "УСТАНОВИТЬ СВЯЗЬ С ПРЕДПРИЯТИЕМ" + std::string(49, ' '));
  EXPECT_EQ(Harness::Attr(80, 3), 0x6F);
}

TEST_F(MainMenuTest, EscReturnsTheHighlightedItemAndTheMapTitleNamesIt) {
  h.Keys("Right*7 Left Esc");
  const MenuResult result = Run();
  EXPECT_EQ(result.key, kKeyEsc);
  EXPECT_EQ(result.item, 7);
  // The map is drawn on the way out, its title line for the item just left on.
  EXPECT_EQ(Harness::Text(1, 1, 32), "УСТАНОВИТЬ СВЯЗЬ С ПРЕДПРИЯТИЕМ ");
  EXPECT_EQ(Harness::Attr(1, 1), 0x6F);
  EXPECT_EQ(Harness::Text(63, 1, 15), " 1 Июня    7: 5");
  // Row 2 keeps the bar as last drawn.
  EXPECT_EQ(Harness::Text(55, 2, 6), "Связь ");
  EXPECT_EQ(Harness::Attr(55, 2), 0x1F);
}

TEST_F(MainMenuTest, ExitKeysFollowTheirKind) {
  // Home is an extended exit key here: it moves first and then ends the menu. A typed 'G' has
  // Home's code but is ordinary, and an ordinary Enter is no exit key in these sets.
  h.Keys("Right G Enter Right Home");
  const MenuResult result = MainMenu(MainMenuSpec, KeySet{kKeyHome}, KeySet{});
  EXPECT_EQ(result.key, kKeyHome);
  EXPECT_EQ(result.item, 1);
  EXPECT_EQ(h.terminal().KeysLeft(), 0u);
}
