#include <cmath>
#include <string>

#include "analysis/field_tables.h"
#include "analysis/percentage_table.h"
#include "analysis/programs.h"
#include "analysis/weather_choice.h"
#include "console/popup_menu.h"
#include "run/action_menu.h"

// Three menus, one inside the other: the emission condition, the weather, the output. Each is
// shown again after its action until it is left with Esc, and what a menu sets (the scale, the
// weather) holds for everything asked from the menus below it.

namespace {

// The weather and output menus keep the mark as the menu above left it: each level charges its
// own 5 minutes when left idle.
const ActionMenuRules kInnerMenu = {.mark = TimeMark::kAsFound};

// The emissions chosen, in words: the percentages changed from 100, if any.
std::string EmissionWords(int condition, const EmissionScale& scale) {
  if (condition == 1) return "выбросы паспортные";
  std::string changed;
  for (int i = 1; i <= kSourceCount; ++i) {
    const long percent = std::lround(scale[i] * 100);
    if (percent == 100) continue;
    changed +=
        (changed.empty() ? "" : ", ") + std::to_string(i) + ": " + std::to_string(percent) + " %";
  }
  return changed.empty() ? "выбросы: все по 100 %"
                         : "выбросы предприятий " + changed + ", прочих 100 %";
}

// Each menu sits one row lower for every earlier choice of a second item.
void AskOutput(int condition, int weatherItem, const EmissionScale& scale,
               const std::string& choice, GameWatcher& watcher) {
  const int top = 8 + condition + weatherItem;
  const MenuSpec menu =
      MakeMenu("ВЫ ХОТИТЕ ПОЛУЧИТЬ КОНЦЕНТРАЦИЮ КАЖДОГО ИНГРEДИЕНТА", {12, top, 69, top + 3},
               {"В одной точке района города", "или в каждом квадрате"});
  RunActionMenu(menu, kInnerMenu, [&](int item) {
    if (item == 1) {
      ShowPointField(top, scale, choice, watcher);
    } else {
      ShowSquaresField(top, scale, choice, watcher);
    }
  });
}

void AskWeather(int condition, const EmissionScale& scale, GameWatcher& watcher) {
  const int top = condition == 1 ? 8 : 9;
  const MenuSpec menu =
      MakeMenu("ПРИ МЕТЕОУСЛОВИЯХ,СООТВЕТСТВУЮШИХ:", {11, top, 70, top + 3},
               {"Моменту времени текущих суток ", "Прогнозу на завтра,через 3 суток или 6"});
  RunActionMenu(menu, kInnerMenu, [&](int item) {
    // No weather, no question about point or squares, and no time charged.
    const std::int32_t t = ChooseFieldWeather(item, top, watcher);
    if (t == 0) return;
    AskOutput(condition, item, scale,
              EmissionWords(condition, scale) + "; " + FieldWeatherWords(item, t), watcher);
  });
}

}  // namespace

void FieldFromEmissions(GameWatcher& watcher) {
  // The mark is cleared again here: it tells whether this program has charged anything,
  // whatever ran before it.
  const MenuSpec menu = MakeMenu("ВЫ ХОТИТЕ ПОЛУЧИТЬ КОНЦЕНТРАЦИЮ ПРИ УСЛОВИИ,ЧТО:", {10, 6, 71, 9},
                                 {"У всех источников выбросы паспортные",
                                  "Паспортные выбросы отдельных источников Вы сейчас замените"});
  RunActionMenu(menu, {.mark = TimeMark::kCleared}, [&watcher](int item) {
    EmissionScale scale;
    if (item == 1) {
      for (int i = 1; i <= kSourceCount; ++i) scale[i] = 1.0;
    } else {
      scale = AskEmissionPercentages();
    }
    AskWeather(item, scale, watcher);
  });
}
