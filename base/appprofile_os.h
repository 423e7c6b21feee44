#pragma once
// The OS's per-user profile for SetRegistryKey: the registry in the win
// build, none natively (the memory profile serves there).

#include "base/appconfig.h"

// A new profile for HKEY_CURRENT_USER\Software\<registryKey>\<profileName>,
// or null when the platform has none.
CAppProfile* CreateOsProfile(const CString& registryKey, const CString& profileName);
