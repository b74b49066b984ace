#pragma once

// Main-menu item 2: the reference menu and its seven screens.
void ShowReference();

void ShowDispatcherInstructions();
void ShowPassportData();
void ShowMpcValues();
void ShowStationState();
void ShowCrewLocation();
void ShowLabLocation();
void ShowCurrentWeather();
