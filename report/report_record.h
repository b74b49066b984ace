#pragma once

#include <cstdint>

#include "report/grades.h"
#include "report/report_truth.h"
#include "report/square_scan.h"
#include "world/dispersion.h"
#include "world/world_state.h"

// The working values of one report, passed from item to item; nothing of them outlives it
// unless the game's watcher is told them.
struct ReportWork {
  Real s1 = 0;
  Real s2 = 0;
  Real s3 = 0;
  Real s4 = 0;
  Real s5 = 0;
  // DayPercent: the running percentage of the maximum.
  Real dayPercent = 0;
  // Item 2's answer: 1 "НОРМА", 2..7 squares A..F.
  int worstSquareAnswer = 1;
  // The square (1..6) that items 3 and 5 examine.
  int square = 1;

  // What the items asked and found: the answers beside the truth they were scored against.
  SquareAnswers nightAnswers;
  SquareTable night;
  BadnessTable badness;
  int ingredientAnswer = 1;
  Concentrations maxima;
  // Item 4's menu answer (1..3) and, for the two lists, each enterprise's answer.
  int enterprisesAnswer = 1;
  EnterpriseAnswers enterpriseAnswers;
  // Item 5's two prevailing classes (1..3) and the forecast scans they were scored against.
  int presentAnswer = 1;
  int passportAnswer = 1;
  SquareCounts present;
  SquareCounts passport;
};

// One day's report as scored, told before its closing key is read, while the world is still
// that of the ending day.
struct DayReport {
  std::int32_t day = 0;
  ReportWork work;
  Real averageGrade = 0;
  // The generator as the report found it: item 3 draws its square from it when item 2 called
  // the city normal, so another set of answers to the same day can be scored as the game would.
  std::int32_t randomSeedAtStart = 0;
};
