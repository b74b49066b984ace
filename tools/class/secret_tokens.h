#pragma once

#include <string>
#include <string_view>

// The instructor's key and the trainees' tokens: random, shown once, stored only as their
// SHA-256, compared in constant time.

// bytes of the system's random generator as lower-case hex (2 × bytes characters).
std::string RandomHex(int bytes);
std::string Sha256Hex(std::string_view text);
// True when a and b are the same text, in a time that depends only on their lengths.
bool SameSecret(std::string_view a, std::string_view b);
