#pragma once

#include <string>

// Shows the first record of a screen-image file on the whole screen; row 25 becomes blank on blue.
void LoadScreenImage(const std::string& fileName);
// The three instruction pages: PgUp, PgDn, Esc ends.
void ShowInstructions();
