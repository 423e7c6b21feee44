/* The e2e driver's sync hook: a message hook the driver puts on a thread of
 * the program it drives, which loads this library into the program. When
 * that thread takes the driver's marker message from its queue, the hook
 * sets the event the marker names; everything posted to the thread before
 * the marker has then been taken too (a queue keeps the order of its posted
 * messages). */
#include <windows.h>

#include "tools/e2e/synchook/synchook.h"

__declspec(dllexport) LRESULT CALLBACK E2eSyncHook(int code, WPARAM removed, LPARAM lParam)
{
    static UINT marker;
    const MSG* msg = (const MSG*)lParam;
    if (!marker)
        marker = RegisterWindowMessageA(E2E_SYNC_MARKER);
    if (code == HC_ACTION && removed == PM_REMOVE && msg && marker && msg->message == marker) {
        char name[64];
        HANDLE event;
        wsprintfA(name, E2E_SYNC_EVENT, (unsigned)msg->wParam, (unsigned)msg->lParam);
        event = OpenEventA(EVENT_MODIFY_STATE, FALSE, name);
        if (event) {
            SetEvent(event);
            CloseHandle(event);
        }
    }
    return CallNextHookEx(NULL, code, removed, lParam);
}
