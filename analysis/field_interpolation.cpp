/*
 * Gives the trainee an estimate of the pollution at a chosen point and time of today. The time is
 * asked first and checked against the game clock: a later moment gets a refusal, any other leads
 * on to the map and then to the estimates. The picked point travels through the shared CursorX and
 * CursorY, so the map step has to come before the field is computed. Both outcomes charge time,
 * the refusal less than the estimate, and the clock is redrawn at the end.
 */
#include <cstdint>
#include <string>
#include <utility>

#include "analysis/programs.h"
#include "console/boxes.h"
#include "console/city_map.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/number_entry.h"
#include "console/scoped_screen.h"
#include "console/screen_rows.h"
#include "console/status_clock.h"
#include "console/text_layout.h"
#include "console/text_window.h"
#include "run/selections.h"
#include "run/shown_telling.h"
#include "run/time_charging.h"
#include "world/dispersion.h"
#include "world/random_real.h"
#include "world/world_state.h"

// The interpolation is simulated: the truth at the point and moment, blurred per ingredient by
// the method's error of up to 10 %. The stations themselves are not consulted.

namespace {

constexpr int kEstimateCost = 20;
constexpr int kRefusalCost = 5;
constexpr int kProgram = 2;

struct Moment {
  std::int32_t hours = 0;
  std::int32_t minutes = 0;
};

Moment AskMoment() {
  const ScopedScreen saved;
  SetWindow(10, 7, 70, 9);
  SetColours(kYellowOnBlack);
  ClearWindow();
  WriteAt(1, 1, "       Укажите время,в которое Вы хотите");
  WriteAt(1, 2, "       получить интерполяцию поля загрязнения");
  WriteAt(27, 3, "     час    мин");
  Moment moment;
  // The entry fields are placed relative to the small window set above: column 29, row 3 is screen
  // column 38, row 9. The window may be widened again only after both numbers are in.
  moment.hours = EnterNumber(7, {.x = 29, .y = 3, .width = 2, .max = 24}).value;
  moment.minutes = EnterNumber(0, {.x = 36, .y = 3, .width = 2, .max = 60}).value;
  SetWindow(kWholeScreen);
  return moment;
}

void PickPoint() {
  const ScopedScreen saved;
  ShowGameMap();
  SetWindow(kWholeScreen);
  SetColours(kYellowOnBlack);
  MoveCursor(1, 25);
  ClearToEndOfLine();
  PickOnGameMap("Укажите точку города,для которой следует провести интерполяцию", kPickPoint);
}

void ShowEstimate(const Moment& moment, const Concentrations& field) {
  SetWindow(10, 7, 70, 15);
  SetColours(kYellowOnBlack);
  ClearWindow();
  WriteAt(1, 1,
          "    По имеющимся данным на " + FormatInt(moment.hours, 4) + "  час.  " +
              FormatInt(moment.minutes, 2) + " мин. метод ");
  WriteAt(1, 2,
          "  интерполяции дает в точке с координатами X=" + FormatInt(CursorX, 2) +
              " и Y=" + FormatInt(CursorY, 2));
  WriteAt(1, 3, "  следующие концентрации ингредиентов");
  for (int j = 1; j <= kIngredientCount; ++j) {
    WriteAt(10, 3 + j, World.ingredients[j].name + "-");
    // The estimate, not the truth, is held against the MPC.
    const bool above = field[j] > World.ingredients[j].mpc;
    WriteInColours(FormatReal(field[j], 6, 4), above ? kRedOnBlack : kYellowOnBlack);
  }
}

// No readings exist yet for a moment still to come.
std::string MomentChoice(const Moment& moment) {
  return "на " + ClockWords(moment.hours * 60 + moment.minutes);
}

void Refuse(const Moment& moment, GameWatcher& watcher) {
  const InfoBoxSpec box =
      MakeInfoBox({9, 7, 60, 11}, "",
                  {"Поскольку указанный Вами момент еще не наступил,",
                   "показаний станций контроля нет,а поэтому невоз-", "можна и интерполяция"});
  TellRefusal(watcher, BoxLines(box), kProgram, MomentChoice(moment));
  InfoBox(box);
  ChargeTime(kRefusalCost);
}

void Interpolate(const Moment& moment, std::int32_t t, GameWatcher& watcher) {
  PickPoint();
  {
    const ScopedScreen saved;
    Concentrations field = ConcentrationAt(CursorX, CursorY, t);
    // One draw per ingredient, in ingredient order.
    for (int j = 1; j <= kIngredientCount; ++j) {
      const Real r = RandomReal();
      // With r from 0 to 1 the factor runs from 0.9 to 1.1. A true value of 0.48 and r = 0.75 give
      // a factor of 1.05 and an estimate of 0.504, which shows red against an MPC of 0.5 although
      // the truth is below it.
      field[j] = (r * 0.2 + 0.9) * field[j];
    }
    ShowEstimate(moment, field);
    // Same rectangle as the estimate's window, in whole-screen coordinates; it has to be read
    // before the scope ends and puts the old picture back.
    ScreenRows rows = ReadScreenRows({10, 7, 70, 15});
    TellProgramAnswer(watcher, kProgram,
                      MomentChoice(moment) + " в точке X=" + std::to_string(CursorX) +
                          ", Y=" + std::to_string(CursorY),
                      std::move(rows.lines), std::move(rows.alarms));
    ReadKey();
    SetWindow(kWholeScreen);
  }
  ChargeTime(kEstimateCost);
}

}  // namespace

void FieldInterpolation(GameWatcher& watcher) {
  const Moment moment = AskMoment();
  const std::int32_t t = moment.hours * 60 + moment.minutes;
  {
    const ScopedScreen saved;
    // The present minute itself is allowed: 9 h 30 min is minute 570, answered when the clock
    // stands at 570 and refused at 569.
    if (t > World.clock.minute) {
      Refuse(moment, watcher);
    } else {
      Interpolate(moment, t, watcher);
    }
  }
  // The restored screen still carries the old time.
  ShowClock();
}
