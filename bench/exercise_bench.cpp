#include <benchmark/benchmark.h>

#include <string>

#include "exercise/exercise_days.h"
#include "exercise/exercise_reader.h"
#include "tools/exercise/exercise_timeline.h"
#include "tools/exercise/exercise_warnings.h"
#include "tools/exercise/timeline_text.h"

namespace {

// An exercise of every kind of fact and a few expectations, as an instructor writes one.
const std::string kExercise = R"(title = "Авария на предприятии 7"
seed = 17
[[accident]]
enterprise = 7
day = 1
start = "11:00"
end_day = 2
end = "14:30"
level = 4.5
[[raised]]
enterprise = 3
day = 1
from = "12:00"
level = 1.4
[[breakdown]]
station = 3
day = 1
at = "09:40"
[[weather]]
day = 1
at = "15:00"
wind = "северо-западный"
speed = 3.5
temperature = 24
pressure = 748
[[rain]]
day = 1
from = "13:00"
to = "15:30"
[[expect]]
kind = "analysis"
enterprise = 7
by_day = 1
by = "13:00"
points = 10
[[expect]]
kind = "repair"
station = 3
by_day = 1
by = "12:00"
points = 5
)";

// What `krenot-exercise check --days 30` does past reading its file: thirty days laid, the
// timeline, the warnings and the text.
void BM_ExerciseCheckThirtyDays(benchmark::State& state) {
  const Exercise exercise = *ReadExercise(kExercise, "bench.toml").exercise;
  for (auto _ : state) {
    ExerciseDays days(exercise);
    const std::vector<TimelineDay> timeline = BuildTimeline(days, 30);
    benchmark::DoNotOptimize(CheckText(exercise, "bench.toml", timeline, ExerciseWarnings(days)));
  }
}
BENCHMARK(BM_ExerciseCheckThirtyDays)->Unit(benchmark::kMillisecond);

// What a game does with an exercise before its day 1: the file read and checked, the plain world
// computed as far as day 1 needs and the facts laid over it.
void BM_ExerciseReadAndApply(benchmark::State& state) {
  for (auto _ : state) {
    const ExerciseReading reading = ReadExercise(kExercise, "bench.toml");
    ExerciseDays days(*reading.exercise);
    benchmark::DoNotOptimize(days.Day(1));
  }
}
BENCHMARK(BM_ExerciseReadAndApply)->Unit(benchmark::kMicrosecond);

}  // namespace
