#pragma once

// Main-menu item 1: the service menu of the five analysis programs.
void ServiceMenu();
