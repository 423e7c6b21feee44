/*
 * Looks up handlers in the chained message maps and routes commands to them. OnCmdMsg turns a
 * command code into a message and code pair, and FindMessageEntry searches from the most derived
 * class to the base.
 */
#include "fw/msgmap.h"

const FwMsgMap* CCmdTarget::GetThisMessageMap()
{
    static const FwMsgMapEntry entries[] = {{0, 0, 0, 0, nullptr}};
    static const FwMsgMap map = {nullptr, entries};
    return &map;
}

const FwMsgMapEntry* CCmdTarget::FindMessageEntry(UINT message, UINT code, UINT id) const
{
    for (const FwMsgMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        // The closing entry's null thunk ends the table.
        for (const FwMsgMapEntry* e = map->entries; e->thunk; ++e) {
            if (e->message == message && e->code == code && id >= e->idFirst && id <= e->idLast)
                return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, FwHandlerInfo* pHandlerInfo)
{
    UINT message = WM_COMMAND;
    UINT code = 0xFFFFFFFFu;
    // Tested before splitting, because -1 has a nonzero high word. MAKELONG(-2, WM_NOTIFY) gives
    // message WM_NOTIFY and code 0xFFFE, as ON_NOTIFY stores it.
    if (nCode != CN_UPDATE_COMMAND_UI) {
        if (HIWORD((UINT)nCode))
            message = HIWORD((UINT)nCode);
        code = LOWORD((UINT)nCode);
    }
    const FwMsgMapEntry* entry = FindMessageEntry(message, code, nID);
    if (!entry)
        return FALSE;
    if (pHandlerInfo) {
        pHandlerInfo->target = this;
        pHandlerInfo->entry = entry;
        return TRUE;
    }
    FwMsgCall call = {message, nID, 0, 0, pExtra};
    // A false thunk yields FALSE; no further entry is tried here.
    return entry->thunk(this, call) ? TRUE : FALSE;
}
