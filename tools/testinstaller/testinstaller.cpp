// A stand-in for an installer in the update tests: started, it writes
// "<its own path>.started" holding the variable BVUpdate and the current
// folder, one a line, and ends. The marker appears complete.

#include <windows.h>

#include <cstdio>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    char self[MAX_PATH + 1] = {};
    if (!GetModuleFileNameA(nullptr, self, MAX_PATH)) return 1;
    char marker[MAX_PATH + 16];
    std::snprintf(marker, sizeof(marker), "%s.started", self);
    char update[MAX_PATH + 1] = {};
    GetEnvironmentVariableA("BVUpdate", update, MAX_PATH);
    char folder[MAX_PATH + 1] = {};
    GetCurrentDirectoryA(MAX_PATH, folder);
    // Written beside it and renamed, so the marker appears whole.
    char part[MAX_PATH + 24];
    std::snprintf(part, sizeof(part), "%s.part", marker);
    FILE* f = std::fopen(part, "w");
    if (!f) return 1;
    std::fprintf(f, "%s\n%s\n", update, folder);
    std::fclose(f);
    return MoveFileExA(part, marker, MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
