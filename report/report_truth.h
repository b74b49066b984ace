#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "report/square_scan.h"
#include "world/dispersion.h"
#include "world/one_based.h"

// What really happened, and what the model says will happen: the scans behind the report's
// first three items and its last. Each evaluates the weather of the minutes it looks at, so
// World.weather is left at the last of them.

// The past night is judged at 06:30.
inline constexpr std::int32_t kNightMinute = 390;
// The day at 08:00, 13:00 and 18:00.
inline constexpr std::array<std::int32_t, 3> kDaytimeMinutes = {480, 780, 1080};
// Tomorrow's 15:00 weather point.
inline constexpr std::int32_t kTomorrowAfternoon = 2280;

using SquareTable = OneBased<SquareCounts, kSquareCount>;
using BadnessTable = OneBased<int, kSquareCount>;

// Each source at its own day regime: the morning one until its change minute, the evening one
// after.
SourceMode DaytimeSourceMode(std::int32_t t);

// The emissions the report's sums take at its moments: the night regime, each source's own day
// regime, the evening regime running on into tomorrow, or every source at its passport emission.
enum class ReportEmissions { kNight, kDaytime, kPresent, kPassport };

// Puts the weather of minute t into World.weather, sets the emissions up as the report's scans
// take them and lets look sum by the mode given; the passport case borrows each source's first
// regime multiplier and puts it back afterwards. Every scan of the report goes through here.
void AtReportMoment(std::int32_t t, ReportEmissions emissions,
                    const std::function<void(const SourceMode&)>& look);

// The six squares at night, every source at its night regime.
SquareTable ScanNight(ScanWatcher& watcher = NoWatcher());

// N1 + 5 N2 of one scan: points above two MPC weigh five times as much.
int ScanBadness(const SquareCounts& counts);
// Each square's badness summed over the three daytime scans.
BadnessTable ScanDaytimeBadness(ScanWatcher& watcher = NoWatcher());

// The item-2 answer b (1 "НОРМА", 2..7 squares A..F) turned into the square examined next: a
// city called normal gets a square drawn at random (one draw), any other answer is kept.
int ExaminedSquare(int worstSquareAnswer);

// The largest concentration of each ingredient in the square over the three daytime scans.
Concentrations ScanDaytimeMaxima(const SquareOrigin& origin, ScanWatcher& watcher = NoWatcher());

// Tomorrow at 15:00 in the square, with the emissions as they run now (the evening regime), and
// with every source at its passport emission. The second scan sets each first regime multiplier
// to 1 for its own sums and puts it back.
SquareCounts ScanTomorrowPresent(const SquareOrigin& origin, ScanWatcher& watcher = NoWatcher());
SquareCounts ScanTomorrowPassport(const SquareOrigin& origin, ScanWatcher& watcher = NoWatcher());
