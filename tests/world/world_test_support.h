#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "world/world_state.h"

// Replays the game's generator by hand, so tests can predict every draw from a seed.
struct GeneratorReplay {
  std::int32_t seed;
  Real Next() {
    seed = (seed * 13077 + 6925) % 32768;
    return seed / 32768.0;
  }
  void Skip(int n) {
    for (int i = 0; i < n; ++i) Next();
  }
};

// Every test starts from the all-zero world of a fresh run.
class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetWorldGlobals(); }
};

// Sets one weather quantity's six points at once.
inline void SetPoints(WeatherPoints& q, Real p1, Real p2, Real p3, Real p4, Real p5, Real p6) {
  q[1] = p1;
  q[2] = p2;
  q[3] = p3;
  q[4] = p4;
  q[5] = p5;
  q[6] = p6;
}
