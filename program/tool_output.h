#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// What a tool writes, to standard output or to a file, and whether all of it got there: a full
// disk must not pass for a finished page.

// The status a tool exits with when its output could not be written.
inline constexpr int kOutputFailedStatus = 3;

struct ToolOutput {
  std::FILE* file = nullptr;
  // The system's error number of the first write that failed; 0 while every one went through.
  int error = 0;
};

// Standard output.
ToolOutput StandardOutput();
// The file, created or emptied; error set when it cannot be opened.
ToolOutput OutputFile(const std::string& path);
// Writes text, unless an earlier write failed.
void Put(ToolOutput& out, std::string_view text);
// Flushes the output and closes it, unless it is standard output. True when every write went
// through; otherwise error says why.
bool Finish(ToolOutput& out);
// "cannot write NAME: REASON", NAME the file's quoted name or "standard output".
std::string OutputProblemText(const ToolOutput& out, const std::string& name);
