#pragma once

#include <iosfwd>
#include <string>

// The bodies of krenot-class's internal subcommands, each run in a worker process of its own
// (the game's state is global): they read the data files from the tools' folders. The status is
// 0 when the answer was written, 2 for input that cannot be replayed (said on error), and
// kOutputFailedStatus when the output could not be written.

// A recording on in; its TraineeStatus as one line of JSON on out (a recording that cannot be
// replayed gives a status with failure set, and status 0 all the same).
int WorkerStatusMain(std::istream& in, std::ostream& out);
// A recording on in; its debrief page with the player on out, as `krenot-debrief SCRIPT` writes
// it, the trainee's name the recording carries naming the session.
int WorkerPageMain(std::istream& in, std::ostream& out, std::ostream& error);
int WorkerPageMain(std::istream& in, std::ostream& out);
// The class folder's pages, as `krenot-debrief --class folder -o output` writes them.
int WorkerClassMain(const std::string& folder, const std::string& output, std::ostream& error);
