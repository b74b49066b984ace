/*
 * Checks the reference menu as a whole: its layout, the way back to the map, and the game time it
 * costs. Key scripts are assembled from Item and OneScreen, so one table can chain several
 * screens. A script that ends in Esc lets ShowReference return, and the final state is compared
 * with the one before; a script without it stops in ScriptEnded with the menu or a page still
 * displayed.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/screen_image.h"
#include "console/text_window.h"
#include "encoding/cp866.h"
#include "reference/reference_screens.h"
#include "run/selections.h"
#include "tests/support/harness.h"
#include "world/world_state.h"

namespace {

// Keys that open item k of the reference menu.
std::string Item(int k) {
  // The first item is already selected when the menu opens, so item 3 becomes "Down*2 Enter ". The
  // trailing blank lets further keys be appended.
  return k == 1 ? "Enter " : "Down*" + std::to_string(k - 1) + " Enter ";
}

// Source 7 stands at map point (6, 6), 21 cells left of and 5 below the cursor's start.
const std::string kPickSourceSeven = "Left*21 Down*5 Enter ";

// The keys that open and close each screen: the instruction pages end on Esc, the passport
// data asks for a source first, every box closes on any key.
std::string OneScreen(int k) {
  if (k == 1) return Item(1) + "PgDn Esc ";
  if (k == 2) return Item(2) + kPickSourceSeven + "x ";
  return Item(k) + "Down ";
}

// Row 1 is left out because its clock has moved on. A saved screen depth of zero shows that the
// menu and its boxes have released each screen they saved.
void ExpectMapBackUnderTheMenu(const std::vector<std::string>& before) {
  const std::vector<std::string> after = Harness::Rows();
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(after[row - 1], before[row - 1]) << "row " << row;
  EXPECT_EQ(SavedScreenDepth(), 0);
}

TEST(ReferenceMenu, ListsTheSevenScreens) {
  Harness h;
  Harness::StartDayOne();
  EXPECT_THROW(ShowReference(), ScriptEnded);
  EXPECT_EQ(Harness::Text(14, 5, 1), "╔");
  EXPECT_EQ(Harness::Text(70, 13, 1), "╝");
  EXPECT_EQ(Harness::Text(15, 5, 34), "КАКУЮ СПРАВКУ ВЫ ХОТИТЕ ПОЛУЧИТЬ ?");
  const char* const items[] = {"Инструкцию диспетчеру",
                               "Паспортные данные источников загрязнения",
                               "Значения ПДК для ингредиентов",
                               "Состояние ССК",
                               "Местонахождение ремонтной бригады",
                               "Местонахождение ПСК",
                               "Текущие метеоданные"};
  for (int k = 1; k <= 7; ++k) {
    const std::string item = items[k - 1];
    // The frame stands in columns 14 and 70, which leaves 55 cells for an item; the padding checks
    // that the rest of the row is blank.
    EXPECT_EQ(Harness::Text(15, 5 + k, 55), item + std::string(55 - TextLength(item), ' '));
  }
}

// The five minutes apply when no screen was opened; otherwise each screen costs ten and the
// closing Esc adds nothing, so two screens make 20, not 25.
TEST(ReferenceMenu, EachScreenCostsTenMinutesAndTheMenuAloneFive) {
  const struct {
    std::string keys;
    int minutes;
    bool charged;
  } cases[] = {
      {"Esc", 5, false},
      {OneScreen(1) + "Esc", 10, true},
      {OneScreen(2) + "Esc", 10, true},
      {OneScreen(3) + "Esc", 10, true},
      {OneScreen(4) + "Esc", 10, true},
      {OneScreen(5) + "Esc", 10, true},
      {OneScreen(6) + "Esc", 10, true},
      {OneScreen(7) + "Esc", 10, true},
      {OneScreen(3) + OneScreen(7) + "Esc", 20, true},
      {OneScreen(2) + OneScreen(3) + OneScreen(6) + "Esc", 30, true},
  };
  for (const auto& c : cases) {
    Harness h(c.keys);
    MainMenuItem = 2;
    Harness::StartDayOne();
    // Taken after StartDayOne has drawn the map and before the menu covers it.
    const std::vector<std::string> before = Harness::Rows();
    ShowReference();
    // Minutes count from midnight, so 420 is 7:00, the start of the day.
    EXPECT_EQ(World.clock.minute, 420 + c.minutes) << c.keys;
    EXPECT_EQ(World.timeCharged != 0, c.charged) << c.keys;
    // No key may be left over: a screen that closed too early would leave some unread.
    EXPECT_EQ(h.terminal().KeysLeft(), 0u) << c.keys;
    ExpectMapBackUnderTheMenu(before);
    // The clock pads minutes with a blank, not a zero: five past seven reads " 7: 5".
    const std::string clock = c.minutes < 10 ? " 7: " : " 7:";
    EXPECT_EQ(Harness::Text(63, 1, 15), " 1 Июня   " + clock + std::to_string(c.minutes));
  }
}

TEST(ReferenceMenu, TheClockMovesOnAfterEachScreenWhileTheMenuStaysOpen) {
  // With no closing Esc the script ends in the reopened menu, after two charges of ten minutes.
  Harness h(OneScreen(3) + OneScreen(4));
  Harness::StartDayOne();
  EXPECT_THROW(ShowReference(), ScriptEnded);
  EXPECT_EQ(Harness::Text(63, 1, 15), " 1 Июня    7:20");
  EXPECT_EQ(Harness::Text(15, 5, 34), "КАКУЮ СПРАВКУ ВЫ ХОТИТЕ ПОЛУЧИТЬ ?");
}

TEST(ReferenceMenu, TheDispatcherInstructionsArePagedUntilEsc) {
  Harness h(Item(1) + "PgDn");
  Harness::StartDayOne();
  EXPECT_THROW(ShowReference(), ScriptEnded);
  const ScreenImage page = ReadScreenImage("ii2.tmp");
  // Compares characters and attributes with the page that PgDn should bring up; row 25 is not part
  // of the comparison.
  for (int row = 1; row <= 24; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const std::size_t at = 2 * static_cast<std::size_t>(80 * (row - 1) + column - 1);
      ASSERT_EQ(CellChar(column, row), page.cells[at]) << column << ", " << row;
      ASSERT_EQ(CellAttribute(column, row), page.cells[at + 1]) << column << ", " << row;
    }
  }
  EXPECT_EQ(World.clock.minute, 420) << "charged once the pages are left";
}

TEST(ReferenceMenu, ChosenFromTheMainMenu) {
  // The same route through the whole game loop: start-up keys, the main menu, then one screen
  // worth ten minutes.
  Harness h(kStartUpKeys + "Right Enter " + Item(3) + "x Esc");
  EXPECT_EQ(h.RunGame(0), -1);  // the loop waits for its key after the action
  EXPECT_EQ(World.clock.minute, 430);
  EXPECT_EQ(Harness::Text(63, 1, 15), " 1 Июня    7:10");
  EXPECT_EQ(SavedScreenDepth(), 0);
}

}  // namespace
