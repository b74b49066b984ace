#pragma once

#include <string>

#include "report/report_record.h"
#include "world/one_based.h"
#include "world/world_state.h"

// The points each of the report's five items shows, and the most it can show. The report's
// screens and the debrief page both take them from here.

inline constexpr int kReportItemCount = 5;
// Items 1 and 2 out of 6, item 3 out of 5, item 4 out of 12, item 5 out of 10.
inline constexpr OneBased<int, kReportItemCount> kItemMaxima = {{{6, 6, 5, 12, 10}}};
// The maximum as its score line writes it.
std::string MaximumText(int item);

// Every score is shown with two decimals.
inline constexpr int kScoreDecimals = 2;

// Item 5 scores two halves of up to one point each and shows them five-fold, out of 10.
Real TomorrowShownPoints(Real s5);
// Items 1..5's points as their screens show them.
OneBased<Real, kReportItemCount> ShownPoints(const ReportWork& work);

// Whether the points reach the item's maximum as the screen shows them: a deduction too small to
// move the second decimal leaves the maximum on the screen, and so full points.
bool FullPoints(int item, Real shownPoints);
