#pragma once
// What the backup reaches of the contacts, filled at start.

void InstallBackupHooks();
