/*
 * Replays recordings of a game into a trainee's status and holds that status against the debrief
 * made from the same recording. One helper runs both paths and compares them field by field, so a
 * recording passes only if the two agree and a day was filed. The first two tests build recordings
 * from stored key files, with an exercise or with a plain seed, and pass them to that helper. The
 * other two check the status directly, at the edges of a game and for recordings that fail to
 * replay.
 */
#include "tools/class/status_replay.h"

#include <gtest/gtest.h>

#include "exercise/exercise_reader.h"
#include "program/exercise_setup.h"
#include "report/item_points.h"
#include "tests/class/class_keys.h"
#include "tests/support/harness.h"
#include "tools/class/lesson_recording.h"
#include "tools/debrief/session_debrief.h"
#include "tools/debrief/session_labels.h"

namespace {

class StatusReplayTest : public ::testing::Test {
 protected:
  Harness harness_;
};

// The status beside the debrief of the same recording: the grades, the points, the answers'
// count, the expectations, where the game stands.
void ExpectAsTheDebriefSaysIt(const std::string& recording) {
  const TraineeStatus status = ReplayStatus(recording);
  // An ASSERT here leaves this helper only; the calling test goes on with its next recording.
  ASSERT_EQ(status.failure, "");
  const ChosenExercise chosen = ChooseExercise(std::nullopt, false, recording, std::nullopt);
  ASSERT_EQ(chosen.error, "");
  SessionDebrief debrief;
  std::string error;
  // The pointer refers into `chosen`, which has to outlive the call; it is null when the recording
  // yields no exercise.
  ASSERT_TRUE(DebriefScript(recording, std::nullopt, debrief, error,
                            chosen.file.exercise ? &*chosen.file.exercise : nullptr))
      << error;
  EXPECT_EQ(status.keys, debrief.keys);
  EXPECT_EQ(status.ended, debrief.ended);
  // Only days with a report have a counterpart in the status. The pointers lead into debrief.days,
  // so the debrief must stay unchanged while they are used.
  std::vector<const DayDebrief*> filed;
  for (const DayDebrief& day : debrief.days)
    if (day.report) filed.push_back(&day);
  ASSERT_EQ(status.days.size(), filed.size());
  // Without this a recording that files no day would pass with the loop below never run.
  ASSERT_FALSE(filed.empty());
  for (std::size_t i = 0; i < filed.size(); ++i) {
    const DayStatus& day = status.days[i];
    const DayReport& report = *filed[i]->report;
    EXPECT_EQ(day.day, filed[i]->day);
    EXPECT_EQ(day.grade, report.work.dayPercent);
    EXPECT_EQ(day.average, report.averageGrade);
    EXPECT_DOUBLE_EQ(day.maximum, 100);
    ASSERT_EQ(day.items.size(), 5u);
    const OneBased<Real, kReportItemCount> points = ShownPoints(report.work);
    // Items count from 1 in the points and maxima but from 0 in the status: item 1 stands at
    // day.items[0].
    for (int item = 1; item <= 5; ++item) {
      EXPECT_EQ(day.items[item - 1].item, item);
      EXPECT_EQ(day.items[item - 1].points, points[item]);
      EXPECT_EQ(day.items[item - 1].maximum, kItemMaxima[item]);
      EXPECT_FALSE(day.items[item - 1].question.empty());
      EXPECT_FALSE(day.items[item - 1].answer.empty());
    }
    // Index 1 is item 2, the one answered with the worst square's label.
    EXPECT_EQ(day.items[1].answer, WorstSquareLabel(report.work.worstSquareAnswer));
  }
  ASSERT_EQ(status.expectations.size(), debrief.expectations.size());
  // Only the points of met expectations add up; an unmet one adds nothing, whatever it is worth.
  int met = 0;
  for (std::size_t i = 0; i < status.expectations.size(); ++i) {
    EXPECT_EQ(status.expectations[i].met, debrief.expectations[i].met);
    EXPECT_EQ(status.expectations[i].why, debrief.expectations[i].why);
    EXPECT_FALSE(status.expectations[i].text.empty());
    if (debrief.expectations[i].met) met += debrief.expectations[i].points;
  }
  EXPECT_EQ(status.expectationPoints, met);
  // The last screen's day and clock, and the last action the debrief lists.
  ASSERT_FALSE(debrief.film.frames.empty());
  EXPECT_EQ(status.day, debrief.film.frames.back().day);
  EXPECT_EQ(status.time, ClockTimeText(debrief.film.frames.back().minute));
  // A day without actions leaves the name found earlier, so a day just begun does not blank it.
  std::string last;
  for (const DayDebrief& day : debrief.days)
    if (!day.actions.empty()) last = ActionName(day.actions.back().item);
  EXPECT_EQ(status.lastAction, last);
}

TEST_F(StatusReplayTest, GradesTheShippedSolutionsAsTheDebriefDoes) {
  for (const char* name : {"calm-rain-accident", "hidden-accident", "two-stations-down"}) {
    const RecordingScenario lesson{std::nullopt,
                                   SourceFile("exercises/" + std::string(name) + ".toml")};
    for (const char* kind : {"good", "defaults"}) {
      // Puts the recording's name into failure messages, which otherwise point only into the
      // shared helper.
      SCOPED_TRACE(std::string(name) + "." + kind);
      const std::string keys =
          SourceFile("tests/exercise/solutions/" + std::string(name) + "." + kind + ".keys");
      const std::string recording = LessonRecording(lesson, "Стажёр", StoredKeysOf(keys));
      ExpectAsTheDebriefSaysIt(recording);
    }
  }
}

TEST_F(StatusReplayTest, GradesAPlainSeedSessionAndOneCutShortInsideADay) {
  const std::vector<StoredKey> keys =
      StoredKeysOf(SourceFile("tests/exercise/solutions/calm-rain-accident.defaults.keys"));
  ExpectAsTheDebriefSaysIt(LessonRecording({321, ""}, "Пётр", keys));
  // Cut inside a later day: a day filed, the game on, an action begun.
  const std::vector<StoredKey> cut(keys.begin(),
                                   keys.begin() + static_cast<long>(keys.size() * 3 / 5));
  ExpectAsTheDebriefSaysIt(LessonRecording({321, ""}, "Пётр", cut));
  // The helper only compares the two `ended` flags; this says outright which value they have.
  EXPECT_FALSE(ReplayStatus(LessonRecording({321, ""}, "Пётр", cut)).ended);
}

TEST_F(StatusReplayTest, SaysWhereAGameStandsBeforeItsFirstDayAndAfterEnd) {
  // With no keys at all the status equals a default one, with no failure set.
  const TraineeStatus none = ReplayStatus(LessonRecording({5, ""}, "a", {}));
  EXPECT_EQ(none, TraineeStatus{});
  // One key is counted but starts no day, so the day stays 0 and the clock text empty.
  const TraineeStatus title = ReplayStatus(LessonRecording({5, ""}, "a", {{"Space", 10}}));
  EXPECT_EQ(title.keys, 1u);
  EXPECT_EQ(title.day, 0);
  EXPECT_EQ(title.time, "");
  const TraineeStatus menu =
      ReplayStatus(LessonRecording({5, ""}, "a", StoredKeysOf(kStartUpKeys + "Right Right Enter")));
  EXPECT_EQ(menu.day, 1);
  EXPECT_EQ(menu.lastAction, "Метео");
  EXPECT_FALSE(menu.ended);
  // A game that was left still tells its clock, here the 07:00 it stood at.
  const TraineeStatus left =
      ReplayStatus(LessonRecording({5, ""}, "a", StoredKeysOf(kStartUpKeys + "Esc End")));
  EXPECT_TRUE(left.ended);
  EXPECT_EQ(left.time, "07:00");
}

TEST_F(StatusReplayTest, FailsWithTheReasonForARecordingThatCannotBeReplayed) {
  // The unknown key stands on the third line, after the seed line and Space, and the reason has to
  // name both the key and that number. The valid Space before it is not counted: a failed replay
  // reports 0 keys.
  const TraineeStatus bad = ReplayStatus("# seed 1\nSpace\nNoSuchKey\n");
  EXPECT_NE(bad.failure.find("NoSuchKey"), std::string::npos) << bad.failure;
  EXPECT_NE(bad.failure.find("3"), std::string::npos) << bad.failure;
  EXPECT_EQ(bad.keys, 0u);
  // The seed line and the exercise it carries tell two games.
  const std::string exercise = ExerciseHeaderLines(SourceFile("exercises/hidden-accident.toml"));
  const TraineeStatus clash = ReplayStatus("# seed 99999\n" + exercise + "Space\n");
  EXPECT_NE(clash.failure.find("99999"), std::string::npos) << clash.failure;
}

}  // namespace
