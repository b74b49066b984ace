#pragma once

#include "console/keys.h"
#include "console/main_menu.h"
#include "world/one_based.h"

// Where each item of a horizontal menu sits: start column and slot width, 1-based.
struct BarSlots {
  OneBased<int, 40> start;
  OneBased<int, 40> width;
};

// Slots from the names' lengths; spare columns (or missing ones) are shared out one at a time
// from item 1 on, cyclically, until the slots fill exactly barWidth columns.
BarSlots LayOutBar(const BarMenuSpec& menu, int barWidth);

// Home, Left and Right along a bar of count items, wrapping at both ends; other keys leave the
// highlighted item as it is.
int MoveAlongBar(const KeyPress& key, int highlighted, int count);
