/*
 * Drives the reference menu with scripted keys and reads the resulting screen cell by cell.
 * ShowReference throws ScriptEnded when it wants a key the script no longer has, which freezes the
 * display at the moment under test. Each test therefore sets up day one, runs out of keys on
 * purpose, and then inspects text, colours and the box through Harness and ReadBox.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/screen_image.h"
#include "encoding/cp866.h"
#include "reference/reference_screens.h"
#include "run/selections.h"
#include "tests/reference/info_box_reading.h"
#include "tests/support/harness.h"
#include "world/world_state.h"

namespace {

const std::string kOpenPassports = "Down Enter ";
// Source 7 stands at map point (6, 6), 21 cells left of and 5 below the cursor's start.
const std::string kPickSourceSeven = "Left*21 Down*5 Enter ";

TEST(PassportScreen, AsksForAnEnterpriseOnTheMap) {
  // Without a final Enter the script ends while the map is still waiting for a choice, so the
  // prompt is on screen.
  Harness h(kOpenPassports + "Left*21 Down*5");
  // Has to agree with items[2] below, whose description is expected in the top row.
  MainMenuItem = 2;
  Harness::StartDayOne();
  EXPECT_THROW(ShowReference(), ScriptEnded);
  const std::string prompt = "УКАЖИТЕ ПРЕДПРИЯТИЕ,ЧЬИ ПАСПОРТНЫЕ ДАННЫЕ ВАС ИНТЕРЕСУЮТ ";
  // TextLength rather than size(), since a Cyrillic letter takes two bytes in UTF-8 but one cell.
  EXPECT_EQ(Harness::Text(1, 24, 80), prompt + std::string(80 - TextLength(prompt), ' '));
  EXPECT_EQ(Harness::Attr(1, 24), 0x0E);
  EXPECT_EQ(Harness::Attr(80, 24), 0x0E);
  EXPECT_EQ(Harness::Text(1, 25, 26), " 7-й источник второго типа");
  const std::string& title = MainMenuSpec.items[2].description;
  EXPECT_EQ(Harness::Text(1, 1, TextLength(title)), title);
  // The map covers the reference menu.
  const ScreenImage map = ReadScreenImage("Karta.Col");
  // This is the area the menu's frame occupies. The image holds two bytes a cell, character first,
  // so column 14 of row 5 is at index 666.
  for (int row = 5; row <= 13; ++row) {
    for (int column = 14; column <= 70; ++column) {
      const std::size_t at = 2 * static_cast<std::size_t>(80 * (row - 1) + column - 1);
      ASSERT_EQ(CellChar(column, row), map.cells[at]) << column << ", " << row;
    }
  }
}

TEST(PassportScreen, TheBoxOfTheSourcePickedOpensOverTheMenu) {
  Harness h(kOpenPassports + kPickSourceSeven);
  MainMenuItem = 2;
  Harness::StartDayOne();
  EXPECT_THROW(ShowReference(), ScriptEnded);
  ExpectGoldenScreen("reference_passport_data");
  // From the start at (27, 1), 21 cells left and 5 down give (6, 6).
  EXPECT_EQ(CursorX, 6);
  EXPECT_EQ(CursorY, 6);
  const ShownBox box = ReadBox(7, 8, 60);
  // The frame's top is row 8 and eleven lines follow, which puts the bottom at 8 + 11 + 1 = 20.
  EXPECT_EQ(box.bottom, 20);
  EXPECT_EQ(box.title, "  Паспортные данные источника  N-   7");
  EXPECT_EQ(box.lines, (std::vector<std::string>{
                           "  Координаты:  X=  6, Y=  6",
                           "  Высота:  100 м",
                           "  Диаметр:  0.55 м",
                           "  Скорость выхода:   1.850 м/сек",
                           "  Температура смеси:   80 град.",
                           "  Масса ингредиентов в смеси (грамм/куб.м): ",
                           "         ОКСИД СЕРЫ -   10.1",
                           "         ДИОКС.АЗОТ -    3.6",
                           "         ОКСИД УГЛ. -    2.7",
                           "         НЕОРГ.ПЫЛЬ -    0.0",
                           "         АММИАК     -   19.2",
                       }));
  // Row 6 lies above the box, so the menu's first item must still be readable there.
  EXPECT_EQ(Harness::Text(15, 6, 21), "Инструкцию диспетчеру");
}

TEST(MpcScreen, TheFiveLimits) {
  Harness h("Down*2 Enter");
  Harness::StartDayOne();
  EXPECT_THROW(ShowReference(), ScriptEnded);
  ExpectGoldenScreen("reference_mpc_values");
  const ShownBox box = ReadBox(7, 9, 60);
  EXPECT_EQ(box.bottom, 15);
  EXPECT_EQ(box.title, "ЗНАЧЕНИЯ ПДК ИНГРЕДИЕНТОВ:");
  EXPECT_EQ(box.lines, (std::vector<std::string>{
                           "     ОКСИД СЕРЫ -  0.500",
                           "     ДИОКС.АЗОТ -  0.085",
                           "     ОКСИД УГЛ. -  0.030",
                           "     НЕОРГ.ПЫЛЬ -  0.500",
                           "     АММИАК     -  0.200",
                       }));
}

}  // namespace
