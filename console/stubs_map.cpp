// Stand-ins until the map, the screen images and the title land.
#include "console/city_map.h"
#include "console/screen_image.h"
#include "reference/title_screen.h"

void ShowMap() {}
void ShowMapTitle() {}
void LoadScreenImage(const std::string&) {}
void ShowInstructions() {}
void ShowTitleScreen() {}
void ShowIntroduction() {}
