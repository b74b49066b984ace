/*
 * Plays scripted games through the test harness and checks them against the worlds that
 * ExerciseDays computes for the same exercise. Play runs a key script and copies the global World
 * at each `state` step; the tests then compare those copies with Plain(day), the seed's own day,
 * or Day(day), the day with the exercise's facts put in. Other tests skip the game and probe one
 * minute of a computed day, which means swapping World for a moment and restoring it afterwards.
 * Days, sources, stations, regime periods and weather points all count from 1, and minutes run
 * from midnight, so 420 is 07:00.
 */
#include "exercise/exercise_days.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exercise/exercise_game.h"
#include "tests/support/harness.h"
#include "world/predicates.h"
#include "world/weather.h"

namespace {

// Play and Named both default to this seed, which is what lets a plain game and an exercise be
// compared field by field. The tests that look for one of the seed's own accidents also depend on
// it: a seed with none in ten days fails their first assertion.
constexpr int kSeed = 17;

// Each day: the break "До завтра", the day-over notice, the report with its first answers.
const std::string kCloseDay =
    "Right*8 Enter Down Enter Space Enter*6 Space Enter Space Enter Space Enter Space Space Enter "
    "Enter Space Space state ";
// A morning that draws on the actions' side: reports, the stations, both labs, an enterprise's
// answers, the analysis programs, a break.
const std::string kActingDay =
    "Right*2 Enter Enter Space Down Enter Space Esc Space "
    "Right*3 Enter Down Enter Enter Space Esc Esc Space "
    "Right*4 Enter Enter Left Enter Space Esc Space "
    "Right*4 Enter Down Enter Left*3 Down*3 Enter Space Space Space "
    "Right*6 Enter Left*3 Down*3 Enter Enter Enter Space Esc "
    "Down Enter Enter Space Esc Esc Space "
    "Enter Down*3 Enter +*2 Enter Space "
    "Down*4 Enter Down*2 Enter +*9 Enter Space Esc Esc Space ";

// One snapshot: a full copy of the world, the generator's value at that moment, and the exercise's
// seed for the day, which stays 0 when no exercise is running.
struct Seen {
  WorldState world;
  std::int32_t seed = 0;
  std::int32_t worldSeed = 0;
};

// Plays the script, keeping the world at each `state` step.
std::vector<Seen> Play(const std::string& script, const Exercise* exercise, int seed = kSeed) {
  Harness h(script);
  std::vector<Seen> seen;
  // The hook sees every kind of script step and keeps only the State ones, so the number of
  // `state` words in a script fixes the size of the result. It holds `seen` by reference, which is
  // sound because the run ends before this function returns.
  h.terminal().SetHook([&seen](ScriptStep::Kind kind) {
    if (kind != ScriptStep::Kind::State) return;
    seen.push_back({World, RandomSeed, ExerciseGameRunning() ? ExerciseWorldSeed() : 0});
  });
  GameOptions options;
  options.seed = seed;
  // A null pointer plays the seed's ordinary game. Otherwise the caller's exercise has to outlive
  // the run, since only its address is handed over.
  options.exercise = exercise;
  // EXPECT rather than ASSERT, because a gtest ASSERT cannot be used in a function that returns a
  // value. Callers therefore check the number of snapshots themselves before indexing.
  EXPECT_EQ(h.RunGame(options), -1);
  return seen;
}

// What the exercise's days decide: the weather, the sources' regimes and accidents, the stations'
// schedules.
void ExpectSameDays(const WorldState& a, const WorldState& b) {
  // Only the fields listed here are compared. The clock and whatever else the trainee's keys
  // change may differ between the two worlds without failing the test.
  EXPECT_EQ(a.weatherSeries, b.weatherSeries);
  EXPECT_EQ(a.calmHours, b.calmHours);
  for (int i = 1; i <= kSourceCount; ++i) {
    SCOPED_TRACE("source " + std::to_string(i));
    EXPECT_EQ(a.sources[i].regime, b.sources[i].regime);
    EXPECT_EQ(a.sources[i].regimeChangeAt, b.sources[i].regimeChangeAt);
    EXPECT_EQ(a.sources[i].accidentStart, b.sources[i].accidentStart);
    EXPECT_EQ(a.sources[i].accidentEnd, b.sources[i].accidentEnd);
  }
  for (int s = 1; s <= kStationCount; ++s) {
    SCOPED_TRACE("station " + std::to_string(s));
    EXPECT_EQ(a.stations[s].workFrom, b.stations[s].workFrom);
    EXPECT_EQ(a.stations[s].failAt, b.stations[s].failAt);
    EXPECT_EQ(a.stations[s].repairedAt, b.stations[s].repairedAt);
    EXPECT_EQ(a.stations[s].nextFailAt, b.stations[s].nextFailAt);
  }
}

// An exercise with a seed and no facts. Tests add the facts they need, and the last number in each
// fact is its line in the file, here just a running number.
Exercise Named(int seed = kSeed) {
  Exercise e;
  e.seed = seed;
  return e;
}

TEST(ExerciseDays, ThePlainFirstDayIsStartUpsAndAGameOfNoFactsPlaysIt) {
  const std::vector<Seen> plain = Play(kStartUpKeys + "state", nullptr);
  const Exercise e = Named();
  const std::vector<Seen> exercise = Play(kStartUpKeys + "state", &e);
  ASSERT_EQ(plain.size(), 1u);
  ASSERT_EQ(exercise.size(), 1u);
  // Built apart from both games, so the checks below tie three things together: the ordinary game,
  // the exercise as played, and the days computed without playing.
  ExerciseDays days(e);
  // The clock's hours and minutes are the clock line's, drawn only once the map is shown.
  WorldState shown = days.Plain(1);
  shown.clock = plain[0].world.clock;
  EXPECT_EQ(shown, plain[0].world);
  EXPECT_EQ(days.Day(1), days.Plain(1));
  // On day 1 the exercise's seed for the day is the very value the generator holds after start-up.
  // Later days have no such tie, as the five-day test shows.
  EXPECT_EQ(days.WorldSeed(1), plain[0].seed);
  EXPECT_EQ(exercise[0].world, plain[0].world);
  EXPECT_EQ(exercise[0].seed, plain[0].seed);
  EXPECT_EQ(exercise[0].worldSeed, plain[0].seed);
}

TEST(ExerciseDays, DayOneOfAnExerciseOfNoFactsPlaysAsTheSeedsGameWhateverIsDone) {
  std::string script = kStartUpKeys;
  // Two snapshots, one after a single report and one after a whole acting morning, so a difference
  // can be placed before or after the longer run of actions.
  for (const std::string& step : {std::string("Right*2 Enter Enter Space "), kActingDay})
    script += step + "state ";
  const Exercise e = Named();
  const std::vector<Seen> plain = Play(script, nullptr);
  const std::vector<Seen> exercise = Play(script, &e);
  ASSERT_EQ(plain.size(), exercise.size());
  for (std::size_t k = 0; k < plain.size(); ++k) {
    EXPECT_EQ(exercise[k].world, plain[k].world);
    // The actions draw from the one generator as they do in the seed's game.
    EXPECT_EQ(exercise[k].seed, plain[k].seed);
  }
}

TEST(ExerciseDays, FiveDaysOfNoFactsAreThePlainWorldsWhateverTheTraineeDoes) {
  const Exercise e = Named();
  ExerciseDays days(e);
  // One `state` after start-up and one at the end of each kCloseDay give six snapshots, for days 1
  // to 6. The acting script adds keys but no `state`, so both scripts yield the same count.
  const std::string quiet = kStartUpKeys + "state " + [] {
    std::string s;
    for (int d = 0; d < 5; ++d) s += kCloseDay;
    return s;
  }();
  const std::string acting = kStartUpKeys + "state " + [] {
    std::string s;
    for (int d = 0; d < 5; ++d) s += kActingDay + kCloseDay;
    return s;
  }();
  for (const std::string& script : {quiet, acting}) {
    const std::vector<Seen> seen = Play(script, &e);
    ASSERT_EQ(seen.size(), 6u);
    for (const Seen& s : seen) {
      // The day comes from the snapshot's own clock, not from its index, so the expected world is
      // looked up for the day the game really reached.
      const int day = s.world.clock.day;
      SCOPED_TRACE("day " + std::to_string(day));
      ExpectSameDays(s.world, days.Plain(day));
      EXPECT_EQ(s.worldSeed, days.WorldSeed(day));
    }
    EXPECT_EQ(seen.back().world.clock.day, 6);
  }
  // The plain game's generator, drawn by the reports and the actions, has left its days behind.
  const std::vector<Seen> plain = Play(acting, nullptr);
  ASSERT_EQ(plain.size(), 6u);
  // Guards against an empty proof: if the ordinary game also kept to the plain days after all
  // those actions, the equalities above would show nothing about exercises.
  EXPECT_NE(plain.back().world.weatherSeries, days.Plain(6).weatherSeries);
}

// The world of one exercise day at one minute, as the game's predicates read it.
class AtMinute {
 public:
  // The old World is copied in the initialiser list, before the body overwrites it. WeatherAt
  // comes after the new day is in place, so that the weather of the minute, such as whether it
  // rains, is worked out from that day.
  AtMinute(ExerciseDays& days, int day, int minute) : saved_(World) {
    World = days.Day(day);
    WeatherAt(minute);
  }
  ~AtMinute() { World = saved_; }
  // A copy would restore the saved world a second time when destroyed, so copying is ruled out.
  AtMinute(const AtMinute&) = delete;
  AtMinute& operator=(const AtMinute&) = delete;

