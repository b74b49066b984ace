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

// Where a class's pages may go: a folder that does not exist yet, or one that holds nothing but
// the pages of an earlier class (the index and the trainees' pages, each with its maker's mark,
// and the grades' CSV), which the new ones replace. Nothing when it may; otherwise the problem
// as one line naming the folder. earlier receives the names of the earlier class's files.
std::optional<std::string> ClassOutputProblem(const std::string& folder,
                                              std::vector<std::string>& earlier);
