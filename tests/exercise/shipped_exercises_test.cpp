// The exercises shipped in exercises/, each proven solvable: a good dispatcher's key script meets
// every expectation, and a script that only files each day's report with its first answers meets
// none. The folder is read when the tests run, so an exercise added without its solutions fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "exercise/exercise_reader.h"
#include "frame/expectation_watcher.h"
#include "frame/game.h"
#include "run/game_watcher.h"
#include "tests/support/harness.h"
#include "world/world_state.h"

namespace {

const std::filesystem::path kExercises = std::filesystem::path(KRENOT_SOURCE_DIR) / "exercises";
const std::filesystem::path kSolutions =
    std::filesystem::path(KRENOT_SOURCE_DIR) / "tests/exercise/solutions";

std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The shipped exercises' names, NAME of exercises/NAME.toml, in order.
std::vector<std::string> ShippedNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(kExercises)) {
    if (entry.path().extension() == ".toml") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

Exercise ReadShipped(const std::string& name) {
  const std::filesystem::path path = kExercises / (name + ".toml");
  const ExerciseReading reading = ReadExercise(Contents(path), path.filename().string());
  EXPECT_EQ(reading.error, "");
  return reading.exercise.value_or(Exercise{});
}

// The comment block the file opens with, its '#' and one blank dropped.
std::string OpeningComment(const std::string& text) {
  std::istringstream lines(text);
  std::string comment;
  for (std::string line; std::getline(lines, line) && line.rfind('#', 0) == 0;)
    comment += line.substr(std::min<std::size_t>(line.size(), 2)) + "\n";
  return comment;
}

struct Scored {
  std::vector<ExpectationResult> results;
  int met = 0;
  int possible = 0;
  int lastDay = 0;  // the day the game stands at when the script runs out
};

// Plays tests/exercise/solutions/NAME.KIND.keys on the exercise, scored by its watcher.
Scored Play(const Exercise& exercise, const std::string& name, const std::string& kind) {
  const std::filesystem::path path = kSolutions / (name + "." + kind + ".keys");
  if (!std::filesystem::is_regular_file(path)) {
    ADD_FAILURE() << "no solution " << path;
    return {};
  }
  Harness h(Contents(path));
  ExpectationWatcher watcher(exercise, QuietWatcher());
  GameOptions options;
  options.exercise = &exercise;
  options.watcher = &watcher;
  EXPECT_EQ(h.RunGame(options), -1) << "the script runs out in the game";
  return {watcher.Results(), watcher.PointsMet(), watcher.PointsPossible(), World.clock.day};
}

// Each expectation's line, goal and result, for a failure's message.
std::string Listed(const Exercise& exercise, const std::vector<ExpectationResult>& results) {
  std::string text;
  for (std::size_t i = 0; i < results.size() && i < exercise.expectations.size(); ++i) {
    const ExerciseExpectation& e = exercise.expectations[i];
    text += "  line " + std::to_string(e.line) + " (" + e.goal + "): " +
            (results[i].met ? "met on day " + std::to_string(results[i].day) + " at minute " +
                                  std::to_string(results[i].minute)
                            : results[i].why) +
            "\n";
  }
  return text;
}

int LastDeadlineDay(const Exercise& exercise) {
  int last = 0;
  for (const ExerciseExpectation& e : exercise.expectations) last = std::max(last, e.byDay);
  return last;
}

}  // namespace

TEST(ShippedExercises, ThreeToFiveAreShipped) {
  const std::vector<std::string> names = ShippedNames();
  EXPECT_GE(names.size(), 3u);
  EXPECT_LE(names.size(), 5u);
  for (const std::string& name : names) {
    EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || c == '-';
    })) << name;
  }
}

TEST(ShippedExercises, EachReadsAndOpensWithItsPurposeAndWhatAGoodDispatcherDoes) {
  for (const std::string& name : ShippedNames()) {
    SCOPED_TRACE(name);
    const Exercise exercise = ReadShipped(name);
    EXPECT_FALSE(exercise.title.empty());
    EXPECT_FALSE(exercise.briefing.empty());
    const std::string comment = OpeningComment(Contents(kExercises / (name + ".toml")));
    EXPECT_EQ(comment.rfind("Назначение: ", 0), 0u) << comment;
    EXPECT_NE(comment.find("\nХороший диспетчер: "), std::string::npos) << comment;
    EXPECT_NE(comment.find("tests/exercise/solutions/" + name + ".good.keys"), std::string::npos);
    // At least one action and one report item to judge, each named on the debrief page.
    const std::vector<ExerciseExpectation>& all = exercise.expectations;
    const auto reports = std::count_if(all.begin(), all.end(), [](const ExerciseExpectation& e) {
      return e.kind == ExpectKind::Report;
    });
    EXPECT_GT(reports, 0);
    EXPECT_LT(static_cast<std::size_t>(reports), all.size());
    for (const ExerciseExpectation& e : all) EXPECT_FALSE(e.goal.empty()) << "line " << e.line;
  }
}

TEST(ShippedExercises, AGoodDispatcherMeetsEveryExpectation) {
  for (const std::string& name : ShippedNames()) {
    SCOPED_TRACE(name);
    const Exercise exercise = ReadShipped(name);
    const Scored good = Play(exercise, name, "good");
    EXPECT_EQ(good.met, good.possible) << Listed(exercise, good.results);
    EXPECT_GT(good.possible, 0);
  }
}

TEST(ShippedExercises, TheReportsDefaultAnswersAloneMeetNothing) {
  for (const std::string& name : ShippedNames()) {
    SCOPED_TRACE(name);
    const Exercise exercise = ReadShipped(name);
    const Scored defaults = Play(exercise, name, "defaults");
    EXPECT_EQ(defaults.met, 0) << Listed(exercise, defaults.results);
    // Every report of a deadline was filed, so its items were judged and fell short.
    EXPECT_GT(defaults.lastDay, LastDeadlineDay(exercise));
    for (const ExpectationResult& r : defaults.results)
      EXPECT_EQ(r.why.find("no report filed"), std::string::npos) << r.why;
  }
}
