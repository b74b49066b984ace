/*
 * Holds the trainee's choices and the main menu's definition as globals, and puts them back to
 * their starting values together with the world and the console.
 */
#include "run/selections.h"

#include "console/city_map.h"
#include "console/console.h"
#include "console/text_window.h"
#include "exercise/exercise_game.h"
#include "world/world_state.h"

std::int32_t LastKey = 0;
std::int32_t MainMenuItem = 0;
std::int32_t MenuChoice = 0;
std::int32_t MenuChoice2 = 0;
std::int32_t BreakChoice = 0;
std::int32_t SelectedLab = 0;
std::int32_t SelectedSource = 0;
std::int32_t CursorX = 0;
std::int32_t CursorY = 0;

BarMenuSpec MainMenuSpec;

void ResetRun() {
  ResetWorldGlobals();
  LastKey = 0;
  MainMenuItem = 0;
  MenuChoice = 0;
  MenuChoice2 = 0;
  BreakChoice = 0;
  SelectedLab = 0;
  SelectedSource = 0;
  CursorX = 0;
  CursorY = 0;
  // This empties the menu's definition too, so it has to be filled again after every reset.
  MainMenuSpec = BarMenuSpec{};
  ResetTextWindows();
  ShowHelpLine(true);
  StopExerciseGame();
}

MapPick PickOnGameMap(const std::string& prompt, MapKindSet accepted) {
  ShowMapPrompt(prompt);
  const MapPick pick = PickOnMap(accepted);
  CursorX = pick.x;
  CursorY = pick.y;
  return pick;
}

void ShowGameMap() {
  // Item 0, as a reset leaves it, fails the range test, and the map is then shown with a null
  // item.
  const bool chosen = MainMenuItem >= 1 && MainMenuItem <= MainMenuSpec.count;
  ShowMap(chosen ? &MainMenuSpec.items[MainMenuItem] : nullptr);
}
