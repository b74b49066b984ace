#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/game_watcher.h"
#include "run/shown_event.h"
#include "tests/support/harness.h"
#include "world/world_state.h"

namespace {

class ShownLog : public GameWatcher {
 public:
  void Shown(const ShownEvent& event) override { events.push_back(event); }
  std::vector<ShownEvent> events;
};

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
  EXPECT_EQ(log.events, expected);
}

TEST(ShownEvents, WhatIsRefusedIsNotTold) {
  // Three breaks of four hours: 19:00, too late for either dispatch and for the crew.
  const std::string toSeven = "Right*8 Enter Enter Right*4 Enter Space ";
  Harness h(kStartUpKeys + toSeven + toSeven + toSeven +
            "Right*4 Enter Enter Space Down Enter Space Esc Space "
            "Right*5 Enter Space Space");
  ShownLog log;
  EXPECT_EQ(h.RunGame(3, log), -1);
  EXPECT_TRUE(log.events.empty());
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
  EXPECT_EQ(log.events, expected);
}
