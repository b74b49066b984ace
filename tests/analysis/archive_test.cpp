/*
 * Checks the archive's three answers about an earlier hour: laboratory measurements, weather and
 * station readings. A test builds a Harness with scripted keys, starts day one, changes the shared
 * World and then calls the answer. When the keys run out, ScriptEnded is thrown with the answer
 * still on the screen, and the test reads text and colours back from there. The Harness has to
 * stay alive until those readings are done. One group plays whole mornings through RunGame
 * instead, so that dispatching a laboratory and telling an enterprise produce the log entries
 * themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/archive.h"
#include "analysis/programs.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/text_layout.h"
#include "console/text_window.h"
#include "encoding/cp866.h"
#include "tests/support/harness.h"
#include "world/world_state.h"

namespace {

// Each copy is followed by a blank, which keeps the keys of the script apart: Repeat("+", 2) gives
// "+ + ". Zero times gives an empty string, which callers rely on for the first screen, the first
// menu item and a digit left at 0.
std::string Repeat(const std::string& keys, int times) {
  std::string script;
  for (int i = 0; i < times; ++i) script += keys + " ";
  return script;
}

// The screen's text at (column, row) over the width of the expected text.
std::string TextLike(int column, int row, const std::string& expected) {
  // Asks for as many columns as the expected text takes up, so a literal can be compared without
  // counting its width by hand.
  return Harness::Text(column, row, TextLength(expected));
}

// Every row numbered in blue on white, so that a scroll or a row the answer never cleared shows.
void MarkScreen() {
  // The window must be the whole screen before the colours and the clearing, or only part of it
  // would be marked. The marking colours also differ from the answer's 0x0E, which lets the tests
  // tell where the answer painted.
  SetWindow(kWholeScreen);
  SetColours(kBlue, kWhite);
  ClearWindow();
  for (int row = 1; row <= 25; ++row) WriteAt(1, row, "строка " + std::to_string(row));
}

// A sample row reads like "│   12│   7│ 12:59 │" from column 2, which puts the colon of its time
// in column 17. The blank after the first rule is tested as well, because a colon alone could
// belong to a heading.
bool IsSampleRow(int row) {
  return Harness::Text(17, row, 1) == ":" && Harness::Text(2, row, 2) == "│ ";
}
// An analysis row reads like "│     6     │ 11:50 │" from column 2: the enterprise cell ends with
// the rule in column 14 and the colon falls in column 18, one further right than in a sample row.
// That difference keeps the two kinds apart.
bool IsAnalysisRow(int row) {
  return Harness::Text(18, row, 1) == ":" && Harness::Text(14, row, 1) == "│";
}

// A day of n air samples at points (k, 1) and m analyses, all within reach of 10:00 and in by
// 16:40, every enterprise told of its laboratory.
void FillLogs(int n, int m) {
  // Samples fall at minutes 431, 432 and so on, analyses at 501, 502 and so on. The X of a sample
  // and the minute of an analysis therefore identify the record on the screen. Enterprises go
  // round from 1 to 15, so analysis 16 belongs to enterprise 1 again.
  World.clock.minute = 1000;
  for (int k = 1; k <= n; ++k) World.sampleLog.push_back({430 + k, k, 1});
  for (int k = 1; k <= m; ++k) World.analysisLog.push_back({500 + k, (k - 1) % 15 + 1});
  for (int i = 1; i <= kSourceCount; ++i) World.sources[i].labAccepted = 1;
}

// What one screen of the laboratory answer lists, and where its last line is.
struct LabScreen {
  std::vector<int> samples;   // the X of each sample row
  std::vector<int> analyses;  // the result minute of each analysis row
  std::string followLine;     // row 25's or the last line's text about further screens
  int lastRow = 0;
  bool scrolled = false;
};

// Reaches the wanted screen by pressing a key on each one before it, then lets the script run out
// there: screen 3 needs two keys. Each call starts a new day with the same seed and logs, so the
// screens of one answer can be gathered by separate calls.
LabScreen ShowLabScreen(int n, int m, int screen) {
  Harness h(Repeat("x", screen - 1));
  Harness::StartDayOne(5);
  MarkScreen();
  // Rows 1 and 2 are kept as marked, since the answer starts at row 3. If either has changed
  // afterwards, the answer has written above its area or scrolled the screen.
  const std::string titleRow = Harness::Row(1);
  const std::string menuRow = Harness::Row(2);
  FillLogs(n, m);
  EXPECT_THROW(ArchiveLabMeasurements(10, 600), ScriptEnded);
  LabScreen seen;
  seen.scrolled = Harness::Row(1) != titleRow || Harness::Row(2) != menuRow;
  for (int row = 3; row <= 25; ++row) {
    // Column 79 has the answer's yellow on black only in rows it has painted; the marked rows keep
    // blue on white. The last match is thus the lowest row used, even if that row is blank.
    if (Harness::Attr(79, row) == 0x0E) seen.lastRow = row;
    if (IsSampleRow(row)) seen.samples.push_back(std::stoi(Harness::Text(4, row, 4)));
    if (IsAnalysisRow(row)) {
      seen.analyses.push_back(std::stoi(Harness::Text(15, row, 3)) * 60 +
                              std::stoi(Harness::Text(19, row, 2)));
    }
  }
  // The line about further screens is looked for in the last painted row, not always in row 25,
  // because a screen can stop earlier. Without such a line followLine stays empty, which is what
  // the final screen should give.
  const std::string last = Harness::Text(2, seen.lastRow, 78);
  if (last.find("Еще не показано") != std::string::npos) seen.followLine = last;
  return seen;
}

}  // namespace

// For 10:00, minute 600, the three hours on either side are 420 and 780, and both ends are left
// out: 421 and 779 are listed, 420 and 780 are not. The result must also be earlier than the
// clock: at minute 700 a result of 699 shows and one of 700 does not. Sample and analysis share
// the same minute, so both lists are held to the same limits.
TEST(ArchiveLabMeasurements, ListsResultsStrictlyWithinThreeHoursAndAlreadyIn) {
  const struct {
    int minute;
    int e;
    bool shown;
    const char* time;
  } cases[] = {
      {900, 420, false, ""}, {900, 421, true, "  7: 1"}, {900, 779, true, " 12:59"},
      {900, 780, false, ""}, {700, 699, true, " 11:39"}, {700, 700, false, ""},
      {700, 701, false, ""},
  };
  for (const auto& c : cases) {
    Harness h;
    Harness::StartDayOne(5);
    World.clock.minute = c.minute;
    World.sampleLog.push_back({c.e, 12, 7});
    World.analysisLog.push_back({c.e, 5});
    World.sources[5].labAccepted = 1;
    EXPECT_THROW(ArchiveLabMeasurements(10, 600), ScriptEnded);
    SCOPED_TRACE("result at " + std::to_string(c.e) + ", now " + std::to_string(c.minute));
    if (c.shown) {
      // With one sample in row 7 the enterprise part begins at row 9 and its record is in row 12.
      // With no sample a message takes the place of the table, and the enterprise part moves up to
      // row 8.
      EXPECT_TRUE(IsSampleRow(7));
      EXPECT_EQ(Harness::Text(2, 7, 20), std::string("│   12│   7│") + c.time + " │");
      EXPECT_EQ(Harness::Text(5, 9, 16), "По предприятиям:");
      EXPECT_TRUE(IsAnalysisRow(12));
    } else {
      EXPECT_EQ(Harness::Text(2, 5, 34), "       Замеры ПСК не производились");
      EXPECT_EQ(Harness::Text(5, 8, 16), "По предприятиям:");
      EXPECT_EQ(Harness::Text(2, 9, 39), "       Замеры выбросов не производились");
    }
  }
}

// Enterprise 5 has the earlier result but was not told, so enterprise 6 takes the first row. The
// closing rule directly below it proves that nothing else was listed.
TEST(ArchiveLabMeasurements, LeavesOutAnalysesAtEnterprisesNeverTold) {
  Harness h;
  Harness::StartDayOne(5);
  World.clock.minute = 900;
  World.analysisLog.push_back({700, 5});
  World.analysisLog.push_back({710, 6});
  World.sources[6].labAccepted = 1;
  EXPECT_THROW(ArchiveLabMeasurements(10, 600), ScriptEnded);
  EXPECT_EQ(Harness::Text(2, 11, 21), "│     6     │ 11:50 │");
  EXPECT_EQ(Harness::Text(2, 12, 46), std::string(46, '-'));
}

// The change of regime is at 700. A result of exactly 700 still shows the emission of period 2,
// 1.25, and one of 701 shows that of period 3, 4.50. The minute of the change thus belongs to the
// period before it.
TEST(ArchiveLabMeasurements, ShowsTheEmissionOfThePeriodHoldingTheResult) {
  Harness h;
  Harness::StartDayOne(5);
  World.clock.minute = 900;
  EmissionSource& source = World.sources[5];
  source.labAccepted = 1;
  source.regimeChangeAt = 700;
  source.regime[2] = 1.25;
  source.regime[3] = 4.5;
  World.analysisLog.push_back({700, 5});
  World.analysisLog.push_back({701, 5});
  EXPECT_THROW(ArchiveLabMeasurements(10, 600), ScriptEnded);
  EXPECT_EQ(Harness::Text(23, 11, 13), "         1.25");
  EXPECT_EQ(Harness::Text(23, 12, 13), "         4.50");
}

// The third value of the first entry marks the visit as lapsed. Both entries belong to the same
// enterprise, which has been told, so only that mark can keep the 700 result off the list while
// the 710 one, 11:50, is shown.
TEST(ArchiveLabMeasurements, LeavesOutAVisitThatLapsedBeforeTheCall) {
  Harness h;
  Harness::StartDayOne(5);
  World.clock.minute = 900;
  World.analysisLog.push_back({700, 5, true});
  World.analysisLog.push_back({710, 5});
  World.sources[5].labAccepted = 1;
  EXPECT_THROW(ArchiveLabMeasurements(10, 600), ScriptEnded);
  EXPECT_EQ(Harness::Text(2, 11, 21), "│     5     │ 11:50 │");
  EXPECT_EQ(Harness::Text(2, 12, 46), std::string(46, '-'));
}

// ---- Which visits the laboratory answer lists, through the game ----

namespace {

// Seed 3 from 07:00: lab 2 to enterprise 4, the rest of the day in main-menu actions; each
// action is followed by the loop's key.
const std::string kLabTwoToEnterprise4 =
    "Right*4 Enter Down Enter Left*3 Down*3 Enter Space Esc Space ";
const std::string kLabToAPoint = "Right*4 Enter Enter Enter Space Esc Space ";
const std::string kTellEnterprise4 =
    "Right*6 Enter Left*3 Down*3 Enter Enter Enter Space Esc Esc Space ";

// A break of 15, 30, 60, 120 or 240 minutes: items 1 to 5.
std::string Break(int item) {
  // The menu starts on item 1, so item n takes n - 1 steps to the right: Break(5) presses Right
  // four times for 240 minutes. The closing Space is the key the main loop waits for after an
  // action.
  return "Right*8 Enter Enter " + Repeat("Right", item - 1) + "Enter Space ";
}

// The laboratory answer for hour h: the service menu, program 5, item 3, the hour's two digits
// turned up from 00.
std::string LabAnswerAt(int h) {
  // The units digit is set first, then Left goes to the tens. Hour 14 gives four "+", Left and one
  // "+".
  return "Enter Down*4 Enter Down*2 Enter " + Repeat("+", h % 10) + "Left " + Repeat("+", h / 10) +
         "Enter ";
}

// The enterprise and time of each analysis row on the screen.
std::vector<std::string> AnalysisRows() {
  // Takes 19 columns from column 2, which end with the minutes: "│     4     │ 10:50". The
  // emission is left out, so the expected rows depend on the visit's timetable alone.
  std::vector<std::string> rows;
  for (int row = 3; row <= 25; ++row)
    if (IsAnalysisRow(row)) rows.push_back(Harness::Text(2, row, 19));
  return rows;
}

// One morning played in the game: the keys up to the archive, the hour asked for and the analysis
// rows expected there. The hour has to lie less than three hours from the result, or the row would
// be missing for that reason alone.
struct VisitCase {
  const char* what;
  std::string day;  // from 07:00 up to the archive
  int hour;
  std::vector<std::string> rows;
};

// The fixture only carries the parameter. Its cases are registered under the Seed3 prefix, so the
// plain TEST of the same name further down forms a separate suite.
class LabAnswerThroughTheGame : public ::testing::TestWithParam<VisitCase> {};

}  // namespace

TEST_P(LabAnswerThroughTheGame, ListsTheVisitsTheEnterpriseWasToldOfInTime) {
  const VisitCase& c = GetParam();
  Harness h(kStartUpKeys + c.day + LabAnswerAt(c.hour));
  EXPECT_EQ(h.RunGame(3), -1);
  EXPECT_EQ(World.sources[4].labAccepted, 1);
  EXPECT_EQ(Harness::Text(21, 3, 2), FormatInt(c.hour, 2));
  // In the cases asked at 12 the list covers the times between 09:00 and 15:00, which takes in the
  // first visit's result at 10:30. Its absence therefore comes from the visit having lapsed and
  // not from the hour.
  EXPECT_EQ(AnalysisRows(), c.rows);
  // An empty list alone would also come from a screen that never reached the answer, so the
  // message that there were no measurements has to be found too.
  if (c.rows.empty()) {
    const std::vector<std::string> screen = Harness::Rows();
    const auto none = [](const std::string& row) {
      return row.find("Замеры выбросов не производились") != std::string::npos;
    };
    EXPECT_TRUE(std::any_of(screen.begin(), screen.end(), none));
  }
}

// The call moves a lab still on its visit to 180 minutes after it: told at 07:20, 07:50, 10:35
// and 11:20 the results come at 10:20, 10:50, 13:35 and 14:20.
INSTANTIATE_TEST_SUITE_P(
    Seed3, LabAnswerThroughTheGame,
    ::testing::Values(VisitCase{"told before the dispatch",
                                kTellEnterprise4 + kLabTwoToEnterprise4 + Break(5),
                                10,
                                {"│     4     │ 10:50"}},
                      VisitCase{"told while the lab is on its way",
                                kLabTwoToEnterprise4 + kTellEnterprise4 + Break(5),
                                10,
                                {"│     4     │ 10:20"}},
                      VisitCase{"told while the lab is there",
                                kLabTwoToEnterprise4 + Break(2) + kTellEnterprise4 + Break(5),
                                11,
                                {"│     4     │ 10:50"}},
                      VisitCase{"told while the lab is on its way back",
                                kLabTwoToEnterprise4 + Break(4) + Break(3) + Break(1) +
                                    kTellEnterprise4 + Break(5),
                                13,
                                {"│     4     │ 13:35"}},
                      VisitCase{"told once the lab is back",
                                kLabTwoToEnterprise4 + Break(5) + kTellEnterprise4 + Break(5),
                                14,
                                {"│     4     │ 14:20"}},
                      VisitCase{"told once the lab is out on air samples",
                                kLabTwoToEnterprise4 + Break(5) + kLabToAPoint + kTellEnterprise4,
                                12,
                                {}},
                      VisitCase{"told once the lab is out there again",
                                kLabTwoToEnterprise4 + Break(5) + kLabTwoToEnterprise4 +
                                    kTellEnterprise4 + Break(5),
                                12,
                                {"│     4     │ 14:40"}}),
    [](const ::testing::TestParamInfo<VisitCase>& each) {
      // GoogleTest accepts only letters, digits and underscores in the name of a case, so the
      // blanks of the description are replaced.
      std::string name = each.param.what;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

// Plays the morning of the air-samples case without opening the archive and looks at the state
// behind it. Telling enterprise 4 after the lab has gone on to X 17, Y 11 alters neither that trip
// nor the old entry, which stays in the log at minute 630, 10:30, with its lapsed mark set.
TEST(LabAnswerThroughTheGame, AVisitLeftBehindKeepsItsTimetableAndItsEntry) {
  Harness h(kStartUpKeys + kLabTwoToEnterprise4 + Break(5) + kLabToAPoint + kTellEnterprise4);
  EXPECT_EQ(h.RunGame(3), -1);
  EXPECT_EQ(World.clock.minute, 720);
  EXPECT_EQ(World.labs[2], (MobileLab{1, 17, 11, 4, 695, 725, 740}));
  EXPECT_EQ(World.analysisLog, (std::vector<AnalysisEntry>{{630, 4, true}}));
}

// A limit of -1 lies below any concentration and 1e9 above any to be expected, so the colour is
// known without knowing the readings. The second column checked, 28 for the first ingredient, must
// stay yellow in both runs: the red covers the value and not its whole cell.
TEST(ArchiveLabMeasurements, ColoursASampleRedOnlyAboveTheMpc) {
  for (const Real mpc : {-1.0, 1e9}) {
    Harness h;
    Harness::StartDayOne(5);
    World.clock.minute = 900;
    World.sampleLog.push_back({700, 12, 7});
    for (int j = 1; j <= kIngredientCount; ++j) World.ingredients[j].mpc = mpc;
    EXPECT_THROW(ArchiveLabMeasurements(10, 600), ScriptEnded);
    for (int j = 0; j < kIngredientCount; ++j) {
      EXPECT_EQ(Harness::Attr(22 + 11 * j, 7), mpc < 0 ? 0x04 : 0x0E);
      EXPECT_EQ(Harness::Attr(28 + 11 * j, 7), 0x0E);
    }
  }
}

TEST(ArchiveLabMeasurements, KeepsItsLayoutWhenEverythingFits) {
  Harness h;
  Harness::StartDayOne(5);
  FillLogs(3, 2);
  EXPECT_THROW(ArchiveLabMeasurements(10, 600), ScriptEnded);
  ExpectGoldenScreen("archive_lab_measurements");
}

// Collects the records of all the screens and compares them with the full run of numbers, so a
// record lost, repeated or out of order at a page break fails. The days lie on both sides of the
// limit: 10 samples with 4 analyses fit on one screen, with 5 they need two.
TEST(ArchiveLabMeasurements, ShowsEveryRecordOverScreensThatStopAtRow25) {
  const struct {
    int samples;
    int analyses;
    int screens;
    int firstLastRow;  // the last row used on the first screen
  } days[] = {
      {10, 4, 1, 25}, {15, 0, 1, 25}, {10, 5, 2, 25},  {16, 0, 2, 23},
      {20, 3, 2, 25}, {0, 20, 2, 25}, {10, 10, 2, 25}, {30, 30, 4, 25},
  };
  for (const auto& day : days) {
    SCOPED_TRACE(std::to_string(day.samples) + " samples, " + std::to_string(day.analyses) +
                 " analyses");
    std::vector<int> samples;
    std::vector<int> analyses;
    int shown = 0;
    for (int screen = 1; screen <= day.screens; ++screen) {
      const LabScreen seen = ShowLabScreen(day.samples, day.analyses, screen);
      EXPECT_FALSE(seen.scrolled);
      EXPECT_LE(seen.lastRow, 25);
      if (screen == 1) {
        EXPECT_EQ(seen.lastRow, day.firstLastRow);
      }
      samples.insert(samples.end(), seen.samples.begin(), seen.samples.end());
      analyses.insert(analyses.end(), seen.analyses.begin(), seen.analyses.end());
      shown += static_cast<int>(seen.samples.size() + seen.analyses.size());
      // With 20 samples and 3 analyses the first screen lists 17 samples, so 6 records are left
      // and the line shows them as " 6", padded to two places. The twenty blanks at its end fill
      // the 78 columns that were read.
      const int left = day.samples + day.analyses - shown;
      if (screen < day.screens) {
        EXPECT_EQ(seen.followLine,
                  "       Еще не показано замеров: " + std::string(left < 10 ? " " : "") +
                      std::to_string(left) + ". Нажмите любую клавишу." + std::string(20, ' '));
      } else {
        EXPECT_EQ(seen.followLine, "");
      }
    }
    std::vector<int> expectedSamples;
    for (int k = 1; k <= day.samples; ++k) expectedSamples.push_back(k);
    std::vector<int> expectedAnalyses;
    for (int k = 1; k <= day.analyses; ++k) expectedAnalyses.push_back(500 + k);
    EXPECT_EQ(samples, expectedSamples);
    EXPECT_EQ(analyses, expectedAnalyses);

    // A key on the last screen ends the answer, whatever the number of screens; the screen
    // under it comes back, and the time is the archive menu's to charge.
    Harness h(Repeat("x", day.screens));
    Harness::StartDayOne(5);
    FillLogs(day.samples, day.analyses);
    const std::vector<std::string> before = Harness::Rows();
    // The script holds exactly one key per screen, and the call is not wrapped in EXPECT_THROW. An
    // answer that waited for one key more would throw ScriptEnded and fail the test.
    ArchiveLabMeasurements(10, 600);
    EXPECT_EQ(Harness::Rows(), before);
    EXPECT_EQ(World.clock.minute, 1000);
    EXPECT_EQ(SavedScreenDepth(), 0);
  }
}

// Three samples left over fill rows 7 to 9, so the rule is in row 10 and the enterprise part
// follows at row 11, its three analyses ending above the rule in row 17.
TEST(ArchiveLabMeasurements, AFurtherScreenRepeatsTheHeadingsOfWhatItContinues) {
  const LabScreen second = ShowLabScreen(20, 3, 2);
  EXPECT_EQ(second.samples, (std::vector<int>{18, 19, 20}));
  EXPECT_EQ(Harness::Text(5, 3, 16), "ДАННЫЕ В РАЙОНЕ ");
  EXPECT_EQ(Harness::Text(5, 4, 31), "По точкам на территории города:");
  EXPECT_EQ(Harness::Text(2, 10, 74), std::string(74, '-'));
  EXPECT_EQ(Harness::Text(5, 11, 16), "По предприятиям:");
  EXPECT_EQ(Harness::Text(2, 17, 46), std::string(46, '-'));

  // Here the first screen has already listed all ten samples. The second drops the sample
  // headings, and the enterprise part moves up to row 4.
  const LabScreen analysesOnly = ShowLabScreen(10, 10, 2);
  EXPECT_TRUE(analysesOnly.samples.empty());
  EXPECT_EQ(Harness::Text(5, 4, 16), "По предприятиям:");
  EXPECT_EQ(Harness::Text(2, 6, 46), "│НОМ.ПРЕДПР.│ ВРЕМЯ │ ВЫБРОСЫ /В ДОЛЯХ ПДВ/  │");
}

// A speed of 0.5 still counts as calm while 0.51 is a wind, although both are shown as 0.5. The
// direction is the angle the wind blows towards, but its name says where it comes from: 0.0 is a
// west wind and 4.3 a north wind. The angle wraps round, so 5.9 is a west wind again.
TEST(ArchiveWeather, TellsTheWeatherOfTheHour) {
  const struct {
    Real speed;
    Real direction;
    const char* windLine;
    const char* speedLine;
  } cases[] = {
      {0.5, 0.0, "Безветрие;", "его скорость - 0.5 м/сек;"},
      {0.51, 0.0, "Ветер западный,", "его скорость - 0.5 м/сек;"},
      {3.0, 5.9, "Ветер западный,", "его скорость - 3.0 м/сек;"},
      {3.0, 0.4, "Ветер юго-западный,", "его скорость - 3.0 м/сек;"},
      {3.0, 3.5, "Ветер северо-восточный,", "его скорость - 3.0 м/сек;"},
      {3.0, 5.1, "Ветер северо-западный,", "его скорость - 3.0 м/сек;"},
      {12.34, 4.3, "Ветер северный,", "его скорость - 12.3 м/сек;"},
  };
  for (const auto& c : cases) {
    Harness h;
    Harness::StartDayOne(5);
    WeatherSeries& s = World.weatherSeries;
    s.temperature[1] = 17.5;
    s.pressure[1] = 748.2;
    s.windSpeed[1] = c.speed;
    s.windDirection[1] = c.direction;
    // Both rain values equal the minute asked for, 480, so this also checks that rain is reported
    // at the very edge of its period.
    s.rain[1] = s.rain[2] = 480;
    EXPECT_THROW(ArchiveWeather(8, 480), ScriptEnded);
    SCOPED_TRACE(c.windLine);
    EXPECT_NE(Harness::Row(12).find("  В  8 час. были следующие метеоусловия:  "),
              std::string::npos);
    EXPECT_EQ(TextLike(9, 13, "Температура воздуха -  18 градусов;"),
              "Температура воздуха -  18 градусов;");
    EXPECT_EQ(Harness::Text(9, 14, 26), "Давление - 748 мм рт.ст.; ");
    EXPECT_EQ(Harness::Text(9, 15, 24), PadRight(c.windLine, 24));
    EXPECT_EQ(Harness::Text(9, 16, 27), PadRight(c.speedLine, 27));
    EXPECT_EQ(Harness::Text(9, 17, 7), "Дождь; ");
  }
}

// Station 2 is out of order from minute 600 to 900. It counts as broken at 10:00 exactly and as
// working again at 15:00 exactly. The clock stands at 1000, after the repair, so the message at
// 10:00 and 14:00 has to come from the hour asked for and not from the present state.
TEST(ArchiveStationReadings, ShowEachStationAsItWasAtTheHour) {
  for (const int hour : {9, 10, 14, 15}) {
    Harness h;
    Harness::StartDayOne(5);
    World.clock.minute = 1000;
    for (int s = 1; s <= kStationCount; ++s) {
      World.stations[s].workFrom = 0;
      World.stations[s].failAt = 5000;
      World.stations[s].repairedAt = kNeverRepaired;
    }
    World.stations[2].failAt = 600;
    World.stations[2].repairedAt = 900;
    // With every limit at -1 a reading shows red, while the message about a broken station is
    // yellow. The attribute in column 19 thus tells the two apart whatever the reading is.
    for (int j = 1; j <= kIngredientCount; ++j) World.ingredients[j].mpc = -1;
    EXPECT_THROW(ArchiveStationReadings(hour, hour * 60), ScriptEnded);
    SCOPED_TRACE(hour);
    const bool working = hour < 10 || hour >= 15;
    EXPECT_EQ(Harness::Text(7, 18, 12), "│     2    │");
    if (working) {
      EXPECT_EQ(Harness::Text(25, 18, 5), "    │");
      EXPECT_EQ(Harness::Attr(19, 18), 0x04);
    } else {
      EXPECT_EQ(Harness::Text(19, 18, 20), "СТАНЦИЯ НЕ ИСПРАВНА ");
      EXPECT_EQ(Harness::Attr(19, 18), 0x0E);
    }
    EXPECT_EQ(Harness::Text(7, 17, 12), "│     1    │");
    EXPECT_EQ(Harness::Attr(19, 17), 0x04);
    EXPECT_EQ(Harness::Text(7, 21, 68), std::string(67, '-') + " ");
  }
}

TEST(ArchiveStationReadings, HeadTheirTable) {
  Harness h;
  Harness::StartDayOne(5);
  MarkScreen();
  EXPECT_THROW(ArchiveStationReadings(7, 420), ScriptEnded);
  EXPECT_EQ(TextLike(11, 13, "В  7 час. показания ССК были:"), "В  7 час. показания ССК были:");
  EXPECT_EQ(Harness::Text(7, 14, 68), std::string(67, '-') + " ");
  EXPECT_EQ(Harness::Text(7, 15, 67),
            "│НОМEР ССК │ОКСИД СЕРЫ│ДИОКС.АЗОТ│ОКСИД УГЛ.│НЕОРГ.ПЫЛЬ│АММИАК    │");
  EXPECT_EQ(Harness::Text(7, 16, 68), std::string(68, '-'));
  // The marked screen shows where the answer's window ends: column 74 has its yellow and column 75
  // still has the marking colours.
  EXPECT_EQ(Harness::Attr(74, 22), 0x0E);
  EXPECT_NE(Harness::Attr(75, 22), 0x0E);
}
