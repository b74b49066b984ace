/*
 * Offers the analysis programs in a menu and starts the one picked. ServiceMenu passes
 * RunActionMenu a callback, which hands the item number and the caller's watcher on to RunProgram.
 */
#include "analysis/service_menu.h"

#include "analysis/programs.h"
#include "console/popup_menu.h"
#include "run/action_menu.h"

namespace {

void RunProgram(int item, GameWatcher& watcher) {
  // The case numbers follow the order of the names in ServiceMenu's list, so the two must change
  // together.
  switch (item) {
    case 1:
      FieldFromEmissions(watcher);
      break;
    case 2:
      FieldInterpolation(watcher);
      break;
    case 3:
      AirQualityForecast(watcher);
      break;
    case 4:
      SourceDetection(watcher);
      break;
    case 5:
      ArchiveMenu(watcher);
      break;
    default:
      break;
  }
}

}  // namespace

void ServiceMenu(GameWatcher& watcher) {
  // The top of the programs: a visit that ran nothing costs time too.
  RunActionMenu(MakeMenu("ВЫЗЫВАЙТЕ ПРОГРАММУ", {9, 4, 75, 10},
                         {kProgramNames[1], kProgramNames[2], kProgramNames[3], kProgramNames[4],
                          kProgramNames[5]}),
                {}, [&watcher](int item) { RunProgram(item, watcher); });
}
