/*
 * Works out the concentrations that scaled emissions cause and shows them either for one picked
 * point or for the centres of six city squares. Both displays share one calculation, which depends
 * on the scale passed in and on the current weather, so the weather has to be chosen before either
 * is called. Each display tells the watcher its text, then charges the same time and redraws the
 * clock.
 */
#include "analysis/field_tables.h"

#include <string>
#include <utility>

#include "console/boxes.h"
#include "console/city_map.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/scoped_screen.h"
#include "console/screen_rows.h"
#include "console/status_clock.h"
#include "console/text_layout.h"
#include "console/text_window.h"
#include "run/selections.h"
#include "run/shown_telling.h"
#include "run/time_charging.h"

namespace {

constexpr int kFieldCost = 20;
// One column less than the 71-column window, so the rule ends short of the right edge and does not
// wrap.
constexpr int kTableWidth = 70;
constexpr int kProgram = 1;

std::string ConcentrationLine(int j, Real value) {
  return "         " + World.ingredients[j].name + " - " + FormatReal(value, 6, 4);
}

}  // namespace

Concentrations FieldFromScaledEmissions(Real x, Real y, const EmissionScale& scale) {
  const DilutionFactors factors = Dispersion(x, y);
  Concentrations field;
  for (int j = 1; j <= kIngredientCount; ++j) {
    field[j] = 0;
    // A scale of 1 keeps the passport emission and 0 removes the source: an emission of 200, a
    // factor of 0.001 and a scale of 0.5 add 0.1.
    for (int i = 1; i <= kSourceCount; ++i)
      field[j] = (World.sources[i].emission[j] * factors[i]) * scale[i] + field[j];
  }
  return field;
}

void ShowPointField(int menuTop, const EmissionScale& scale, const std::string& choice,
                    GameWatcher& watcher) {
  {
    // The map is put away before the box opens, so the box lies over the earlier screen; the
    // picked point remains in CursorX and CursorY.
    const ScopedScreen saved;
    ShowGameMap();
    PickOnGameMap("Укажите точку,для которой расcчитать концентрацию", kPickPoint);
  }
  const Concentrations field = FieldFromScaledEmissions(CursorX, CursorY, scale);
  const InfoBoxSpec box = MakeInfoBox(
      {7, menuTop + 2, 60, menuTop + 11}, "",
      {
          "      При заданных вами условиях в точке города",
          "    с координатами X=" + FormatInt(CursorX, 3) + " И Y=" + FormatInt(CursorY, 3),
          "    концентрации ингредиентов окажутся следующими",
          ConcentrationLine(1, field[1]),
          ConcentrationLine(2, field[2]),
          ConcentrationLine(3, field[3]),
          ConcentrationLine(4, field[4]),
          ConcentrationLine(5, field[5]),
      });
  TellProgramAnswer(
      watcher, kProgram,
      choice + "; в точке X=" + std::to_string(CursorX) + ", Y=" + std::to_string(CursorY),
      BoxLines(box));
  InfoBox(box);
  ChargeTime(kFieldCost);
  ShowClock();
}

void ShowSquaresField(int menuTop, const EmissionScale& scale, const std::string& choice,
                      GameWatcher& watcher) {
  {
    const ScopedScreen saved;
    // The output menu passes a top row of 10 to 12, so the window ends at row 25 at the lowest,
    // the bottom of the screen.
    SetWindow(5, menuTop + 3, 75, menuTop + 13);
    SetColours(kYellowOnBlack);
    ClearWindow();
    WriteAt(6, 1, "Таблица показаний ингредиентов во всех квадратах города");
    const std::string rule(kTableWidth, '-');
    WriteAt(1, 2, rule);
    std::string heading = "│   X  │   Y  │";
    for (int j = 1; j <= kIngredientCount; ++j) heading += World.ingredients[j].name + "│";
    WriteAt(1, 3, heading);
    WriteAt(1, 4, rule);
    // Column by column, south before north.
    for (int ix = 1; ix <= 3; ++ix) {
      for (int iy = 1; iy <= 2; ++iy) {
        const int x = (ix - 1) * 10 + 5;
        const int y = (iy - 1) * 10 + 5;
        const Concentrations field = FieldFromScaledEmissions(x, y, scale);
        // Two rows for each ix, below the four heading rows: ix = 2, iy = 1 is the centre 15, 5 on
        // row 7, and the last square takes row 10.
        WriteAt(1, (ix - 1) * 2 + iy + 4, "│" + FormatInt(x, 5) + " │" + FormatInt(y, 5) + " │");
        for (int j = 1; j <= kIngredientCount; ++j) {
          // A value equal to the MPC is not above it.
          const bool above = field[j] > World.ingredients[j].mpc;
          WriteInColours(FormatReal(field[j], 8, 4), above ? kRedOnBlack : kYellowOnBlack);
          WriteText("  │");
        }
      }
    }
    ScreenRows rows = ReadScreenRows({5, menuTop + 3, 75, menuTop + 13});
    TellProgramAnswer(watcher, kProgram, choice + "; по квадратам", std::move(rows.lines),
                      std::move(rows.alarms));
    ReadKey();
  }
  ChargeTime(kFieldCost);
  ShowClock();
}
