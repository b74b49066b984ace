/*
 * Turns text, numbers and game minutes into the strings the pages show; Fixed trims the game's own
 * number format, and MomentText builds on ClockText.
 */
#include "tools/debrief/html_text.h"

#include "console/console.h"

std::string Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // Text that is empty or all blanks has no first character to cut from.
  if (first == std::string_view::npos) return "";
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last + 1 - first));
}

std::string Fixed(Real value, int decimals) {
  return Trimmed(FormatReal(value, 0, decimals));
}

std::string ClockText(std::int32_t minute) {
  const std::string mm = std::to_string(minute % 60);
  // Only the minutes are padded: 485 gives "8:05".
  return std::to_string(minute / 60) + ":" + (mm.size() < 2 ? "0" + mm : mm);
}

std::string MomentText(std::int32_t day, std::int32_t minute) {
  // Floor division: minutes before midnight lie in an earlier day.
  std::int32_t offset = minute / kMinutesPerDay;
  // Division rounds towards zero, so a negative minute that is not a whole number of days needs
  // one day more. Minute -30 of day 2 has offset 0, corrected to -1, and becomes 23:30 on day 1.
  if (minute < 0 && minute % kMinutesPerDay != 0) --offset;
  const std::int32_t inDay = minute - offset * kMinutesPerDay;
  if (offset == 0) return ClockText(inDay);
  return std::to_string(day + offset) + " июня " + ClockText(inDay);
}
