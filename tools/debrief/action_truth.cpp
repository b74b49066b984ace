/*
 * Turns the global World, at its clock's current minute, into short Russian lines, lab positions
 * and concentration maps. ReadActionTruth drives it: it takes the minute and day once and hands
 * the same minute to the station, enterprise and lab helpers, so all lines describe one moment.
 * MapsAt comes last; it needs the minute's weather in World while it sums, so it saves the weather
 * first and restores it before returning.
 */
#include "tools/debrief/action_truth.h"

#include <cmath>

#include "report/square_scan.h"
#include "tools/debrief/html_text.h"
#include "world/predicates.h"
#include "world/weather.h"
#include "world/world_state.h"

namespace {

std::string StationLine(int s, std::int32_t t) {
  const ControlStation& station = World.stations[s];
  const std::string who = "ССК " + std::to_string(s) + ": ";
  if (StationWorking(s, t)) {
    // A station repaired today works to the end of the day; one not yet broken until it breaks.
    const bool breaks = t >= station.workFrom && t < station.failAt &&
                        station.failAt < kMinutesPerDay && t < station.repairedAt;
    return who + "работает" + (breaks ? ", выйдет из строя в " + ClockText(station.failAt) : "");
  }
  std::string line = who + "неисправна";
  // A break time is named when it lies between minute 0 and now; a negative failAt leaves it out.
  if (station.failAt >= 0 && station.failAt <= t) line += " с " + ClockText(station.failAt);
  // A repair that ends at kMinutesPerDay or later is not finished today, so no time is given for
  // it.
  if (station.repairedAt < kMinutesPerDay)
    line += ", ремонт закончится в " + ClockText(station.repairedAt);
  return line;
}

std::string EmissionLine(int k, std::int32_t t, std::int32_t day) {
  const EmissionSource& s = World.sources[k];
  const Real regime = s.regime[RegimePeriod(k, t)];
  // The accident's end is exclusive, and an end at kNoAccident or beyond means there is none.
  const bool accident = s.accidentStart <= t && t < s.accidentEnd && s.accidentEnd < kNoAccident;
  std::string line = "Предприятие " + std::to_string(k) + ": выброс ×" + Fixed(regime, 2);
  if (!accident) return line + ", выше ПДВ без аварии";
  // Both moments go through MomentText with the day, because nothing here bounds them to today.
  return line + ", авария с " + MomentText(day, s.accidentStart) + " до " +
         MomentText(day, s.accidentEnd);
}

std::string LabLine(int l, std::int32_t t) {
  const MobileLab& lab = World.labs[l];
  const std::string who = "ПСК " + std::to_string(l) + ": ";
  if (LabAvailable(l, t)) return who + "свободна, на базе";
  const std::string where =
      lab.task == 1 ? "точка (" + std::to_string(lab.x) + ", " + std::to_string(lab.y) + ")"
                    : "предприятие " + std::to_string(lab.source);
  if (t < lab.arriveAt) return who + "в пути: " + where + ", прибудет в " + ClockText(lab.arriveAt);
  // The order of the tests matters, as each relies on the ones before. With arriveAt 100 and
  // workEndAt 160, the lab is travelling at 99, working from 100 through 160 and returning from
  // 161.
  if (t <= lab.workEndAt) return who + "работает: " + where + " до " + ClockText(lab.workEndAt);
  return who + "возвращается с задания (" + where + "), на базе в " + ClockText(lab.backAt);
}

// The true concentrations over the city at minute t, summed as the report sums them.
OneBased<IngredientMap, kIngredientCount> MapsAt(std::int32_t t) {
  const WeatherState weather = World.weather;
  // The minute's weather once for the whole map, each source at its regime of the minute.
  WeatherAt(t);
  SourceMode mode;
  for (int i = 1; i <= kSourceCount; ++i) mode[i] = RegimePeriod(i, t);
  OneBased<IngredientMap, kIngredientCount> maps;
  // The index runs row by row from the top: y = kMapRows, x = 1 is cell 0, and the next row down
  // starts at cell kMapColumns.
  std::size_t cell = 0;
  for (int y = kMapRows; y >= 1; --y) {
    for (int x = 1; x <= kMapColumns; ++x, ++cell) {
      const Concentrations c = ReportConcentrations(x, y, mode);
      for (int j = 1; j <= kIngredientCount; ++j) {
        const Real mpc = World.ingredients[j].mpc;
        IngredientMap& map = maps[j];
        map.bins[cell] = static_cast<std::uint8_t>(ConcentrationBin(c[j], mpc));
        // The peak is kept as a multiple of the MPC; the test on mpc comes first to avoid dividing
        // by zero.
        if (mpc > 0 && c[j] / mpc > map.peak) map.peak = c[j] / mpc;
      }
    }
  }
  // Without this the game would go on with the weather set for the maps.
  World.weather = weather;
  return maps;
}

}  // namespace

ActionTruth ReadActionTruth() {
  ActionTruth truth;
  const std::int32_t t = World.clock.minute;
  const std::int32_t day = World.clock.day;
  truth.minute = t;
  for (int s = 1; s <= kStationCount; ++s) truth.stations.push_back(StationLine(s, t));
  for (int k = 1; k <= kSourceCount; ++k)
    if (World.sources[k].regime[RegimePeriod(k, t)] > 1)
      truth.emissions.push_back(EmissionLine(k, t, day));
  for (int l = 1; l <= kLabCount; ++l) {
    truth.labs.push_back(LabLine(l, t));
    const MobileLab& lab = World.labs[l];
    // A free lab has its text line but no place on the map.
    if (LabAvailable(l, t)) continue;
    if (lab.task == 1) {
      truth.places.push_back({l, lab.x, lab.y});
    } else {
      const EmissionSource& s = World.sources[lab.source];
      // The casts drop any fraction, so 12.7 becomes 12.
      truth.places.push_back({l, static_cast<int>(s.x), static_cast<int>(s.y)});
    }
  }
  truth.crew = CrewFree(t) ? "Бригада свободна"
                           : "Бригада на ССК " + std::to_string(World.crew.station) +
                                 ", ремонт до " + ClockText(World.crew.busyUntil);
  const WeatherPoints& rain = World.weatherSeries.rain;
  const Real minute = t;
  if (rain[1] <= minute && minute <= rain[2]) {
    // The end is rounded down and the start below rounded up, so that the minute shown lies within
    // the rain: 600.4 to 700.8 reads as 601 and 700.
    truth.rain =
        "Идёт дождь (до " + ClockText(static_cast<std::int32_t>(std::floor(rain[2]))) + ")";
  } else if (minute < rain[1] && rain[1] < kMinutesPerDay && rain[2] > rain[1]) {
    truth.rain =
        "Без дождя; дождь начнётся в " + ClockText(static_cast<std::int32_t>(std::ceil(rain[1])));
  } else {
    // This covers rain already over, rain that starts after today and an interval that is empty.
    truth.rain = "Без дождя";
  }
  truth.maps = MapsAt(t);
  return truth;
}
