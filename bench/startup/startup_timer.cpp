// Start-up time of the program under Wine: from process creation to the
// first page shown and painted (the page host's page window visible, then
// the UI thread free for a sent message, so the paint that follows the
// showing is counted), against the same measure for a bare Win32 window
// program (its window visible and painted). Three program folders: an empty
// one, and two with 10,000 contacts, where the first page is the contacts
// page and counts once its card gallery shows. A warm-up start of each,
// then alternating pairs (the program first in even pairs, the bare window
// first in odd ones); prints the median of each, their ratio and a summary
// row (tools/benchcompare). Targets: 1.2 empty, 1.3 with 10,000 contacts,
// also beside a picture folder of 10,000 files that no card shows.
//
// Usage: startup_timer [runs]   (TABULO_DIST and TABULO_OUT as for the
// end-to-end tests; bare_window.exe lies beside this program)
#include "tools/e2e/driver.h"
#include "tools/e2e/programdata.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "contacts/adress.h"

namespace {

const int kGallery = 1004;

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
    FindCtx ctx = {pid, cls, nullptr};
    EnumWindows(FindVisible, (LPARAM)&ctx);
    return ctx.found;
}

// With contacts: the contacts page's card gallery visible too.
bool PageShown(HWND main, bool contacts)
{
    HWND host = GetDlgItem(main, 0xE900);
    HWND page = host ? GetWindow(host, GW_CHILD) : nullptr;
    if (!page || !IsWindowVisible(page))
        return false;
    if (!contacts)
        return true;
    HWND gallery = nullptr;
    EnumChildWindows(
        main,
        [](HWND wnd, LPARAM lp) -> BOOL {
            if (GetDlgCtrlID(wnd) != kGallery || !IsWindowVisible(wnd))
                return TRUE;
            *reinterpret_cast<HWND*>(lp) = wnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&gallery));
    return gallery != nullptr;
}

// 10,000 contacts of names, addresses, phone, mail and a memo.
bool WriteContacts(const std::string& folder, int count)
{
    const e2e::ProgramRecords records(folder);
    for (int n = 0; n < count; ++n) {
        CAdress a;
        a.Reset();
        a.feld[1] = n % 4 ? "" : "M\xFCller & S\xF6hne GmbH";
        a.feld[3].Format("Erika Mustermann %d", n);
        a.feld[4].Format("Hauptstra\xDF"
                         "e %d",
                         n % 300);
        a.feld[5].Format("%05d K\xF6ln", 50000 + n % 999);
        a.feld[7].Format("0221 %07d", n);
        a.feld[11].Format("kontakt%d@example.de", n);
        a.feld[17] = "Notiz zum Kontakt";
        if (!a.Insert())
            return false;
    }
    return true;
}

// Files in the picture folder that no card shows: what the start reads of
// that folder alone.
bool WritePictureFiles(const std::string& folder, int count)
{
    for (int n = 0; n < count; ++n) {
        char name[64];
        std::snprintf(name, sizeof(name), "\\bilder\\foto%05d.jpg", n);
        HANDLE h = CreateFileA((folder + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return false;
        DWORD written = 0;
        const BOOL ok = WriteFile(h, "\xFF\xD8\xFF\xD9", 4, &written, nullptr);
        CloseHandle(h);
        if (!ok || written != 4)
            return false;
    }
    return true;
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

// Why the last start timed gave no time, for the message that ends the run.
std::string g_failure;

// One start of the program: milliseconds until its first page is painted.
double TimeProgram(e2e::Program& prog, bool contacts)
{
    double t0 = Now();
    if (!prog.Launch()) {
        g_failure = "the program did not start";
        return -1;
    }
    double shown = -1;
    g_failure = "the program showed no first page in 30 s";
    while (Now() - t0 < 30000) {
        HWND main = FindWindowOf(prog.ProcessId(), "Tabulon3Frame");
        if (main && PageShown(main, contacts)) {
            if (WaitUntilAnswering(main))
                shown = Now() - t0;
            else
                g_failure = "the program's first page did not answer (error " + std::to_string(GetLastError()) + ")";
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
    STARTUPINFOA si = {sizeof(si)};
    PROCESS_INFORMATION pi = {};
    std::string cmd = "\"" + exe + "\"";
    std::vector<char> line(cmd.begin(), cmd.end());
    line.push_back(0);
    double t0 = Now();
    if (!CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        g_failure = "the bare window did not start";
        return -1;
    }
    double shown = -1;
    g_failure = "the bare window did not show in 30 s";
    while (Now() - t0 < 30000) {
        HWND wnd = FindWindowOf(pi.dwProcessId, "BareBenchWindow");
        if (wnd) {
            if (WaitUntilAnswering(wnd))
                shown = Now() - t0;
            else
                g_failure = "the bare window did not answer (error " + std::to_string(GetLastError()) + ")";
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

}  // namespace

int main(int argc, char** argv)
{
    int runs = argc > 1 ? std::atoi(argv[1]) : 7;
    if (runs < 1)
        runs = 1;
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string bare = self;
    bare = bare.substr(0, bare.find_last_of('\\') + 1) + "bare_window.exe";

    const struct {
        const char* folder;
        int contacts;
        int pictures;
        const char* operation;
        double target;
    } cases[] = {
        {"bench_startup", 0, 0, "start-up empty folder vs bare window", 1.2},
        {"bench_startup_10000", 10000, 0, "start-up 10,000 contacts vs bare window", 1.3},
        {"bench_startup_pictures", 10000, 10000, "start-up 10,000 contacts, 10,000 files in the picture folder vs bare window",
         1.3},
    };
    for (const auto& c : cases) {
        e2e::Program prog;
        if (!prog.Prepare(c.folder) || (c.contacts > 0 && !WriteContacts(prog.Folder(), c.contacts)) ||
            !WritePictureFiles(prog.Folder(), c.pictures)) {
            std::fprintf(stderr, "cannot lay out the program folder (TABULO_DIST, TABULO_OUT)\n");
            return 1;
        }
        if (c.contacts > 0) {
            // The contacts page first.
            CUniStammdaten settings = e2e::SettingsOf(prog);
            settings.SetPerComputer("StartAtView", "0");
        }
        const bool contacts = c.contacts > 0;
        std::vector<double> program, reference;
        // One start of each first, so both read their files from a warm cache.
        TimeProgram(prog, contacts);
        TimeBare(bare);
        for (int i = 0; i < runs; ++i) {
            double p = -1, b = -1;
            if (i % 2 == 0) {
                if ((p = TimeProgram(prog, contacts)) >= 0)
                    b = TimeBare(bare);
            } else {
                if ((b = TimeBare(bare)) >= 0)
                    p = TimeProgram(prog, contacts);
            }
            if (p < 0 || b < 0) {
                std::fprintf(stderr, "%s: pair %d: %s\n", c.operation, i + 1, g_failure.c_str());
                return 1;
            }
            program.push_back(p);
            reference.push_back(b);
        }
        double mp = Median(program), mb = Median(reference);
        std::printf("%s\n", c.operation);
        std::printf("  start to first page: %.0f ms (median of %d)\n", mp, runs);
        std::printf("  bare Win32 window:   %.0f ms (median of %d)\n", mb, runs);
        std::printf("  ratio: %.2f\n", mb > 0 ? mp / mb : 0.0);
        std::printf("summary\t%s\t%.1f\t%.1f\t%.3f\t%.2f\n", c.operation, mp, mb, mb > 0 ? mp / mb : 0.0, c.target);
        std::fflush(stdout);
    }
    return 0;
}