 private:
  WorldState saved_;
};

Real RegimeAt(ExerciseDays& days, int source, int day, int minute) {
  const AtMinute at(days, day, minute);
  // The value is read before `at` is destroyed, so it comes from the exercise's day even though
  // World is back to its old state when the caller gets it.
  return World.sources[source].regime[RegimePeriod(source, minute)];
}

bool WorksAt(ExerciseDays& days, int station, int day, int minute) {
  const AtMinute at(days, day, minute);
  return StationWorking(station, minute);
}

// Takes a snapshot from a played game instead of a computed day, and leaves the weather as it was
// recorded. World is put back by hand before returning.
bool StationWorkingIn(const WorldState& w, int station, int minute) {
  const WorldState saved = World;
  World = w;
  const bool working = StationWorking(station, minute);
  World = saved;
  return working;
}

bool RainsAt(ExerciseDays& days, int day, int minute) {
  const AtMinute at(days, day, minute);
  return World.weather.raining != 0;
}

TEST(ExerciseDays, AnAccidentRisesAfterItsStartAndEndsAtItsEndOnItsLastDay) {
  struct Case {
    int enterprise, day, start, endDay, end;
  };
  const Case cases[] = {
      {7, 1, 420, 2, 1140},   // the earliest start, the latest end, the next day
      {2, 3, 1140, 12, 420},  // the latest start, the longest accident, the earliest end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("enterprise " + std::to_string(c.enterprise));
    Exercise e = Named();
    e.accidents.push_back({c.enterprise, c.day, c.start, c.endDay, c.end, 4.5, 1});
    ExerciseDays days(e);
    // The start minute still belongs to the period before: with a start at 420 the level is below
    // 3 at 420 and 4.5 at 421. The end works the same way, with 4.5 at the end minute and at most
    // 1 one minute later.
    EXPECT_LT(RegimeAt(days, c.enterprise, c.day, c.start), 3);
    EXPECT_EQ(RegimeAt(days, c.enterprise, c.day, c.start + 1), 4.5);
    EXPECT_EQ(RegimeAt(days, c.enterprise, c.day, 1439), 4.5);
    // Covers the days wholly inside the accident: none in the first case, days 4 to 11 in the
    // second.
    for (int d = c.day + 1; d < c.endDay; ++d) {
      EXPECT_EQ(RegimeAt(days, c.enterprise, d, 0), 4.5);
      EXPECT_EQ(RegimeAt(days, c.enterprise, d, 1439), 4.5);
    }
    EXPECT_EQ(RegimeAt(days, c.enterprise, c.endDay, c.end), 4.5);
    EXPECT_LE(RegimeAt(days, c.enterprise, c.endDay, c.end + 1), 1);
    // The enterprise's answer about the end counts from the day it began.
    const EmissionSource& first = days.Day(c.day).sources[c.enterprise];
    EXPECT_EQ(first.accidentStart, c.start);
    // The second case gives (12 - 3) * 1440 + 420 = 13380 on its first day. On the last day the
    // same end is plain 420 again, as the next check shows.
    EXPECT_EQ(first.accidentEnd, (c.endDay - c.day) * kMinutesPerDay + c.end);
    EXPECT_EQ(days.Day(c.endDay).sources[c.enterprise].accidentEnd, c.end);
    EXPECT_EQ(days.Day(c.endDay + 1).sources[c.enterprise].accidentStart, kNoAccident);
  }
}

TEST(ExerciseDays, ARaisedEmissionHoldsFromItsMinuteToItsEndAndTheNightCarriesItsEvening) {
  Exercise e = Named();
  e.raised.push_back({3, 2, 720, 1440, 2, 1});  // a first-type source, to 24:00
  e.raised.push_back({9, 2, 1140, 1440, 1.5, 2});
  e.raised.push_back({8, 2, 600, 1140, 1.2, 3});  // to 19:00: the plain evening
  ExerciseDays days(e);
  EXPECT_LE(RegimeAt(days, 3, 2, 720), 1.2);
  EXPECT_EQ(RegimeAt(days, 3, 2, 721), 2);
  EXPECT_EQ(RegimeAt(days, 3, 2, 1439), 2);
  // An end of 1440 does not stop at midnight: the raised level is carried into the next morning.
  // The source that ends at 1140 falls back to the plain regime from 1141.
  EXPECT_EQ(RegimeAt(days, 3, 3, 0), 2);
  EXPECT_EQ(RegimeAt(days, 3, 3, 421), 2);  // period 2 of a first-type source is the night's
  EXPECT_EQ(RegimeAt(days, 9, 2, 1141), 1.5);
  EXPECT_EQ(RegimeAt(days, 9, 3, 0), 1.5);
  EXPECT_EQ(RegimeAt(days, 8, 2, 601), 1.2);
  EXPECT_EQ(RegimeAt(days, 8, 2, 1141), days.Plain(2).sources[8].regime[4]);
}

TEST(ExerciseDays, ABreakdownMovesTheSeedsOneToItsMinuteEarlierOrLater) {
  for (int s = 1; s <= kStationCount; ++s) {
    for (const int at : {0, 1439}) {
      for (const int day : {1, 4}) {
        SCOPED_TRACE("station " + std::to_string(s) + " day " + std::to_string(day) + " at " +
                     std::to_string(at));
        Exercise e = Named();
        e.breakdowns.push_back({s, day, at, 1});
        ExerciseDays days(e);
        // The seed's own failure must not come before the named one, so the station has to work to
        // the last minute of each earlier day. For day 1 there is nothing to check.
        for (int d = 1; d < day; ++d) EXPECT_TRUE(WorksAt(days, s, d, 1439));
        if (at > 0) {
          EXPECT_TRUE(WorksAt(days, s, day, at - 1));
        }
        // Unlike a regime, a breakdown holds from its very minute. With no crew sent, the station
        // is still out at 10:00 the next day.
        EXPECT_FALSE(WorksAt(days, s, day, at));
        EXPECT_FALSE(WorksAt(days, s, day + 1, 600));
      }
    }
  }
}

TEST(ExerciseDays, AWeatherPointIsSetOnItsDayAndOnTheNeighbourDayThatSharesIt) {
  Exercise e = Named();
  // Points 1 to 4 are 08:00, 15:00, 22:00 and tomorrow's 15:00. Day 2's point 1 is therefore day
  // 1's point 3, and day 2's point 4 is day 3's point 2; both copies must take the value.
  ExerciseWeather morning{2, 1, std::nullopt, false, std::nullopt, 3.5, 10, 700, 1};
  ExerciseWeather tomorrow{2, 4, 6, false, std::nullopt, 0.2, 30, 820, 2};  // "северный"
  ExerciseWeather afternoon{4, 2, std::nullopt, false, 90, std::nullopt, std::nullopt, std::nullopt,
                            3};
  e.weather = {morning, tomorrow, afternoon};
  ExerciseDays days(e);
  const WeatherSeries& d1 = days.Day(1).weatherSeries;
  const WeatherSeries& d2 = days.Day(2).weatherSeries;
  const WeatherSeries& d3 = days.Day(3).weatherSeries;
  EXPECT_EQ(d2.temperature[1], 10);
  EXPECT_EQ(d1.temperature[3], 10);
  EXPECT_EQ(d2.pressure[1], 700);
  EXPECT_EQ(d2.windSpeed[1], 3.5);
  // A value the fact leaves out keeps the seed's figure, even at a point where other values are
  // set.
  EXPECT_EQ(d2.windDirection[1], days.Plain(2).weatherSeries.windDirection[1]);
  EXPECT_EQ(d2.temperature[4], 30);
  EXPECT_EQ(d3.temperature[2], 30);
  EXPECT_EQ(d3.pressure[2], 820);
  EXPECT_DOUBLE_EQ(d2.windDirection[4], 4.7);
  EXPECT_DOUBLE_EQ(d3.windDirection[2], 4.7);
  EXPECT_EQ(d3.windSpeed[2], 0.2);
  // 90 degrees become 1.57 exactly, not 1.5708, and the comparison is tight enough to tell them
  // apart.
  EXPECT_DOUBLE_EQ(d3.windDirection[4], 1.57);
  EXPECT_DOUBLE_EQ(days.Day(4).weatherSeries.windDirection[2], 1.57);
  // A calm at day 3's 15:00 is counted again: the hours around it are calm.
  EXPECT_GT(days.Day(3).calmHours[15], 0);
}

TEST(ExerciseDays, RainHoldsFromItsFirstToItsLastMinuteAndTheDayBeforeForeseesIt) {
  Exercise e = Named();
  e.rain.push_back({2, false, 780, 930, 1});
  e.rain.push_back({4, true, 0, 0, 2});
  ExerciseDays days(e);
  EXPECT_FALSE(RainsAt(days, 2, 779));
  EXPECT_TRUE(RainsAt(days, 2, 780));
  EXPECT_TRUE(RainsAt(days, 2, 930));
  EXPECT_FALSE(RainsAt(days, 2, 931));
  // The share is the length of the rain over 660 minutes: 930 - 780 = 150, so about 0.227. A dry
  // day gives 0 in the forecast of the day before.
  EXPECT_DOUBLE_EQ(days.Day(1).weatherSeries.rain[4], 150.0 / 660);
  for (int t = 0; t <= kMinutesPerDay; t += 10) EXPECT_FALSE(RainsAt(days, 4, t)) << t;
  EXPECT_EQ(days.Day(3).weatherSeries.rain[4], 0);
}

// The first source the plain world of seed puts in an accident within ten days, and its day.
std::pair<int, int> FirstPlainAccident(ExerciseDays& days) {
  // Goes day by day and, within a day, by source number. The pair {0, 0} means none was found,
  // which is unambiguous because sources count from 1.
  for (int d = 1; d <= 10; ++d)
    for (int i = 1; i <= kSourceCount; ++i)
      if (days.Plain(d).sources[i].accidentStart != kNoAccident) return {i, d};
  return {0, 0};
}

TEST(ExerciseDays, QuietDaysHaveNoAccidentAndNothingAboveThePermittedLevel) {
  Exercise e = Named();
  ExerciseDays plain(e);
  // Without an accident in the plain world, the quiet days below would pass while proving nothing.
  ASSERT_NE(FirstPlainAccident(plain).first, 0);
  e.others = OtherEvents::Quiet;
  e.raised.push_back({5, 3, 600, 1440, 1.8, 1});
  ExerciseDays days(e);
  for (int d = 1; d <= 10; ++d) {
    for (int i = 1; i <= kSourceCount; ++i) {
      const EmissionSource& s = days.Day(d).sources[i];
      EXPECT_EQ(s.accidentStart, kNoAccident);
      // The raised emission runs to 1440 on day 3 and so reaches into day 4. Source 5 is left out
      // on both days here and checked separately below.
      const bool raisedHere = i == 5 && (d == 3 || d == 4);
      for (int k = 1; k <= kPeriodCount; ++k)
        if (!raisedHere) {
          EXPECT_LE(s.regime[k], 1) << "day " << d << " source " << i;
        }
    }
  }
  EXPECT_EQ(RegimeAt(days, 5, 3, 601), 1.8);
  EXPECT_EQ(RegimeAt(days, 5, 4, 0), 1.8);
}

TEST(ExerciseDays, TheSeedsOwnAccidentOfAnEnterpriseTheFileNamesIsDroppedOnAllItsDays) {
  ExerciseDays plain(Named());
  const auto [source, day] = FirstPlainAccident(plain);
  ASSERT_NE(source, 0);
  Exercise e = Named();
  // A mild raised emission is enough to name the enterprise. The bound of 1.3 below then shows
  // that no accident level, which starts at 3, is left behind.
  e.raised.push_back({source, day, 600, 1140, 1.3, 1});
  ExerciseDays days(e);
  for (int d = 1; d <= day + 3; ++d) {
    EXPECT_EQ(days.Day(d).sources[source].accidentStart, kNoAccident) << d;
    for (int k = 1; k <= kPeriodCount; ++k) EXPECT_LE(days.Day(d).sources[source].regime[k], 1.3);
  }
}

}  // namespace

