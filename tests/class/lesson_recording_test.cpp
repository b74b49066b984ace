/*
 * Proves that a recording put together from a lesson's stored keys is the text the game's own
 * recorder would write. RecorderText plays the keys through the real session to get the expected
 * text, and the tests compare it with LessonRecording. The rest covers the rules around that:
 * times that never go back, which key tokens are accepted, and an exercise check that reports the
 * same error as the command-line checker.
 */
#include "tools/class/lesson_recording.h"

#include <gtest/gtest.h>

#include <optional>

#include "exercise/exercise_reader.h"
#include "frame/play_session.h"
#include "platform/recording_terminal.h"
#include "platform/scripted_terminal.h"
#include "program/exercise_setup.h"
#include "program/seed_to_recording.h"
#include "tests/class/class_keys.h"
#include "tests/support/harness.h"
#include "tests/support/temp_folder.h"

namespace {

// What the recorder itself writes while the game plays the keys, each read at its stored time.
std::string RecorderText(const RecordingScenario& scenario, const std::string& name,
                         const std::vector<StoredKey>& keys) {
  std::size_t read = 0;
  // Stands in for the clock: the first reading is 0, the second gives keys[0].timeMs, the third
  // keys[1].timeMs. The times match only if the recorder reads the clock once at its start and
  // once for each key.
  SessionRecording recording([&]() -> std::int64_t {
    // The first reading is the recording's start.
    return read == 0 ? (++read, 0) : keys[read++ - 1].timeMs;
  });
  std::optional<Exercise> exercise;
  // The result is dereferenced at once, so the name passed in must be one that fits on a field
  // line.
  std::string header = *RecordingFieldLine("name", name);
  if (!scenario.exerciseText.empty()) {
    exercise = ReadExercise(scenario.exerciseText, "exercise").exercise;
    header += ExerciseHeaderLines(scenario.exerciseText);
  }
  recording.SetHeader(header);
  std::vector<ScriptStep> steps;
  // The steps of all tokens gather in one vector, in the order of the keys.
  for (const StoredKey& key : keys) {
    std::string error;
    EXPECT_TRUE(ParseKeyScript(key.token, steps, error)) << error;
  }
  ScriptedTerminal terminal(std::move(steps));
  // Keys flow from the scripted terminal through the recorder into the game, while the watcher
  // puts the seed into the same recording.
  RecordingTerminal recorder(terminal, recording);
  SeedToRecording seedWatcher(recording);
  GameOptions options;
  options.seed = scenario.seed;
  options.watcher = &seedWatcher;
  // The options hold a pointer to the local exercise, which must live until PlaySession returns.
  if (exercise) options.exercise = &*exercise;
  PlaySession(recorder, options);
  return recording.text();
}

class LessonRecordingTest : public ::testing::Test {
 protected:
  Harness harness_;
};

TEST_F(LessonRecordingTest, IsWhatTheRecorderWritesForTheSameKeys) {
  const std::vector<StoredKey> keys =
      StoredKeysOf(SourceFile("tests/exercise/solutions/hidden-accident.good.keys"));
  // An unreadable file or a script that does not parse gives an empty list, and two recordings
  // without keys would prove little.
  ASSERT_GT(keys.size(), 50u);
  const RecordingScenario seedLesson{4711, ""};
  EXPECT_EQ(LessonRecording(seedLesson, "Анна Петрова", keys),
            RecorderText(seedLesson, "Анна Петрова", keys));
  // An exercise plays its own seed, whatever the lesson's says.
  const RecordingScenario exerciseLesson{std::nullopt,
                                         SourceFile("exercises/hidden-accident.toml")};
  const std::string text = LessonRecording(exerciseLesson, "Ivan <b>", keys);
  EXPECT_EQ(text, RecorderText(exerciseLesson, "Ivan <b>", keys));
  EXPECT_EQ(RecordedName(text), "Ivan <b>");
  EXPECT_EQ(RecordedExerciseText(text), exerciseLesson.exerciseText);
  EXPECT_EQ(RecordedSeed(text), ReadExercise(exerciseLesson.exerciseText, "x").exercise->seed);
}

TEST(LessonRecording, WritesEachKeyOnItsLineWithATimeThatNeverGoesBack) {
  // Each time is the highest so far: 400 after 900 is written as 900, and -5 after 1200 as 1200.
  const std::string text = LessonRecording(
      {12, ""}, "Оля", {{"Space", 900}, {"Enter", 400}, {"a", 1200}, {"Code:35", -5}});
  EXPECT_EQ(text,
            "# seed 12\n# name: Оля\nSpace # t=900\nEnter # t=900\na # t=1200\nCode:35 # t=1200\n");
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseKeyScript(text, steps, error)) << error;
  EXPECT_EQ(KeyCount(steps), 4);
  // A name that cannot stand in a field is left out rather than breaking the recording.
  EXPECT_EQ(LessonRecording({3, ""}, "two\nlines", {}), "# seed 3\n");
}

TEST(IsKeyToken, TakesEveryKeyTheRecorderWritesAndNothingElse) {
  // Code 0 is left out, since "Code:0" and "Ext:0" are refused below.
  for (int code = 1; code <= 255; ++code) {
    for (const bool extended : {false, true}) {
      const std::string token = KeyScriptToken({static_cast<std::uint8_t>(code), extended});
      EXPECT_TRUE(IsKeyToken(token)) << token;
    }
  }
  for (const char* token :
       {"Enter", "Esc", "Right", "PgDn", "a", "Z", "5", "*", "Code:34", "Code:1", "Ext:200"})
    EXPECT_TRUE(IsKeyToken(token)) << token;
  // One token must be exactly one key in the recorder's own spelling. Repeats, quotes, comments
  // and script commands are refused, and so is "Code:65", because 65 is the letter A, which is
  // written as itself.
  for (const char* token :
       {"",         "\"",     "#",           "Right*8",  "a*2",     "snap",  "state",
        "\"ab\"",   "\"a\"",  "Enter Enter", "# seed 1", "Code:65", "enter", "Code:0",
        "Code:256", " Enter", "Enter\n",     "seed",     "Ext:0",   "é"})
    EXPECT_FALSE(IsKeyToken(token)) << token;
}

TEST(CheckLessonExercise, ReadsAShippedExerciseAndRefusesAsTheCheckerDoes) {
  const LessonExercise shipped =
      CheckLessonExercise(SourceFile("exercises/calm-rain-accident.toml"));
  ASSERT_TRUE(shipped.exercise) << shipped.error;
  EXPECT_TRUE(shipped.error.empty());

  TempFolder folder;
  const std::string broken = "seed = 12\n[[day]]\nday = 0\n";
  folder.Write("broken.toml", broken);
  const ProcessRun check = RunProcess(std::string(KRENOT_EXERCISE) + " check " +
                                      ShellQuoted(folder.File("broken.toml")));
  ASSERT_NE(check.status, 0);
  // The same path is passed as the checker got, so that the messages can match to the letter; the
  // checker only adds a line end.
  const LessonExercise refused = CheckLessonExercise(broken, folder.File("broken.toml"));
  EXPECT_FALSE(refused.exercise);
  EXPECT_EQ(refused.error + "\n", check.errors);

  // The text is one long TOML comment, a single byte over the limit, so its size has to be what
  // refuses it.
  const LessonExercise huge = CheckLessonExercise(std::string(kMaxExerciseBytes + 1, '#'), "big");
  EXPECT_FALSE(huge.exercise);
  EXPECT_NE(huge.error.find("limit"), std::string::npos) << huge.error;
}

}  // namespace
