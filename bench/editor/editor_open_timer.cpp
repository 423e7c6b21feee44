// Opening the contact editor under Wine with 10,000 contacts in the store:
// from the call to the sheet's window being shown, for a new contact (the
// walk also proposes the next number) and for an existing one. Prints each
// run and the median against the target of 300 ms.
#include <windows.h>

#include <commctrl.h>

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
    a.feld[4].Format("Hauptstra\xDF" "e %d", n % 300);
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

// Waits on another thread for the visible sheet, notes the time, cancels.
double TimeOpen(CAdress& record)
{
    const DWORD uiThread = ::GetCurrentThreadId();
    double shown = 0;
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
                ::PostMessageA(found, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
                return;
            }
            ::Sleep(1);
        }
    });
    ContactSheetValues values;
    RunContactEditorSheet(record, values, 0, nullptr);
    watcher.join();
    return shown > 0 ? shown - start : -1;
}

}  // namespace

int main()
{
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
        std::vector<double> times;
        for (int run = 0; run < kRuns; ++run) {
            CAdress record;
            if (kind == 1)
                record.Read(existing);
            times.push_back(TimeOpen(record));
        }
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2];
        std::printf("editor open, %s contact, %d contacts: median %.1f ms, min %.1f, max %.1f (target %.0f ms)\n",
                    kind == 0 ? "new" : "existing", kContacts, median, times.front(), times.back(), kTargetMs);
        failed += median < 0 || median > kTargetMs;
    }
    GetVarBase().RemoveFile();
    std::fflush(stdout);
    return failed ? 2 : 0;
}
