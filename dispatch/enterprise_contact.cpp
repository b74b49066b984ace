#include "dispatch/enterprise_contact.h"

// Not built yet.
void ContactEnterprise() {}
void SendEnterpriseMessage() {}
void AskEnterprise() {}
void AnnounceLab() {}
void DemandMeasures() {}
void AskRaisedEmission() {}
void AskAccidentEnd() {}
