#include "dispatch/weather_report.h"

// Not built yet.
void RequestWeatherReport() {}
std::string WindDirectionName(Real) {
  return {};
}
