#pragma once
// The internet update's service (the maker's base address, the program's id
// and version), the update settings tile and the offers' downloads, filled
// at start (win build).

#include "cloud/updateflow.h"

// The service as the cloud services give it.
UpdateService MakeUpdateService();
// The update settings tile and the offers' downloads.
void InstallUpdateHooks();
