#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One trainee who plays a real session up to its first filed report, and how long the report
// takes to reach the instructor's page.

struct ReportScript {
  std::vector<std::string> tokens;   // every key, a repeat spelled out
  std::optional<std::int32_t> seed;  // from its seed line, for a lesson of that seed
  std::string exercise;              // else the shipped exercise it plays
};

// The keys of a key script or recording (snap and state dropped). The lesson it needs: the seed
// of its seed line, else exerciseName, else the file's name up to its first dot (the solutions
// in tests/exercise/solutions are named after their exercises).
std::optional<ReportScript> ReadReportScript(const std::string& path,
                                             const std::string& exerciseName, std::string& error);

struct ProbeServer {
  std::string url;
  std::string instructorKey;
  std::int64_t lesson = 0;
  std::string code;
};

// The number of the script's keys after which the server's replay shows the first day filed,
// found on the server itself by two trainees (the first steps through in chunks, the second
// key by key through the chunk that filed); nothing (with why) when the script files no day.
std::optional<std::size_t> KeysToFile(const ProbeServer& server, const ReportScript& script,
                                      const std::string& namePrefix, std::string& error);

struct ReportDelay {
  bool ok = false;
  std::string error;
  double ackToPageMs = 0;   // from the filing key's acknowledgement to the page showing the day
  double sendToPageMs = 0;  // from its sending
  int polls = 0;            // long polls that returned on the way
};

// A trainee plays keysToFile - 1 keys, waits for the replay to hold them, then presses the key
// that files the report while the instructor's long poll watches.
ReportDelay MeasureReportDelay(const ProbeServer& server, const ReportScript& script,
                               std::size_t keysToFile, const std::string& name);
