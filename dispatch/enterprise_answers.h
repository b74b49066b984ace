#pragma once

// The four things a dispatcher tells or asks the enterprise of SelectedSource. Each shows the
// enterprise's answer in a box and charges its own time.
void AnnounceLab();
void DemandMeasures();
void AskRaisedEmission();
void AskAccidentEnd();
