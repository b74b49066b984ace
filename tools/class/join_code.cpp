#include "tools/class/join_code.h"

#include <openssl/rand.h>

#include <cstdint>
#include <random>

namespace {

// A random byte; the system's random device when OpenSSL cannot give one.
std::uint8_t RandomByte() {
  unsigned char byte = 0;
  if (RAND_bytes(&byte, 1) == 1) return byte;
  static thread_local std::random_device device;
  return static_cast<std::uint8_t>(device());
}

}  // namespace

std::string NewJoinCode() {
  // Bytes past the last whole multiple of the alphabet's size are drawn again, so that every
  // character is as likely.
  const unsigned size = static_cast<unsigned>(kJoinCodeAlphabet.size());
  const unsigned limit = 256 - 256 % size;
  std::string code;
  while (code.size() < kJoinCodeLength) {
    const unsigned byte = RandomByte();
    if (byte < limit) code += kJoinCodeAlphabet[byte % size];
  }
  return code;
}

std::string NormalizedJoinCode(std::string_view typed) {
  std::string code;
  for (const char c : typed) {
    if (c == ' ' || c == '-' || c == '\t') continue;
    code += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return code;
}
