#pragma once

#include <functional>
#include <string>

// A class's folder of recordings debriefed into the folder output: the trainees replayed in
// worker processes (forked from this one, which must not be playing nor run other threads),
// each writing its page, then the index and the grades beside them. Every problem is said to
// say as one line; the status is 0, 2 for a folder without recordings or an output that may not
// be written, kOutputFailedStatus for a page that could not be.
int DebriefClass(const std::string& folder, const std::string& output, int jobs,
                 const std::function<void(const std::string&)>& say);
