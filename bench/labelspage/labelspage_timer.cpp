// The labels page under Wine with 10,000 contacts in the store: creating
// the page (its list filled and checked), filling it again, leaving it
// (the checks remembered), and printing 10,000 checked contacts into the
// preview's documents as Dymo labels and as sheet labels (the sheet's
// dialog answered at once); beside it the list page created and filled
// again over the same store, the two pages in alternating order after a
// warm-up run. Prints each run and the medians against the targets: the
// labels page's fill at most 1.1 times the list page's, leaving under
// 50 ms, the preview under 500 ms.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <initializer_list>
#include <thread>
#include <vector>

#include "app/etikettendlg.h"
#include "app/uniapp.h"
#include "base/folders.h"
#include "bench/pagetimer.h"
#include "contacts/adress.h"
#include "contacts/listendlg.h"
#include "fw/osenv.h"
#include "print/einzeletikettdlg.h"
#include "print/printdoc.h"
#include "store/stammdaten.h"
#include "store/varbase.h"

namespace {

using pagetimer::Median;
using pagetimer::Now;
using pagetimer::Pump;

const int kContacts = 10000;
const int kRuns = 5;

bool SetMedium(int medium)
{
    CString value;
    value.Format("%d", medium);
    return CStammDaten().SetGlobal("PrintMedium", value) && CStammDaten().GetPrintMedium() == medium;
}

// Presses OK in the sheet labels' dialog as soon as it is up, again every
// 100 ms until it is gone: a press that arrives while the dialog is still
// being set up may go unseen.
std::thread AnswerLabelDialog(DWORD uiThread, std::atomic<bool>& stop)
{
    return std::thread([uiThread, &stop] {
        HWND found = nullptr;
        DWORD pressed = 0;
        while (!stop) {
            if (!found || !::IsWindow(found)) {
                found = nullptr;
                ::EnumThreadWindows(
                    uiThread,
                    [](HWND wnd, LPARAM out) -> BOOL {
                        if (::IsWindowVisible(wnd) && ::GetDlgItem(wnd, IDC_LABEL_PREVIEW)) {
                            *reinterpret_cast<HWND*>(out) = wnd;
                            return FALSE;
                        }
                        return TRUE;
                    },
                    (LPARAM)&found);
                pressed = 0;
            }
            if (found && (pressed == 0 || ::GetTickCount() - pressed >= 100)) {
                ::PostMessageA(found, WM_COMMAND, IDOK, 0);
                pressed = ::GetTickCount();
            }
            ::Sleep(1);
        }
    });
}

void Report(const char* what, const std::vector<double>& times, double target)
{
    std::printf("%-44s", what);
    for (double t : times)
        std::printf(" %7.1f", t);
    const double median = Median(times);
    if (target > 0)
        std::printf("  median %7.1f ms (target < %.0f ms)%s\n", median, target, median < target ? "" : "  ABOVE");
    else
        std::printf("  median %7.1f ms\n", median);
}

}  // namespace

