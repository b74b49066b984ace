#pragma once

#include <cstddef>
#include <vector>

// Percentiles of measured times, in milliseconds.

struct LatencySummary {
  std::size_t count = 0;
  double p50 = 0;
  double p90 = 0;
  double p99 = 0;
  double max = 0;
};

// The nearest-rank percentile of sorted times (fraction 0..1); 0 for none.
double Percentile(const std::vector<double>& sorted, double fraction);
LatencySummary Summarize(std::vector<double> times);
