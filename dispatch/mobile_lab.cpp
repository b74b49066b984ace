#include "dispatch/mobile_lab.h"

// Not built yet.
void DispatchMobileLab() {}
void SendLabToPoint() {}
void SendLabToEnterprise() {}
