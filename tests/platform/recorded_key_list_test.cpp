/*
 * Follows a recording while it grows and checks that the list of its keys keeps up. The list is
 * handed the recording's whole text each time and takes up what is new in it. Its tokens and times
 * are then compared with what ReadTimedKeys makes of the same text, so the two ways of reading
 * have to agree. Times come from a clock variable that the test sets before it adds keys.
 */
#include "platform/recorded_key_list.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/recording_contents.h"
#include "platform/recording_terminal.h"

namespace {

std::vector<std::string> Tokens(const RecordedKeyList& list) {
  std::vector<std::string> tokens;
  for (std::size_t i = 0; i < list.size(); ++i) tokens.push_back(list[i].token);
  return tokens;
}

}  // namespace

TEST(RecordedKeyList, FollowsARecordingInMemoryThroughTheSeedLineItsHeaderAndItsEnding) {
  std::int64_t now = 0;
  SessionRecording recording([&now] { return now; });
  recording.SetHeader("# exercise: seed = 7\n");
  RecordedKeyList list;
  list.Update(recording.text());
  EXPECT_EQ(list.size(), 0u);

  // Keys of the title pages, before the seed, then the seed line put in front of them.
  now = 100;
  recording.Key({kKeySpace, false});
  now = 150;
  recording.Key({'#', false});
  list.Update(recording.text());
  // '#' starts a comment in a script and '"' starts a string, so both appear by their character
  // codes, 35 here and 34 below.
  EXPECT_EQ(Tokens(list), (std::vector<std::string>{"Space", "Code:35"}));
  // The text already read moves back by the length of the seed line, yet the two keys before it
  // must neither be lost nor be listed twice.
  recording.Seed(7);
  now = 400;
  recording.Key({kKeyRight, true});
  recording.Key({'"', false});
  list.Update(recording.text());
  // The same text a second time must add nothing.
  list.Update(recording.text());
  EXPECT_EQ(Tokens(list), (std::vector<std::string>{"Space", "Code:35", "Right", "Code:34"}));
  EXPECT_EQ(list[0].time, 100);
  EXPECT_EQ(list[1].time, 150);
  EXPECT_EQ(list[3].time, 400);

  // A key played again keeps its time, or has none; the ending is no key.
  recording.Replayed({'a', false}, std::nullopt);
  recording.End("end");
  list.Update(recording.text());
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[4].token, "a");
  EXPECT_EQ(list[4].time, std::nullopt);

  // Every token reads back as the key it was, with the time of its line.
  std::vector<RecordedStep> steps;
  std::string error;
  ASSERT_TRUE(ReadTimedKeys(recording.text(), steps, error)) << error;
  ASSERT_EQ(steps.size(), list.size());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(KeyScriptToken(steps[i].step.key), list[i].token);
    EXPECT_EQ(steps[i].time, list[i].time);
  }
}

TEST(RecordedKeyList, ALineNotYetEndedWaitsAndAShorterTextIsReadAfresh) {
  RecordedKeyList list;
  // "Es" has no line break yet and could still become another token, as it does in the next
  // update.
  list.Update("Enter # t=5\nEs");
  ASSERT_EQ(list.size(), 1u);
  list.Update("Enter # t=5\nEsc # t=9\n");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].time, 9);
  list.Update("Tab\n");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].token, "Tab");
}

TEST(TimedKeys, AScriptsKeysWithTheirLinesTimesWithOrWithoutASeedLine) {
  std::vector<RecordedStep> steps;
  std::string error;
  ASSERT_TRUE(ReadTimedKeys("Space # t=10\n\n# a comment\nRight*2 # t=30\n\"ab\"\n", steps, error));
  // One step for Space, one for Right*2 with its count, and one for each character of "ab".
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].time, 10);
  EXPECT_EQ(steps[1].step.count, 2u);
  EXPECT_EQ(steps[1].time, 30);
  EXPECT_EQ(steps[3].step.key, (KeyPress{'b', false}));
  EXPECT_EQ(steps[3].time, std::nullopt);
  ASSERT_TRUE(ReadTimedKeys("# seed 3\nEnter # t=1\n", steps, error));
  EXPECT_EQ(steps.size(), 1u);
  ASSERT_TRUE(ReadTimedKeys("", steps, error));
  EXPECT_TRUE(steps.empty());
  EXPECT_FALSE(ReadTimedKeys("Enter\nBogus # t=3\n", steps, error));
  EXPECT_NE(error.find("Bogus"), std::string::npos) << error;
}
