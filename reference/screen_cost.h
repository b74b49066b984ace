#pragma once

// Every reference screen costs the same game time, charged once its box has closed.
inline constexpr int kReferenceScreenCost = 10;

// The screen's cost on the clock, which is then redrawn over the restored screen.
void ChargeReferenceScreen();
