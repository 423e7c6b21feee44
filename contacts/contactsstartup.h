#pragma once
// What the application's start-up asks of the contacts subsystem. Until the
// contact record and the groups exist, nothing is registered or loaded and
// the counts say "not available".

#include "fw/cstring.h"
#include "fw/platform.h"

enum : int { CONTACTS_NOT_IN_USE = -1 };

// Registers the record types of contacts and home tiles with the store.
void RegisterContactTables();
// Loads the contact groups; CONTACTS_NOT_IN_USE while there are none.
int LoadContactGroups();
// Number of contacts in the active store; CONTACTS_NOT_IN_USE when unknown.
int CountContacts();
// The maker's calendar program: its install folder (dataFolder FALSE) or
// its data folder; empty when it is not known.
CString GetCalendarProgramPath(BOOL dataFolder);