namespace {

// The facts overlap on purpose: the accident spans days 1 to 3, day 2 adds an emission, a
// breakdown and weather, and day 3 adds rain.
Exercise OneOfEachFact() {
  Exercise e = Named();
  e.accidents.push_back({7, 1, 660, 3, 870, 4.5, 1});
  e.raised.push_back({3, 2, 720, 1440, 1.4, 2});
  e.breakdowns.push_back({1, 2, 580, 3});
  e.weather.push_back({2, 2, 0, false, std::nullopt, 3.5, 24, 748, 4});
  e.rain.push_back({3, false, 780, 930, 5});
  return e;
}

}  // namespace

TEST(ExerciseDays, ThePlayedWorldTakesEachDayWithItsFactsWhateverTheTraineeDoes) {
  const Exercise e = OneOfEachFact();
  ExerciseDays days(e);
  std::string script = kStartUpKeys + "state ";
  for (int d = 0; d < 4; ++d) script += kActingDay + kCloseDay;
  const std::vector<Seen> seen = Play(script, &e);
  ASSERT_EQ(seen.size(), 5u);
  for (const Seen& s : seen) {
    const int day = s.world.clock.day;
    SCOPED_TRACE("day " + std::to_string(day));
    // Compared with Day, not Plain, so the facts themselves must appear in the played world and
    // not merely leave the rest undisturbed.
    ExpectSameDays(s.world, days.Day(day));
    EXPECT_EQ(s.worldSeed, days.WorldSeed(day));
  }
}

