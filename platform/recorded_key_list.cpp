/*
 * Turns the growing text of a recording into key tokens and times, each call resuming at the byte
 * where the last whole line ended.
 */
#include "platform/recorded_key_list.h"

#include "platform/key_script.h"

void RecordedKeyList::Update(std::string_view text) {
  if (text.size() < read_ || text.substr(0, firstLine_.size()) != firstLine_) {
    keys_.clear();
    read_ = 0;
    firstLine_.clear();
  }
  while (read_ < text.size()) {
    const std::size_t newline = text.find('\n', read_);
    // A line still without its newline waits for a later call, so no token is taken half written.
    if (newline == std::string_view::npos) break;
    const std::string_view line = text.substr(read_, newline - read_);
    if (read_ == 0) firstLine_ = text.substr(0, newline + 1);
    read_ = newline + 1;
    // The recorder writes a key a line, its token first; seed, fields and endings are comments.
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos || line[first] == '#') continue;
    const std::size_t end = line.find_first_of(" \t\r", first);
    keys_.push_back(RecordedKey{std::string(line.substr(first, end - first)), KeyLineTime(line)});
  }
}
