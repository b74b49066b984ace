/*
 * Checks that a fatal error is reported in the right order: the terminal is given back once, then
 * at most one line is printed, and the error's status is returned. The watching terminal holds the
 * same temporary file the report is written to, so at the moment of Restore it can tell whether
 * printing had begun. Contents reads the file back afterwards.
 */
#include "platform/ncurses/fatal_report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Records whether anything had been printed when the terminal was given back.
class RestoreWatcher : public Terminal {
 public:
  explicit RestoreWatcher(std::FILE* out) : out_(out) {}
  void Present(const ScreenFrame&) override {}
  KeyPress ReadKey() override { return {}; }
  TimeOfDay Now() override { return {}; }
  void Restore() override {
    ++restores;
    // The position counts text still in the stream's buffer too, so printing is noticed without a
    // flush.
    printedBefore = std::ftell(out_) > 0;
  }
  int restores = 0;
  bool printedBefore = false;

 private:
  std::FILE* out_;
};

std::string Contents(std::FILE* file) {
  // Besides going back to the start, this is the repositioning C requires between writing a stream
  // and reading it.
  std::rewind(file);
  std::string text;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, file) != nullptr) text += buffer;
  return text;
}

TEST(FatalReport, RestoresTheTerminalBeforePrintingOneLine) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  RestoreWatcher terminal(out);
  const int status =
      ReportFatalError(terminal, FatalError("cannot read the data file 'Karta.Col'"), out);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(terminal.restores, 1);
  EXPECT_FALSE(terminal.printedBefore);
  EXPECT_EQ(Contents(out), "krenot: cannot read the data file 'Karta.Col'\n");
  std::fclose(out);
}

TEST(FatalReport, PassesTheErrorsOwnStatusOn) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  RestoreWatcher terminal(out);
  EXPECT_EQ(ReportFatalError(terminal, FatalError("out of memory", 3), out), 3);
  std::fclose(out);
}

TEST(FatalReport, LeavingAtOnceRestoresTheTerminalAndPrintsNothing) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  RestoreWatcher terminal(out);
  try {
    // Leaves by throwing a FatalError. Should it return instead, restores would stay 0 and the
    // check below would fail.
    LeaveAtOnce(0);
  } catch (const FatalError& leaving) {
    EXPECT_EQ(ReportFatalError(terminal, leaving, out), 0);
  }
  EXPECT_EQ(terminal.restores, 1);
  EXPECT_EQ(Contents(out), "");
  std::fclose(out);
}

}  // namespace
