#pragma once

// Main-menu item 7: messages to and enquiries of one enterprise, picked on the map.
void ContactEnterprise();

// The two menus of a contact.
void SendEnterpriseMessage();
void AskEnterprise();

// The four actions, on SelectedSource.
void AnnounceLab();
void DemandMeasures();
void AskRaisedEmission();
void AskAccidentEnd();
