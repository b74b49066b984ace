#pragma once

#include "world/world_state.h"

// The simulation runs on the globals: a computation of another world (or of the same world at
// other minutes) borrows them, and they are given back as they were when it leaves its scope.
class BorrowedGlobals {
 public:
  BorrowedGlobals() : world_(World), seed_(RandomSeed), grade_(AverageGrade) {}
  ~BorrowedGlobals() {
    World = world_;
    RandomSeed = seed_;
    AverageGrade = grade_;
  }
  BorrowedGlobals(const BorrowedGlobals&) = delete;
  BorrowedGlobals& operator=(const BorrowedGlobals&) = delete;

 private:
  WorldState world_;
  std::int32_t seed_;
  Real grade_;
};
