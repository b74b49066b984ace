/*
 * Builds a fresh menu spec, then appends the item table in order, since RunAction picks its case
 * by an item's position there.
 */
#include "console/main_menu.h"
#include "frame/game.h"
#include "frame/main_menu_items.h"
#include "run/selections.h"

void BuildMainMenu() {
  MainMenuSpec = MakeBarMenu(" Что Вы намерены сделать сейчас ?", {18, 9, 70, 19}, {});
  for (int i = 1; i <= kMainMenuItems.size; ++i) {
    const MainMenuEntry& item = kMainMenuItems[i];
    MainMenuSpec.items[++MainMenuSpec.count] = {item.foreground, item.background, item.name,
                                                item.description};
  }
}
