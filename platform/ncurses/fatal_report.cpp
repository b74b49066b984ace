/*
 * Restores the terminal before printing the error's message, if any, and returns its status.
 */
#include "platform/ncurses/fatal_report.h"

int ReportFatalError(Terminal& terminal, const FatalError& error, std::FILE* out) {
  terminal.Restore();
  if (*error.what() != '\0') {
    std::fprintf(out, "krenot: %s\n", error.what());
    std::fflush(out);
  }
  return error.status();
}
