#pragma once

// The title in the 40-column mode; waits for one key code.
void ShowTitleScreen();
// The introduction page and the key legend, one key each.
void ShowIntroduction();
