/*
 * Hands out one shared watcher, built on the first call.
 */
#include "run/game_watcher.h"

GameWatcher& QuietWatcher() {
  static GameWatcher quiet;
  return quiet;
}
