#pragma once
// The program's German string table. The win build reads the string
// resources of the executable; the native build has no resources and
// searches a copy generated from res/strings.rc at build time
// (tools/gen-native-strings.py), so both builds see the same texts.

#include <cstddef>

#include "fw/cstring.h"
#include "fw/platform.h"

// The German text of a string id. FALSE (text unchanged) when the id has no
// string or its string is empty.
BOOL LoadStringResource(UINT id, CString& text);

// The generated copy, sorted by id; compiled into both builds so that the
// win tests can check it against the resources.
struct NativeStringEntry {
    UINT id;
    const char* text;  // Windows-1252
};
const NativeStringEntry* GetNativeStringTable(size_t* count);
