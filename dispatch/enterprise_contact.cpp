#include "dispatch/enterprise_contact.h"

#include <array>

#include "console/city_map.h"
#include "console/keys.h"
#include "console/popup_menu.h"
#include "console/rect.h"
#include "console/status_clock.h"
#include "console/text_window.h"
#include "run/selections.h"
#include "run/time_charging.h"

namespace {

using Action = void (*)();

// Offers the menu until Esc and runs the chosen item's action on each Enter. A menu left
// without any action charged costs the visit itself; the inner menus keep the mark as they find
// it, so leaving two levels idle costs at each level.
void RunMenuOfActions(const MenuSpec& menu, const std::array<Action, 2>& actions) {
  SaveScreen();
  for (;;) {
    const MenuResult choice = PopupMenu(menu, kNoKeys, kEnterOrEsc);
    SetWindow(kWholeScreen);
    if (choice.key == kKeyEsc) break;
    actions[choice.item - 1]();
  }
  RestoreScreen();
  ChargeIdleMenu();
  ShowClock();
}

}  // namespace

void ContactEnterprise() {
  ClearTimeCharged();
  SaveScreen();
  // The enterprise is picked once; every message and enquiry of the visit goes to it.
  const MapPick pick =
      PickOnGameMap("Укажите курсором нужное вам для связи предприятие.", kPickSource);
  SelectedSource = pick.index;
  RestoreScreen();
  RunMenuOfActions(MakeMenu("Вы устанавливаете связь,чтобы", {14, 6, 70, 9},
                            {"Передать сообщение", "Получить справку"}),
                   {SendEnterpriseMessage, AskEnterprise});
}

void SendEnterpriseMessage() {
  RunMenuOfActions(MakeMenu("Ваше сообщение", {16, 8, 72, 11},
                            {"К Вам направлена ПСК для замеров выбросов",
                             "Примите меры, исключающие повышенные выбросы"}),
                   {AnnounceLab, DemandMeasures});
}

void AskEnterprise() {
  RunMenuOfActions(MakeMenu("ВЫ ХОТИТЕ УЗНАТЬ ", {16, 9, 72, 12},
                            {"Нет ли повышенного выброса", "Когда будет ликвидирована авария"}),
                   {AskRaisedEmission, AskAccidentEnd});
}
