#pragma once

#include <string>

#include "frame/play_session.h"

// How a recorded session ended, as its recording's last line "# ended: ..." says it to an
// instructor: "end" after End, "window" when End was pressed on the notice of a window too small
// to show the game, "error: MESSAGE" when the game could not go on, "signal N" when a signal ended
// the program (written by its handler).
inline std::string SessionEnding(const SessionResult& result) {
  switch (result.ending) {
    case SessionResult::Ending::kEnd:
      return "end";
    case SessionResult::Ending::kScriptEnded:
      return "script";
    case SessionResult::Ending::kFatal:
      // The one leave at once without a message is End on the size notice.
      return result.message.empty() ? "window" : "error: " + result.message;
  }
  return "end";
}

inline std::string SignalEnding(int signal) {
  return "signal " + std::to_string(signal);
}
