#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/recording_contents.h"
#include "program/exercise_setup.h"

// A recorded session to go on with (krenot --resume FILE [--at N]): the recording read and
// checked, and the keys to be played again played once headless, before the terminal is taken,
// so that a session that cannot go on is refused with the file as it was.
struct Resumption {
  RecordingContents recording;
  // The keys played again: all of them, or those before key N.
  std::vector<RecordedStep> replayed;
  // The exercise the recording carries, if any.
  ExerciseFile exercise;
};

// Reads the recording at path and plays its keys (at: those before key *at, counted from 1) on
// the game headless; the data folders are set. Refused, error saying why in one line: a file that
// is no recording or does not parse (its line), a session that ended with End when it is to go
// on from its end, an *at past its keys, keys that end the game before they are used up.
bool PrepareResumption(const std::string& path, std::optional<std::int64_t> at,
                       Resumption& resumption, std::string& error);

// The header of a new recording that goes on from this one: its own, the name replaced when one
// is given.
std::string ResumedHeader(const std::string& header, const std::optional<std::string>& name);

// The field line of a trainee's name, which comes first in a header.
std::string NameHeaderLine(const std::string& name);
