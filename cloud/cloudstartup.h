#pragma once
// What the application's start-up and shut-down ask of the online store and
// the internet update. With the account switched off nothing is connected
// or written; the update check reports that it is not available.

#include "fw/cstring.h"
#include "fw/platform.h"

class CWnd;

enum : int {
    CLOUD_NOT_IN_USE = -1,
    CLOUD_FAILED = 0,
    CLOUD_DONE = 1,
};

// The login path on the maker's server and whether HTTPS is used.
void CloudSetLoginAddress(const char* path, BOOL https);
// The online options table, the online file folder and the groups file
// registered with the online file index.
void CloudConfigureFiles(const char* optionsTable, const char* fileFolder, const CString& groupsFile);
const CString& CloudFileFolderName();
const CString& CloudGroupsFile();
// The connection at start-up when the account is switched on: CLOUD_DONE
// connected, CLOUD_FAILED failed or cancelled (the program ends),
// CLOUD_NOT_IN_USE when the store is off or not available.
int CloudStartupConnect(CWnd* frame);
BOOL IsCloudInUse();
// The online-store client's last result code (0-14) and its error box.
int CloudLastResultCode();
void CloudShowLastError();
// The automatic update check: CLOUD_DONE when an update is being installed
// (the program ends), CLOUD_FAILED when the service answered and none is,
// CLOUD_NOT_IN_USE when the update service is not set up or gave no usable
// answer (no connection): the check did not take place.
int CloudAutoUpdate(const CString& updateFile, CWnd* frame);
// The online tables' cache files at shut-down.
void CloudSaveCaches();
