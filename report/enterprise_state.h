#pragma once

#include "world/one_based.h"
#include "world/world_state.h"

// The day's truth about the enterprises, read off their emission regimes and accident times.

// By its peak regime: within the maximum permissible emission (at most 1), above it without an
// accident (at most 2), or in an accident.
enum class EnterpriseClass { kWithinMpe, kExceeded, kAccident };
EnterpriseClass ClassifyEnterprise(int k);

struct EnterpriseTally {
  int withinMpe = 0;
  int exceeded = 0;
  int accident = 0;
  bool operator==(const EnterpriseTally&) const = default;
};
EnterpriseTally CountEnterprises();

// The accident states, in the order the chooser offers them (their words: report_words.h).
inline constexpr int kNoAccidentState = 1;    // " НЕТ "
inline constexpr int kAroseTodayState = 2;    // " ВЗН "
inline constexpr int kLastsOverDayState = 3;  // " ПРД "
inline constexpr int kRemovedTodayState = 4;  // "УСТР "
inline constexpr int kAccidentStateCount = 4;
int AccidentState(int k);
