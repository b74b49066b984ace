#pragma once

#include "report/square_scan.h"

// What the screen shows while the scans run: the progress counters on row 23 in light red on
// blue, and the figures of each scan as they come.
enum class ScanPurpose {
  kScoring,  // the night: the square's three percentages under its letter
  kTable,    // tomorrow: the three percentages in a column the item chooses
  kBadness,  // the day: each square's badness once its three scans are done
  kMaxima,   // the maxima: the counters only
};

class ScanScreen : public ScanWatcher {
 public:
  // The square decides where the counters stand (the maxima keep theirs at column 20).
  explicit ScanScreen(ScanPurpose purpose, int square = 1) : purpose_(purpose), square_(square) {}

  void TabulateIn(int column) { column_ = column; }

  void ScanStarts(int square) override;
  void PointCounted(int columnCounter) override;
  void RowCounted() override;
  void ScanDone(const SquareCounts& counts) override;
  void BadnessKnown(int square, int badness) override;

 private:
  int CountersColumn() const;
  void WriteCounters() const;

  ScanPurpose purpose_;
  int square_;
  int column_ = 0;
  int rowCounter_ = 0;
  int columnCounter_ = 0;
};
