// Opening the contact editor under Wine with 10,000 contacts in the store:
// from the call to the sheet's window being shown, for a new contact (the
// walk also proposes the next number) and for an existing one. Prints the
// median against the target of 300 ms, and what the city list's fill costs
// when the box is first needed.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

#include "contacts/adress.h"
#include "contacts/contactos.h"
#include "contacts/editorpages.h"
#include "store/varbase.h"
#include "ui/core/theme.h"
#include "ui/markup/dlgmarkup.h"

namespace {

const int kContacts = 10000;
const int kRuns = 7;
const double kTargetMs = 300.0;

void Fill(CAdress& a, int n)
{
    a.feld[0].Format("%d", 1000 + n);
    a.feld[1] = n % 3 ? "" : "M\xFCller & S\xF6hne GmbH";
    a.feld[3].Format("Erika Mustermann-%d", n);
    a.feld[4].Format("Hauptstra\xDF"
                     "e %d",
                     n % 300);
    a.feld[5].Format("%05d Stadt %d", 10000 + n % 2000, n % 2000);
    a.feld[6] = n % 7 ? "Deutschland" : "\xD6sterreich";
    a.feld[7].Format("+49 69 %07d", n);
    a.feld[11].Format("erika.%d@example.com", n);
    a.feld[17] = CString('n', 90 + n % 40);
}

double Now()
{
    LARGE_INTEGER f, c;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&c);
    return 1000.0 * static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

const int kCityList = 1027;

struct OpenTimes {
    double shown = -1;     // the call to the visible sheet
    double cityList = -1;  // the city list's first need (its fill)
};

// Waits on another thread for the visible sheet, notes the time, gives the
// city box the focus notice (its list is filled then), cancels.
OpenTimes TimeOpen(CAdress& record)
{
    const DWORD uiThread = ::GetCurrentThreadId();
    double shown = 0;
    double cityList = -1;
    const double start = Now();
    std::thread watcher([&] {
        for (int i = 0; i < 20000; ++i) {
            HWND found = nullptr;
            ::EnumThreadWindows(
                uiThread,
                [](HWND wnd, LPARAM out) -> BOOL {
                    char text[64] = "";
                    ::GetWindowTextA(wnd, text, sizeof text);
                    if (::IsWindowVisible(wnd) && lstrcmpA(text, "Adresse") == 0) {
                        *reinterpret_cast<HWND*>(out) = wnd;
                        return FALSE;
                    }
                    return TRUE;
                },
                (LPARAM)&found);
            if (found) {
                shown = Now();
                HWND page = (HWND)::SendMessageA(found, PSM_GETCURRENTPAGEHWND, 0, 0);
                HWND city = ::GetDlgItem(page, kCityList);
                if (city) {
                    const double before = Now();
                    ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(kCityList, CBN_SETFOCUS), (LPARAM)city);
                    cityList = Now() - before;
                }
                ::PostMessageA(found, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
                return;
            }
            ::Sleep(1);
        }
    });
    ContactSheetValues values;
    RunContactEditorSheet(record, values, 0, nullptr);
    watcher.join();
    OpenTimes times;
    times.shown = shown > 0 ? shown - start : -1;
    times.cityList = cityList;
    return times;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main()
{
    // COM as the program starts it (CUniApp::StartCom): the sheet's
    // controls would otherwise set it up and tear it down on every opening.
    const bool com = SUCCEEDED(::CoInitialize(nullptr));
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    ApplyApplicationTheme(0);
    InstallKitMarkup();

    char folder[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, folder);
    CString path = CString(folder) + "editor_open_bench.vdt";
    ::DeleteFileA(path);
    GetVarBase().SetPath(path);
    CAdress contact;
    DWORD existing = 0;
    for (int n = 0; n < kContacts; ++n) {
        contact.Reset();
        Fill(contact, n);
        if (!contact.Insert()) {
            std::fprintf(stderr, "insert failed\n");
            return 1;
        }
        if (n == kContacts / 2)
            existing = contact.GetRecordId();
    }

    int failed = 0;
    for (int kind = 0; kind < 2; ++kind) {
        std::vector<double> times, lists;
        for (int run = 0; run < kRuns; ++run) {
            CAdress record;
            if (kind == 1)
                record.Read(existing);
            const OpenTimes t = TimeOpen(record);
            times.push_back(t.shown);
            lists.push_back(t.cityList);
        }
        const double median = Median(times);
        std::printf("editor open, %s contact, %d contacts: median %.1f ms, min %.1f, max %.1f (target %.0f ms); "
                    "city list on its first need: median %.1f ms\n",
                    kind == 0 ? "new" : "existing", kContacts, median, *std::min_element(times.begin(), times.end()),
                    *std::max_element(times.begin(), times.end()), kTargetMs, Median(lists));
        failed += median < 0 || median > kTargetMs;
    }
    GetVarBase().RemoveFile();
    if (com)
        ::CoUninitialize();
    std::fflush(stdout);
    return failed ? 2 : 0;
}
