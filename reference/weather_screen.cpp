#include "console/boxes.h"
#include "console/console.h"
#include "console/scoped_screen.h"
#include "console/text_layout.h"
#include "dispatch/weather_report.h"
#include "reference/reference_screens.h"
#include "reference/screen_cost.h"
#include "world/weather.h"
#include "world/world_state.h"

namespace {

InfoBoxSpec CurrentWeatherBox(const WeatherState& weather) {
  // The speed line stays in a calm too; it then shows the speed below the calm limit.
  const std::string wind = weather.windSpeed < kCalmWindSpeed
                               ? "Безветрие"
                               : "Ветер " + WindDirectionName(weather.windDirection);
  return MakeInfoBox({7, 13, 60, 19}, "В НАСТОЯЩИЙ МОМЕНТ:",
                     {"Температура воздуха - " + FormatInt(weather.temperature, 3) + " градусов ",
                      "Давление - " + FormatInt(weather.pressure, 3) + " мм.рт.ст.", wind,
                      "его скорость - " + FormatReal(weather.windSpeed, 3, 1) + " м/сек",
                      weather.raining != 0 ? "Идет дождь." : "Ясно,без осадков."});
}

}  // namespace

void ShowCurrentWeather() {
  {
    const ScopedScreen saved;
    // The very weather the dispersion model works with at this minute.
    WeatherAt(World.clock.minute);
    InfoBox(CurrentWeatherBox(World.weather));
  }
  ChargeReferenceScreen();
}
