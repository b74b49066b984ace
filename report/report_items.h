#pragma once

#include "world/world_state.h"

// The working values of one report, passed from item to item; nothing of them outlives it.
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
};

// The five items, each drawn over the report's background and ended by the trainee's key.
void ReportPastNight(ReportWork& work);
void ReportWorstSquare(ReportWork& work);
void ReportWorstIngredient(ReportWork& work);
void ReportEnterprises(ReportWork& work);
void ReportTomorrow(ReportWork& work);
