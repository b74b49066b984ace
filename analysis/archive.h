#pragma once

#include <cstdint>
#include <string>

#include "run/game_watcher.h"

// The archive's three answers for hour h of today (moment t = h * 60), each recomputed from the
// day's world. Each draws over the screen as it finds it and waits for the trainee; the archive
// menu gives the screen back and charges the answer. Each leaves the weather of the last moment
// it evaluated, and tells the watcher what it shows as program 5's answer, screen by screen.
void ArchiveWeather(std::int32_t h, std::int32_t t, GameWatcher& watcher = QuietWatcher());
void ArchiveStationReadings(std::int32_t h, std::int32_t t, GameWatcher& watcher = QuietWatcher());
// The laboratory results ready within three hours of t and already in, over as many pages as
// they need.
void ArchiveLabMeasurements(std::int32_t h, std::int32_t t, GameWatcher& watcher = QuietWatcher());

// Program 5's number, and its choice in words: which data, for hour h.
inline constexpr int kArchiveProgram = 5;
std::string ArchiveChoice(const char* data, std::int32_t h);
