/*
 * Rebuilds the control stations' readings for an hour of today and draws them as a table, one row
 * per station, with values above the MPC in red. Nothing is looked up in a record: a station's
 * health and its concentrations are both worked out again for minute t. The hour h only goes into
 * the texts.
 */
#include <string>
#include <utility>

#include "analysis/archive.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/screen_rows.h"
#include "console/text_layout.h"
#include "console/text_window.h"
#include "run/shown_telling.h"
#include "world/dispersion.h"
#include "world/predicates.h"
#include "world/world_state.h"

void ArchiveStationReadings(std::int32_t h, std::int32_t t, GameWatcher& watcher) {
  SetWindow(7, 13, 74, 22);
  SetColours(kYellowOnBlack);
  ClearWindow();
  WriteAt(5, 1, "В " + FormatInt(h, 2) + " час. показания ССК были:");
  WriteAt(1, 2, std::string(67, '-'));
  std::string header = "│НОМEР ССК │";
  for (int j = 1; j <= kIngredientCount; ++j) header += World.ingredients[j].name + "│";
  WriteAt(1, 3, header);
  WriteAt(1, 4, std::string(68, '-'));
  for (int s = 1; s <= kStationCount; ++s) {
    // Positions count from the window's corner, so station 1 on row 5 is screen row 17. The
    // closing rule is fixed on row 9, which leaves rows 5 to 8 for stations.
    WriteAt(1, s + 4, "│" + FormatInt(s, 6) + PadLeft("│", 5));
    // The same health test as the live readings, at the asked moment.
    if (!StationWorking(s, t)) {
      WriteText("СТАНЦИЯ НЕ ИСПРАВНА");
      continue;
    }
    const ControlStation& station = World.stations[s];
    const Concentrations c = ConcentrationAt(station.x, station.y, t);
    for (int j = 1; j <= kIngredientCount; ++j) {
      const bool above = c[j] > World.ingredients[j].mpc;
      WriteInColours(FormatReal(c[j], 6, 3), above ? kRedOnBlack : kYellowOnBlack);
      WriteText("    │");
    }
  }
  WriteAt(1, 9, std::string(67, '-'));
  ScreenRows rows = ReadScreenRows({7, 13, 74, 22});
  TellProgramAnswer(watcher, kArchiveProgram, ArchiveChoice("замеры ССК", h), std::move(rows.lines),
                    std::move(rows.alarms));
  ReadKey();
  SetWindow(kWholeScreen);
}
