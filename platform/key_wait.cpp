/*
 * Picks the help line for a key wait by a switch over its kinds. Each result is a view of a string
 * literal, so it stays valid for the whole run and the caller frees nothing.
 */
#include "platform/key_wait.h"

std::string_view KeyWaitHelp(KeyWait wait) {
  // There is no default label, so a compiler that checks enumerators can warn when a new KeyWait
  // has no words here.
  switch (wait) {
    case KeyWait::kBusy:
      // An empty literal, unlike a default-made view, still gives a data() that points at a NUL.
      return "";
    case KeyWait::kAnyKey:
      return "Нажмите любую клавишу";
    case KeyWait::kDroppedKey:
      // The key itself is lost: a trainee who meant it for the menu would open the wrong one.
      return "Любая клавиша: снова меню (сама клавиша пропадает)   End: выход из игры";
    case KeyWait::kMainMenu:
      return "← → Home: пункт   Enter: выполнить   Esc, затем End: выход из игры";
    case KeyWait::kPopupMenu:
      return "↑ ↓ Home: пункт (меню открыто на первом)   Enter: выбрать   Esc: назад";
    case KeyWait::kPopupMenuEnter:
      return "↑ ↓ Home: пункт (меню открыто на первом)   Enter: выбрать";
    case KeyWait::kBarMenu:
      return "← → Home: пункт (меню открыто на первом)   Enter: выбрать   Esc: назад";
    case KeyWait::kBarMenuEnter:
      return "← → Home: пункт (меню открыто на первом)   Enter: выбрать";
    case KeyWait::kNumberField:
      return "+ -: изменить цифру   ← →: другая цифра   Enter: готово   цифры не набираются";
    case KeyWait::kMapCursor:
      return "Стрелки: двигать курсор   Enter: выбрать то, что под курсором";
    case KeyWait::kTable:
      return "↑ ↓ Home: строка   Enter: изменить значение   Esc: закончить";
    case KeyWait::kLineEdit:
      return "Наберите число   ← → Home End Del Backspace   Enter: готово";
    case KeyWait::kPages:
      return "PgDn PgUp: листать инструкцию   Esc: начать игру";
    case KeyWait::kAnswerColumn:
      return "↑ ↓: ответ (выбран первый)   Enter: ответить";
    case KeyWait::kAnswerRow:
      return "← → Home: ответ (выбран первый)   Enter: ответить";
  }
  // Reached only by a value outside the enumerators, which gets no help, like kBusy.
  return "";
}
