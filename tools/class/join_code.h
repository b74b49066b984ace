#pragma once

#include <string>
#include <string_view>

// A lesson's join code: 8 characters of an alphabet without look-alikes (no 0/O, 1/I/L), as a
// trainee reads it off a board and types it.
inline constexpr std::string_view kJoinCodeAlphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
inline constexpr std::size_t kJoinCodeLength = 8;

// A fresh code from the system's random source (never the game's generator).
std::string NewJoinCode();

// A code as typed, in the form stored: letters upper-cased, spaces and dashes dropped.
std::string NormalizedJoinCode(std::string_view typed);
