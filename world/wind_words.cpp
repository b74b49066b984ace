/*
 * Matches a direction to its band; west, split across zero, is the fallback.
 */
#include "world/wind_words.h"

std::string_view WindWordFor(Real d) {
  for (std::size_t i = 1; i < kWindWords.size(); ++i)
    if (!(d < kWindWords[i].from) && d < kWindWords[i].to) return kWindWords[i].word;
  return kWindWords[0].word;
}
