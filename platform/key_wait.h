#pragma once

#include <cstdint>
#include <string_view>

// What the game waits for at a key read, told to the backends with each frame so that, where
// there is room outside the 80x25 screen, they can say it in a help line. It never reaches the
// screen's cells, a recording or the replay's output.
enum class KeyWait : std::uint8_t {
  kBusy,            // no key: a frame shown while the game works on
  kAnyKey,          // any key goes on (a box, a table shown, a title page)
  kDroppedKey,      // after an action: one key, read and dropped; End leaves the game
  kMainMenu,        // the bar at the top: Left, Right, Home, Enter, Esc
  kPopupMenu,       // a framed list: Up, Down, Home, Enter, Esc
  kPopupMenuEnter,  // the same with Enter as its only way out
  kBarMenu,         // a framed row of items: Left, Right, Home, Enter, Esc
  kBarMenuEnter,    // the same with Enter as its only way out
  kNumberField,     // + and - turn the selected digit, Left and Right select one, Enter
  kMapCursor,       // the arrows move the cursor over the map, Enter picks
  kTable,           // a table of values: Up, Down, Home, Enter edits, Esc leaves
  kLineEdit,        // a value retyped in a table: characters, the editing keys, Enter
  kPages,           // the instruction pages: PgDn, PgUp, Esc
  kAnswerColumn,    // one of the report's answers in a column: Up, Down, Enter
  kAnswerRow,       // one of the report's answers in a row: Left, Right, Home, Enter
};

inline constexpr int kKeyWaitKinds = static_cast<int>(KeyWait::kAnswerRow) + 1;

// The help line's words for a wait (UTF-8, Russian, at most 79 characters, all of them in the
// console's code page); empty for kBusy. They are string literals: data() ends in a NUL.
std::string_view KeyWaitHelp(KeyWait wait);
