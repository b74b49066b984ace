/*
 * Writes text to a file or standard output and keeps the first error in the ToolOutput itself.
 * Callers can Put piece after piece without checks and ask Finish once at the end.
 */
#include "program/tool_output.h"

#include <cerrno>
#include <cstring>

#include "platform/message_text.h"

ToolOutput StandardOutput() {
  return ToolOutput{stdout, 0};
}

ToolOutput OutputFile(const std::string& path) {
  ToolOutput out{std::fopen(path.c_str(), "wb"), 0};
  if (out.file == nullptr) out.error = errno;
  return out;
}

void Put(ToolOutput& out, std::string_view text) {
  if (out.file == nullptr || out.error != 0 || text.empty()) return;
  // EIO stands in when errno is 0, so that a short write still leaves a nonzero error.
  if (std::fwrite(text.data(), 1, text.size(), out.file) != text.size())
    out.error = errno != 0 ? errno : EIO;
}

bool Finish(ToolOutput& out) {
  if (out.file == nullptr) return out.error == 0;
  // Buffered text may fail only here or in fclose, after fwrite has accepted it.
  if (std::fflush(out.file) != 0 && out.error == 0) out.error = errno != 0 ? errno : EIO;
  if (out.file != stdout) {
    if (std::fclose(out.file) != 0 && out.error == 0) out.error = errno != 0 ? errno : EIO;
    // A second Finish then does not close the file again.
    out.file = nullptr;
  }
  return out.error == 0;
}

std::string OutputProblemText(const ToolOutput& out, const std::string& name) {
  return "cannot write " + name + ": " + std::strerror(out.error != 0 ? out.error : EIO);
}
