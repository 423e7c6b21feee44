#pragma once
// What the application's start-up asks of the contacts subsystem.

#include "fw/cstring.h"
#include "fw/platform.h"

enum : int {
    CONTACTS_NOT_IN_USE = -1
};

// Registers the record types of contacts and home tiles with the store.
void RegisterContactTables();
// Loads the contact groups (the first use of the group table; later calls
// read the file again); the number of named groups, CONTACTS_NOT_IN_USE
// when the file could not be read.
int LoadContactGroups();
// The contacts page's cards under its stored settings, read on a worker
// (StartGalleryPrefill) for a first page that is the contacts page, when
// the store file holds 1 MB or more (about 4,000 contacts). Until that
// page takes them, or DiscardContactsPagePrefill, the store is the
// worker's.
void StartContactsPagePrefill();
void DiscardContactsPagePrefill();
// Number of contacts in the active store (all read).
int CountContacts();
// Number of contacts in the local store file, also while the online store
// is in use.
int CountLocalContacts();
// The maker's calendar program: its install folder (dataFolder FALSE) or
// its data folder; empty when it is not known.
CString GetCalendarProgramPath(BOOL dataFolder);
// Forgets the kept calendar folder. Only for tests.
void ResetCalendarProgramPathForTest();
