#pragma once

// Put in front of every source of the browser build (-include): the libc++ of Debian's
// Emscripten (13) parses integers with std::from_chars but not reals, which the table entry
// needs. Reals are parsed here the way from_chars does it: no locale, no leading '+' or blanks.
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  const std::string text(first, last);
  const char c = text.empty() ? '\0' : text[0];
  if (!(c == '-' || c == '.' || (c >= '0' && c <= '9'))) return {first, errc::invalid_argument};
  char* end = nullptr;
  // Emscripten's C library knows only the C locale: the decimal point is always '.'.
  const double parsed = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  value = parsed;
  return {first + (end - text.c_str()), errc()};
}
}  // namespace std
#endif
