#pragma once

#include <cstdint>
#include <string>

#include "console/city_map.h"
#include "console/main_menu.h"

// The trainee's current choices, shared by the game loop and the operations. They belong to the
// run of the game, not to the simulated city, and the toolkit neither reads nor writes them.
extern std::int32_t LastKey;
extern std::int32_t MainMenuItem;
extern std::int32_t MenuChoice;
extern std::int32_t MenuChoice2;
extern std::int32_t BreakChoice;
extern std::int32_t SelectedLab;
extern std::int32_t SelectedSource;
extern std::int32_t CursorX;
extern std::int32_t CursorY;

// The definition of the main menu, filled once at start-up.
extern BarMenuSpec MainMenuSpec;

// Everything a run starts from: the world, the choices, the main menu, the console and its
// saved screens. The game calls it before start-up, and the tests before each game.
void ResetRun();

// The map with the title line of the main-menu item last chosen.
void ShowGameMap();

// Every pick of the game: the prompt on row 24, the map cursor, and the cell picked kept in
// CursorX and CursorY.
MapPick PickOnGameMap(const std::string& prompt, MapKindSet accepted);
