// Start-up time of the program under Wine: from process creation to the
// first page shown and painted (the page host's page window visible, then
// the UI thread free for a sent message, so the paint that follows the
// showing is counted), against the same measure for a bare Win32 window
// program (its window visible and painted). Prints the median of each and
// their ratio.
//
// Usage: startup_timer [runs]   (TABULO_DIST and TABULO_OUT as for the
// end-to-end tests; bare_window.exe lies beside this program)
#include "tools/e2e/driver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

double Now()
{
    static LARGE_INTEGER freq = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return (double)t.QuadPart * 1000.0 / (double)freq.QuadPart;
}

struct FindCtx {
    DWORD pid;
    const char* cls;
    HWND found;
};

BOOL CALLBACK FindVisible(HWND wnd, LPARAM lp)
{
    FindCtx* ctx = (FindCtx*)lp;
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    char cls[64] = "";
    GetClassNameA(wnd, cls, sizeof(cls));
    if (pid == ctx->pid && IsWindowVisible(wnd) && lstrcmpA(cls, ctx->cls) == 0) {
        ctx->found = wnd;
        return FALSE;
    }
    return TRUE;
}

HWND FindWindowOf(DWORD pid, const char* cls)
{
    FindCtx ctx = { pid, cls, nullptr };
    EnumWindows(FindVisible, (LPARAM)&ctx);
    return ctx.found;
}

bool PageShown(HWND main)
{
    HWND host = GetDlgItem(main, 0xE900);
    HWND page = host ? GetWindow(host, GW_CHILD) : nullptr;
    return page && IsWindowVisible(page);
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Waits until the window's thread takes a sent message: whatever it was
// doing when the window showed (its first paint) is done.
bool WaitUntilAnswering(HWND wnd)
{
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(wnd, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &result) != 0;
}

// One start of the program: milliseconds until its first page is painted.
double TimeProgram(e2e::Program& prog)
{
    double t0 = Now();
    if (!prog.Launch())
        return -1;
    double shown = -1;
    while (Now() - t0 < 30000) {
        HWND main = FindWindowOf(prog.ProcessId(), "Tabulon3Frame");
        if (main && PageShown(main)) {
            if (WaitUntilAnswering(main))
                shown = Now() - t0;
            prog.CloseCleanly(main);
            break;
        }
        Sleep(1);
    }
    if (shown < 0)
        prog.Kill();
    return shown;
}

// One start of the bare window program.
double TimeBare(const std::string& exe)
{
    STARTUPINFOA si = { sizeof(si) };
    PROCESS_INFORMATION pi = {};
    std::string cmd = "\"" + exe + "\"";
    std::vector<char> line(cmd.begin(), cmd.end());
    line.push_back(0);
    double t0 = Now();
    if (!CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return -1;
    double shown = -1;
    while (Now() - t0 < 30000) {
        HWND wnd = FindWindowOf(pi.dwProcessId, "BareBenchWindow");
        if (wnd) {
            if (WaitUntilAnswering(wnd))
                shown = Now() - t0;
            PostMessageA(wnd, WM_CLOSE, 0, 0);
            break;
        }
        Sleep(1);
    }
    if (WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0)
        TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return shown;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = argc > 1 ? std::atoi(argv[1]) : 7;
    if (runs < 1)
        runs = 1;
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string bare = self;
    bare = bare.substr(0, bare.find_last_of('\\') + 1) + "bare_window.exe";

    e2e::Program prog;
    if (!prog.Prepare("bench_startup")) {
        std::fprintf(stderr, "cannot lay out the program folder (TABULO_DIST, TABULO_OUT)\n");
        return 1;
    }
    std::vector<double> program, reference;
    // One start of each first, so both read their files from a warm cache.
    TimeProgram(prog);
    TimeBare(bare);
    for (int i = 0; i < runs; ++i) {
        double p = TimeProgram(prog);
        double b = TimeBare(bare);
        if (p < 0 || b < 0) {
            std::fprintf(stderr, "a start did not show its window\n");
            return 1;
        }
        program.push_back(p);
        reference.push_back(b);
    }
    double mp = Median(program), mb = Median(reference);
    std::printf("start to first page: %.0f ms (median of %d)\n", mp, runs);
    std::printf("bare Win32 window:   %.0f ms (median of %d)\n", mb, runs);
    std::printf("ratio: %.2f\n", mb > 0 ? mp / mb : 0.0);
    std::fflush(stdout);
    return 0;
}
