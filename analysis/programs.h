#pragma once

#include "run/game_watcher.h"

// The five analysis programs of the service menu; each charges its own game time and tells the
// watcher each answer and refusal it shows (ShownEvent's program is its number, 1..5).
void FieldFromEmissions(GameWatcher& watcher = QuietWatcher());
void FieldInterpolation(GameWatcher& watcher = QuietWatcher());
void AirQualityForecast(GameWatcher& watcher = QuietWatcher());
void SourceDetection(GameWatcher& watcher = QuietWatcher());
void ArchiveMenu(GameWatcher& watcher = QuietWatcher());

// Their names in the service menu, 1..5 from index 1.
inline constexpr const char* kProgramNames[6] = {
    "",
    "Построение поля загрязнения по известным выбросам предприятий",
    "Интерполяция поля загрязнения по замерам станций контроля",
    "Расчет прогноза качества воздуха",
    "Определение источника,имеющего повышенный выброс",
    "Работы с банком данных",
};
