#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "run/game_watcher.h"
#include "run/shown_event.h"
#include "tests/support/harness.h"
#include "world/world_state.h"

// Failures name the event, not its bytes.
void PrintTo(const ShownEvent& e, std::ostream* os) {
  *os << "{kind " << static_cast<int>(e.kind) << ", day " << e.day << ", minute " << e.minute
      << ", report " << e.report << ", enterprise " << e.enterprise << ", lab " << e.lab
      << ", station " << e.station << ", program " << e.program << ", text \"" << e.text
      << "\", choice \"" << e.choice << "\", " << e.lines.size() << " lines";
  for (const std::string& line : e.lines) *os << " | " << line;
  *os << "}";
}

namespace {

class ShownLog : public GameWatcher {
 public:
  void Shown(const ShownEvent& event) override { events.push_back(event); }
  std::vector<ShownEvent> events;
};

// The events of the given kinds, in order.
std::vector<ShownEvent> OfKinds(const std::vector<ShownEvent>& events,
                                const std::vector<ShownKind>& kinds) {
  std::vector<ShownEvent> kept;
  for (const ShownEvent& e : events)
    for (const ShownKind k : kinds)
      if (e.kind == k) kept.push_back(e);
  return kept;
}

const std::vector<ShownKind> kActionsShown = {ShownKind::kWeatherReport,
                                              ShownKind::kEnterpriseReply, ShownKind::kLabToPoint,
                                              ShownKind::kLabToEnterprise, ShownKind::kCrewSent};

// The events without the texts shown, for comparing what they were about.
std::vector<ShownEvent> WithoutLines(std::vector<ShownEvent> events) {
  for (ShownEvent& e : events) {
    e.lines.clear();
    e.alarms.clear();
  }
  return events;
}

ShownEvent Weather(int report, int minute) {
  return {.kind = ShownKind::kWeatherReport, .day = 1, .minute = minute, .report = report};
}

ShownEvent Reply(EnterpriseReply reply, const std::string& text, int minute) {
  return {.kind = ShownKind::kEnterpriseReply,
          .day = 1,
          .minute = minute,
          .enterprise = 4,
          .reply = reply,
          .text = text};
}

}  // namespace

TEST(ShownEvents, TheFirstDayOfTheGuideTellsEachThingShownAtTheMinuteItWasChosen) {
  // The guide's first morning (seed 3): reports 1 and 2, the stations' table, lab 2 to a point,
  // lab 1 to enterprise 4 and "all labs out", the enterprise told and asked.
  Harness h(kStartUpKeys +
            "Right*2 Enter Enter Space Down Enter Space Esc Space "
            "Right*3 Enter Down Enter Enter Space Esc Esc Space "
            "Right*4 Enter Enter Left Enter Space Esc Space "
            "Right*4 Enter Down Enter Left*3 Down*3 Enter Space Space Space "
            "Right*6 Enter Left*3 Down*3 Enter Enter Enter Space Esc "
            "Down Enter Enter Space Esc Esc Space");
  ShownLog log;
  EXPECT_EQ(h.RunGame(3, log), -1);
  const std::vector<ShownEvent> expected = {
      Weather(1, 420),
      Weather(2, 435),
      {.kind = ShownKind::kLabToPoint,
       .day = 1,
       .minute = 470,
       .lab = 2,
       .x = 16,
       .y = 11,
       .sampleAt = 515},
      {.kind = ShownKind::kLabToEnterprise,
       .day = 1,
       .minute = 490,
       .enterprise = 4,
       .lab = 1,
       .arriveAt = 520},
      Reply(EnterpriseReply::kLabMessage, "Готово принять ПСК", 510),
      Reply(EnterpriseReply::kRaisedEmission, "Предприятие работает нормально.", 530),
  };
  EXPECT_EQ(WithoutLines(OfKinds(log.events, kActionsShown)), expected);

  // Between them, as they were put up: the table, the labs' notice and the enterprise picked.
  std::vector<ShownKind> kinds;
  for (const ShownEvent& e : log.events) kinds.push_back(e.kind);
  const std::vector<ShownKind> expectedKinds = {
      ShownKind::kWeatherReport,    ShownKind::kWeatherReport,   ShownKind::kStationTable,
      ShownKind::kLabToPoint,       ShownKind::kLabToEnterprise, ShownKind::kRefusal,
      ShownKind::kEnterprisePicked, ShownKind::kEnterpriseReply, ShownKind::kEnterpriseReply};
  ASSERT_EQ(kinds, expectedKinds);
  const std::vector<std::string> report1 = {
      "СЕГОДНЯ В 8.00 ОЖИДАЕТСЯ:", "Температура около  18 градусов", "Давление 709 мм.рт.ст.",
      "Ветер северо-западный",     "Скорость ветра около 6.4 м/сек", "возможен дождь"};
  EXPECT_EQ(log.events[0].lines, report1);
  EXPECT_EQ(log.events[1].lines[3], "Ветер западный");

  const ShownEvent& table = log.events[2];
  EXPECT_EQ(table.minute, 450);
  EXPECT_EQ(table.station, 0) << "all four";
  EXPECT_EQ(table.mode, 1) << "the numbers";
  ASSERT_EQ(table.lines.size(), 6u);
  EXPECT_EQ(table.lines[2], " 1         СТАНЦИЯ НЕИСПРАВНА");
  EXPECT_EQ(table.lines[4], " 3 │   0.151    │   0.053    │   0.018    │   0.119    │   0.155");
  // The broken station's notice is written in red, its blanks too, and nothing else here is.
  ASSERT_EQ(table.alarms.size(), table.lines.size());
  EXPECT_EQ(table.alarms[2], "  " + std::string(27, '!'));
  for (const std::size_t row : {0u, 1u, 3u, 4u, 5u}) EXPECT_EQ(table.alarms[row], "") << row;

  const std::vector<std::string> allOut = {"        Все ПСК на объектах"};
  EXPECT_EQ(log.events[5].lines, allOut);
  EXPECT_EQ(log.events[5].minute, 510);
  EXPECT_EQ(log.events[6].enterprise, 4);
  EXPECT_EQ(log.events[6].minute, 510);
}

