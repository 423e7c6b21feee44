// drive.exe: the end-to-end driver as a command, for looking at the program
// by hand.
//   drive.exe start-shot NAME OUT.png   start in a fresh folder, wait for the
//                                       first window, screenshot, close
//   drive.exe shot TITLE OUT.png        screenshot of a running window
//   drive.exe screen OUT.png            screenshot of the whole screen
#include "tools/e2e/driver.h"
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc == 4 && !strcmp(argv[1], "start-shot")) {
        e2e::Program prog;
        if (!prog.Start(argv[2])) {
            fprintf(stderr, "cannot start the program\n");
            return 2;
        }
        HWND wnd = prog.WaitForWindow(nullptr, nullptr);
        if (!wnd) {
            fprintf(stderr, "no window appeared\n");
            return 3;
        }
        bool shot = e2e::SettledScreenshot(wnd, argv[3]);
        DWORD code = 0;
        bool clean = prog.CloseCleanly(wnd, 10000, &code);
        printf("window \"%s\" class %s, screenshot %s, exit code %lu\n", e2e::GetText(wnd).c_str(),
               e2e::ClassOf(wnd).c_str(), shot ? "saved" : "failed", (unsigned long)code);
        return shot && clean ? 0 : 4;
    }
    if (argc == 4 && !strcmp(argv[1], "shot")) {
        HWND wnd = FindWindowA(nullptr, argv[2]);
        return wnd && e2e::Screenshot(wnd, argv[3]) ? 0 : 3;
    }
    if (argc == 3 && !strcmp(argv[1], "screen"))
        return e2e::Screenshot(nullptr, argv[2]) ? 0 : 3;
    fprintf(stderr, "usage: drive start-shot NAME OUT.png | shot TITLE OUT.png | screen OUT.png\n");
    return 1;
}
