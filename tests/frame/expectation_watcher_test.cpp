#include "frame/expectation_watcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "report/item_points.h"
#include "report/report_record.h"
#include "run/game_watcher.h"
#include "tests/support/harness.h"
#include "world/analysis_log.h"
#include "world/world_state.h"

// Whole games of seed 3 watched against hand-made exercises. An exercise without facts plays
// day 1 as the seed's game, so a plain game with the watcher is the exercise's.

namespace {

constexpr int kSeed = 3;

// Keys from a main menu back to the next one. The minutes are those of seed 3's first day.
// Lab 2 to enterprise 4 (20 minutes; it arrives 30 after it leaves), lab 1 left at home.
const std::string kLabTo4 = "Right*4 Enter Down Enter Left*3 Down*3 Enter Space Esc Space ";
// Lab 2 to point 16, 11 (20 minutes; the sample is taken 45 after it leaves).
const std::string kLabToPoint = "Right*4 Enter Enter Left Enter Space Esc Space ";
// Enterprise 4 picked; then one message or enquiry of 20 minutes.
const std::string kContact4 = "Right*6 Enter Left*3 Down*3 Enter ";
const std::string kTellLab = kContact4 + "Enter Enter Space Esc Esc Space ";
const std::string kTellMeasures = kContact4 + "Enter Down Enter Space Esc Esc Space ";
const std::string kAskRaised = kContact4 + "Down Enter Enter Space Esc Esc Space ";
const std::string kAskAccidentEnd = kContact4 + "Down Enter Down Enter Space Esc Esc Space ";
// The crew to station 1 at (7, 9), out of order from the start (15 minutes).
const std::string kRepair1 = "Right*5 Enter " + MapPathToPoint(7, 9) + "Enter Space Space ";
const std::string kWeather2 = "Right*2 Enter Down Enter Space Esc Space ";
const std::string kWeather1 = "Right*2 Enter Enter Space Esc Space ";
const std::string kBreakHour = "Right*8 Enter Enter Right*2 Enter Space ";
const std::string kBreakFourHours = "Right*8 Enter Enter Right*4 Enter Space ";
// A break until tomorrow, the report with every first answer, its closing key: day 2 07:00.
const std::string kOneDay =
    "Right*8 Enter Down Enter Space Enter Enter Enter Enter Enter Enter Space Enter Space Enter "
    "Space Enter Space Space Enter Enter Space Space Space ";

std::string Clock(int day, int minute) {
  const auto two = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
  return "день " + std::to_string(day) + ", " + two(minute / 60) + ":" + two(minute % 60);
}

ExerciseExpectation By(ExerciseExpectation e, int day, int minute, int points = 10) {
  e.byDay = day;
  e.by = minute;
  e.points = points;
  return e;
}

struct Played {
  std::vector<ExpectationResult> results;
  int pointsMet = 0;
  int pointsPossible = 0;
};

// Whether the game's own log holds an analysis of enterprise 4 that ran, as the archive lists it.
bool GameAnalysed4() {
  return std::any_of(World.analysisLog.begin(), World.analysisLog.end(),
                     [](const AnalysisEntry& e) { return e.source == 4 && IsAnalysis(e); });
}

Played Play(const std::string& keys, const std::vector<ExerciseExpectation>& expectations,
            GameWatcher& next = QuietWatcher()) {
  Exercise exercise;
  exercise.seed = kSeed;
  exercise.expectations = expectations;
  Harness h(kStartUpKeys + keys);
  ExpectationWatcher watcher(exercise, next);
  EXPECT_EQ(h.RunGame(kSeed, watcher), -1);
  EXPECT_EQ(h.terminal().KeysLeft(), 0u) << keys;
  return {watcher.Results(), watcher.PointsMet(), watcher.PointsPossible()};
}

struct KindCase {
  const char* what;
  std::string keys;
  ExerciseExpectation expectation;
  int minute;        // when day 1 meets it
  const char* miss;  // the reason's start, before its deadline
};

// The expectations without their deadlines and points.
ExerciseExpectation Of(ExpectKind kind) {
  ExerciseExpectation e;
  e.kind = kind;
  return e;
}
ExerciseExpectation AnalysisAt4() {
  ExerciseExpectation e = Of(ExpectKind::Analysis);
  e.enterprise = 4;
  return e;
}
ExerciseExpectation SampleAt(int x, int y) {
  ExerciseExpectation e = Of(ExpectKind::Sample);
  e.x = x;
  e.y = y;
  return e;
}
ExerciseExpectation SampleIn(int square) {
  ExerciseExpectation e = Of(ExpectKind::Sample);
  e.square = square;
  return e;
}
ExerciseExpectation Repair(int station) {
  ExerciseExpectation e = Of(ExpectKind::Repair);
  e.station = station;
  return e;
}
ExerciseExpectation Asking4(QuestionAsk ask) {
  ExerciseExpectation e = Of(ExpectKind::Question);
  e.enterprise = 4;
  e.ask = ask;
  return e;
}
ExerciseExpectation Weather(int report) {
  ExerciseExpectation e = Of(ExpectKind::Weather);
  e.report = report;
  return e;
}
// A report item has a day and no minute.
ExerciseExpectation ReportItem(int item, double minimum, int day, int points) {
  ExerciseExpectation e = Of(ExpectKind::Report);
  e.item = item;
  e.minPoints = minimum;
  e.byDay = day;
  e.points = points;
  return e;
}

}  // namespace

