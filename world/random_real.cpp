#include "world/random_real.h"

Real RandomReal() {
  // The product stays below 2^31 for seeds 0..32767; larger injected seeds are reduced first so a
  // replay seed of any size cannot overflow.
  RandomSeed = static_cast<std::int32_t>(
      (static_cast<std::int64_t>(RandomSeed % 32768 + 32768) % 32768 * 13077 + 6925) % 32768);
  return static_cast<Real>(RandomSeed) / 32768.0;
}
