/*
 * Drives the interpolation program with scripted keys and checks what it shows, charges and draws.
 * A script that runs out makes the program throw ScriptEnded with its last box still on the
 * screen, which is how the text and colours are read. A script that also closes the box lets it
 * return, so the clock, the seed and the restored screen can be checked. Expected values come from
 * replaying the generator from the seed the program started with.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/programs.h"
#include "console/console.h"
#include "console/text_window.h"
#include "run/selections.h"
#include "tests/analysis/analysis_test_support.h"
#include "tests/world/world_test_support.h"
#include "world/dispersion.h"
#include "world/random_real.h"
#include "world/world_state.h"

namespace {

// The estimate's window is columns 10..70 from row 7; ingredient j's value at column 30 of row
// 9 + j.
constexpr int kValueColumn = 30;
int ValueRow(int j) {
  return 9 + j;
}

// The first seed from 0 on whose next draw is above (or below) one half.
std::int32_t SeedWithFirstDraw(bool aboveHalf) {
  for (std::int32_t seed = 0;; ++seed) {
    GeneratorReplay replay{seed};
    const Real r = replay.Next();
    // The gap around one half matters: the estimate is the truth times r * 0.2 + 0.9, so r > 0.6
    // gives a factor above 1.02 and r < 0.4 one below 0.98.
    if (aboveHalf ? r > 0.6 : r < 0.4) return seed;
  }
}

}  // namespace

TEST(FieldInterpolation, AMomentNotYetComeIsRefusedForFiveMinutes) {
  const struct {
    int now;
    // Left moves to the tens: from 7, "Left +" gives 17:00, minute 1020, which is later than 700
    // and so refused.
    const char* moment;  // keys of the hour and minute fields, hours starting at 7
    bool refused;
  } cases[] = {
      {420, "Enter Enter", false},  // the current minute itself
      {420, "Enter + Enter", true},
      {700, "Left + Enter Enter", true},
      {700, "+ + Enter Enter", false},
      {1460, "- - - Left + + Enter Left + + + + + + Enter", true},  // 24 h 60 min
  };
  for (const auto& c : cases) {
    {
      // The inner scope ends this harness before the second run of the same case sets up its own.
      Harness h(std::string(c.moment));
      StartWindyDay();
      World.clock.minute = c.now;
      EXPECT_THROW(FieldInterpolation(), ScriptEnded);
      const bool boxShown =
          Harness::Text(11, 8, 48) == "Поскольку указанный Вами момент еще не наступил,";
      EXPECT_EQ(boxShown, c.refused) << c.now << " " << c.moment;
      if (c.refused) {
        EXPECT_EQ(Harness::Text(11, 9, 47), "показаний станций контроля нет,а поэтому невоз-");
        EXPECT_EQ(Harness::Text(11, 10, 20), "можна и интерполяция");
      }
    }
    // A refusal needs only a key to close its box; an accepted moment takes one more Enter before
    // the estimate appears, then the closing key.
    Harness h(std::string(c.moment) + (c.refused ? " Space" : " Enter Space"));
    StartWindyDay();
    World.clock.minute = c.now;
    const ScreenBytes before = Console.screen;
    const std::int32_t seed = RandomSeed;
    FieldInterpolation();
    EXPECT_EQ(World.clock.minute, c.now + (c.refused ? 5 : 20)) << c.now << " " << c.moment;
    EXPECT_EQ(World.timeCharged, 1);
    EXPECT_EQ(Harness::Text(63, 1, 15), DayOneClock(World.clock.minute)) << "the clock is current";
    GeneratorReplay replay{seed};
    replay.Skip(c.refused ? 0 : 5);
    EXPECT_EQ(RandomSeed, replay.seed) << "five draws per estimate, none for a refusal";
    EXPECT_EQ(SavedScreenDepth(), 0);
    // Everything under the row of the clock is as it was.
    EXPECT_TRUE(std::equal(before.begin() + 160, before.end(), Console.screen.begin() + 160));
  }
}

TEST(FieldInterpolation, FiveDrawsInIngredientOrderBlurTheTruth) {
  Harness h("Enter + Enter Enter");
  StartWindyDay();
  World.clock.minute = 700;
  const std::int32_t seed = 1234;
  // Set after StartWindyDay, so that nothing done there shifts the draws.
  RandomSeed = seed;
  EXPECT_THROW(FieldInterpolation(), ScriptEnded);
  GeneratorReplay replay{seed};
  // One "+" in the minute field makes the moment 7:01, minute 421.
  const Concentrations truth = ConcentrationAt(17, 11, 421);
  int nonZero = 0;
  for (int j = 1; j <= kIngredientCount; ++j) {
    // The factor runs from 0.9 to just under 1.1; a draw of 0.5 would leave the truth unchanged.
    const Real estimate = (replay.Next() * 0.2 + 0.9) * truth[j];
    EXPECT_EQ(Harness::Text(kValueColumn, ValueRow(j), 6), FormatReal(estimate, 6, 4)) << j;
    EXPECT_EQ(Harness::Text(19, ValueRow(j), 11), World.ingredients[j].name + "-");
    nonZero += truth[j] > 0.001;
  }
  // A zero truth shows as zero whatever the draw, so too many zeros would hide a wrong order of
  // draws.
  EXPECT_GE(nonZero, 3) << "the plumes have to reach the point";
  EXPECT_EQ(RandomSeed, replay.seed);
  EXPECT_EQ(Harness::Text(10, 7, 53), "    По имеющимся данным на    7  час.   1 мин. метод ");
  EXPECT_EQ(Harness::Text(10, 8, 54), "  интерполяции дает в точке с координатами X=17 и Y=11");
  EXPECT_EQ(Harness::Text(10, 9, 37), "  следующие концентрации ингредиентов");
}

TEST(FieldInterpolation, TheColourFollowsTheEstimateNotTheTruth) {
  const struct {
    bool raised;  // the first draw raises the value
    bool truthAbove;
    int attribute;
  } cases[] = {
      {true, false, 0x04},  // the truth equals the MPC, the estimate is above it
      {false, true, 0x0E},  // the truth is just above the MPC, the estimate below it
  };
  for (const auto& c : cases) {
    Harness h("Enter Enter Enter");
    StartWindyDay();
    World.clock.minute = 700;
    const Real truth = ConcentrationAt(17, 11, 420)[1];
    ASSERT_GT(truth, 0);
    // Both limits lie within one rounding step of the truth, so a colour taken from the truth
    // would come out the other way round in both cases.
    World.ingredients[1].mpc = c.truthAbove ? std::nextafter(truth, 0.0) : truth;
    RandomSeed = SeedWithFirstDraw(c.raised);
    EXPECT_THROW(FieldInterpolation(), ScriptEnded);
    EXPECT_EQ(Harness::Attr(kValueColumn + 5, ValueRow(1)), c.attribute);
    // The name field fills columns 19 to 29, so this is its last cell, right beside the value.
    EXPECT_EQ(Harness::Attr(kValueColumn - 1, ValueRow(1)), 0x0E) << "the name stays yellow";
  }
}
