#pragma once

#include "dispatch/enterprise_answers.h"

// Main-menu item 7: messages to and enquiries of one enterprise, picked on the map.
void ContactEnterprise(GameWatcher& watcher);

// The two menus of a contact.
void SendEnterpriseMessage(GameWatcher& watcher);
void AskEnterprise(GameWatcher& watcher);
