// The list page under Wine with 10,000 and 100,000 contacts in the store:
// opening the page (its columns built, the list filled, sized and sorted),
// filling it again, and leaving it; beside it the fill of the list's model
// alone (the store read and the cells made), so that the rest is the
// window's own insertion; the steps of that insertion on a bare list of the
// kit, and the same rows put into the system's list view without the kit.
// Prints each run, the medians, and the growth from 10,000 to 100,000 rows
// (linear: about 10). Two other sizes may be given on the command line.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/listcontacts.h"
#include "bench/pagetimer.h"
#include "contacts/adress.h"
#include "contacts/listendlg.h"
#include "contacts/listenpage.h"
#include "store/stammdaten.h"
#include "store/varbase.h"
#include "ui/lists/newlistctrl3.h"

namespace {

using pagetimer::Median;
using pagetimer::Now;
using pagetimer::Pump;

const int kRuns = 3;

// CPU time of the process (user and kernel), ms.
double CpuNow()
{
    FILETIME created, ended, kernel, user;
    ::GetProcessTimes(::GetCurrentProcess(), &created, &ended, &kernel, &user);
    auto ms = [](const FILETIME& t) {
        return static_cast<double>((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 10000.0;
    };
    return ms(kernel) + ms(user);
}

void Report(const char* what, const std::vector<double>& times)
{
    std::printf("%-40s", what);
    for (double t : times)
        std::printf(" %8.1f", t);
    std::printf("  median %8.1f ms\n", Median(times));
}

bool MakeStore(const CString& path, int count)
{
    GetVarBase().Close();
    ::DeleteFileA(path);
    GetVarBase().SetPath(path);
    CAdress a;
    for (int n = 0; n < count; ++n) {
        FillListContact(a, n);
        if (!a.Insert())
            return false;
    }
    return true;
}

struct Figures {
    std::vector<double> open, openCpu, refill, refillCpu, model, modelCpu, leave;
    std::vector<double> insert, fit, sort, clear, raw;
};

// Wine's own list view without the kit: the same rows inserted, their
// texts as callbacks, CPU ms. What grows faster than the rows here is the
// list view's, not ours.
double MeasureRawInsert(HWND parent, int rows, int columns)
{
    HWND list = ::CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | LVS_REPORT | LVS_OWNERDRAWFIXED, 0, 0, 1200, 800,
                                  parent, nullptr, nullptr, nullptr);
    if (!list)
        return -1;
    for (int i = 0; i < columns; ++i) {
        LVCOLUMNA column = {};
        column.mask = LVCF_WIDTH;
        column.cx = 100;
        ::SendMessageA(list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
    }
    ::SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    const double cpu = CpuNow();
    for (int row = 0; row < rows; ++row) {
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        item.iItem = row;
        item.pszText = LPSTR_TEXTCALLBACKA;
        item.lParam = row + 1;
        const int index = static_cast<int>(::SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        for (int i = 1; i < columns; ++i) {
            LVITEMA sub = {};
            sub.mask = LVIF_TEXT;
            sub.iItem = index;
            sub.iSubItem = i;
            sub.pszText = LPSTR_TEXTCALLBACKA;
            ::SendMessageA(list, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&sub));
        }
    }
    const double spent = CpuNow() - cpu;
    ::DestroyWindow(list);
    return spent;
}

// The steps of a fill on a bare list of the kit, CPU ms each: the rows
// inserted with their cells, the columns sized to the texts, the sort by
// Name, all rows deleted.
bool MeasureSteps(CWnd& main, const CListModel& model, int nameColumn, Figures& f)
{
    CNewListCtrl3 list;
    RECT r = {0, 0, 1200, 800};
    if (!list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS, r, &main, 77))
        return false;
    list.SetCellMarkup(FALSE);
    const int columns = model.GetColumnCount();
    list.SetColumnCount(columns);
    for (int i = 0; i < columns; ++i)
        list.DefineColumn(i, model.GetColumn(i).m_strTitle, LVCFMT_LEFT, model.GetColumn(i).m_nSortKind);
    list.SetRedraw(FALSE);
    double cpu = CpuNow();
    for (int row = 0; row < model.GetItemCount(); ++row) {
        const int item = list.AddItem(model.GetCellRef(row, 0), model.GetItemImage(row));
        for (int i = 1; i < columns; ++i)
            list.SetCellText(item, i, model.GetCellRef(row, i));
        list.SetItemData(item, static_cast<DWORD_PTR>(model.GetItemData(row)));
    }
    f.insert.push_back(CpuNow() - cpu);
    cpu = CpuNow();
    list.AutoSizeColumns(-1);
    f.fit.push_back(CpuNow() - cpu);
    cpu = CpuNow();
    list.SortByColumn(nameColumn);
    f.sort.push_back(CpuNow() - cpu);
    cpu = CpuNow();
    list.DeleteAllItems();
    f.clear.push_back(CpuNow() - cpu);
    list.SetRedraw(TRUE);
    list.DestroyWindow();
    Pump();
    return true;
}

bool Measure(CWnd& main, int count, Figures& f)
{
    std::vector<int> columns;
    {
        int none[ADRESS_COLUMN_COUNT] = {};
        int used[ADRESS_COLUMN_COUNT];
        EffectiveListFields(none, used);
        columns = ListColumnsOfFields(used);
    }
    const std::vector<CString> titles(columns.size(), CString("Spalte"));
    for (int run = 0; run < kRuns; ++run) {
        CListenDlg* page = new CListenDlg;
        double start = Now();
        double cpu = CpuNow();
        if (!page->Create(IDD_LIST_PAGE, &main))
            return false;
        page->SetWindowPos(nullptr, 0, 0, 1200, 800, SWP_NOZORDER | SWP_SHOWWINDOW);
        page->UpdateWindow();
        Pump();
        f.open.push_back(Now() - start);
        f.openCpu.push_back(CpuNow() - cpu);
        HWND list = ::GetDlgItem(page->m_hWnd, IDC_CONTACT_LIST);
        const int rows = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
        if (rows != count) {
            std::fprintf(stderr, "the page shows %d rows of %d\n", rows, count);
            return false;
        }
        start = Now();
        cpu = CpuNow();
        page->Refresh();
        Pump();
        f.refill.push_back(Now() - start);
        f.refillCpu.push_back(CpuNow() - cpu);

        start = Now();
        page->DestroyWindow();
        delete page;
        Pump();
        f.leave.push_back(Now() - start);

        start = Now();
        cpu = CpuNow();
        {
            CListModel model;
            FillListModel(model, columns, titles, FALSE, -1);
            model.SortByColumn(ListColumnOfContactColumn(columns, 4));
        }
        f.model.push_back(Now() - start);
        f.modelCpu.push_back(CpuNow() - cpu);

        CListModel model;
        FillListModel(model, columns, titles, FALSE, -1);
        if (!MeasureSteps(main, model, ListColumnOfContactColumn(columns, 4), f))
            return false;
        f.raw.push_back(MeasureRawInsert(main.m_hWnd, model.GetItemCount(), model.GetColumnCount()));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    CWinApp app;
    pagetimer::StartKit();
    CStammDaten settings;
    int none[ADRESS_COLUMN_COUNT] = {};
    settings.SetGlobalFlags("ListField", none, ADRESS_COLUMN_COUNT);  // the eight default columns
    settings.SetGlobalInt("ListSort", 4);                             // by Name

    CWnd main;
    if (!pagetimer::CreateMainWindow(app, main, "list bench"))
        return 1;
    char folder[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, folder);
    const CString path = CString(folder) + "listpage_bench.vdt";
    // Two sizes, 10,000 and 100,000 unless given.
    int sizes[] = {10000, 100000};
    for (int i = 1; i < argc && i <= 2; ++i)
        sizes[i - 1] = std::max(1, std::atoi(argv[i]));
    double medians[2][3] = {};
    for (int s = 0; s < 2; ++s) {
        if (!MakeStore(path, sizes[s])) {
            std::fprintf(stderr, "store fill failed\n");
            return 1;
        }
        Figures f;
        if (!Measure(main, sizes[s], f))
            return 1;
        std::printf("list page, %d contacts, %d runs (ms)\n", sizes[s], kRuns);
        Report("open the page (wall)", f.open);
        Report("open the page (CPU)", f.openCpu);
        Report("fill again (wall)", f.refill);
        Report("fill again (CPU)", f.refillCpu);
        Report("the model alone, filled and sorted (CPU)", f.modelCpu);
        Report("leave the page (wall)", f.leave);
        Report("bare list: rows inserted (CPU)", f.insert);
        Report("bare list: columns sized (CPU)", f.fit);
        Report("bare list: sorted by Name (CPU)", f.sort);
        Report("bare list: rows deleted (CPU)", f.clear);
        Report("the system's list view: rows inserted (CPU)", f.raw);
        medians[s][0] = Median(f.refillCpu);
        medians[s][1] = Median(f.modelCpu);
        medians[s][2] = Median(f.refillCpu) - Median(f.modelCpu);
    }
    std::printf("growth %d -> %d rows (CPU): fill again %.1fx, model %.1fx, window's insertion %.1fx\n",
                sizes[0], sizes[1], medians[1][0] / medians[0][0], medians[1][1] / medians[0][1], medians[1][2] / std::max(medians[0][2], 0.1));
    main.DestroyWindow();
    GetVarBase().Close();
    ::DeleteFileA(path);
    return 0;
}
