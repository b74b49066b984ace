#include "world/world_state.h"

WorldState World;
std::int32_t RandomSeed = 0;
Real AverageGrade = 0;

std::int32_t LastKey = 0;
std::int32_t MainMenuItem = 0;
std::int32_t MenuChoice = 0;
std::int32_t MenuChoice2 = 0;
std::int32_t BreakChoice = 0;
std::int32_t SelectedLab = 0;
std::int32_t SelectedSource = 0;
std::int32_t CursorX = 0;
std::int32_t CursorY = 0;

void ResetWorldGlobals() {
  World = WorldState{};
  RandomSeed = 0;
  AverageGrade = 0;
  LastKey = 0;
  MainMenuItem = 0;
  MenuChoice = 0;
  MenuChoice2 = 0;
  BreakChoice = 0;
  SelectedLab = 0;
  SelectedSource = 0;
  CursorX = 0;
  CursorY = 0;
}
