#include "console/main_menu.h"
#include "frame/game.h"

namespace {

struct ItemData {
  const char* name;
  const char* description;
  int foreground;
  int background;
};

// Names keep their trailing blanks: the bar's slots are laid out from their lengths.
constexpr ItemData kItems[9] = {
    {"Сервис", "ВЫЗВАТЬ СЛУЖЕБНУЮ ПРОГРАММУ", 0, 4},
    {"Справка", "ПОЛУЧИТЬ СПРАВКУ", 15, 1},
    {"Метео ", "ЗАПРОСИТЬ МЕТЕОСВОДКУ", 12, 1},
    {"С С К   ", "ОБРАТИТЬСЯ К ССК", 10, 0},
    {"П С К   ", "ИСПОЛЬЗОВАТЬ ПСК", 14, 5},
    {"Ремонт ", "НАПРАВИТЬ РЕМОНТНУЮ БРИГАДУ", 1, 3},
    {"Связь ", "УСТАНОВИТЬ СВЯЗЬ С ПРЕДПРИЯТИЕМ", 15, 6},
    {"С Э С   ", "ПРЕДСТАВИТЬ СПРАВКУ СЭС ОБ ЭКОЛОГИЧЕСКОЙ ОБСТАНОВКЕ", 14, 4},
    {"Перерыв ", "ВРЕМЕННО ПРЕРВАТЬ СВОЮ РАБОТУ", 4, 7},
};

}  // namespace

void BuildMainMenu() {
  MainMenuSpec = BarMenuSpec{};
  MainMenuSpec.title = " Что Вы намерены сделать сейчас ?";
  MainMenuSpec.count = 9;
  for (int j = 1; j <= 9; ++j) {
    BarMenuItem& item = MainMenuSpec.items[j];
    item.name = kItems[j - 1].name;
    item.description = kItems[j - 1].description;
    item.foreground = kItems[j - 1].foreground;
    item.background = kItems[j - 1].background;
  }
  MainMenuSpec.x1 = 18;
  MainMenuSpec.x2 = 70;
  MainMenuSpec.y1 = 9;
  MainMenuSpec.y2 = 19;
  MainMenuSpec.colours = kStandardColours;
}
