#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The keys a recording in memory holds so far, one token and time each, for a page that sends
// them on as they come: read from the recording's text, only its new lines each time, and from
// the start again when the text was rewritten (the seed line put in front of the first keys).
struct RecordedKey {
  std::string token;
  std::optional<std::int64_t> time;
};

class RecordedKeyList {
 public:
  // Brings the list up to the recording's text.
  void Update(std::string_view text);
  std::size_t size() const { return keys_.size(); }
  const RecordedKey& operator[](std::size_t i) const { return keys_[i]; }

 private:
  std::vector<RecordedKey> keys_;
  // Bytes of whole lines read, and the first of them, which a rewrite changes.
  std::size_t read_ = 0;
  std::string firstLine_;
};
