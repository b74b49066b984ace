#pragma once

// Main-menu item 5: a mobile laboratory sent to a point of the city or to an enterprise.
void DispatchMobileLab();

// The two dispatches of SelectedLab.
void SendLabToPoint();
void SendLabToEnterprise();
