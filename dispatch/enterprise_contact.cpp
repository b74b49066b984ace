#include "dispatch/enterprise_contact.h"

#include <array>

#include "console/city_map.h"
#include "console/popup_menu.h"
#include "console/scoped_screen.h"
#include "run/action_menu.h"
#include "run/game_watcher.h"
#include "run/selections.h"
#include "world/world_state.h"

namespace {

using Action = void (*)(GameWatcher&);

// The two inner menus keep the mark as they find it, so leaving two levels idle costs at each
// level.
void RunInnerMenu(const MenuSpec& menu, const std::array<Action, 2>& actions,
                  GameWatcher& watcher) {
  RunActionMenu(menu, {.mark = TimeMark::kAsFound}, [&](int item) { actions[item - 1](watcher); });
}

// The enterprise is picked once; every message and enquiry of the visit goes to it.
void PickEnterprise(GameWatcher& watcher) {
  const ScopedScreen saved;
  const MapPick pick =
      PickOnGameMap("Укажите курсором нужное вам для связи предприятие.", kPickSource);
  SelectedSource = pick.index;
  watcher.Shown({.kind = ShownKind::kEnterprisePicked,
                 .day = World.clock.day,
                 .minute = World.clock.minute,
                 .enterprise = pick.index});
}

}  // namespace

void ContactEnterprise(GameWatcher& watcher) {
  // The enterprise is asked for as the visit opens, before its first menu.
  RunActionMenu(MakeMenu("Вы устанавливаете связь,чтобы", {14, 6, 70, 9},
                         {"Передать сообщение", "Получить справку"}),
                {.opening = [&watcher] { PickEnterprise(watcher); }}, [&watcher](int item) {
                  if (item == 1) SendEnterpriseMessage(watcher);
                  if (item == 2) AskEnterprise(watcher);
                });
}

void SendEnterpriseMessage(GameWatcher& watcher) {
  RunInnerMenu(MakeMenu("Ваше сообщение", {16, 8, 72, 11},
                        {"К Вам направлена ПСК для замеров выбросов",
                         "Примите меры, исключающие повышенные выбросы"}),
               {AnnounceLab, DemandMeasures}, watcher);
}

void AskEnterprise(GameWatcher& watcher) {
  RunInnerMenu(MakeMenu("ВЫ ХОТИТЕ УЗНАТЬ ", {16, 9, 72, 12},
                        {"Нет ли повышенного выброса", "Когда будет ликвидирована авария"}),
               {AskRaisedEmission, AskAccidentEnd}, watcher);
}
