// A stand-in for an installer in the update tests: started, it writes
// "<its own path>.started" holding the variable BVUpdate and the current
// folder, one a line, and ends.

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
    FILE* f = std::fopen(marker, "w");
    if (!f) return 1;
    std::fprintf(f, "%s\n%s\n", update, folder);
    std::fclose(f);
    return 0;
}
