#pragma once

#include <cstdint>

// The sixteen console colours; backgrounds take 0..7 only.
inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kGreen = 2;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kMagenta = 5;
inline constexpr int kBrown = 6;
inline constexpr int kLightGrey = 7;
inline constexpr int kDarkGrey = 8;
inline constexpr int kLightBlue = 9;
inline constexpr int kLightGreen = 10;
inline constexpr int kLightCyan = 11;
inline constexpr int kLightRed = 12;
inline constexpr int kLightMagenta = 13;
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;

// A foreground above 15 blinks.
inline constexpr int kBlink = 16;

struct ColourPair {
  int foreground = kLightGrey;
  int background = kBlack;
  bool operator==(const ColourPair&) const = default;
};

// The pair of most of the game's own texts: map prompts, tables, notices.
inline constexpr ColourPair kYellowOnBlack{kYellow, kBlack};
inline constexpr ColourPair kRedOnBlack{kRed, kBlack};

// The attribute byte of a pair, as SetColours would set it.
constexpr std::uint8_t AttributeOf(ColourPair pair) {
  const int fg = pair.foreground;
  const int blink = fg > 15 ? 0x80 : 0;
  return static_cast<std::uint8_t>(blink | ((pair.background % 8) << 4) | (fg % 16));
}
