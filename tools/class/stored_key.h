#pragma once

#include <cstdint>
#include <string>

// One key of a trainee's game as the server holds it: its recording token and the milliseconds
// since the game began.
struct StoredKey {
  std::string token;
  std::int64_t timeMs = 0;
  bool operator==(const StoredKey&) const = default;
};
