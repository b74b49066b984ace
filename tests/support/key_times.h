#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_script.h"

// A recording with the time taken off every key line ("Enter # t=12345" reads "Enter"), to be
// compared as it was written before keys had times. Each key line (any line that is no comment)
// must be its token and its time, the times never going back; times gets them in order.
inline std::string WithoutKeyTimes(std::string_view recording,
                                   std::vector<std::int64_t>* times = nullptr) {
  std::string bare;
  std::int64_t last = 0;
  while (!recording.empty()) {
    const std::size_t newline = recording.find('\n');
    std::string_view line = recording.substr(0, newline);
    recording.remove_prefix(newline == std::string_view::npos ? recording.size() : newline + 1);
    if (!line.empty() && line[0] != '#') {
      const std::optional<std::int64_t> time = KeyLineTime(line);
      const std::size_t comment = line.find(" # t=");
      if (!time || comment == std::string_view::npos || line.find(' ') != comment) {
        ADD_FAILURE() << "a key line is not 'TOKEN # t=N': '" << line << "'";
      } else {
        EXPECT_GE(*time, last) << "a time went back: '" << line << "'";
        last = *time;
        if (times != nullptr) times->push_back(*time);
        line = line.substr(0, comment);
      }
    }
    bare.append(line);
    if (newline != std::string_view::npos) bare += '\n';
  }
  return bare;
}
