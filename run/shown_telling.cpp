/*
 * Packs refusals and program answers into events for the watcher. Day and minute are read from
 * World.clock at the call, so a caller must tell before it charges the cost if the event is to
 * hold the minute of the choice.
 */
#include "run/shown_telling.h"

#include <utility>

#include "world/world_state.h"

void TellRefusal(GameWatcher& watcher, std::vector<std::string> lines, int program,
                 std::string choice) {
  // Fields not named here keep their defaults, so station stays 0.
  watcher.Shown({.kind = ShownKind::kRefusal,
                 .day = World.clock.day,
                 .minute = World.clock.minute,
                 .program = program,
                 .choice = std::move(choice),
                 .lines = std::move(lines)});
}

void TellProgramAnswer(GameWatcher& watcher, int program, std::string choice,
                       std::vector<std::string> lines, std::vector<std::string> alarms) {
  watcher.Shown({.kind = ShownKind::kProgramAnswer,
                 .day = World.clock.day,
                 .minute = World.clock.minute,
                 .program = program,
                 .choice = std::move(choice),
                 .lines = std::move(lines),
                 .alarms = std::move(alarms)});
}

std::string ClockWords(std::int32_t minute) {
  // Minute 425 gives 7 and 5, and the padded separator makes it "7:05".
  const std::int32_t m = minute % 60;
  return std::to_string(minute / 60) + (m < 10 ? ":0" : ":") + std::to_string(m);
}
