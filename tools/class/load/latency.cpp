#include "tools/class/load/latency.h"

#include <algorithm>
#include <cmath>

double Percentile(const std::vector<double>& sorted, double fraction) {
  if (sorted.empty()) return 0;
  // Nearest rank: the smallest time that at least this fraction of the times do not exceed.
  const double rank = std::ceil(fraction * static_cast<double>(sorted.size()));
  const std::size_t index = rank < 1 ? 0 : static_cast<std::size_t>(rank) - 1;
  return sorted[std::min(index, sorted.size() - 1)];
}

LatencySummary Summarize(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  LatencySummary summary;
  summary.count = times.size();
  summary.p50 = Percentile(times, 0.50);
  summary.p90 = Percentile(times, 0.90);
  summary.p99 = Percentile(times, 0.99);
  summary.max = times.empty() ? 0 : times.back();
  return summary;
}
