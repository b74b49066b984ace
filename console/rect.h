#pragma once

#include <cstdint>

// A rectangle of whole screen cells: left, top, right, bottom, all inclusive. Every frame, menu,
// table and box takes its place as one of these, in this one order.
struct Rect {
  std::int32_t x1 = 0;
  std::int32_t y1 = 0;
  std::int32_t x2 = 0;
  std::int32_t y2 = 0;

  // The cells inside a one-cell border.
  constexpr Rect Inside() const { return {x1 + 1, y1 + 1, x2 - 1, y2 - 1}; }
  constexpr int InnerWidth() const { return x2 - x1 - 1; }
  constexpr int InnerRows() const { return y2 - y1 - 1; }
  bool operator==(const Rect&) const = default;
};

inline constexpr Rect kWholeScreen{1, 1, 80, 25};
