#include "reference/title_screen.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "tests/support/harness.h"

namespace {

// Each screen is complete when it waits for its key; a script that has run out stops it there.
TEST(TitleScreen, TheTitleInFortyColumns) {
  Harness h;
  EXPECT_THROW(ShowTitleScreen(), ScriptEnded);
  EXPECT_EQ(Console.columns, 40);
  ExpectGoldenScreen("title_screen");

  // The word is blue block letters on the grey panel, from column 5 to column 35.
  int blue = 0;
  for (int row = 5; row <= 13; ++row) {
    for (int column = 4; column <= 36; ++column) {
      const int background = Harness::Attr(column, row) >> 4 & 7;
      const bool letterArea = row >= 6 && row <= 12 && column >= 5 && column <= 35;
      if (letterArea) {
        EXPECT_TRUE(background == 1 || background == 7) << column << ", " << row;
      } else {
        EXPECT_EQ(background, 7) << column << ", " << row;
      }
      blue += background == 1;
    }
  }
  EXPECT_GT(blue, 60);
  for (int row = 6; row <= 12; ++row) {
    EXPECT_EQ(Harness::Attr(5, row) >> 4 & 7, 1) << "К's stem, row " << row;
    EXPECT_EQ(Harness::Attr(33, row) >> 4 & 7, 1) << "Т's stem, row " << row;
  }
  EXPECT_EQ(Harness::Attr(35, 6) >> 4 & 7, 1) << "Т's bar ends at column 35";
  EXPECT_EQ(Harness::Text(8, 19, 29), " УЧЕБНАЯ  ИМИТАЦИОННАЯ  ИГРА ");
  EXPECT_EQ(Harness::Attr(8, 19), 0x74);
}

TEST(TitleScreen, TheIntroductionPage) {
  Harness h("Enter");
  ShowTitleScreen();
  EXPECT_THROW(ShowIntroduction(), ScriptEnded);
  EXPECT_EQ(Console.columns, 80);
  ExpectGoldenScreen("introduction_page");
  EXPECT_EQ(Harness::Text(24, 2, 38), "Экологическая обстановка в современном");
  EXPECT_EQ(Harness::Attr(24, 2), 0x5F);
  EXPECT_EQ(Harness::Text(41, 24, 21), "Нажмите любую клавишу");
  EXPECT_EQ(Harness::Attr(41, 24), 0x50);
}

TEST(TitleScreen, TheKeyLegend) {
  Harness h("Enter Enter");
  ShowTitleScreen();
  EXPECT_THROW(ShowIntroduction(), ScriptEnded);
  ExpectGoldenScreen("key_legend");
  EXPECT_EQ(Harness::Text(5, 6, 15), " ↑   ↓   →   ← ");
  EXPECT_EQ(Harness::Attr(6, 6), 0x70) << "a key cap";
  EXPECT_EQ(Harness::Attr(8, 6), 0x5F) << "between the caps";
  EXPECT_EQ(Harness::Text(5, 22, 13), " Esc  и  End ");
  EXPECT_EQ(Harness::Attr(10, 22), 0x5F) << "\" и \" is not a cap";
  EXPECT_EQ(Harness::Attr(13, 22), 0x70);
  EXPECT_EQ(Harness::Text(13, 18, 3), "...");
  EXPECT_EQ(Harness::Attr(13, 18), 0x5F);
  EXPECT_EQ(ScreenCursorColumn(), 80);
  EXPECT_EQ(ScreenCursorRow(), 25);
}

// The title takes one code of a key; an extended key's second code is then the introduction
// page's key. The pages themselves take a whole key each.
TEST(TitleScreen, EachScreenTakesOneKeyAndAnArrowOnTheTitleAlsoLeavesTheIntroduction) {
  const struct {
    const char* keys;
    std::size_t left;
  } cases[] = {
      {"Enter Enter Enter x", 1},
      {"Down Enter x", 1},  // the arrow ends the title and the introduction page
      {"a Down b x", 1},    // an arrow on the introduction page is one press
      {"a b PgDn x", 1},    // and on the key legend
      {"Up Left x", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Harness h(c.keys);
    ShowTitleScreen();
    ShowIntroduction();
    EXPECT_EQ(h.terminal().KeysLeft(), c.left);
    EXPECT_FALSE(Console.pendingCode) << "no half key is left for the instruction pages";
    EXPECT_EQ(Harness::Text(9, 3, 13), "ПОЗНАКОМЬТЕСЬ") << "the key legend was shown last";
  }
}

}  // namespace
