/*
 * Turns the raw scores of a report into the points shown on screen and tells whether they reach an
 * item's maximum.
 */
#include "report/item_points.h"

#include "console/console.h"

std::string MaximumText(int item) {
  return std::to_string(kItemMaxima[item]);
}

Real TomorrowShownPoints(Real s5) {
  return 5 * s5;
}

OneBased<Real, kReportItemCount> ShownPoints(const ReportWork& work) {
  // Only item 5 is rescaled: an s5 of 1.5 is shown as 7.5.
  return {{{work.s1, work.s2, work.s3, work.s4, TomorrowShownPoints(work.s5)}}};
}

bool FullPoints(int item, Real shownPoints) {
  // Comparing the texts ties the result to what is displayed: 5.998 out of 6 reads "6.00" and
  // counts as full, 5.98 does not.
  return FormatReal(shownPoints, 0, kScoreDecimals) ==
         FormatReal(kItemMaxima[item], 0, kScoreDecimals);
}
