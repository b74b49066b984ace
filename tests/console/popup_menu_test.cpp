#include <gtest/gtest.h>

#include "console/console.h"
#include "console/popup_menu.h"
#include "console/text_window.h"
#include "tests/support/harness.h"

namespace {

const KeySet kEnterEsc{kKeyEnter, kKeyEsc};

// Five items over six rows: item 2 spans two rows, item 5 stands on the last row.
MenuSpec ForecastLikeMenu() {
  MenuSpec menu;
  menu.title = "ВЫБЕРИТЕ ПРОГНОЗ";
  menu.count = 6;
  menu.items[1].text = "На ближайший час";
  menu.items[2].text = "На вечер";
  menu.items[3] = MenuItem{1, "  с учетом выбросов"};
  menu.items[4].text = "На завтра";
  menu.items[5].text = "Подробно";
  menu.items[6] = MenuItem{1, "  по часам"};
  menu.frame = {20, 5, 50, 14};  // eight inner rows, two of them below the last item
  return menu;
}

}  // namespace

TEST(PopupMenu, HighlightedTwoRowItemAndBlankRowsBelow) {
  Harness h("Down");
  MenuSpec menu = ForecastLikeMenu();
  menu.colours.showHint = true;
  EXPECT_THROW(PopupMenu(menu, KeySet{}, kEnterEsc), ScriptEnded);
  ExpectGoldenScreen("popup_two_row_item");
}

TEST(PopupMenu, UpAndDownStopAtTheEndsAndPassOverContinuations) {
  const struct {
    const char* keys;
    int item;
  } cases[] = {
      {"Up Enter", 1},  // nothing above item 1
      {"Down Enter", 2},
      {"Down Down Enter", 4},  // item 3 continues item 2
      {"Down*3 Enter", 5},
      {"Down*9 Enter", 5},  // the last item's continuation is no stop, and no wrap
      {"Down*3 Up Enter", 4},
      {"Down*2 Up Enter", 2},
      {"Down*4 Home Enter", 1},
      {"Down*2 Right Left PgDn Enter", 4},
  };
  for (const auto& c : cases) {
    Harness h(c.keys);
    const MenuResult result = PopupMenu(ForecastLikeMenu(), KeySet{}, kEnterEsc);
    EXPECT_EQ(result.item, c.item) << c.keys;
    EXPECT_EQ(result.key, kKeyEnter) << c.keys;
  }
}

TEST(PopupMenu, ContinuationTakesTheColoursOfTheRowAbove) {
  Harness h("Down Down Down Esc");
  const MenuResult result = PopupMenu(ForecastLikeMenu(), KeySet{}, kEnterEsc);
  EXPECT_EQ(result.key, kKeyEsc);
  EXPECT_EQ(result.item, 5);
  EXPECT_EQ(Harness::Attr(21, 10), 0x1F);  // item 5
  EXPECT_EQ(Harness::Attr(49, 11), 0x1F);  // its continuation, across the inner width
  EXPECT_EQ(Harness::Attr(21, 8), 0x30);   // item 2's continuation, now normal
  EXPECT_EQ(Harness::Text(21, 8, 19), "  с учетом выбросов");
  // The menu leaves its inside as the window, in the normal colours.
  EXPECT_EQ(RecordedWindow, (TextWindow{21, 6, 49, 13, 0, 3}));
  EXPECT_EQ(CurrentAttribute(), 0x30);
}

TEST(PopupMenu, NoHintWithTheStandardScheme) {
  Harness h("Enter");
  PopupMenu(ForecastLikeMenu(), KeySet{}, kEnterEsc);
  EXPECT_EQ(Harness::Text(21, 14, 12), "════════════");
}

TEST(BarMenu, LeftAndRightWrapRound) {
  const struct {
    const char* keys;
    int item;
  } cases[] = {
      {"Enter", 1},         {"Left Enter", 4},         {"Left Right Enter", 1},
      {"Right*3 Enter", 4}, {"Right*2 Home Enter", 1}, {"Right Up Down Enter", 2},
  };
  for (const auto& c : cases) {
    Harness h(c.keys);
    BarMenuSpec menu;
    menu.count = 4;
    for (int j = 1; j <= 4; ++j) menu.items[j].name = "Пункт" + std::to_string(j);
    menu.frame = {10, 5, 50, 7};
    const MenuResult result = BarMenu(menu, KeySet{}, KeySet{kKeyEnter});
    EXPECT_EQ(result.item, c.item) << c.keys;
  }
}

TEST(BarMenu, SlotsAreLaidOutInsideTheFrameWithTheArrowHint) {
  Harness h("Right");
  BarMenuSpec menu;
  menu.title = "ДЛИНА";
  menu.count = 3;
  menu.items[1].name = "Раз";
  menu.items[2].name = "Два";
  menu.items[3].name = "Три";
  menu.frame = {10, 5, 30, 7};  // 19 inner columns: slots 7, 6, 6 from column 11
  menu.colours.showHint = true;
  EXPECT_THROW(BarMenu(menu, KeySet{}, KeySet{kKeyEnter}), ScriptEnded);
  EXPECT_EQ(Harness::Text(10, 5, 21), "╔ДЛИНА══════════════╗");
  EXPECT_EQ(Harness::Text(10, 6, 21), "║Раз    Два   Три   ║");
  EXPECT_EQ(Harness::Text(10, 7, 21), "╚→← Enter Esc═══════╝");
  EXPECT_EQ(Harness::Attr(11, 6), 0x30);
  EXPECT_EQ(Harness::Attr(17, 6), 0x30);
  EXPECT_EQ(Harness::Attr(18, 6), 0x1F);  // item 2, its name only
  EXPECT_EQ(Harness::Attr(21, 6), 0x30);
}
