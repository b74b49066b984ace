#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text from a file or a command line as a message shows it, on a terminal or in a page: whatever
// the text holds, the message stays one line of valid UTF-8 and of a bounded length.

// The text with every character that is not printable UTF-8 written out: NUL as \0, any other
// control character (C0, DEL, C1) and every byte that is not part of a UTF-8 character as \xNN.
std::string Escaped(std::string_view text);

// A quoted text shows at most this many of its characters.
inline constexpr std::size_t kQuotedCharacters = 40;

// The text escaped and in single quotes; a longer one is cut to its first kQuotedCharacters
// characters (an escaped byte counts as one), then "…" and its length: 'Space*9999…' (N bytes).
std::string Quoted(std::string_view text);
