#include "platform/fatal.h"

void Fatal(const std::string& message, int status) {
  throw FatalError(message, status);
}
