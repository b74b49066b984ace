/*
 * Checks the briefing shown before an exercise without a terminal: typed input is read from memory
 * and the output collected in memory, so a test can compare the whole text and whether play was
 * started.
 */
#include "program/briefing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

struct Told {
  bool started = false;
  std::string text;
};

Told Brief(const Exercise& exercise, const std::string& typed) {
  std::string input = typed;
  // fmemopen may refuse a size of zero, so an empty input passes the string's terminating null
  // byte.
  FILE* in = fmemopen(input.data(), input.size() + (input.empty() ? 1 : 0), "r");
  char* buffer = nullptr;
  std::size_t size = 0;
  FILE* out = open_memstream(&buffer, &size);
  Told told;
  told.started = ShowBriefing(exercise, in, out);
  // Closing flushes the stream and makes buffer and size final; the buffer is then ours to free.
  std::fclose(out);
  std::fclose(in);
  told.text.assign(buffer, size);
  std::free(buffer);
  return told;
}

}  // namespace

TEST(Briefing, TellsTheTitleAndEachLineOfTheBriefingThenWaitsForEnter) {
  Exercise e;
  e.title = "Авария";
  e.briefing = "Первая строка.\nВторая строка.";
  const Told told = Brief(e, "\n");
  EXPECT_TRUE(told.started);
  EXPECT_EQ(told.text,
            "\n  Авария\n\n  Первая строка.\n  Вторая строка.\n\n  Нажмите Enter, чтобы начать.\n");
  // A file's control characters never reach the terminal.
  e.title = "\x1b]0;x\x07Авария";
  EXPECT_EQ(Brief(e, "\n").text.find('\x1b'), std::string::npos);
  EXPECT_FALSE(Brief(e, "").started) << "nobody to play when the input has ended";
}
