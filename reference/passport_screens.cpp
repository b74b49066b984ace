/*
 * Shows two reference boxes: the data of a source the trainee picks on the map, and the limit
 * values of the ingredients. Both are shown inside a ScopedScreen and followed by
 * ChargeReferenceScreen. The charge comes after the scope has closed, since it redraws the clock
 * on the restored screen.
 */
#include "console/boxes.h"
#include "console/city_map.h"
#include "console/console.h"
#include "console/scoped_screen.h"
#include "console/text_layout.h"
#include "reference/reference_screens.h"
#include "reference/screen_cost.h"
#include "run/selections.h"
#include "world/world_state.h"

namespace {

// The coordinates come from CursorX and CursorY, not from the source's record, so the box has to
// be built while the cursor still stands where source i was picked.
InfoBoxSpec PassportBox(int i) {
  const EmissionSource& source = World.sources[i];
  InfoBoxSpec box =
      MakeInfoBox({7, 8, 60, 20}, "  Паспортные данные источника  N- " + FormatInt(i, 3),
                  {"  Координаты:  X=" + FormatInt(CursorX, 3) + ", Y=" + FormatInt(CursorY, 3),
                   "  Высота:  " + FormatReal(source.height, 3, 0) + " м",
                   "  Диаметр: " + FormatReal(source.diameter, 5, 2) + " м",
                   "  Скорость выхода:  " + FormatReal(source.exitSpeed, 6, 3) + " м/сек",
                   "  Температура смеси:  " + FormatReal(source.gasTemperature, 3, 0) + " град.",
                   "  Масса ингредиентов в смеси (грамм/куб.м): "});
  for (int j = 1; j <= kIngredientCount; ++j) {
    // count is the index of the last line used, so it is raised before the store.
    box.lines[++box.count] =
        "         " + World.ingredients[j].name + " - " + FormatReal(source.gasContent[j], 6, 1);
  }
  return box;
}

InfoBoxSpec MpcBox() {
  InfoBoxSpec box = MakeInfoBox({7, 9, 60, 15}, "ЗНАЧЕНИЯ ПДК ИНГРЕДИЕНТОВ:", {});
  for (int j = 1; j <= kIngredientCount; ++j) {
    const Ingredient& ingredient = World.ingredients[j];
    box.lines[++box.count] = "     " + ingredient.name + " - " + FormatReal(ingredient.mpc, 6, 3);
  }
  return box;
}

}  // namespace

void ShowPassportData() {
  // Declared outside the block because the choice must outlive the map's ScopedScreen.
  MapPick pick;
  {
    const ScopedScreen saved;
    ShowGameMap();
    pick = PickOnGameMap("УКАЖИТЕ ПРЕДПРИЯТИЕ,ЧЬИ ПАСПОРТНЫЕ ДАННЫЕ ВАС ИНТЕРЕСУЮТ ", kPickSource);
  }
  {
    // The box opens over the screen the trainee left, not over the map.
    const ScopedScreen saved;
    InfoBox(PassportBox(pick.index));
  }
  ChargeReferenceScreen();
}

void ShowMpcValues() {
  {
    const ScopedScreen saved;
    InfoBox(MpcBox());
  }
  ChargeReferenceScreen();
}
