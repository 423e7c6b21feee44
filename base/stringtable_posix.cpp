// Native builds: the generated copy of the string table.
#include <algorithm>

#include "base/stringtable.h"

BOOL LoadStringResource(UINT id, CString& text)
{
    size_t count = 0;
    const NativeStringEntry* table = GetNativeStringTable(&count);
    const NativeStringEntry* end = table + count;
    // The binary search relies on the table being sorted by id.
    const NativeStringEntry* it = std::lower_bound(
        table, end, id, [](const NativeStringEntry& e, UINT key) { return e.id < key; });
    // For a missing id lower_bound gives the next larger one or the end.
    if (it == end || it->id != id || !it->text[0])
        return FALSE;
    text = it->text;
    return TRUE;
}
