/*
 * Turns a debriefed session into the JSON text its player reads, and supplies the Base64, zlib and
 * JSON string helpers for embedding data. PlayerData writes the film's frames as parallel arrays,
 * then the actions with the truth at each, then each day with the markers DayMarkers collects.
 * Places in the film are indices into film.frames, and FrameAt turns a day and minute into such an
 * index, which needs the frames in order of time. The JSON is put together by hand, so free text
 * has to pass through JsonString.
 */
#include "tools/debrief/player_data.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <zlib.h>

#include "encoding/cp866.h"
#include "tools/debrief/exercise_section.h"
#include "tools/debrief/html_text.h"
#include "tools/debrief/session_debrief.h"
#include "tools/debrief/session_labels.h"

namespace {

// PlayerData writes these names between quotes without escaping, so they must stay free of quotes
// and backslashes. kReport shares the return after the switch, which gives the function a result
// on every path.
const char* KindName(TimelineMarker::Kind kind) {
  switch (kind) {
    case TimelineMarker::Kind::kAction:
      return "action";
    case TimelineMarker::Kind::kAccident:
      return "accident";
    case TimelineMarker::Kind::kStation:
      return "station";
    case TimelineMarker::Kind::kRain:
      return "rain";
    case TimelineMarker::Kind::kMet:
      return "met";
    case TimelineMarker::Kind::kMissed:
      return "missed";
    case TimelineMarker::Kind::kReport:
      break;
  }
  return "report";
}

// The film's actions of the day, each with the debrief's record of it, matched in order.
std::vector<std::pair<const FilmAction*, const ActionRecord*>> DayActions(const SessionFilm& film,
                                                                          const DayDebrief& day) {
  // The pairs point into film and day and copy nothing, so both must outlive the result.
  std::vector<std::pair<const FilmAction*, const ActionRecord*>> out;
  std::size_t k = 0;
  for (const FilmAction& a : film.actions) {
    if (a.day != day.day) continue;
    // Matching is by position within the day. When the item or minute differs, or the records run
    // out, the action stays with a null record; k moves on all the same, so one mismatch does not
    // shift the pairs after it.
    const ActionRecord* record = k < day.actions.size() ? &day.actions[k] : nullptr;
    if (record && (record->item != a.item || record->minute != a.minute)) record = nullptr;
    out.push_back({&a, record});
    ++k;
  }
  return out;
}

// Adds markers for accidents, station failures and rain from the day's true world, not from what
// the trainee did. They are appended in no order of time; DayMarkers sorts them afterwards.
void HiddenEvents(const SessionFilm& film, const DayDebrief& day,
                  std::vector<TimelineMarker>& markers) {
  const WorldState& world = day.truth.world;
  const std::int32_t d = day.day;
  const auto add = [&](TimelineMarker::Kind kind, std::int32_t minute, const std::string& title) {
    // Holds the marker within the day, since an event's minute may lie outside it.
    const std::int32_t at = std::clamp(minute, 0, kMinutesPerDay);
    markers.push_back({kind, at, FrameAt(film, d, at), title});
  };
  for (int k = 1; k <= kSourceCount; ++k) {
    const EmissionSource& s = world.sources[k];
    // An end at or beyond kNoAccident stands for a source without an accident.
    if (s.accidentEnd >= kNoAccident) continue;
    const std::string who = "Авария на предприятии " + std::to_string(k);
    // Minutes count from the start of this day, so a negative start means an earlier day. An
    // accident from -60 to 300 gets a marker at 0 saying since when it has run, and another at 300
    // for its end. One that was over before minute 0 gets none, and one that outlasts the day gets
    // no end marker.
    if (s.accidentStart >= 0 && s.accidentStart < kMinutesPerDay) {
      add(TimelineMarker::Kind::kAccident, s.accidentStart,
          ClockText(s.accidentStart) + " " + who + " началась, выброс ×" + Fixed(s.regime[3], 2));
    } else if (s.accidentStart < 0 && s.accidentEnd >= 0) {
      add(TimelineMarker::Kind::kAccident, 0, who + " идёт с " + MomentText(d, s.accidentStart));
    }
    if (s.accidentEnd >= 0 && s.accidentEnd < kMinutesPerDay)
      add(TimelineMarker::Kind::kAccident, s.accidentEnd,
          ClockText(s.accidentEnd) + " " + who + " устранена");
  }
  for (const StationChange& c : day.truth.stationChanges) {
    const std::string who = "ССК " + std::to_string(c.station);
    // A station found broken at minute 0 is described as out since the start of the day, not as
    // failing at that moment. A return to work at minute 0 takes the other branch.
    if (c.minute == 0 && !c.working) {
      add(TimelineMarker::Kind::kStation, 0, who + " неисправна с начала суток");
    } else {
      add(TimelineMarker::Kind::kStation, c.minute,
          ClockText(c.minute) + " " + who + (c.working ? " снова работает" : " вышла из строя"));
    }
  }
  const WeatherPoints& rain = world.weatherSeries.rain;
  if (rain[2] > rain[1] && rain[1] < kMinutesPerDay) {
    // Rounds inwards to whole minutes with rain, within the day: rain from 100.3 to 250.8 is
    // marked at 101 and 250. Rain from 100.2 to 100.8 gives 101 and 100, and the test below then
    // drops it.
    const auto from = static_cast<std::int32_t>(std::ceil(std::max<Real>(rain[1], 0)));
    const auto to =
        static_cast<std::int32_t>(std::floor(std::min<Real>(rain[2], kMinutesPerDay - 1)));
    if (from <= to) {
      add(TimelineMarker::Kind::kRain, from, ClockText(from) + " Начался дождь");
      add(TimelineMarker::Kind::kRain, to, ClockText(to) + " Дождь кончился");
    }
  }
}

// Adds a marker for each expectation of the exercise due on this day; a session without an
// exercise has none.
void Deadlines(const SessionDebrief& session, const DayDebrief& day, std::size_t reportFrame,
               std::vector<TimelineMarker>& markers) {
  if (!session.exercise) return;
  const std::vector<ExerciseExpectation>& expectations = session.exercise->expectations;
  for (std::size_t i = 0; i < expectations.size(); ++i) {
    const ExerciseExpectation& x = expectations[i];
    if (x.byDay != day.day) continue;
    // Expectations and their results are paired by index; one without a result counts as not met.
    const bool met = i < session.expectations.size() && session.expectations[i].met;
    const std::string how = met ? "выполнено" : "не выполнено";
    const std::string what = ExpectationText(x);
    // An expectation with a minute of its own is placed there. One without is due with the report
    // and takes the report's frame, at kDayOverMinute when the day has a report and at the day's
    // end otherwise.
    if (x.by) {
      markers.push_back({met ? TimelineMarker::Kind::kMet : TimelineMarker::Kind::kMissed, *x.by,
                         FrameAt(session.film, day.day, *x.by),
                         "Срок " + ClockText(*x.by) + ": " + what + " — " + how});
    } else {
      const std::int32_t minute = day.report ? kDayOverMinute : kMinutesPerDay;
      markers.push_back({met ? TimelineMarker::Kind::kMet : TimelineMarker::Kind::kMissed, minute,
                         reportFrame, "Срок — справка: " + what + " — " + how});
    }
  }
}

std::string Ints(const std::vector<std::int64_t>& values) {
  std::string out = "[";
  for (std::size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + std::to_string(values[i]);
  return out + "]";
}

std::string Strings(const std::vector<std::string>& values) {
  std::string out = "[";
  for (std::size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + JsonString(values[i]);
  return out + "]";
}

std::string TruthJson(const ActionTruth& t) {
  // A map as one digit a point, the class of its concentration, row by row from the north.
  std::string maps = "[";
  std::string peaks = "[";
  for (int j = 1; j <= kIngredientCount; ++j) {
    std::string digits;
    // One character a cell holds only while the classes number ten or fewer; a class of 10 would
    // come out as a colon.
    for (const std::uint8_t bin : t.maps[j].bins) digits += static_cast<char>('0' + bin);
    maps += (j > 1 ? ",\"" : "\"") + digits + "\"";
    peaks += (j > 1 ? "," : "") + Fixed(t.maps[j].peak, 2);
  }
  std::string places = "[";
  for (std::size_t i = 0; i < t.places.size(); ++i)
    places += std::string(i ? "," : "") + "[" + std::to_string(t.places[i].lab) + "," +
              std::to_string(t.places[i].x) + "," + std::to_string(t.places[i].y) + "]";
  // The strings for places, maps and peaks are still open here: their closing brackets are in
  // these literals.
  return "{\"minute\":" + std::to_string(t.minute) + ",\"stations\":" + Strings(t.stations) +
         ",\"emissions\":" + Strings(t.emissions) + ",\"labs\":" + Strings(t.labs) +
         ",\"crew\":" + JsonString(t.crew) + ",\"rain\":" + JsonString(t.rain) +
         ",\"places\":" + places + "],\"maps\":" + maps + "],\"peaks\":" + peaks + "]}";
}

}  // namespace

// Finds the day's first frame at or after the minute, or the day's last frame if they all come
// earlier. With frames at minutes 480, 510 and 540, minute 500 gives the second and minute 600 the
// third. A day without frames gives the first frame of a later day, or else the film's last.
std::size_t FrameAt(const SessionFilm& film, std::int32_t day, std::int32_t minute) {
  const auto& frames = film.frames;
  // The size serves as "no frame of this day seen yet", as it is no valid index.
  std::size_t last = frames.size();
  for (std::size_t n = 0; n < frames.size(); ++n) {
    if (frames[n].day > day) return last < frames.size() ? last : n;
    if (frames[n].day == day) {
      if (frames[n].minute >= minute) return n;
      last = n;
    }
  }
  // An empty film gives 0, which is not a valid index there, so check the size before using the
  // result.
  return last < frames.size() ? last : (frames.empty() ? 0 : frames.size() - 1);
}

std::vector<TimelineMarker> DayMarkers(const SessionDebrief& session, const DayDebrief& day) {
  const SessionFilm& film = session.film;
  std::vector<TimelineMarker> markers;
  // The markers are gathered in the order actions, hidden events, deadlines, report; the sort at
  // the end relies on it for events of the same minute.
  for (const auto& [action, record] : DayActions(film, day)) {
    std::string title = ClockText(action->minute) + " " + ActionName(action->item);
    if (record && !record->detail.empty()) title += ": " + record->detail;
    markers.push_back({TimelineMarker::Kind::kAction, action->minute, action->firstFrame, title});
  }
  HiddenEvents(film, day, markers);
  // The day's last frame serves until a report of that day is found in the film. Should there be
  // several, the last one wins. Deadlines needs this value, so it is settled before that call.
  std::size_t reportFrame = FrameAt(film, day.day, kMinutesPerDay);
  for (const FilmReport& r : film.reports)
    if (r.day == day.day) reportFrame = r.frame;
  Deadlines(session, day, reportFrame, markers);
  // The frame may belong to another day or lie outside an empty film; its clock then says nothing
  // about this day, and kDayOverMinute is used.
  if (day.report) {
    // Where the clock stood when the grades came up: 20:00 or later, 20:22 for a report by choice.
    const std::int32_t minute =
        reportFrame < film.frames.size() && film.frames[reportFrame].day == day.day
            ? std::min(film.frames[reportFrame].minute, kMinutesPerDay)
            : kDayOverMinute;
    markers.push_back({TimelineMarker::Kind::kReport, minute, reportFrame,
                       "Справка: оценка " + Fixed(day.report->work.dayPercent, 2) + " %, средняя " +
                           Fixed(day.report->averageGrade, 2) + " %"});
  }
  // A stable sort keeps markers of the same minute in the order they were added, so the report
  // follows the actions and deadlines that share its minute.
  std::stable_sort(
      markers.begin(), markers.end(),
      [](const TimelineMarker& a, const TimelineMarker& b) { return a.minute < b.minute; });
  return markers;
}

// Packs three bytes into 24 bits and writes them as four digits of six bits. Missing bytes at the
// end count as zero and their digits become "=": the single byte 77 gives the values 19 and 16, so
// "TQ==".
std::string Base64(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::uint32_t a = bytes[i];
    const std::uint32_t b = i + 1 < bytes.size() ? bytes[i + 1] : 0;
    const std::uint32_t c = i + 2 < bytes.size() ? bytes[i + 2] : 0;
    const std::uint32_t n = a << 16 | b << 8 | c;
    out += kDigits[n >> 18 & 63];
    out += kDigits[n >> 12 & 63];
    out += i + 1 < bytes.size() ? kDigits[n >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
  }
  return out;
}

// The result is in zlib format, with its header and checksum, not a bare deflate stream, so the
// reader must unpack it as such.
std::vector<std::uint8_t> Deflated(std::string_view bytes) {
  // compressBound gives the largest size the result can have. compress2 replaces it with the size
  // actually written, and the buffer is then cut down to that.
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<std::uint8_t> out(size);
  // Only a lack of memory fails here, which the program does not survive anyway.
  if (compress2(out.data(), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                static_cast<uLong>(bytes.size()), 6) != Z_OK)
    std::abort();
  out.resize(size);
  return out;
}

// Returns the text with its quotes, ready to be put into JSON. Bytes from 0x80 up pass unchanged,
// so UTF-8 input stays UTF-8.
std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // A plain char may be signed, and the bytes of Cyrillic letters would then be negative and
    // pass for control characters in the test against 0x20.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      // The characters <, > and & are valid in JSON as they are. Written as escapes, they keep a
      // text such as "</script>" from ending the script element when the JSON stands inside HTML.
      out += c;
    } else if (c == '<') {
      out += "\\u003c";
    } else if (c == '>') {
      out += "\\u003e";
    } else if (c == '&') {
      out += "\\u0026";
    } else if (u < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string PlayerData(const SessionDebrief& session) {
  const SessionFilm& film = session.film;
  // The arrays run in parallel, one entry a frame, except cursor, which holds two: frame n has its
  // column at 2n and its row at 2n + 1.
  std::vector<std::int64_t> ms, day, minute, action, columns, cursor;
  std::int64_t lastMs = 0;
  for (const FilmFrame& f : film.frames) {
    // Times as steps from the frame before: shorter numbers.
    ms.push_back(f.ms - lastMs);
    // Frames at 100, 350 and 400 ms are written as 100, 250 and 50, so the reader has to add the
    // steps up from the start.
    lastMs = f.ms;
    day.push_back(f.day);
    minute.push_back(f.minute);
    action.push_back(f.action);
    columns.push_back(f.columns);
    cursor.push_back(f.cursorColumn);
    cursor.push_back(f.cursorRow);
  }
  std::string actions = "[";
  for (std::size_t i = 0; i < film.actions.size(); ++i) {
    const FilmAction& a = film.actions[i];
    // The separator is made a std::string because two plain literals cannot be joined with +.
    actions += std::string(i ? "," : "") + "{\"item\":" + std::to_string(a.item) +
               ",\"name\":" + JsonString(ActionName(a.item)) + ",\"day\":" + std::to_string(a.day) +
               ",\"minute\":" + std::to_string(a.minute) +
               ",\"first\":" + std::to_string(a.firstFrame) +
               ",\"end\":" + std::to_string(a.endFrame) + ",\"truth\":" + TruthJson(a.truth) + "}";
  }
  actions += "]";
  std::string days = "[";
  for (std::size_t i = 0; i < session.days.size(); ++i) {
    const DayDebrief& d = session.days[i];
    std::string markers = "[";
    const std::vector<TimelineMarker> list = DayMarkers(session, d);
    for (std::size_t k = 0; k < list.size(); ++k)
      markers += std::string(k ? "," : "") + "{\"kind\":\"" + KindName(list[k].kind) +
                 "\",\"minute\":" + std::to_string(list[k].minute) +
                 ",\"frame\":" + std::to_string(list[k].frame) +
                 ",\"title\":" + JsonString(list[k].title) + "}";
    days += std::string(i ? "," : "") + "{\"day\":" + std::to_string(d.day) +
            ",\"markers\":" + markers + "]}";
  }
  days += "]";
  // Stays empty when the session has no city to take the names from.
  std::vector<std::string> ingredients;
  if (const WorldState* city = CityOf(session))
    for (int j = 1; j <= kIngredientCount; ++j)
      ingredients.push_back(Trimmed(city->ingredients[j].name));
  // The glyph of each cell byte, as the browser build draws it.
  std::vector<std::int64_t> glyphs;
  // The table has an entry for all 256 values, so a cell's byte can index it directly. Byte 0 is
  // written as a space.
  for (int b = 0; b < 256; ++b)
    glyphs.push_back(
        b == 0 ? ' ' : static_cast<std::int64_t>(Cp866ToUnicode(static_cast<std::uint8_t>(b))));
  // The keys the game read: one per frame but the last, which waits for a key the recording
  // does not have, unless End left the game there.
  const std::size_t keys = film.frames.size() - (session.ended || film.frames.empty() ? 0 : 1);
  // For ten frames keys is 9, or 10 when the session ended. An empty film subtracts nothing, as
  // the unsigned count would otherwise wrap round to a huge number.
  return "{\"frames\":" + std::to_string(film.frames.size()) + ",\"keys\":" + std::to_string(keys) +
         ",\"timed\":" + (film.timed ? "true" : "false") + ",\"glyphs\":" + Ints(glyphs) +
         ",\"ms\":" + Ints(ms) + ",\"day\":" + Ints(day) + ",\"minute\":" + Ints(minute) +
         ",\"action\":" + Ints(action) + ",\"columns\":" + Ints(columns) +
         ",\"cursor\":" + Ints(cursor) + ",\"ingredients\":" + Strings(ingredients) +
         ",\"recording\":" + JsonString(session.recording) + ",\"actions\":" + actions +
         ",\"days\":" + days + "}";
}
