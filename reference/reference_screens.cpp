/*
 * Every body is empty, so a call returns at once without drawing or charging.
 */
#include "reference/reference_screens.h"

// Not built yet.
void ShowReference() {}
void ShowDispatcherInstructions() {}
void ShowPassportData() {}
void ShowMpcValues() {}
void ShowStationState() {}
void ShowCrewLocation() {}
void ShowLabLocation() {}
void ShowCurrentWeather() {}
