#pragma once
// The internet update's service (the maker's base address, the program's id
// and version), the update settings tile and the offers' downloads, filled
// at start (win build).

void InstallUpdateHooks();
