#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The console's code page. Game texts are UTF-8 in the sources and become CP866 cell bytes
// only when written to the screen; the screen-image builder uses the same table.

// Unicode code point shown for a CP866 byte (0x01..0x1F and 0x7F as the PC glyphs; 0 as 0).
char32_t Cp866ToUnicode(std::uint8_t byte);

// CP866 byte for a code point, or '?' when the code page has no such character.
std::uint8_t UnicodeToCp866(char32_t codePoint);

// Whole texts. Invalid UTF-8 sequences become '?'.
std::string Utf8ToCp866(std::string_view utf8);
std::string Cp866ToUtf8(std::string_view cp866);

// Number of characters of a UTF-8 text: widths on the screen count characters, not bytes.
int TextLength(std::string_view utf8);

// Decodes the UTF-8 sequence at text[i] and moves i past it; a malformed sequence gives nothing
// and moves i on by at least one byte.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& i);

// Appends a code point to a UTF-8 string.
void AppendUtf8(std::string& out, char32_t codePoint);
