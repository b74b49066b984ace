/*
 * Plays calls to an enterprise from scripted keys, then checks the clock, the screen and the world
 * records. Some tests drive ContactEnterprise from the map pick through its menus; others call one
 * question or message directly, with SelectedSource set in place of a pick. When the keys run out,
 * ScriptEnded is thrown, so a test that wants to see an open box or menu leaves out the key that
 * would close it. World, SelectedSource and RandomSeed are globals, which is why StartAt sets up
 * the day before a case makes its own changes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/text_layout.h"
#include "console/text_window.h"
#include "dispatch/enterprise_contact.h"
#include "encoding/cp866.h"
#include "run/game_watcher.h"
#include "run/selections.h"
#include "tests/support/harness.h"
#include "world/analysis_log.h"
#include "world/world_state.h"

namespace {

// From the cursor's start (column 34, row 12) to enterprise 4 at map (15, 8): column 31, row 15.
const std::string kPickEnterprise4 = "Left*3 Down*3 Enter ";
// To enterprise 10 at map (15, 14): column 31, row 9.
const std::string kPickEnterprise10 = "Left*3 Up*3 Enter ";

// kPickEnterprise4 leads to this same number, so a visit that picks it must leave SelectedSource
// equal to kSource.
constexpr int kSource = 4;

// Day one as start-up leaves it, the trainee at the map with enterprise kSource selected.
void StartAt(std::int32_t minute) {
  Harness::StartDayOne(5);
  // The minute and the selection go in after StartDayOne, over whatever the start of the day left
  // there.
  World.clock.minute = minute;
  SelectedSource = kSource;
}

// Times are minutes from the start of today. 1440 + 660 is 11:00 tomorrow, and a negative start
// lies on an earlier day: -740 is 1440 - 740 = 700, or 11:40 yesterday.
void SetAccident(std::int32_t start, std::int32_t end) {
  World.sources[kSource].accidentStart = start;
  World.sources[kSource].accidentEnd = end;
}

// The answer line of a box whose frame has its top at this row (it starts at column 7).
std::string AnswerLine(int top, int length) {
  return Harness::Text(9, top + 1, length);
}

std::vector<std::string> RowsBelowClock() {
  std::vector<std::string> rows = Harness::Rows();
  // Row 1 carries the clock, which changes as time is charged, so it is left out of
  // before-and-after comparisons.
  rows.erase(rows.begin());
  return rows;
}

// What a lab dispatch to source s at minute m leaves behind.
void Dispatched(int l, int s, std::int32_t m) {
  // Task 2 with no point, then the source and the times of arrival, end of work and return. From
  // minute 500 they are 530, 710 and 740: half an hour out, three hours of work, half an hour
  // back.
  World.labs[l] = MobileLab{2, 0, 0, s, m + 30, m + 210, m + 240};
  // The entry holds the same end minute as the lab's workEndAt; the tests below check that a call
  // shifts the two together.
  World.analysisLog.push_back({m + 210, s});
}

// Test names from the cases' descriptions.
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& each) const {
    std::string name = each.param.what;
    // GoogleTest allows only letters, digits and underscores in these names, and no two alike in
    // one suite. A description with another sign, such as a full stop, needs that sign added to
    // the list.
    for (char& c : name)
      if (c == ' ' || c == ',' || c == '-' || c == '\'') c = '_';
    return name;
  }
};

}  // namespace

// ---- The visit and its time ----

struct CostCase {
  const char* what;
  std::string keys;  // after the pick
  int minutes;
};

class ContactCost : public ::testing::TestWithParam<CostCase> {};

// Leaving a menu idle costs 5 only while the visit has no answer charged to it. Both submenus left
// idle and then the contact menu make 5 + 5 + 5 = 15, but a message followed by an idle enquiry
// menu stays at 20.
TEST_P(ContactCost, ChargesAnIdleMenuFiveAndEachAnswerTwenty) {
  Harness h(kPickEnterprise4 + GetParam().keys);
  StartAt(600);
  const std::vector<std::string> map = RowsBelowClock();
  ContactEnterprise(QuietWatcher());
  EXPECT_EQ(World.clock.minute, 600 + GetParam().minutes);
  EXPECT_EQ(SelectedSource, kSource);
  EXPECT_EQ(CursorX, 15);
  EXPECT_EQ(CursorY, 8);
  // Depth 0 means that each screen saved for a menu or a box has been taken off again.
  EXPECT_EQ(SavedScreenDepth(), 0);
  EXPECT_EQ(RowsBelowClock(), map);
  // This holds while the cost stays below 60, so that the hour remains 10; a cost of 5 is shown as
  // "10: 5".
  EXPECT_EQ(Harness::Text(63, 1, 15), " 1 Июня   10:" + FormatInt(GetParam().minutes, 2));
}

// In "one message" the first Enter opens the message menu, the second sends its first line, x
// closes the answer, and the two Esc leave the two menus in turn.
INSTANTIATE_TEST_SUITE_P(
    Visits, ContactCost,
    ::testing::Values(CostCase{"pick and leave", "Esc ", 5},
                      CostCase{"message menu left idle", "Enter Esc Esc ", 10},
                      CostCase{"enquiry menu left idle", "Down Enter Esc Esc ", 10},
                      CostCase{"both menus left idle", "Enter Esc Down Enter Esc Esc ", 15},
                      CostCase{"one message", "Enter Enter x Esc Esc ", 20},
                      CostCase{"one enquiry", "Down Enter Down Enter x Esc Esc ", 20},
                      CostCase{"a message, then the enquiries left idle",
                               "Enter Enter x Esc Down Enter Esc Esc ", 20},
                      CostCase{"two in one menu", "Enter Enter x Down Enter x Esc Esc ", 40},
                      CostCase{"one in each menu", "Enter Enter x Esc Down Enter Enter x Esc Esc ",
                               40}),
    CaseName());

TEST(ContactEnterprise, AsksForTheEnterpriseOnTheMapAsItIs) {
  Harness h;
  StartAt(600);
  // A mark on the map: the pick must not redraw it.
  SetWindow(kWholeScreen);
  WriteAt(70, 5, "метка");
  // Without any scripted key the call stops at the first one the pick waits for, when the prompt
  // is already drawn.
  EXPECT_THROW(ContactEnterprise(QuietWatcher()), ScriptEnded);
  EXPECT_EQ(Harness::Row(24), PadRight("Укажите курсором нужное вам для связи предприятие.", 80));
  EXPECT_EQ(Harness::Attr(1, 24), 0x0E);
  EXPECT_EQ(Harness::Attr(80, 24), 0x0E);
  EXPECT_EQ(Harness::Text(70, 5, 5), "метка");
}

TEST(ContactEnterprise, ARefusedPickKeepsAskingAndDoesNotCharge) {
  // Enter on the empty start cell is refused with the box, then enterprise 4 is picked.
  Harness h("Enter x " + kPickEnterprise4 + "Esc ");
  StartAt(600);
  ContactEnterprise(QuietWatcher());
  EXPECT_EQ(SelectedSource, kSource);
  // The refusal adds nothing: these 5 minutes are those of the contact menu left idle.
  EXPECT_EQ(World.clock.minute, 605);
}

struct MenuCase {
  const char* what;
  std::string keys;  // after the pick, up to the menu
  Rect frame;
  std::string title;
  std::string item1;
  std::string item2;
};

class ContactMenus : public ::testing::TestWithParam<MenuCase> {};

TEST_P(ContactMenus, StandInTheirFrames) {
  const MenuCase& c = GetParam();
  Harness h(kPickEnterprise4 + c.keys);
  StartAt(600);
  EXPECT_THROW(ContactEnterprise(QuietWatcher()), ScriptEnded);
  EXPECT_EQ(Harness::Text(c.frame.x1, c.frame.y1, 1), "╔");
  EXPECT_EQ(Harness::Text(c.frame.x2, c.frame.y2, 1), "╝");
  EXPECT_EQ(Harness::Text(c.frame.x1 + 1, c.frame.y1, TextLength(c.title)), c.title);
  // The comparison covers the full inner width, so map cells left showing after a short line would
  // fail it.
  EXPECT_EQ(Harness::Text(c.frame.x1 + 1, c.frame.y1 + 1, c.frame.InnerWidth()),
            PadRight(c.item1, c.frame.InnerWidth()));
  EXPECT_EQ(Harness::Text(c.frame.x1 + 1, c.frame.y1 + 2, c.frame.InnerWidth()),
            PadRight(c.item2, c.frame.InnerWidth()));
  // A menu is charged when it is left, so one still waiting for a key has cost nothing, even with
  // the contact menu open beneath it.
  EXPECT_EQ(World.clock.minute, 600);
}

// Each submenu's frame begins on the row under the line that opened it: the message line is on row
// 7 and its frame starts at 8, the enquiry line is on row 8 and its frame starts at 9.
INSTANTIATE_TEST_SUITE_P(Menus, ContactMenus,
                         ::testing::Values(MenuCase{"contact",
                                                    "",
                                                    {14, 6, 70, 9},
                                                    "Вы устанавливаете связь,чтобы",
                                                    "Передать сообщение",
                                                    "Получить справку"},
                                           MenuCase{"message",
                                                    "Enter ",
                                                    {16, 8, 72, 11},
                                                    "Ваше сообщение",
                                                    "К Вам направлена ПСК для замеров выбросов",
                                                    "Примите меры, исключающие повышенные выбросы"},
                                           MenuCase{"enquiry",
                                                    "Down Enter ",
                                                    {16, 9, 72, 12},
                                                    "ВЫ ХОТИТЕ УЗНАТЬ ",
                                                    "Нет ли повышенного выброса",
                                                    "Когда будет ликвидирована авария"}),
                         CaseName());

// ---- When will the accident be over ----

struct AccidentEndCase {
  const char* what;
  // The start minute belongs to the accident: with a start of 700 the answer at 699 is that there
  // is none, and at 700 it is already on.
  std::int32_t start;
  // The end minute does not belong to it: with an end of 605 it is still on at 604 and over at
  // 605.
  std::int32_t end;
  std::int32_t minute;
  std::string answer;
};

class AccidentEnd : public ::testing::TestWithParam<AccidentEndCase> {};

TEST_P(AccidentEnd, AnswersFromTheAccidentTimes) {
  const AccidentEndCase& c = GetParam();
  Harness h;
  StartAt(c.minute);
  SetAccident(c.start, c.end);
  // This answer must follow from the times alone. A random draw here would move the seed and so
  // change the later draws of the game.
  const std::int32_t seed = RandomSeed;
  EXPECT_THROW(AskAccidentEnd(QuietWatcher()), ScriptEnded);
  EXPECT_EQ(AnswerLine(12, 55), PadRight(c.answer, 55));
  EXPECT_EQ(RandomSeed, seed);
}

// For an accident that began today, the hour is taken from the end less one day: 2880 + 59 - 1440
// = 1499 gives 1499 / 60 = 24, still named as tomorrow, while 1500 gives 25 and the answer that
// even tomorrow is too early. For one from an earlier day, an end past 1440 means not today; an
// end of 605 is promised for the next full hour, 11, and once over is reported exactly, as 10
// hours 5 minutes.
INSTANTIATE_TEST_SUITE_P(
    Cases, AccidentEnd,
    ::testing::Values(
        AccidentEndCase{"none", kNoAccident, kNoAccident, 600, "На предприятии аварии нет"},
        AccidentEndCase{"before today's start", 700, 1440 + 660, 650, "На предприятии аварии нет"},
        AccidentEndCase{"one minute before the start", 700, 1440 + 660, 699,
                        "На предприятии аварии нет"},
        AccidentEndCase{"at the start", 700, 1440 + 660, 700,
                        "Надеемся ликвидировать аварию завтра около 11 час."},
        AccidentEndCase{"tomorrow at eleven", 700, 1440 + 660, 710,
                        "Надеемся ликвидировать аварию завтра около 11 час."},
        AccidentEndCase{"tomorrow at twenty-four", 700, 2880 + 20, 710,
                        "Надеемся ликвидировать аварию завтра около 24 час."},
        AccidentEndCase{"last minute of hour twenty-four", 700, 2880 + 59, 710,
                        "Надеемся ликвидировать аварию завтра около 24 час."},
        AccidentEndCase{"hour twenty-five", 700, 2880 + 60, 710,
                        "Авария не будет ликвидирована даже завтра"},
        AccidentEndCase{"the day after", 700, 2880 + 120, 710,
                        "Авария не будет ликвидирована даже завтра"},
        AccidentEndCase{"runs on past today", -740, 1441, 600,
                        "Аварию устранить сегодня вероятно не удасться"},
        AccidentEndCase{"ends today, still on", -740, 605, 600,
                        "Аварию надеемся ликвидировать к 11 час."},
        AccidentEndCase{"ends today, last minute", -740, 605, 604,
                        "Аварию надеемся ликвидировать к 11 час."},
        AccidentEndCase{"ended at the minute", -740, 605, 605,
                        "Аварию удалось ликвидировать в 10 час.  5 мин."},
        AccidentEndCase{"ended on the hour", -740, 660, 900,
                        "Аварию удалось ликвидировать в 11 час.  0 мин."}),
    CaseName());

TEST(AccidentEnd, TitleNamesTheEnterpriseInTwoColumns) {
  Harness h;
  StartAt(600);
  SelectedSource = 12;
  EXPECT_THROW(AskAccidentEnd(QuietWatcher()), ScriptEnded);
  ExpectGoldenScreen("enterprise_answer");
  // The number takes two columns: 12 fills both, while a 7 would have a blank before it.
  EXPECT_EQ(Harness::Text(17, 12, 38), "  ОТ ПРЕДПРИЯТИЯ N 12 ПОЛУЧЕН ОТВЕТ:  ");
  EXPECT_EQ(Harness::Attr(18, 12), 0x0E);
}

// ---- Is the emission raised ----

struct RaisedCase {
  const char* what;
  Real period2;
  Real period3;
  std::int32_t minute;
  std::int32_t seed;
  std::string answer;
  bool draws;
};

// Seed 7499 draws 29492/32768 (just above 0.9), seed 6414 draws 29491/32768 (just below).
class RaisedEmission : public ::testing::TestWithParam<RaisedCase> {};

// Up to and including minute 700 the multiplier is regime[2], from 701 it is regime[3]. At 1 or
// below the enterprise reports normal work, at 2 or above an accident, both without a draw. In
// between a draw decides: with 1.5, the seed that lands just above 0.9 admits the emission and the
// one just below denies it.
TEST_P(RaisedEmission, AnswersFromThePeriodsMultiplier) {
  const RaisedCase& c = GetParam();
  Harness h;
  StartAt(c.minute);
  World.sources[kSource].regimeChangeAt = 700;
  World.sources[kSource].regime[2] = c.period2;
  World.sources[kSource].regime[3] = c.period3;
  RandomSeed = c.seed;
  EXPECT_THROW(AskRaisedEmission(QuietWatcher()), ScriptEnded);
  EXPECT_EQ(AnswerLine(11, 51), PadRight(c.answer, 51));
  // The seed moves exactly when a number is drawn, so this also catches a draw whose result goes
  // unused.
  EXPECT_EQ(RandomSeed != c.seed, c.draws);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RaisedEmission,
    ::testing::Values(
        RaisedCase{"exactly two", 1, 2, 710, 7499,
                   "На предприятии авария.Устранить пока не удается.", false},
        RaisedCase{"exactly one", 1, 2, 700, 7499, "Предприятие работает нормально.", false},
        RaisedCase{"below one", 0.2, 2, 650, 7499, "Предприятие работает нормально.", false},
        RaisedCase{"raised and admitted", 1.5, 4, 650, 7499,
                   "Есть повышенный выброс.Пытаемся устранить.", true},
        RaisedCase{"raised and denied", 1.5, 4, 650, 6414, "Предприятие работает нормально.", true},
        RaisedCase{"accident from its period", 1, 4.5, 701, 6414,
                   "На предприятии авария.Устранить пока не удается.", false}),
    CaseName());

TEST(RaisedEmission, TitleAndCost) {
  Harness h("x");
  StartAt(600);
  SelectedSource = 7;
  // The first answer is read and charged; the second waits for its key.
  EXPECT_THROW(
      {
        AskRaisedEmission(QuietWatcher());
        AskRaisedEmission(QuietWatcher());
      },
      ScriptEnded);
  EXPECT_EQ(Harness::Text(15, 11, 38), "  ОТ ПРЕДПРИЯТИЯ N  7 ПОЛУЧЕН ОТВЕТ:  ");
  EXPECT_EQ(World.clock.minute, 620);
}

// ---- Take measures ----

struct MeasuresCase {
  const char* what;
  std::int32_t start;
  std::int32_t end;
  std::int32_t minute;
  int times;
  Real factor;
};

class Measures : public ::testing::TestWithParam<MeasuresCase> {};

TEST_P(Measures, LowerTheEveningOnlyAfterAnEarlierDaysAccidentIsOver) {
  const MeasuresCase& c = GetParam();
  Harness h;
  // Each demand opens an answer box of its own, so the script needs one key for each call.
  for (int i = 0; i < c.times; ++i) h.Keys("x ");
  StartAt(c.minute);
  SetAccident(c.start, c.end);
  EmissionSource& source = World.sources[kSource];
  // The four values land on indexes 1 to 4, which makes regime[3] equal to 1 and regime[4] equal
  // to 0.8.
  source.regime = {3.5, 3.5, 1, 0.8};
  const EmissionSource before = source;
  for (int i = 0; i < c.times; ++i) DemandMeasures(QuietWatcher());
  EXPECT_EQ(source.regime[1], before.regime[1]);
  EXPECT_EQ(source.regime[2], before.regime[2]);
  // Each call cuts again: told twice, regime[3] becomes 1 * 0.95 * 0.95 = 0.9025.
  EXPECT_DOUBLE_EQ(source.regime[3], 1 * c.factor);
  EXPECT_DOUBLE_EQ(source.regime[4], 0.8 * c.factor);
  EXPECT_EQ(World.clock.minute, c.minute + 20 * c.times);
  EXPECT_EQ(SavedScreenDepth(), 0);
}

// The cut starts one minute later than the answer about the accident changes: with an end of 605,
// AskAccidentEnd reports it over at 605, but the factor applies only from 606.
INSTANTIATE_TEST_SUITE_P(
    Cases, Measures,
    ::testing::Values(MeasuresCase{"no accident", kNoAccident, kNoAccident, 900, 1, 1},
                      MeasuresCase{"accident began today", 700, 2100, 1000, 1, 1},
                      MeasuresCase{"accident runs on", -740, 1441 + 1440, 1000, 1, 1},
                      MeasuresCase{"at the minute it ends", -740, 605, 605, 1, 1},
                      MeasuresCase{"a minute after it ended", -740, 605, 606, 1, 0.95},
                      MeasuresCase{"told twice", -740, 605, 606, 2, 0.95 * 0.95}),
    CaseName());

TEST(Measures, TheEnterpriseAlwaysPromises) {
  Harness h;
  StartAt(600);
  EXPECT_THROW(DemandMeasures(QuietWatcher()), ScriptEnded);
  EXPECT_EQ(Harness::Text(19, 11, 30), "  ПРЕДПРИЯТИЕ N  4 ОТВЕЧАЕТ:  ");
  EXPECT_EQ(AnswerLine(11, 51), PadRight("Меры будут приняты", 51));
}

// ---- A lab is on its way ----

TEST(AnnounceLab, AfterTheDispatchTheAnalysisEndsThreeHoursFromTheCall) {
  Harness h("x");
  StartAt(500);
  Dispatched(2, kSource, 500);
  World.clock.minute = 600;
  AnnounceLab(QuietWatcher());
  EXPECT_EQ(World.sources[kSource].labAccepted, 1);
  // The three hours run from the call, before its own 20 minutes are charged: 600 + 180 = 780 in
  // place of 710, and the return moves from 740 to 810. The arrival at 530 is past and stays.
  EXPECT_EQ(World.labs[2], (MobileLab{2, 0, 0, kSource, 530, 780, 810}));
  EXPECT_EQ(World.analysisLog, (std::vector<AnalysisEntry>{{780, kSource}}));
  EXPECT_EQ(World.clock.minute, 620);
}

TEST(AnnounceLab, BeforeTheDispatchOnlyTheEnterpriseKnows) {
  Harness h("x");
  StartAt(600);
  // Comparing the whole record shows that the call changes nothing beyond the flag, the clock and
  // timeCharged; no lab or log entry may appear.
  WorldState expected = World;
  expected.sources[kSource].labAccepted = 1;
  expected.clock = {1, 620, 10, 20, 0};
  expected.timeCharged = 1;
  AnnounceLab(QuietWatcher());
  EXPECT_EQ(World, expected);
  // The dispatch that follows keeps its own timetable.
  Dispatched(2, kSource, 600);
  EXPECT_EQ(World.labs[2].workEndAt, 810);
  EXPECT_EQ(World.labs[2].backAt, 840);
}

TEST(AnnounceLab, MovesTheLastAnalysisOfThatEnterprise) {
  Harness h("x");
  StartAt(420);
  Dispatched(2, kSource, 420);
  Dispatched(1, 9, 430);
  World.labs[2].backAt = 660;  // back early, then out again to the same enterprise
  Dispatched(2, kSource, 670);
  Dispatched(1, 11, 680);
  World.clock.minute = 700;
  // The call gives 700 + 180 = 880, the minute that the dispatch at 670 had already set as 670 +
  // 210. What changes in the log is therefore the entry at 630, whose third field becomes true.
  // The visits to 9 and 11 belong to other enterprises and stay.
  AnnounceLab(QuietWatcher());
  // The first visit ended, and the lab was out again, before the call: it lapses.
  EXPECT_EQ(World.analysisLog, (std::vector<AnalysisEntry>{
                                   {630, kSource, true}, {640, 9}, {880, kSource}, {890, 11}}));
  EXPECT_EQ(World.labs[2].workEndAt, 880);
  EXPECT_EQ(World.labs[1].workEndAt, 890);
}

TEST(AnnounceLab, TheLastLabOfThatEnterpriseCounts) {
  Harness h("x");
  StartAt(500);
  Dispatched(1, kSource, 500);
  Dispatched(2, kSource, 510);
  World.clock.minute = 600;
  AnnounceLab(QuietWatcher());
  EXPECT_EQ(World.labs[1].workEndAt, 710);
  // Lab 2, sent later, moves from 720 to 600 + 180 = 780; lab 1 keeps the 710 of its own dispatch.
  EXPECT_EQ(World.labs[2].workEndAt, 780);
  EXPECT_EQ(World.labs[2].backAt, 810);
}

TEST(AnnounceLab, ALabBackFromThatEnterpriseIsSetToWorkThereAgain) {
  Harness h("x");
  StartAt(420);
  Dispatched(2, kSource, 420);
  World.clock.minute = 700;  // back since 660
  AnnounceLab(QuietWatcher());
  // The lab's record still holds task 2 and this source after its return, and that is enough for
  // the call to count it as there: 700 + 180 = 880.
  EXPECT_EQ(World.labs[2].workEndAt, 880);
  EXPECT_EQ(World.labs[2].backAt, 910);
  // The single entry is moved from 630 and does not lapse, since the lab has not been sent
  // anywhere else.
  EXPECT_EQ(World.analysisLog.back().endAt, 880);
}

TEST(AnnounceLab, ALabOutOnAirSamplesKeepsItsTimetable) {
  Harness h("x");
  StartAt(420);
  Dispatched(2, kSource, 420);
  // Back at 660, then sent to a point at 700: the earlier enterprise stays in its record.
  World.labs[2] = MobileLab{1, 12, 7, kSource, 715, 745, 760};
  World.sampleLog.push_back({745, 12, 7});
  World.clock.minute = 720;
  AnnounceLab(QuietWatcher());
  // The source still matches, but the task is 1. Going by the source alone would overwrite the
  // times of the air samples.
  EXPECT_EQ(World.labs[2], (MobileLab{1, 12, 7, kSource, 715, 745, 760}));
  // The visit before the points is no analysis: the archive will not list it.
  EXPECT_EQ(World.analysisLog, (std::vector<AnalysisEntry>{{630, kSource, true}}));
  EXPECT_FALSE(IsAnalysis(World.analysisLog[0]));
  EXPECT_EQ(World.sources[kSource].labAccepted, 1);
}

TEST(AnnounceLab, ALaterCallLeavesAnAnalysisThatRan) {
  Harness h("x x");
  StartAt(500);
  Dispatched(2, kSource, 500);
  World.clock.minute = 600;
  AnnounceLab(QuietWatcher());
  // Back at 810, out on air samples at 820, and the enterprise is told again.
  World.labs[2] = MobileLab{1, 12, 7, kSource, 835, 865, 880};
  World.clock.minute = 840;
  // Here the enterprise was first told at 600, during the visit, and the entry at 780 stays an
  // analysis. In the test before this one the first call came only after the lab had left for the
  // point, and the entry lapsed.
  AnnounceLab(QuietWatcher());
  EXPECT_EQ(World.analysisLog, (std::vector<AnalysisEntry>{{780, kSource}}));
  EXPECT_TRUE(IsAnalysis(World.analysisLog[0]));
}

TEST(AnnounceLab, TheLabStillThereHasItsOwnVisitMovedPastALapsedOne) {
  Harness h("x");
  StartAt(420);
  Dispatched(1, kSource, 420);
  Dispatched(2, kSource, 440);
  // Lab 2 is back at 680 and out on air samples at 700; lab 1 is back, its source still set.
  World.labs[2] = MobileLab{1, 12, 7, kSource, 715, 745, 760};
  World.clock.minute = 720;
  // Lab 2 now has task 1, so lab 1 is the one that matches: its end goes from 630 to 720 + 180 =
  // 900. Entries keep their places, so the log is no longer in order of time, with 900 standing
  // before 650.
  AnnounceLab(QuietWatcher());
  EXPECT_EQ(World.labs[1], (MobileLab{2, 0, 0, kSource, 450, 900, 930}));
  EXPECT_EQ(World.analysisLog, (std::vector<AnalysisEntry>{{900, kSource}, {650, kSource, true}}));
}

TEST(AnnounceLab, TheEnterpriseIsReady) {
  Harness h;
  StartAt(600);
  SelectedSource = 15;
  EXPECT_THROW(AnnounceLab(QuietWatcher()), ScriptEnded);
  EXPECT_EQ(Harness::Text(19, 10, 30), "  ПРЕДПРИЯТИЕ N 15 ОТВЕЧАЕТ:  ");
  EXPECT_EQ(AnswerLine(10, 51), PadRight("Готово принять ПСК", 51));
  EXPECT_EQ(World.clock.minute, 600) << "the time is charged once the answer is read";
}

// ---- Through the main menu ----

TEST(ContactThroughTheGame, AnEnquiryOfAPickedEnterpriseCostsTwentyMinutes) {
  const std::string toTheAnswer =
      kStartUpKeys + "Right*6 Enter " + kPickEnterprise10 + "Down Enter Down Enter ";
  {
    // The inner block ends this harness before the next one starts. The first run stops at the
    // open answer; the second plays the same keys, closes the answer and leaves both menus.
    Harness h(toTheAnswer);
    EXPECT_EQ(h.RunGame(3), -1);
    // The expected answer depends on this enterprise having no accident, so the test stops here if
    // the seed gives it one.
    ASSERT_EQ(World.sources[10].accidentStart, kNoAccident) << "this seed's enterprise 10";
    EXPECT_EQ(Harness::Text(17, 12, 38), "  ОТ ПРЕДПРИЯТИЯ N 10 ПОЛУЧЕН ОТВЕТ:  ");
    EXPECT_EQ(AnswerLine(12, 25), "На предприятии аварии нет");
  }
  Harness h(toTheAnswer + "x Esc Esc ");
  EXPECT_EQ(h.RunGame(3), -1);
  EXPECT_EQ(SelectedSource, 10);
  // The day starts at 420, and the one answer adds 20; the menus left afterwards add nothing.
  EXPECT_EQ(World.clock.minute, 440);
  EXPECT_EQ(Harness::Text(63, 1, 15), " 1 Июня    7:20");
  EXPECT_EQ(SavedScreenDepth(), 0);
}
