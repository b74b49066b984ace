#include "console/colours.h"
#include "console/main_menu.h"
#include "frame/game.h"
#include "run/selections.h"

void BuildMainMenu() {
  // Names keep their trailing blanks: the bar's slots are laid out from their lengths.
  MainMenuSpec = MakeBarMenu(
      " Что Вы намерены сделать сейчас ?", {18, 9, 70, 19},
      {
          {kBlack, kRed, "Сервис", "ВЫЗВАТЬ СЛУЖЕБНУЮ ПРОГРАММУ"},
          {kWhite, kBlue, "Справка", "ПОЛУЧИТЬ СПРАВКУ"},
          {kLightRed, kBlue, "Метео ", "ЗАПРОСИТЬ МЕТЕОСВОДКУ"},
          {kLightGreen, kBlack, "С С К   ", "ОБРАТИТЬСЯ К ССК"},
          {kYellow, kMagenta, "П С К   ", "ИСПОЛЬЗОВАТЬ ПСК"},
          {kBlue, kCyan, "Ремонт ", "НАПРАВИТЬ РЕМОНТНУЮ БРИГАДУ"},
          {kWhite, kBrown, "Связь ", "УСТАНОВИТЬ СВЯЗЬ С ПРЕДПРИЯТИЕМ"},
          {kYellow, kRed, "С Э С   ", "ПРЕДСТАВИТЬ СПРАВКУ СЭС ОБ ЭКОЛОГИЧЕСКОЙ ОБСТАНОВКЕ"},
          {kRed, kLightGrey, "Перерыв ", "ВРЕМЕННО ПРЕРВАТЬ СВОЮ РАБОТУ"},
      });
}
