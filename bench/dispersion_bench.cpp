#include <benchmark/benchmark.h>

#include "world/daily_update.h"
#include "world/dispersion.h"
#include "world/scenario.h"
#include "world/weather.h"
#include "world/world_state.h"

namespace {

void PrepareWorld() {
  ResetWorldGlobals();
  RandomSeed = 57;
  InitScenario();
  DailyUpdate();
}

// Dispersion at every whole map point, in the wind (range 0) or in a calm (range 1).
void BM_Dispersion(benchmark::State& state) {
  PrepareWorld();
  const bool calm = state.range(0) == 1;
  World.weather.windSpeed = calm ? 0.3 : 4;
  World.weather.windDirection = 0.9;
  World.weather.pressure = 750;
  World.weather.raining = 0;
  World.weather.calmMinutes = 200;
  for (auto _ : state) {
    for (int y = 1; y <= 20; ++y) {
      for (int x = 1; x <= 30; ++x) {
        benchmark::DoNotOptimize(Dispersion(x, y));
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * 600);
}
BENCHMARK(BM_Dispersion)->Arg(0)->Arg(1)->ArgName("calm");

// Scans one square's 50 points (ten rows, every second column) at minute t.
void ScanSquare(int y0, int x0, std::int32_t t) {
  for (int y = y0; y <= y0 + 9; ++y) {
    for (int x = x0; x <= x0 + 8; x += 2) benchmark::DoNotOptimize(ConcentrationAt(x, y, t));
  }
}

constexpr int kSquareOrigins[6][2] = {{1, 1}, {1, 12}, {1, 21}, {11, 1}, {11, 12}, {11, 21}};

// The end-of-day report's load: the night's six squares, three daytime scans of them, the
// maxima of one square and the two squares of the last item, 1450 evaluations in all.
void BM_ReportLoad(benchmark::State& state) {
  PrepareWorld();
  for (auto _ : state) {
    for (const auto& o : kSquareOrigins) ScanSquare(o[0], o[1], 390);
    for (const auto& o : kSquareOrigins) {
      for (const std::int32_t t : {480, 780, 1080}) ScanSquare(o[0], o[1], t);
    }
    for (const std::int32_t t : {480, 780, 1080}) ScanSquare(1, 12, t);
    ScanSquare(11, 1, 2280);
    ScanSquare(11, 21, 2280);
  }
  state.SetItemsProcessed(state.iterations() * 1450);
}
BENCHMARK(BM_ReportLoad)->Unit(benchmark::kMicrosecond);

void BM_DailyUpdate(benchmark::State& state) {
  PrepareWorld();
  for (auto _ : state) DailyUpdate();
}
BENCHMARK(BM_DailyUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
