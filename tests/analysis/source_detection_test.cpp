/*
 * Checks how source detection builds its lists of raised sources and how it asks for the hour. A
 * source whose multiplier at the chosen moment is above a list's threshold costs one random draw,
 * and is named only if that draw exceeds the list's bound. The tests silence all sources, raise a
 * few, and follow the seed to prove which sources drew and in what order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/programs.h"
#include "analysis/source_detection.h"
#include "console/text_window.h"
#include "tests/support/harness.h"
#include "world/world_state.h"

namespace {

// The generator's step written out again, so that expected draws do not come from the code under
// test. Seed 100 gives 1314625 % 32768 = 3905, a draw of about 0.119. Seeds below 32768 keep the
// product within 32 bits.
std::int32_t NextSeed(std::int32_t seed) {
  return (seed * 13077 + 6925) % 32768;
}

// Every source at multiplier 0 in every period, period 2 running to minute 700.
void QuietSources() {
  for (int i = 1; i <= kSourceCount; ++i) {
    for (int p = 1; p <= kPeriodCount; ++p) World.sources[i].regime[p] = 0;
    World.sources[i].regimeChangeAt = 700;
  }
}

}  // namespace

TEST(ListRaisedSources, AMultiplierAtTheThresholdDrawsNothingJustAboveDrawsOnce) {
  const struct {
    Real threshold;
    Real bound;
  } lists[] = {{2.0, 0.0}, {1.1, 0.3}, {0.7, 0.9}};
  for (const auto& list : lists) {
    for (const std::int32_t seed : {100, 2000, 30000}) {
      Harness h;
      Harness::StartDayOne(3);
      QuietSources();
      // Minute 600 falls in period 2, which QuietSources lets run to 700.
      World.sources[5].regime[2] = list.threshold;
      RandomSeed = seed;
      EXPECT_EQ(ListRaisedSources(list.threshold, list.bound, 600), "");
      EXPECT_EQ(RandomSeed, seed) << "no draw at the threshold";

      // The smallest value above the threshold, so the comparison has to be strict.
      World.sources[5].regime[2] = std::nextafter(list.threshold, 10.0);
      const std::int32_t next = NextSeed(seed);
      // From seed 2000 the draw is 12061 / 32768, about 0.37: enough for the bounds 0.0 and 0.3,
      // not for 0.9.
      const bool named = next / 32768.0 > list.bound;
      EXPECT_EQ(ListRaisedSources(list.threshold, list.bound, 600), named ? " 5 " : "");
      EXPECT_EQ(RandomSeed, next) << "one draw just above " << list.threshold;
    }
  }
}

TEST(ListRaisedSources, ReadsThePeriodOfTheMomentForEachSource) {
  Harness h;
  Harness::StartDayOne(3);
  QuietSources();
  World.sources[2].regime[1] = 3;
  World.sources[4].regime[2] = 3;
  World.sources[6].regime[3] = 3;
  World.sources[8].regime[4] = 3;
  // Source 8 changes early, so its period 2 is over long before minute 700; the change time is its
  // own, not shared.
  World.sources[8].regimeChangeAt = 420;
  // The moments sit on the last minute of periods 1, 2 and 3 and the first of period 4. A limit
  // off by one would name another source or none.
  EXPECT_EQ(ListRaisedSources(2.0, 0.0, 420), " 2 ");
  EXPECT_EQ(ListRaisedSources(2.0, 0.0, 700), " 4 ");
  EXPECT_EQ(ListRaisedSources(2.0, 0.0, 1140), " 6 ");
  EXPECT_EQ(ListRaisedSources(2.0, 0.0, 1141), " 8 ");
}

TEST(ListRaisedSources, IsCutAfterItsFortiethCharacterButDrawsForEverySource) {
  Harness h;
  Harness::StartDayOne(3);
  QuietSources();
  for (int i = 1; i <= kSourceCount; ++i) World.sources[i].regime[2] = 3;
  RandomSeed = 100;
  std::int32_t expectedSeed = RandomSeed;
  for (int i = 1; i <= kSourceCount; ++i) expectedSeed = NextSeed(expectedSeed);
  // Each entry is three characters wide, so 13 sources fill 39 and the fortieth is the first digit
  // of 14.
  EXPECT_EQ(ListRaisedSources(2.0, 0.0, 600), " 1  2  3  4  5  6  7  8  9 10 11 12 13 1");
  EXPECT_EQ(RandomSeed, expectedSeed);
}

TEST(SourceDetection, AsksForAPastHourInYellow) {
  Harness h;
  Harness::StartDayOne(3);
  EXPECT_THROW(SourceDetection(), ScriptEnded);
  EXPECT_EQ(Harness::Text(10, 10, 62),
            "Укажите,на какой час сегодняшнего дня следует провести расчет ");
  EXPECT_EQ(Harness::Text(10, 11, 62),
            "/этот час не должен превышать текущего времени/ 07            ");
  // Column 58 is the first digit of the offered hour, 07.
  EXPECT_EQ(Harness::Attr(58, 11), 0x0E);
}

TEST(SourceDetection, TheHourCannotPassTheCurrentOne) {
  Harness h("+ Left + Enter");
  Harness::StartDayOne(3);
  // Minute 479 is 7:59, so both 8 and 17 are still to come and the hour stays at 7.
  World.clock.minute = 479;
  EXPECT_THROW(SourceDetection(), ScriptEnded);
  EXPECT_NE(Harness::Row(9).find("  на 7 час.  "), std::string::npos);
}

TEST(SourceDetection, DrawsTheThreeListsInOrderAndShowsThem) {
  // Seven in the morning: every source is in period 1.
  Harness h("Enter");
  Harness::StartDayOne(3);
  QuietSources();
  World.sources[3].regime[1] = 2.5;   // a candidate of all three lists
  World.sources[12].regime[1] = 0.8;  // of the last one only
  World.sources[9].regime[2] = 5;     // not at seven
  RandomSeed = 1234;
  // Source 3 takes one draw in each list and source 12 a fourth in the last: r1 and r2 name source
  // 3, while r3 and r4 must both stay at or below 0.9 for the third list to be empty.
  const std::int32_t r1 = NextSeed(1234);
  const std::int32_t r2 = NextSeed(r1);
  const std::int32_t r3 = NextSeed(r2);
  const std::int32_t r4 = NextSeed(r3);
  ASSERT_GT(r2 / 32768.0, 0.3);
  ASSERT_EQ(r3 / 32768.0 > 0.9 || r4 / 32768.0 > 0.9, false) << "pick a seed that names neither";

  EXPECT_THROW(SourceDetection(), ScriptEnded);
  EXPECT_EQ(RandomSeed, r4);
  EXPECT_EQ(Harness::Text(12, 10, 35), "Предприятия с аварийными выбросами:");
  EXPECT_EQ(Harness::Text(12, 11, 9), "      3  ");
  EXPECT_EQ(Harness::Text(12, 13, 9), "      3  ");
  EXPECT_EQ(Harness::Text(12, 15, 9), "   НЕТ   ");
  ExpectGoldenScreen("program4_lists");
}
