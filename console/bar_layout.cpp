/*
 * Works out where the items of a horizontal menu stand and which one a key moves to. The two
 * functions share no state: the caller carries the highlighted number from key to key.
 */
#include "console/bar_layout.h"

#include "encoding/cp866.h"

BarSlots LayOutBar(const BarMenuSpec& menu, int barWidth) {
  BarSlots slots;
  const int count = menu.count;
  // Without items, j % count below would divide by zero.
  if (count < 1) return slots;
  int free = barWidth;
  for (int j = 1; j <= count; ++j) {
    slots.width[j] = TextLength(menu.items[j].name);
    free -= slots.width[j];
  }
  // With three items and 4 spare columns the slots grow by 2, 1 and 1.
  for (int j = 1; free > 0; j = j % count + 1) {
    ++slots.width[j];
    --free;
  }
  // Too long names shrink their slots; later names then overwrite the ends of earlier ones.
  for (int j = 1; free < 0; j = j % count + 1) {
    --slots.width[j];
    ++free;
  }
  slots.start[1] = 1;
  for (int j = 2; j <= count; ++j) slots.start[j] = slots.start[j - 1] + slots.width[j - 1];
  return slots;
}

int MoveAlongBar(const KeyPress& key, int highlighted, int count) {
  if (IsExtended(key, kKeyHome)) return 1;
  if (IsExtended(key, kKeyLeft)) return highlighted == 1 ? count : highlighted - 1;
  if (IsExtended(key, kKeyRight)) return highlighted == count ? 1 : highlighted + 1;
  return highlighted;
}
