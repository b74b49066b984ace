/*
 * Evaluates the weather for minute t of the day and shows it in a box. The values are read from
 * World.weather, so WeatherAt has to come first, and that weather stays current after the box. The
 * watcher is told the same lines that the box shows.
 */
#include <string>

#include "analysis/archive.h"
#include "console/boxes.h"
#include "console/console.h"
#include "console/text_layout.h"
#include "console/text_window.h"
#include "dispatch/weather_report.h"
#include "run/shown_telling.h"
#include "world/weather.h"
#include "world/world_state.h"

namespace {

// The archive's texts call a wind of 0.5 m/s or less calm.
constexpr Real kCalmInTexts = 0.5;

}  // namespace

void ArchiveWeather(std::int32_t h, std::int32_t t, GameWatcher& watcher) {
  WeatherAt(t);
  const WeatherState& w = World.weather;
  // Exactly 0.5 still counts as calm; 0.6 names the direction.
  const std::string wind = w.windSpeed <= kCalmInTexts
                               ? "Безветрие;"
                               : "Ветер " + WindDirectionName(w.windDirection) + ",";
  const InfoBoxSpec box =
      MakeInfoBox({7, 12, 60, 18}, "В " + FormatInt(h, 2) + " час. были следующие метеоусловия:",
                  {"Температура воздуха - " + FormatInt(w.temperature, 3) + " градусов;",
                   "Давление - " + FormatInt(w.pressure, 3) + " мм рт.ст.;", wind,
                   // The speed is told in a calm too.
                   "его скорость - " + FormatReal(w.windSpeed, 3, 1) + " м/сек;",
                   w.raining == 1 ? "Дождь;" : "Без осадков;"});
  TellProgramAnswer(watcher, kArchiveProgram, ArchiveChoice("метеопараметры", h), BoxLines(box));
  InfoBox(box);
}