TEST(ExpectationWatcher, EachKindIsMetAtItsDeadlinesMinuteAndMissedAMinuteEarlier) {
  const KindCase cases[] = {
      {"analysis: the lab sent, then the call before it arrives", kLabTo4 + kTellLab, AnalysisAt4(),
       450, "ни одна ПСК не провела анализ выбросов предприятия 4"},
      {"analysis: the call, then the lab sent", kTellLab + kLabTo4, AnalysisAt4(), 470,
       "ни одна ПСК не провела анализ выбросов предприятия 4"},
      {"analysis: the call after the lab arrived", kLabTo4 + kBreakHour + kTellLab, AnalysisAt4(),
       500, "ни одна ПСК не провела анализ выбросов предприятия 4"},
      {"sample at a point, when it is taken", kBreakHour + kLabToPoint, SampleAt(16, 11), 525,
       "не взята проба воздуха в точке 16, 11"},
      {"sample in a square", kLabToPoint, SampleIn(5), 465, "не взята проба воздуха в квадрате E"},
      {"repair", kBreakHour + kRepair1, Repair(1), 480, "бригада не направлена на ССК 1"},
      {"question: raised emission", kAskRaised, Asking4(QuestionAsk::Raised), 420,
       "предприятию 4 не задан вопрос о повышенном выбросе"},
      {"question: accident end", kBreakHour + kAskAccidentEnd, Asking4(QuestionAsk::AccidentEnd),
       480, "предприятию 4 не задан вопрос о конце аварии"},
      {"message: a lab is coming", kTellLab, Asking4(QuestionAsk::LabMessage), 420,
       "предприятию 4 не сообщено о ПСК"},
      {"message: measures", kTellMeasures, Asking4(QuestionAsk::MeasuresMessage), 420,
       "предприятию 4 не предложено принять меры"},
      {"question: any, by the first answer", kTellMeasures + kAskRaised, Asking4(QuestionAsk::Any),
       420, "предприятию 4 не задано вопросов и не сделано сообщений"},
      {"weather report", kBreakHour + kWeather2, Weather(2), 480, "не запрошена метеосводка 2"},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Played played =
        Play(c.keys, {By(c.expectation, 1, c.minute, 7), By(c.expectation, 1, c.minute - 1, 5)});
    ASSERT_EQ(played.results.size(), 2u);
    EXPECT_EQ(played.results[0], (ExpectationResult{true, 1, c.minute, "", 7}));
    const ExpectationResult& late = played.results[1];
    EXPECT_FALSE(late.met);
    EXPECT_EQ(late.why, std::string(c.miss) + " (срок: " + Clock(1, c.minute - 1) +
                            "; впервые: " + Clock(1, c.minute) + ")");
    EXPECT_EQ(played.pointsMet, 7);
    EXPECT_EQ(played.pointsPossible, 12);
    if (c.expectation.kind == ExpectKind::Analysis) {
      EXPECT_TRUE(GameAnalysed4());
    }
  }
}

TEST(ExpectationWatcher, WhatNeverHappensIsMissedWithItsDeadline) {
  const Played played = Play(kWeather1, {By(SampleIn(1), 1, 1440), By(Weather(6), 2, 600)});
  EXPECT_EQ(played.results[0].why, "не взята проба воздуха в квадрате A (срок: день 1, 24:00)");
  EXPECT_EQ(played.results[1].why, "не запрошена метеосводка 6 (срок: день 2, 10:00)");
  EXPECT_EQ(played.pointsMet, 0);
}

TEST(ExpectationWatcher, AnAnalysisLapsesWhenItsLabLeftBeforeTheCall) {
  // Lab 2 goes to enterprise 4 at 07:00, is back by 11:00 and is sent to a point at 11:20, before
  // the enterprise is told: it never analysed there.
  const Played played =
      Play(kLabTo4 + kBreakFourHours + kLabToPoint + kTellLab,
           {By(AnalysisAt4(), 1, 1440), By(Asking4(QuestionAsk::LabMessage), 1, 700),
            By(SampleAt(16, 11), 1, 725)});
  EXPECT_FALSE(played.results[0].met);
  EXPECT_EQ(played.results[0].why,
            "ни одна ПСК не провела анализ выбросов предприятия 4 (срок: день 1, 24:00)");
  EXPECT_FALSE(GameAnalysed4()) << "the game agrees";
  EXPECT_TRUE(played.results[1].met);
  EXPECT_TRUE(played.results[2].met);
}

