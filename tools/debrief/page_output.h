#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where a page may be written. The page never replaces one of the recordings it is made from
// (the same file under any name: a link, another path), nor, unless forced, an existing file
// that is not an earlier debrief page: such a file may be a trainee's recording or anything else
// that the page would wipe out. An empty file holds nothing to lose; a device (/dev/null) is
// written to.

// True when the text begins as a debrief page does, its marker in its head.
bool IsDebriefPage(std::string_view text);

// Nothing when the page may go to output; otherwise the problem as one line naming the file.
std::optional<std::string> PageOutputProblem(const std::string& output,
                                             const std::vector<std::string>& recordings,
                                             bool force);
