/* Stands in for the maker's calendar and word-processor programs in the
   hand-over tests: writes its command line and its current folder, one per
   line, into "handover.txt" beside itself, then ends. */
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR args, int show)
{
    char path[MAX_PATH], folder[MAX_PATH];
    DWORD n = GetModuleFileNameA(NULL, path, MAX_PATH);
    char* slash;
    HANDLE file;
    DWORD written;
    const char* line = GetCommandLineA();
    (void)instance;
    (void)previous;
    (void)args;
    (void)show;
    if (n == 0 || n >= MAX_PATH)
        return 1;
    slash = strrchr(path, '\\');
    if (!slash)
        return 1;
    lstrcpyA(slash + 1, "handover.txt.part");
    if (!GetCurrentDirectoryA(MAX_PATH, folder))
        folder[0] = 0;
    file = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    WriteFile(file, line, (DWORD)lstrlenA(line), &written, NULL);
    WriteFile(file, "\n", 1, &written, NULL);
    WriteFile(file, folder, (DWORD)lstrlenA(folder), &written, NULL);
    WriteFile(file, "\n", 1, &written, NULL);
    CloseHandle(file);
    {
        /* Renamed when whole, so the test never reads half a file. */
        char done[MAX_PATH];
        lstrcpyA(done, path);
        done[lstrlenA(done) - 5] = 0;
        DeleteFileA(done);
        MoveFileA(path, done);
    }
    return 0;
}
