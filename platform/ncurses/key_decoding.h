#pragma once

#include <cstdint>
#include <optional>

#include "platform/terminal.h"

// What one wget_wch call delivered: a typed character, or a curses function-key code (KEY_*).
enum class TerminalInput { Character, FunctionKey };

// The DOS key for what the terminal sent: extended keys as their scan codes, Enter, Backspace
// and Esc as their control codes, typed Cyrillic as its CP866 byte. Nothing for keys the game
// has no use for (the caller keeps waiting).
std::optional<KeyPress> DecodeTerminalKey(TerminalInput kind, std::uint32_t code);
