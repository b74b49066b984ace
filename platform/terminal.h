#pragma once

#include <array>
#include <cstdint>

#include "encoding/key_codes.h"
#include "platform/key_wait.h"

struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
};

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenBytes = 4000;

// The screen in the display-memory layout: cells row by row, each a CP866 character byte
// followed by its attribute byte. In the 40-column mode the rows are 40 cells long.
using ScreenBytes = std::array<std::uint8_t, kScreenBytes>;

// What a backend is asked to show: the cells and where the cursor stands (1-based screen cell),
// and what the game waits for meanwhile, which is no part of the screen.
struct ScreenFrame {
  const ScreenBytes* bytes = nullptr;
  int columns = 80;
  int cursorColumn = 1;
  int cursorRow = 1;
  KeyWait wait = KeyWait::kBusy;
};

// The few services the game needs from the machine it runs on.
class Terminal {
 public:
  virtual ~Terminal() = default;
  // Makes the shown screen equal to the frame; called before every key read.
  virtual void Present(const ScreenFrame& frame) = 0;
  // Waits for one key.
  virtual KeyPress ReadKey() = 0;
  virtual TimeOfDay Now() = 0;
  // Gives the terminal back to the user; safe to call more than once.
  virtual void Restore() {}
};
