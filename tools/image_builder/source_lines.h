#pragma once

#include <string>
#include <vector>

// The lines of a source file: '\n' ends a line, a '\r' before it is dropped, and a final line
// break does not open another line.
inline std::vector<std::string> SplitSourceLines(const std::string& contents) {
  std::vector<std::string> lines;
  std::string current;
  bool open = false;
  for (const char c : contents) {
    if (c == '\n') {
      if (!current.empty() && current.back() == '\r') current.pop_back();
      lines.push_back(current);
      current.clear();
      open = false;
    } else {
      current.push_back(c);
      open = true;
    }
  }
  if (open) {
    if (current.back() == '\r') current.pop_back();
    lines.push_back(current);
  }
  return lines;
}

// "FILE:LINE: ", the start of an error message about a source line.
inline std::string SourceWhere(const std::string& name, std::size_t line) {
  return name + ":" + std::to_string(line) + ": ";
}