TEST(ExerciseDays, ARepairedStationLivesOnItsOwnCycleAndTheDaysGoOnAsBefore) {
  Exercise e = Named();
  e.breakdowns.push_back({2, 1, 420, 1});
  ExerciseDays days(e);
  const ControlStation& station = days.Day(1).stations[2];
  // The cursor's path is built from the station's computed coordinates, so the keys still find it
  // if the seed changes.
  const std::string repair =
      "Right*5 Enter " + MapPathToPoint(static_cast<int>(station.x), static_cast<int>(station.y)) +
      "Enter Space Space ";
  const std::vector<Seen> seen = Play(kStartUpKeys + repair + "state " + kCloseDay + kCloseDay, &e);
  ASSERT_EQ(seen.size(), 3u);
  // Sent at 07:00, the crew has the station working again before the day is out.
  EXPECT_LT(seen[0].world.stations[2].repairedAt, kMinutesPerDay);
  for (std::size_t k = 1; k < seen.size(); ++k) {
    const WorldState& w = seen[k].world;
    const int day = w.clock.day;
    SCOPED_TRACE("day " + std::to_string(day));
    // The loop starts at the second snapshot because the repair falls on day 1. ExpectSameDays
    // cannot be used here: it would compare station 2, whose schedule is now meant to differ.
    EXPECT_NE(w.stations[2].failAt, days.Day(day).stations[2].failAt);
    EXPECT_TRUE(StationWorkingIn(w, 2, 600));
    EXPECT_EQ(w.weatherSeries, days.Day(day).weatherSeries);
    for (int i = 1; i <= kSourceCount; ++i)
      EXPECT_EQ(w.sources[i].regime, days.Day(day).sources[i].regime);
    EXPECT_EQ(seen[k].worldSeed, days.WorldSeed(day));
  }
}