int main()
{
    // Each step shows at once, also when a run is stopped.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    CUniApp app;
    pagetimer::StartKit();

    // A work folder of its own (the program's base folder is the current
    // one) with the settings file's folder: without that the medium is not
    // stored and the page would start on sheet labels, whose dialog nobody
    // answers.
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    const CString work = CString(temp) + "tabulo-labelspage-timer";
    if (!fw::DirExists(work))
        fw::CreateDir(work);
    ::SetCurrentDirectoryA(work);
    const CString data = GetBasePath("daten");
    if (!fw::DirExists(data))
        fw::CreateDir(data);
    CString path = work + "\\labelspage_bench.vdt";
    ::DeleteFileA(path);
    GetVarBase().SetPath(path);
    CAdress contact;
    const double storeStart = Now();
    for (int n = 0; n < kContacts; ++n) {
        contact.Reset();
        contact.feld[0].Format("%d", 1000 + n);
        contact.feld[1] = n % 3 ? "" : "M\xFCller & S\xF6hne GmbH";
        contact.feld[3].Format("Erika Mustermann-%d", n);
        contact.feld[4].Format("Hauptstra\xDF"
                               "e %d",
                               n % 300);
        contact.feld[5].Format("%05d Stadt %d", 10000 + n % 2000, n % 2000);
        contact.feld[6] = n % 7 ? "Deutschland" : "\xD6sterreich";
        contact.gruppen[n % 2] = 1;
        if (!contact.Insert()) {
            std::fprintf(stderr, "insert failed\n");
            return 1;
        }
    }
    std::printf("store of %d contacts written in %.0f ms\n", kContacts, Now() - storeStart);
    CWnd main;
    if (!pagetimer::CreateMainWindow(app, main, "labels bench"))
        return 1;

    std::vector<double> create, refill, leave, dymo, sheet, listCreate, listRefill;
    auto listPage = [&] {
        CListenDlg* list = new CListenDlg;
        double listStart = Now();
        if (!list->Create(IDD_LIST_PAGE, &main))
            return false;
        listCreate.push_back(Now() - listStart);
        list->SetWindowPos(nullptr, 0, 0, 1200, 800, SWP_NOZORDER | SWP_SHOWWINDOW);
        Pump();
        listStart = Now();
        list->Refresh();
        listRefill.push_back(Now() - listStart);
        Pump();
        list->DestroyWindow();
        delete list;
        Pump();
        return true;
    };
    // Run 0 warms up both pages and is left out; then the list page first
    // in odd runs, the labels page first in even ones.
    for (int run = 0; run <= kRuns; ++run) {
        if (run % 2 && !listPage())
            return 1;
        RememberedLabelChecks().clear();
        if (!SetMedium(2)) {
            std::fprintf(stderr, "the print medium cannot be stored in %s\n", data.GetString());
            return 1;
        }
        CEtikettenDlg* page = new CEtikettenDlg;
        double start = Now();
        if (!page->Create(IDD_LABELS_PAGE, &main))
            return 1;
        create.push_back(Now() - start);
        page->SetWindowPos(nullptr, 0, 0, 1200, 800, SWP_NOZORDER | SWP_SHOWWINDOW);
        Pump();
        if (page->m_List.m_store.GetShownCount() != kContacts) {
            std::fprintf(stderr, "the page shows %d rows\n", page->m_List.m_store.GetShownCount());
            return 1;
        }
        start = Now();
        page->Refresh();
        refill.push_back(Now() - start);
        Pump();

        if (page->m_Medium.m_nType != CDruckMedium::kDymo) {
            std::fprintf(stderr, "the page did not start on Dymo labels\n");
            return 1;
        }
        start = Now();
        page->SendMessage(WM_COMMAND, ID_PRINT_NORMAL, 0);
        dymo.push_back(Now() - start);
        if (g_PrintDocLandscape.GetPageCount() != kContacts)
            std::fprintf(stderr, "Dymo pages: %d\n", g_PrintDocLandscape.GetPageCount());

        page->SwitchMedium(0);
        std::atomic<bool> stop(false);
        std::thread answer = AnswerLabelDialog(::GetCurrentThreadId(), stop);
        start = Now();
        page->SendMessage(WM_COMMAND, ID_PRINT_NORMAL, 0);
        sheet.push_back(Now() - start);
        stop = true;
        answer.join();
        if (g_PrintDocPortrait.GetPageCount() != (kContacts + 23) / 24)
            std::fprintf(stderr, "sheet pages: %d\n", g_PrintDocPortrait.GetPageCount());

        // One row unchecked: the other 9,999 ids are remembered.
        page->m_List.SetCheck(kContacts / 2, 0);
        start = Now();
        page->DestroyWindow();
        leave.push_back(Now() - start);
        delete page;
        if (RememberedLabelChecks().size() != kContacts - 1)
            std::fprintf(stderr, "remembered: %u\n", (unsigned)RememberedLabelChecks().size());
        Pump();
        if (run % 2 == 0 && !listPage())
            return 1;
        std::printf("run %d%s: list %.0f / %.0f, labels %.0f / %.0f, Dymo %.0f, sheet %.0f, leave %.1f ms\n", run,
                    run ? "" : " (warm-up)", listCreate.back(), listRefill.back(), create.back(), refill.back(),
                    dymo.back(), sheet.back(), leave.back());
    }
    for (std::vector<double>* times : {&create, &refill, &leave, &dymo, &sheet, &listCreate, &listRefill})
        times->erase(times->begin());
    std::printf("labels page, %d contacts, %d runs (ms)\n", kContacts, kRuns);
    Report("create and fill the page", create, 0);
    Report("fill again (group filter)", refill, 0);
    Report("10,000 checked into the preview (Dymo)", dymo, 500);
    Report("10,000 checked into the preview (sheet)", sheet, 500);
    Report("leave the page (10,000 rows)", leave, 50);
    Report("list page: create and fill", listCreate, 0);
    Report("list page: fill again", listRefill, 0);
    const double createRatio = Median(create) / Median(listCreate);
    const double refillRatio = Median(refill) / Median(listRefill);
    std::printf("labels page fill / list page fill: create %.2f, again %.2f (target <= 1.10)%s\n", createRatio,
                refillRatio, refillRatio <= 1.1 ? "" : "  ABOVE");
    main.DestroyWindow();
    ::DeleteFileA(path);
    SetMedium(0);
    const bool ok = Median(leave) < 50 && Median(dymo) < 500 && Median(sheet) < 500 && refillRatio <= 1.1;
    return ok ? 0 : 2;
}
