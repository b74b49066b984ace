/*
 * Wraps a menu loop or a single body in a visit: the mark is dealt with, the screen saved, the
 * actions run, and the idle cost settled at the end.
 */
#include "run/action_menu.h"

#include "console/keys.h"
#include "console/rect.h"
#include "console/scoped_screen.h"
#include "console/status_clock.h"
#include "console/text_window.h"
#include "platform/fatal.h"
#include "run/time_charging.h"

namespace {

void OpenVisit(TimeMark mark) {
  if (mark == TimeMark::kCleared) ClearTimeCharged();
}

void LeaveVisit(const ActionMenuRules& rules) {
  if (rules.mark == TimeMark::kUnused) {
    // The flag is read only now, after the actions, so it must outlive the visit.
    ChargeIdleMenu(*rules.charged);
  } else {
    ChargeIdleMenu();
  }
  ShowClock();
}

}  // namespace

void RunActionMenu(const MenuSpec& menu, const ActionMenuRules& rules,
                   const std::function<void(int item)>& act) {
  if (rules.mark == TimeMark::kUnused && rules.charged == nullptr)
    Fatal("internal error: a menu of actions without the mark has no flag of its own");
  OpenVisit(rules.mark);
  {
    // The inner block gives the screen back before LeaveVisit runs; otherwise the restored picture
    // would cover the freshly drawn clock.
    const ScopedScreen saved;
    if (rules.opening) rules.opening();
    for (;;) {
      if (rules.stillOpen && !rules.stillOpen()) break;
      const MenuResult choice = PopupMenu(menu, kNoKeys, kEnterOrEsc);
      SetWindow(kWholeScreen);
      if (choice.key == kKeyEsc) break;
      act(choice.item);
    }
  }
  LeaveVisit(rules);
}

void RunActionVisit(const std::function<void()>& body) {
  const ActionMenuRules rules;
  OpenVisit(rules.mark);
  {
    const ScopedScreen saved;
    body();
  }
  LeaveVisit(rules);
}
