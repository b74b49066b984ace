/*
 * Sorts a class into the scenarios it played and words their names for the pages. GroupByScenario
 * stores indices into the vector it was given, so its result fits only that vector in that order.
 */
#include "tools/debrief/class_scenarios.h"

#include <algorithm>

#include "exercise/exercise_reader.h"
#include "tools/debrief/exercise_section.h"

std::vector<Scenario> GroupByScenario(const std::vector<ClassTrainee>& trainees) {
  std::vector<Scenario> seeds;
  std::vector<Scenario> exercises;
  for (std::size_t t = 0; t < trainees.size(); ++t) {
    const TraineeSummary& s = trainees[t].summary;
    if (s.outcome == TraineeSummary::Outcome::kFailed) continue;
    std::optional<Exercise> exercise;
    // The worker read it already, so it reads again without a fault.
    if (!s.exercise.empty()) exercise = ReadExercise(s.exercise, trainees[t].recording).exercise;
    // The two kinds are kept apart so that a plain seed never merges with an exercise on the same
    // seed. Trainees 0, 1 and 2 on plain seeds 17, 3 and 17 end up as seed 3 with trainee 1, then
    // seed 17 with trainees 0 and 2.
    std::vector<Scenario>& group = exercise ? exercises : seeds;
    auto same = std::find_if(group.begin(), group.end(), [&](const Scenario& g) {
      return exercise ? *g.exercise == *exercise : g.seed == s.seed;
    });
    if (same == group.end()) {
      group.push_back(Scenario{s.seed, exercise, {}});
      // push_back may move the elements, so the iterator is taken anew.
      same = group.end() - 1;
    }
    same->trainees.push_back(t);
  }
  std::stable_sort(seeds.begin(), seeds.end(),
                   [](const Scenario& a, const Scenario& b) { return a.seed < b.seed; });
  seeds.insert(seeds.end(), exercises.begin(), exercises.end());
  return seeds;
}

std::string ScenarioText(const Scenario& scenario) {
  if (!scenario.exercise) return "Сценарий " + std::to_string(scenario.seed);
  return "Упражнение " + ExerciseName(*scenario.exercise) + ", сценарий " +
         std::to_string(scenario.seed);
}

std::string ScenarioCell(const Scenario& scenario) {
  const std::string seed = std::to_string(scenario.seed);
  return scenario.exercise ? ExerciseName(*scenario.exercise) + ", " + seed : seed;
}

std::string ShownName(const ClassTrainee& t) {
  return t.summary.trainee.empty() ? t.name : t.summary.trainee + " (" + t.name + ")";
}
