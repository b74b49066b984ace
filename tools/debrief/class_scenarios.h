#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "exercise/exercise.h"
#include "tools/debrief/class_summary.h"

// A class as the index and the grades' export take it: its trainees, each with its summary, and
// the trainees grouped by the scenario they played.

struct ClassTrainee {
  std::string name;
  std::string recording;  // its path
  std::string page;       // its page's file name beside the index; empty when it has none
  TraineeSummary summary;
};

// The trainee as the class pages name one: the recorded name with the file's beside it, or the
// file's alone.
std::string ShownName(const ClassTrainee& t);

// A seed played without an exercise, or an exercise (on its own seed: an exercise's days are not
// its seed's, so trainees share a scenario only within one exercise, the same in every value).
struct Scenario {
  std::int32_t seed = 0;
  std::optional<Exercise> exercise;
  std::vector<std::size_t> trainees;  // those that replayed, whole or in part, in class order
};

// Plain seeds in their order, then the exercises in the order first met.
std::vector<Scenario> GroupByScenario(const std::vector<ClassTrainee>& trainees);

// "Сценарий 17", "Упражнение «Авария», сценарий 3".
std::string ScenarioText(const Scenario& scenario);
// For a table's row: "17", "«Авария», 3".
std::string ScenarioCell(const Scenario& scenario);
