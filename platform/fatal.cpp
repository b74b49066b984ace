/*
 * Throws rather than exits, so PlaySession can still reattach the terminal.
 */
#include "platform/fatal.h"

void Fatal(const std::string& message, int status) {
  throw FatalError(message, status);
}

void LeaveAtOnce(int status) {
  throw FatalError("", status);
}
