#pragma once

#include <cstdint>

#include "console/colours.h"
#include "world/one_based.h"

// The main menu's nine items in their order on the bar, as BuildMainMenu puts them into
// MainMenuSpec; tools that name the trainee's actions read them here.
struct MainMenuEntry {
  // Colours of the description line and of the map's title line once the item is chosen.
  std::int32_t foreground;
  std::int32_t background;
  // Names keep their trailing blanks: the bar's slots are laid out from their lengths.
  const char* name;
  const char* description;
};

inline constexpr OneBased<MainMenuEntry, 9> kMainMenuItems = {{{
    {kBlack, kRed, "Сервис", "ВЫЗВАТЬ СЛУЖЕБНУЮ ПРОГРАММУ"},
    {kWhite, kBlue, "Справка", "ПОЛУЧИТЬ СПРАВКУ"},
    {kLightRed, kBlue, "Метео ", "ЗАПРОСИТЬ МЕТЕОСВОДКУ"},
    {kLightGreen, kBlack, "С С К   ", "ОБРАТИТЬСЯ К ССК"},
    {kYellow, kMagenta, "П С К   ", "ИСПОЛЬЗОВАТЬ ПСК"},
    {kBlue, kCyan, "Ремонт ", "НАПРАВИТЬ РЕМОНТНУЮ БРИГАДУ"},
    {kWhite, kBrown, "Связь ", "УСТАНОВИТЬ СВЯЗЬ С ПРЕДПРИЯТИЕМ"},
    {kYellow, kRed, "С Э С   ", "ПРЕДСТАВИТЬ СПРАВКУ СЭС ОБ ЭКОЛОГИЧЕСКОЙ ОБСТАНОВКЕ"},
    {kRed, kLightGrey, "Перерыв ", "ВРЕМЕННО ПРЕРВАТЬ СВОЮ РАБОТУ"},
}}};
