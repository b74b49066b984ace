#pragma once

#include <cstdint>

// The colour block every menu and table definition carries.
struct ColourScheme {
  std::int32_t frameForeground = 15;
  std::int32_t frameBackground = 3;
  std::int32_t normalForeground = 0;
  std::int32_t normalBackground = 3;
  std::int32_t highlightForeground = 15;
  std::int32_t highlightBackground = 1;
  std::int32_t valueForeground = 15;
  std::int32_t valueBackground = 1;
  std::int32_t editForeground = 0;
  std::int32_t editBackground = 7;
  bool showHint = false;
};

// The system's one standard scheme; callers copy it and may change single fields.
inline constexpr ColourScheme kStandardColours{};
