#pragma once
// What the page timers under Wine (bench/listpage, bench/labelspage) share:
// wall-clock milliseconds, a message pump, the median of runs, and the
// start-up of the kit and of the plain main window the pages are made in.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "fw/winapp.h"
#include "ui/core/theme.h"
#include "ui/markup/dlgmarkup.h"

namespace pagetimer {

inline double Now()
{
    LARGE_INTEGER f, c;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&c);
    return 1000.0 * static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

inline void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

inline double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The common controls, the program's theme and the kit's markup, as the
// program sets them up; once the application object exists.
inline void StartKit()
{
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    ApplyApplicationTheme(0);
    InstallKitMarkup();
}

// A visible 1200 x 800 popup as the application's main window, the pages'
// parent; false when it cannot be made.
inline bool CreateMainWindow(CWinApp& app, CWnd& main, const char* title)
{
    RECT r = {0, 0, 1200, 800};
    if (!main.CreateEx(0, nullptr, title, WS_POPUP | WS_VISIBLE, r, nullptr, 0))
        return false;
    app.m_pMainWnd = &main;
    return true;
}

}  // namespace pagetimer
