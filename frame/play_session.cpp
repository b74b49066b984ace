/*
 * Plays one game on a borrowed terminal and turns its return, an exhausted script or a fatal error
 * into a SessionResult.
 */
#include "frame/play_session.h"

#include "console/console.h"
#include "console/screen_image.h"
#include "platform/fatal.h"
#include "platform/scripted_terminal.h"

SessionResult PlaySession(Terminal& terminal, const GameOptions& options) {
  Terminal* const before = AttachedTerminal();
  AttachTerminal(&terminal);
  SessionResult result;
  try {
    // A data file that cannot be read stops the session before its first screen.
    CheckScreenImages();
    result.status = RunGame(options);
  } catch (const ScriptEnded&) {
    result.ending = SessionResult::Ending::kScriptEnded;
    result.status = 0;
  } catch (const FatalError& error) {
    // LeaveAtOnce arrives here too, with an empty message, so a caller tells it from a failure by
    // that.
    result.ending = SessionResult::Ending::kFatal;
    result.status = error.status();
    result.message = error.what();
  }
  AttachTerminal(before);
  return result;
}
