#pragma once

#include <cstdint>

// The archive's three answers for hour h of today (moment t = h * 60), each recomputed from the
// day's world. Each draws over the screen as it finds it and waits for the trainee; the archive
// menu gives the screen back and charges the answer. Each leaves the weather of the last moment
// it evaluated.
void ArchiveWeather(std::int32_t h, std::int32_t t);
void ArchiveStationReadings(std::int32_t h, std::int32_t t);
// The laboratory results ready within three hours of t and already in, over as many pages as
// they need.
void ArchiveLabMeasurements(std::int32_t h, std::int32_t t);
