/*
 * Follows a DOS attribute byte to what curses is told: a depth is chosen from what the terminal
 * offers, StyleForAttribute gives a pair number with flags, and ColoursOfPair turns that pair back
 * into two colours. The two loops over the attribute bytes make this round trip and compare the
 * colours with a table written out by name, so the order of the pairs is left open. Nothing here
 * starts curses.
 */
#include "platform/ncurses/colour_mapping.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <set>

namespace {

// The DOS colours by name, as curses numbers: what the screen must show for each.
const int kCursesForDos[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                              COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Bits 0-3 hold the foreground, 4-6 the background and 7 the blink, so Attribute(14, 0, true) is
// 0x8E. A background above 7 would spill into the blink bit.
std::uint8_t Attribute(int foreground, int background, bool blink = false) {
  return static_cast<std::uint8_t>(foreground | (background << 4) | (blink ? 0x80 : 0));
}

TEST(ColourMapping, DosColoursBecomeTheCursesColoursOfTheSameName) {
  for (int dos = 0; dos < 8; ++dos) {
    // DOS counts blue as 1 and red as 4, curses the other way round: DOS 1 becomes 4, and bright
    // DOS 9 becomes 12.
    EXPECT_EQ(CursesColour(dos), kCursesForDos[dos]) << dos;
    EXPECT_EQ(CursesColour(dos + 8), kCursesForDos[dos] + 8) << dos + 8;
  }
}

TEST(ColourMapping, DepthFollowsColoursAndPairs) {
  EXPECT_EQ(ChooseColourDepth(true, 256, 65536), ColourDepth::Sixteen);
  EXPECT_EQ(ChooseColourDepth(true, 16, 256), ColourDepth::Sixteen);
  // 129 pairs are needed: pair 0 is never ours and the static pairs run 1..128.
  EXPECT_EQ(ChooseColourDepth(true, 16, 128), ColourDepth::Eight);
  EXPECT_EQ(ChooseColourDepth(true, 8, 64), ColourDepth::Eight);
  // Eight foregrounds on eight backgrounds take 64 pair numbers, pair 0 among them, so 63 are one
  // too few.
  EXPECT_EQ(ChooseColourDepth(true, 8, 63), ColourDepth::None);
  EXPECT_EQ(ChooseColourDepth(false, 256, 65536), ColourDepth::None);
}

TEST(ColourMapping, SixteenColoursGiveEveryAttributeItsOwnPairWithoutBold) {
  std::set<int> pairs;
  for (int a = 0; a < 256; ++a) {
    const int foreground = a & 15;
    // The mask drops the blink bit: 0x9E is yellow on blue, blinking, not a bright background 9.
    const int background = (a >> 4) & 7;
    const CellStyle style = StyleForAttribute(static_cast<std::uint8_t>(a), ColourDepth::Sixteen);
    SCOPED_TRACE(a);
    ASSERT_GE(style.pair, FirstPair(ColourDepth::Sixteen));
    ASSERT_LE(style.pair, LastPair(ColourDepth::Sixteen));
    const PairColours colours = ColoursOfPair(style.pair, ColourDepth::Sixteen);
    EXPECT_EQ(colours.foreground, kCursesForDos[foreground & 7] + (foreground & 8));
    EXPECT_EQ(colours.background, kCursesForDos[background]);
    EXPECT_FALSE(style.bold);
    EXPECT_FALSE(style.dim);
    EXPECT_FALSE(style.reverse);
    EXPECT_EQ(style.blink, a >= 128);
    pairs.insert(style.pair);
  }
  EXPECT_EQ(pairs.size(), 128u);  // the blink bit shares the pair
}

TEST(ColourMapping, EightColoursShowBrightForegroundsBold) {
  std::set<int> pairs;
  for (int a = 0; a < 256; ++a) {
    const int foreground = a & 15;
    const int background = (a >> 4) & 7;
    // Dark grey on black, blinking or not (0x08 and 0x88), is shown in other colours and has its
    // own test below. Its pair is not lost to the count, since attribute 0 still visits black on
    // black.
    if (foreground == 8 && background == 0) continue;
    const CellStyle style = StyleForAttribute(static_cast<std::uint8_t>(a), ColourDepth::Eight);
    SCOPED_TRACE(a);
    ASSERT_GE(style.pair, 0);
    ASSERT_LE(style.pair, LastPair(ColourDepth::Eight));
    // Pair 0 lies below FirstPair, so its colours are written out here instead of asked of
    // ColoursOfPair.
    const PairColours colours = style.pair == 0 ? PairColours{COLOR_WHITE, COLOR_BLACK}
                                                : ColoursOfPair(style.pair, ColourDepth::Eight);
    EXPECT_EQ(colours.foreground, kCursesForDos[foreground & 7]);
    EXPECT_EQ(colours.background, kCursesForDos[background]);
    EXPECT_EQ(style.bold, foreground >= 8);
    EXPECT_EQ(style.blink, a >= 128);
    pairs.insert(style.pair);
  }
  // A bright foreground shares the pair of its dark one and differs only in bold: 0x1E and 0x16
  // are both yellow on blue.
  EXPECT_EQ(pairs.size(), 64u);
}

TEST(ColourMapping, EightColoursKeepThePlainScreenInPairZero) {
  // Pair 0 is what assume_default_colors makes light grey on black; black on black moves aside.
  EXPECT_EQ(StyleForAttribute(Attribute(7, 0), ColourDepth::Eight).pair, 0);
  EXPECT_EQ(FirstPair(ColourDepth::Eight), 1);
  const CellStyle blackOnBlack = StyleForAttribute(Attribute(0, 0), ColourDepth::Eight);
  EXPECT_NE(blackOnBlack.pair, 0);
  EXPECT_EQ(ColoursOfPair(blackOnBlack.pair, ColourDepth::Eight),
            (PairColours{COLOR_BLACK, COLOR_BLACK}));
}

TEST(ColourMapping, EightColoursKeepDarkGreyOnBlackVisible) {
  // Bold black is black where bold is not bright: show it as dim light grey instead.
  const CellStyle style = StyleForAttribute(Attribute(8, 0), ColourDepth::Eight);
  const PairColours colours = style.pair == 0 ? PairColours{COLOR_WHITE, COLOR_BLACK}
                                              : ColoursOfPair(style.pair, ColourDepth::Eight);
  EXPECT_NE(colours.foreground, COLOR_BLACK);
  EXPECT_TRUE(style.dim);
  EXPECT_FALSE(style.bold);
  // On another background dark grey stays bold black.
  const CellStyle onCyan = StyleForAttribute(Attribute(8, 3), ColourDepth::Eight);
  EXPECT_EQ(ColoursOfPair(onCyan.pair, ColourDepth::Eight), (PairColours{COLOR_BLACK, COLOR_CYAN}));
  EXPECT_TRUE(onCyan.bold);
}

TEST(ColourMapping, WithoutColourBrightIsBoldAndABackgroundIsReversed) {
  // Black on cyan: with no pairs to use, reverse video is what sets the menu off from the plain
  // screen.
  const CellStyle menu = StyleForAttribute(Attribute(0, 3), ColourDepth::None);
  EXPECT_EQ(menu.pair, 0);
  EXPECT_TRUE(menu.reverse);
  const CellStyle yellow = StyleForAttribute(Attribute(14, 0, true), ColourDepth::None);
  EXPECT_TRUE(yellow.bold);
  EXPECT_FALSE(yellow.reverse);
  EXPECT_TRUE(yellow.blink);
}

}  // namespace
