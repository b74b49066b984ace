#include "report/scan_screen.h"

#include "console/console.h"
#include "console/text_layout.h"
#include "report/report_screen.h"

namespace {

// The day's three scans of a square run the row counter on to 30 before it starts again.
constexpr int kDayRows = 30;

}  // namespace

void ScanScreen::ScanStarts(int square) {
  square_ = square;
  // The night's table puts each square's figures under its letter.
  if (purpose_ == ScanPurpose::kScoring) column_ = 10 * square + 5;
}

int ScanScreen::CountersColumn() const {
  return purpose_ == ScanPurpose::kMaxima ? 20 : 10 * square_ + 12;
}

void ScanScreen::WriteCounters() const {
  MoveCursor(CountersColumn(), kProgressRow);
  WriteInColours(FormatInt(rowCounter_, 3) + FormatInt(columnCounter_, 3), kCounterColours);
  UseColours(kAnswerColours);
}

void ScanScreen::PointCounted(int columnCounter) {
  columnCounter_ = columnCounter;
  WriteCounters();
}

void ScanScreen::RowCounted() {
  ++rowCounter_;
  if (purpose_ != ScanPurpose::kMaxima) {
    BlankArea({10 * square_ + 1, kProgressRow, 10 * square_ + 11, kProgressRow}, kAnswerColours);
    WriteCounters();
  }
  // The scans never wait for a key, so the terminal is shown the counters row by row.
  PresentScreen();
}

void ScanScreen::ScanDone(const SquareCounts& counts) {
  switch (purpose_) {
    case ScanPurpose::kScoring:
    case ScanPurpose::kTable:
      // Each point is 2 % of the square.
      WriteAt(column_, 19, FormatInt(counts.n0 * 2, 10));
      WriteAt(column_, 20, FormatInt(counts.n1 * 2, 10));
      WriteAt(column_, 21, FormatInt(counts.n2 * 2, 10));
      rowCounter_ = 0;
      break;
    case ScanPurpose::kBadness:
      if (rowCounter_ >= kDayRows) rowCounter_ = 0;
      break;
    case ScanPurpose::kMaxima:
      break;
  }
}

void ScanScreen::BadnessKnown(int square, int badness) {
  WriteAt(10 * square + 7, 16, FormatInt(badness, 10));
}
