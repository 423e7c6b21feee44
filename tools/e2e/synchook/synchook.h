/* Shared by the e2e driver and its sync hook library (e2esync.dll). */
#pragma once

/* The marker message, registered by name. */
#define E2E_SYNC_MARKER "Tabulon3E2eSyncMarker"
/* The event a marker sets: the driver's process id (the marker's wParam)
 * and its count of syncs (lParam). */
#define E2E_SYNC_EVENT "Tabulon3E2eSync-%u-%u"
/* The library beside the driver's program, and its hook procedure. */
#define E2E_SYNC_LIBRARY "e2esync.dll"
#define E2E_SYNC_PROC "E2eSyncHook"
