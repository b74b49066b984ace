/*
 * Makes random secrets, hashes text and compares secrets with OpenSSL. Both makers end in Hex,
 * which writes the high half of a byte first: 0xa7 becomes "a7".
 */
#include "tools/class/secret_tokens.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

std::string Hex(const unsigned char* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(count * 2);
  for (std::size_t k = 0; k < count; ++k) {
    text.push_back(kDigits[bytes[k] >> 4]);
    text.push_back(kDigits[bytes[k] & 15]);
  }
  return text;
}

}  // namespace

std::string RandomHex(int bytes) {
  std::vector<unsigned char> buffer(static_cast<std::size_t>(bytes));
  // A key that is not random would be worse than none: the server stops.
  if (RAND_bytes(buffer.data(), bytes) != 1) {
    std::fputs("krenot-class: the system's random generator failed\n", stderr);
    std::abort();
  }
  return Hex(buffer.data(), buffer.size());
}

std::string Sha256Hex(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
  // SHA-256 fills 32 bytes, so the text has 64 characters.
  return Hex(digest, length);
}

bool SameSecret(std::string_view a, std::string_view b) {
  // CRYPTO_memcmp takes one length for both sides, so unequal sizes are ruled out first; otherwise
  // it could read past the shorter text.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}
