#pragma once

#include <array>
#include <cstdio>
#include <cstdlib>

// The city's tables are numbered from 1 (sources 1..15, stations 1..4, weather points 1..6), and
// every formula indexes them that way; this array keeps that numbering and refuses a stray index
// instead of reading a neighbour's field.
template <typename T, int N>
struct OneBased {
  std::array<T, N> items{};

  static constexpr int size = N;

  T& operator[](int i) {
    Check(i);
    return items[static_cast<std::size_t>(i - 1)];
  }
  const T& operator[](int i) const {
    Check(i);
    return items[static_cast<std::size_t>(i - 1)];
  }

  bool operator==(const OneBased&) const = default;

 private:
  static void Check(int i) {
    if (i < 1 || i > N) {
      std::fprintf(stderr, "index %d outside 1..%d\n", i, N);
      std::abort();
    }
  }
};
