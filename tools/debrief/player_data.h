#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/debrief/session_debrief.h"

// What the debrief page's player reads: the film of a session with the day's markers, as one
// JSON object that tools/debrief/player.js takes apart, and the screens' changes. The page holds
// both compressed: a month's screens repeat themselves day after day, and compress some thirty
// times over.

// A marker on a day's timeline: where it stands (the game's minute) and the frame a click goes to.
struct TimelineMarker {
  enum class Kind { kAction, kAccident, kStation, kRain, kMet, kMissed, kReport };
  Kind kind = Kind::kAction;
  std::int32_t minute = 0;
  std::size_t frame = 0;
  std::string title;
  bool operator==(const TimelineMarker&) const = default;
};

// The markers of one day, in the order of their minutes: each action, each hidden event (an
// accident starting or ending, a station breaking down or working again, the rain), each
// deadline of an exercise met or missed, the report.
std::vector<TimelineMarker> DayMarkers(const SessionDebrief& session, const DayDebrief& day);

// The first frame of the day at or after the minute; the day's last frame when none is that late,
// and the first frame after the day when the day has none.
std::size_t FrameAt(const SessionFilm& film, std::int32_t day, std::int32_t minute);

// The bytes in base64 (RFC 4648, padded).
std::string Base64(const std::vector<std::uint8_t>& bytes);
// The bytes compressed in the zlib format (RFC 1950), which the browser's
// DecompressionStream("deflate") reads.
std::vector<std::uint8_t> Deflated(std::string_view bytes);

// A JSON string, with '<' and '>' written as escapes, so the text can stand inside a <script>.
std::string JsonString(std::string_view text);

// The whole of it but the screens' changes, which the page holds apart (SessionFilm::deltas).
std::string PlayerData(const SessionDebrief& session);