TEST(ShownEvents, WhatIsRefusedIsToldAsARefusalNotAsADispatch) {
  // Three breaks of four hours: 19:00, too late for either dispatch and for the crew.
  const std::string toSeven = "Right*8 Enter Enter Right*4 Enter Space ";
  Harness h(kStartUpKeys + toSeven + toSeven + toSeven +
            "Right*4 Enter Enter Space Down Enter Space Esc Space "
            "Right*5 Enter Space Space");
  ShownLog log;
  EXPECT_EQ(h.RunGame(3, log), -1);
  EXPECT_TRUE(OfKinds(log.events, kActionsShown).empty());
  ASSERT_EQ(log.events.size(), 3u);
  const int minutes[] = {1140, 1145, 1150};
  const char* firstLines[] = {"  К сожалению, направить ПСК для",
                              "   В настоящий момент направить ПСК на",
                              "Бригаду направить невозможно:"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(log.events[i].kind, ShownKind::kRefusal) << i;
    EXPECT_EQ(log.events[i].minute, minutes[i]) << i;
    EXPECT_EQ(log.events[i].lines.front(), firstLines[i]) << i;
  }
  // Both refusals cost five, and so does the crew's visit that charged nothing.
  EXPECT_EQ(World.clock.minute, 1155);
  EXPECT_EQ(h.terminal().KeysLeft(), 0u);
}

TEST(ShownEvents, TheCrewIsToldSentAtTheMinuteAfterItsWrongPicks) {
  // Seed 3 starts with station 1 (7, 9) out of order; station 3 (15, 6) works, and picking it
  // costs five minutes.
  Harness h(kStartUpKeys + "Right*5 Enter " + MapPathToPoint(15, 6) + "Enter Space " +
            MapPathToPoint(7, 9) + "Enter Space Space");
  ShownLog log;
  EXPECT_EQ(h.RunGame(3, log), -1);
  const std::vector<ShownEvent> expected = {
      {.kind = ShownKind::kCrewSent, .day = 1, .minute = 425, .station = 1}};
  EXPECT_EQ(OfKinds(log.events, kActionsShown), expected);
  // The working station picked first is told as the refusal it met.
  const std::vector<ShownEvent> wrongPick = {
      {.kind = ShownKind::kRefusal,
       .day = 1,
       .minute = 420,
       .station = 3,
       .lines = {"Вы невнимательны:", "указанная Вами ССК исправна !"}}};
  EXPECT_EQ(OfKinds(log.events, {ShownKind::kRefusal}), wrongPick);
}

TEST(ShownEvents, AProgramsAnswerIsToldWithWhatItWasAskedFor) {
  // Program 1 at the cursor's point for 1:00 under passport emissions, program 4 for 7:00, and
  // program 3's forecast for 8:00 refused for want of the morning's report.
  Harness h(kStartUpKeys +
            "Enter Enter Enter Enter + Enter Enter Enter Enter Space Esc Esc Esc "
            "Down*3 Enter Enter Space "
            "Down*2 Enter Down Enter Enter Space Esc Esc Space");
  ShownLog log;
  EXPECT_EQ(h.RunGame(3, log), -1);
  ASSERT_EQ(log.events.size(), 3u);

  const ShownEvent& field = log.events[0];
  EXPECT_EQ(field.kind, ShownKind::kProgramAnswer);
  EXPECT_EQ(field.program, 1);
  EXPECT_EQ(field.minute, 420);
  EXPECT_EQ(field.choice, "выбросы паспортные; метеоусловия на 1:00; в точке X=17, Y=11");
  ASSERT_EQ(field.lines.size(), 9u);
  EXPECT_EQ(field.lines[2], "    с координатами X= 17 И Y= 11");
  EXPECT_EQ(field.lines[4], "         ОКСИД СЕРЫ - 0.2339");

  const ShownEvent& detection = log.events[1];
  EXPECT_EQ(detection.kind, ShownKind::kProgramAnswer);
  EXPECT_EQ(detection.program, 4);
  EXPECT_EQ(detection.minute, 440);
  EXPECT_EQ(detection.choice, "на 7 час");
  const std::vector<std::string> detected = {
      "      на 7 час.", "Предприятия с аварийными выбросами:",
      "   НЕТ   ",       "Предприятия,имеющие повышенные выбросы с большой вероятностью",
      "   НЕТ   ",       "Предприятия,на которых также возможны повышенные выбросы",
      "      6 "};
  EXPECT_EQ(detection.lines, detected);

  const ShownEvent& refused = log.events[2];
  EXPECT_EQ(refused.kind, ShownKind::kRefusal);
  EXPECT_EQ(refused.program, 3);
  EXPECT_EQ(refused.minute, 460);
  EXPECT_EQ(refused.choice, "на 8 час сегодня");
  EXPECT_EQ(refused.lines.front(), "  Вы не запрашивали метеосводку на  8 час");
}
