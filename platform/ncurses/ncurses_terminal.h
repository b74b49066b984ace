#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/ncurses/colour_mapping.h"
#include "platform/ncurses/frame_encoder.h"
#include "platform/ncurses/help_line.h"
#include "platform/terminal.h"

struct screen;  // ncurses' SCREEN

// The game on a real terminal through ncursesw: the console's cells drawn as Unicode in the
// terminal's own 16 colours, only the changed ones sent (by FrameEncoder; curses sets the
// terminal up, reads the keys and gives the terminal back); keys decoded to their DOS codes; a
// terminal smaller than 80x25 shows a notice instead of the game until it is enlarged; one with a
// 26th row shows there what the game waits for (HelpLine).
// There is one at a time: curses has one screen per process here.
class NcursesTerminal : public Terminal {
 public:
  // Checks the locale and the terminal, then takes the screen. When that cannot be done nothing
  // has been drawn, problem says why, and the caller exits with status 2.
  static std::unique_ptr<NcursesTerminal> Open(std::string& problem);
  ~NcursesTerminal() override;
  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  void Present(const ScreenFrame& frame) override;
  // Waits for a key the game knows. Resizes are handled here; while the size notice shows, End
  // leaves the program with status 0, as End does in the game, and every other key is dropped.
  KeyPress ReadKey() override;
  TimeOfDay Now() override;
  void Restore() override;

 private:
  NcursesTerminal(screen* curses, ColourDepth depth, TerminalCaps caps);

  bool TooSmall() const;
  void Show();
  void ShowNotice();
  void Repaint();
  void ShowHelpLine(std::string& out, bool cleared, int cursorColumn, int cursorRow);

  screen* curses_;
  ColourDepth depth_;
  FrameEncoder encoder_;
  HelpLine helpLine_;
  // What curses has been told the screen shows.
  TerminalGrid mirrored_{};
  bool mirrorValid_ = false;
  // The glyph drawn for each CP866 byte.
  std::array<wchar_t, 256> glyphs_{};

  // The frame the game asked for.
  ScreenBytes wanted_{};
  int wantedColumns_ = 80;
  int cursorColumn_ = 1;
  int cursorRow_ = 1;
  KeyWait wait_ = KeyWait::kBusy;
  bool noticeShown_ = false;
};

// Gives the terminal back if curses holds it, then prints the warnings kept while the screen
// was active. Safe to call any number of times, from atexit and std::terminate too.
void RestoreTerminal();