TEST(ExpectationWatcher, DaysCountInTheDeadlineAndEachDayHasItsOwnLabsAndCalls) {
  // Report 1 on day 1; the day closes; report 2 on day 2 at 07:00. Lab 2 goes to enterprise 4 on
  // day 1, but the enterprise is told only on day 2: no analysis.
  const Played played = Play(kWeather1 + kLabTo4 + kOneDay + kWeather2 + kTellLab,
                             {By(Weather(1), 2, 420), By(Weather(2), 1, 1440),
                              By(Weather(2), 2, 420), By(AnalysisAt4(), 2, 1440)});
  EXPECT_EQ(played.results[0], (ExpectationResult{true, 1, 420, "", 10}));
  EXPECT_EQ(played.results[1].why,
            "не запрошена метеосводка 2 (срок: день 1, 24:00; впервые: день 2, 07:00)");
  EXPECT_EQ(played.results[2], (ExpectationResult{true, 2, 420, "", 10}));
  EXPECT_FALSE(played.results[3].met);
  EXPECT_EQ(World.clock.day, 2);
  EXPECT_EQ(World.clock.minute, 455);
}

namespace {

class ReportKeeper : public GameWatcher {
 public:
  void DayReported(const DayReport& report) override { reports.push_back(report); }
  std::vector<DayReport> reports;
};

}  // namespace

TEST(ExpectationWatcher, AReportItemIsMetWhenItsShownPointsReachTheMinimum) {
  ReportKeeper first;
  Play(kOneDay, {}, first);
  ASSERT_EQ(first.reports.size(), 1u);
  const auto shown = ShownPoints(first.reports[0].work);
  std::vector<ExerciseExpectation> expectations;
  for (int item = 1; item <= kReportItemCount; ++item) {
    // The minimum as the screen writes the points, and one hundredth above it.
    const double least = std::stod(FormatReal(shown[item], 0, kScoreDecimals));
    for (const double minimum : {least, least + 0.01})
      expectations.push_back(ReportItem(item, minimum, 1, item));
  }
  expectations.push_back(ReportItem(1, 1, 2, 9));
  const Played played = Play(kOneDay, expectations);
  for (int item = 1; item <= kReportItemCount; ++item) {
    SCOPED_TRACE(item);
    const std::string points = FormatReal(shown[item], 0, kScoreDecimals);
    // The break until tomorrow closes the day at 20:00.
    EXPECT_EQ(played.results[2 * item - 2], (ExpectationResult{true, 1, 1200, "", item}));
    const ExpectationResult& above = played.results[2 * item - 1];
    EXPECT_FALSE(above.met);
    EXPECT_EQ(above.why, "пункт " + std::to_string(item) + " справки за день 1: " + points +
                             " балла, меньше " + FormatReal(std::stod(points) + 0.01, 0, 2));
  }
  EXPECT_EQ(played.results.back().why, "нет справки за день 2");
  EXPECT_EQ(played.pointsMet, 1 + 2 + 3 + 4 + 5);
  EXPECT_EQ(played.pointsPossible, 2 * (1 + 2 + 3 + 4 + 5) + 9);
}

namespace {

// Everything a watcher hears, in order.
class Transcript : public GameWatcher {
 public:
  void SeedChosen(std::int32_t seed) override { heard.push_back("seed " + std::to_string(seed)); }
  void AtMainMenu() override { heard.push_back("menu"); }
  void ActionStarts(int item) override { heard.push_back("starts " + std::to_string(item)); }
  void ActionEnds(int item) override { heard.push_back("ends " + std::to_string(item)); }
  void Shown(const ShownEvent& event) override {
    shown.push_back(event);
    heard.push_back("shown");
  }
  void DayReported(const DayReport& report) override {
    heard.push_back("reported " + std::to_string(report.day));
  }
  void DayClosed(std::int32_t closedAt) override {
    heard.push_back("closed " + std::to_string(closedAt));
  }
  std::vector<std::string> heard;
  std::vector<ShownEvent> shown;
};

}  // namespace

TEST(ExpectationWatcher, TheNextWatcherHearsEveryCallAsIfAlone) {
  const std::string keys = kWeather1 + kLabTo4 + kTellLab + kRepair1 + kOneDay + kLabToPoint;
  Transcript alone;
  {
    Harness h(kStartUpKeys + keys);
    h.RunGame(kSeed, alone);
  }
  Transcript behind;
  Play(keys, {By(AnalysisAt4(), 1, 1440)}, behind);
  EXPECT_EQ(behind.heard, alone.heard);
  EXPECT_EQ(behind.shown, alone.shown);
  // The five things of the keys and the enterprise picked for the call.
  EXPECT_EQ(alone.shown.size(), 6u);
  EXPECT_EQ(alone.heard.front(), "seed 3");
  EXPECT_NE(std::find(alone.heard.begin(), alone.heard.end(), "reported 1"), alone.heard.end());
  EXPECT_NE(std::find(alone.heard.begin(), alone.heard.end(), "closed 1200"), alone.heard.end());
}
