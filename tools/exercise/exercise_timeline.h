#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "exercise/exercise.h"
#include "exercise/exercise_days.h"
#include "world/world_state.h"

// The hidden events of an exercise's days as its instructor reads them: what runs on each day,
// taken from the days the game plays (ExerciseDays::Day), each marked as set by the file or drawn
// by the seed's plain world. Values are kept as the world holds them; the printing rounds them.

enum class Origin { kFile, kSeed };

// An accident from its start to its end, in days of the game and minutes of their clock.
struct TimelineAccident {
  int enterprise = 0;
  int startDay = 0;
  int start = 0;
  int endDay = 0;
  int end = 0;
  Real level = 0;
  Origin origin = Origin::kSeed;
};

// A stretch of one day at which a source emits above its permitted emission, no accident: its
// periods of one level run together. `from` is where its first period begins (00:00, 07:00 or the
// regime's change), `to` where its last one ends (07:00, the change, 19:00 or 24:00).
struct TimelineRaised {
  int enterprise = 0;
  int from = 0;
  int to = 0;
  Real level = 0;
  Origin origin = Origin::kSeed;
};

// A stretch of one day at which a station is out of order; it broke down at failDay failAt (a day
// before the first when start-up found it broken) and stays so until repaired when `to` is the
// day's end.
struct TimelineOutage {
  int station = 0;
  int from = 0;
  int to = 0;
  int failDay = 0;
  int failAt = 0;
  Origin origin = Origin::kSeed;
};

// A breakdown the file names that the days do not hold: the game breaks the station then only if
// the trainee's repair has put it on a cycle of its own and it works at that minute.
struct TimelineConditionalBreakdown {
  int station = 0;
  int at = 0;
  int line = 0;
};

// One point of the weather series (1 today 08:00, 2 today 15:00, 3 today 22:00, 4 tomorrow 15:00)
// and the values of it the file sets ("wind", "speed", "temperature", "pressure").
struct TimelinePoint {
  int point = 0;
  Real temperature = 0;
  Real pressure = 0;
  Real direction = 0;
  Real speed = 0;
  std::vector<std::string> fileValues;
};

// The o'clock hours of calm, h..last (1..24), as the game counts them.
struct CalmHours {
  int first = 0;
  int last = 0;
};

struct TimelineDay {
  int day = 0;
  std::vector<TimelineAccident> accidents;
  std::vector<TimelineRaised> raised;
  std::vector<TimelineOutage> outages;
  std::vector<TimelineConditionalBreakdown> conditional;
  std::array<TimelinePoint, 4> points;
  std::vector<CalmHours> calm;
  Origin calmOrigin = Origin::kSeed;
  std::optional<std::pair<int, int>> rain;  // the first and the last minute raining
  Origin rainOrigin = Origin::kSeed;
};

// The last day an exercise names: of its facts, their ends and its expectations' deadlines; 1
// for an exercise that names none.
int LastNamedDay(const Exercise& exercise);

// Days 1 to lastDay of the exercise.
std::vector<TimelineDay> BuildTimeline(ExerciseDays& days, int lastDay);

// The world of a day, the exercise's or the plain one.
using DayWorld = std::function<const WorldState&(int day)>;

// The accident source i runs on `day` in these days, from its start to its end; nothing when it
// runs none. The origin is left as drawn.
std::optional<TimelineAccident> AccidentOn(const DayWorld& world, int day, int i);

// The broken stretches of station s in a day's world.
std::vector<TimelineOutage> OutagesOf(const WorldState& world, int day, int s);

// The minutes raining in a day's world: the first and the last, or nothing for a dry day.
std::optional<std::pair<int, int>> RainOf(const WorldState& world);
