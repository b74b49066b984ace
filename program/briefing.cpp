#include "program/briefing.h"

#include <string>

bool ShowBriefing(const Exercise& exercise, std::FILE* in, std::FILE* out) {
  std::string text = "\n";
  if (!exercise.briefing.empty() || !exercise.title.empty()) {
    // Each line of the briefing indented as the title is.
    std::string line;
    const std::string told =
        exercise.title.empty() ? exercise.briefing : exercise.title + "\n\n" + exercise.briefing;
    for (const char c : told + "\n") {
      if (c == '\n') {
        text += line.empty() ? "\n" : "  " + line + "\n";
        line.clear();
      } else {
        // The instructor's text goes to a terminal: no control character reaches it.
        const auto byte = static_cast<unsigned char>(c);
        line += byte < 0x20 || byte == 0x7f ? ' ' : c;
      }
    }
    text += "\n";
  }
  text += "  Нажмите Enter, чтобы начать.\n";
  std::fputs(text.c_str(), out);
  std::fflush(out);
  for (;;) {
    const int c = std::fgetc(in);
    if (c == EOF) return false;
    if (c == '\n') return true;
  }
}
