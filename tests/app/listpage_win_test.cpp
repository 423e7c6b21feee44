// The list page in the real frame: what its list shows at its very first
// paint. The page is created, sized and painted by the page host as the
// program does it; a subclass on the list records the header and the
// column widths when the first WM_PAINT arrives, and what the screen holds
// once everything settled is compared with a full repaint.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/mainframe.h"
#include "app/uniapp.h"
#include "base/folders.h"
#include "base/platformhelpers.h"
#include "contacts/adress.h"
#include "contacts/listendlg.h"
#include "fw/gdi.h"
#include "res/resource.h"
#include "store/stammdaten.h"
#include "store/varbase.h"
#include "tests/common/scratch_dir.h"
#include "tests/contacts/fake_contactos.h"
#include "tests/ui/kittest.h"
#include "ui/core/theme.h"
#include "ui/markup/dlgmarkup.h"
#include "ui/lists/newlistctrl3.h"

namespace {

void Pump()
{
    kittest::PumpMessages(1);
}

// Pumps until no message is left, twice in a row with a short pause.
void Settle()
{
    for (int quiet = 0; quiet < 2;) {
        MSG msg;
        if (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            Pump();
            quiet = 0;
        } else {
            ::Sleep(20);
            ++quiet;
        }
    }
}

// What the list was at its first WM_PAINT.
struct FirstPaint {
    bool seen = false;
    int headerItems = -1;
    int rows = -1;
    int clientWidth = 0;
    std::vector<int> widths;
    // Column width changes after the first paint that left other widths
    // than it showed, with the first such widths.
    int movedAfter = 0;
    std::vector<int> movedTo;
};

std::vector<int> ColumnWidths(HWND list)
{
    std::vector<int> widths;
    HWND header = reinterpret_cast<HWND>(::SendMessageA(list, LVM_GETHEADER, 0, 0));
    const int count = header ? static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    for (int i = 0; i < count; ++i)
        widths.push_back(static_cast<int>(::SendMessageA(list, LVM_GETCOLUMNWIDTH, i, 0)));
    return widths;
}

LRESULT CALLBACK RecordFirstPaint(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    FirstPaint* first = reinterpret_cast<FirstPaint*>(data);
    if (message == WM_PAINT && !first->seen) {
        first->seen = true;
        first->widths = ColumnWidths(wnd);
        first->headerItems = static_cast<int>(first->widths.size());
        first->rows = static_cast<int>(::SendMessageA(wnd, LVM_GETITEMCOUNT, 0, 0));
        RECT client = {};
        ::GetClientRect(wnd, &client);
        first->clientWidth = client.right;
    }
    if (message == LVM_SETCOLUMNWIDTH && first->seen) {
        // The list view moves the painted pixels with the column at once.
        const LRESULT result = ::DefSubclassProc(wnd, message, wParam, lParam);
        const std::vector<int> now = ColumnWidths(wnd);
        if (now != first->widths && first->movedAfter++ == 0)
            first->movedTo = now;
        return result;
    }
    return ::DefSubclassProc(wnd, message, wParam, lParam);
}

// The list page with the recorder on its list from the end of its opening.
class ProbedListPage : public CListenDlg {
public:
    explicit ProbedListPage(FirstPaint* first) : m_pFirst(first) {}
    BOOL OnInitDialog() override
    {
        const BOOL result = CListenDlg::OnInitDialog();
        if (HWND list = ::GetDlgItem(m_hWnd, IDC_CONTACT_LIST))
            ::SetWindowSubclass(list, RecordFirstPaint, 1, reinterpret_cast<DWORD_PTR>(m_pFirst));
        return result;
    }
    void OnDestroyProbe()
    {
        if (HWND list = ::GetDlgItem(m_hWnd, IDC_CONTACT_LIST))
            ::RemoveWindowSubclass(list, RecordFirstPaint, 1);
    }

private:
    FirstPaint* m_pFirst;
};

// The pixels of a window's client area as the screen shows them.
std::vector<DWORD> ClientPixels(HWND wnd, int& width, int& height)
{
    RECT client = {};
    ::GetClientRect(wnd, &client);
    width = client.right;
    height = client.bottom;
    std::vector<DWORD> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    HDC screen = ::GetDC(wnd);
    HDC memory = ::CreateCompatibleDC(screen);
    CBitmap bitmap;
    void* bits = nullptr;
    bitmap.CreateDIB32(width, height, &bits);
    HGDIOBJ old = ::SelectObject(memory, bitmap.GetSafeHandle());
    ::BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    ::GdiFlush();
    std::memcpy(pixels.data(), bits, pixels.size() * sizeof(DWORD));
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::ReleaseDC(wnd, screen);
    return pixels;
}

// The page with its list in reach.
class ExportingListPage : public CListenDlg {
public:
    using CListenDlg::GetList;
};

std::string g_savePath;

BOOL WINAPI AnswerSave(LPOPENFILENAMEA ofn)
{
    lstrcpynA(ofn->lpstrFile, g_savePath.c_str(), static_cast<int>(ofn->nMaxFile));
    return TRUE;
}

struct ListPageFixture : ::testing::Test {
    CUniApp app;
    CMainFrame* frame = nullptr;
    ScratchDir dir;
    FirstPaint first;
    bool madeSettings = false;

    void SetUp() override
    {
        ResetThemeTables();
        ApplyApplicationTheme(0);
        InstallKitMarkup();
        GetVarBase().SetPath(dir.Path("kontakte3.vdt"));
        for (int n = 0; n < 60; ++n) {
            CAdress a;
            a.Reset();
            a.feld[3].Format("Kontakt %03d", n);
            a.feld[5] = "01067 Dresden";
            a.gebdat.Set(1 + n % 28, 1 + n % 12, 1950 + n);
            ASSERT_TRUE(a.Insert());
        }
        // The settings file of the data folder, removed again when the test
        // made it.
        const CString ini = GetDataPath("data.ini");
        ::CreateDirectoryA(GetDirectoryFromPath(ini), nullptr);
        madeSettings = ::GetFileAttributesA(ini) == INVALID_FILE_ATTRIBUTES;
        CStammDaten settings;
        int fields[19] = {};
        fields[4] = fields[6] = fields[8] = 1;  // Name, Stadt, Geburtstag
        ASSERT_TRUE(settings.SetGlobalFlags("ListField", fields, 19));
        ASSERT_TRUE(settings.SetGlobalInt("ListSort", 6));
        frame = new CMainFrame;
        ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW));
        app.m_pMainWnd = frame;
        frame->SetWindowPos(nullptr, 0, 0, 1200, 800, SWP_NOZORDER | SWP_SHOWWINDOW);
        Settle();
    }
    void TearDown() override
    {
        app.m_pMainWnd = nullptr;
        if (frame && ::IsWindow(frame->m_hWnd)) {
            if (ProbedListPage* page = dynamic_cast<ProbedListPage*>(frame->m_pHost->m_pPage))
                page->OnDestroyProbe();
            ::DestroyWindow(frame->m_hWnd);
        }
        Pump();
        GetVarBase().RemoveFile();
        GetVarBase().SetPath("daten.vdt");
        if (madeSettings)
            ::DeleteFileA(GetDataPath("data.ini"));
        ResetThemeTables();
    }
};

// The first paint already shows the three chosen columns at the widths
// that fill the sized list: nothing refits afterwards (not even to the
// template's size for a moment, which the list view shows by moving the
// painted cells), and what the screen
// holds then is what a full repaint draws (no stale cells of an earlier
// layout shifted aside).
TEST_F(ListPageFixture, TheFirstPaintHasTheFittedColumns)
{
    ASSERT_TRUE(frame->m_pHost->SetPage(new ProbedListPage(&first), ""));
    HWND list = ::GetDlgItem(frame->m_pHost->m_pPage->m_hWnd, IDC_CONTACT_LIST);
    ASSERT_NE(list, nullptr);
    Settle();
    ASSERT_TRUE(first.seen) << "the list was painted";
    EXPECT_EQ(first.headerItems, 3);
    EXPECT_EQ(first.rows, 60);
    const std::vector<int> settled = ColumnWidths(list);
    EXPECT_EQ(first.widths, settled) << "the columns were refitted after the first paint";
    EXPECT_EQ(first.movedAfter, 0) << "the painted columns moved to other widths and back, first to "
                                   << ::testing::PrintToString(first.movedTo) << " from "
                                   << ::testing::PrintToString(first.widths);
    RECT client = {};
    ::GetClientRect(list, &client);
    EXPECT_EQ(first.clientWidth, client.right) << "the list was painted before it had its size";
    int sum = 0;
    for (int w : settled)
        sum += w;
    EXPECT_GE(sum, client.right - ::GetSystemMetrics(SM_CXVSCROLL) - 8) << "the columns fill the list";
    EXPECT_LE(sum, client.right);

    int width = 0, height = 0;
    const std::vector<DWORD> shown = ClientPixels(list, width, height);
    ::RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Settle();
    const std::vector<DWORD> repainted = ClientPixels(list, width, height);
    int differing = 0;
    for (size_t i = 0; i < shown.size() && i < repainted.size(); ++i)
        differing += shown[i] != repainted[i];
    EXPECT_EQ(differing, 0) << "pixels the first paints left stale";
}

// The page's exports are the list kit's files of its list, byte for byte.
TEST_F(ListPageFixture, ExportsWriteTheListKitsFiles)
{
    FakeContactOs os;
    SetFileDialogFunctionsForTest(AnswerSave, AnswerSave);
    ExportingListPage* page = new ExportingListPage;
    ASSERT_TRUE(frame->m_pHost->SetPage(page, ""));
    Settle();
    CNewListCtrl3* list = page->GetList();
    ASSERT_NE(list, nullptr);
    const struct {
        UINT command;
        const char* name;
        BOOL (CNewListCtrl3::*kit)(const char*);
    } cases[] = {
        {ID_EXPORT_CSV, "seite.csv", &CNewListCtrl3::ExportCsv},
        {ID_EXPORT_HTML, "seite.html", &CNewListCtrl3::ExportHtml},
    };
    for (const auto& c : cases) {
        g_savePath = std::string(dir.Path(c.name));
        ::SendMessageA(page->m_hWnd, WM_COMMAND, c.command, 0);
        const CString kitPath = dir.Path(CString("kit_") + c.name);
        ASSERT_TRUE((list->*c.kit)(kitPath)) << c.name;
        const std::string written = ReadFileBytes(g_savePath.c_str());
        EXPECT_NE(written.find("Kontakt 059"), std::string::npos) << c.name;
        EXPECT_EQ(written, ReadFileBytes(kitPath)) << c.name;
    }
    SetFileDialogFunctionsForTest(nullptr, nullptr);
    EXPECT_EQ(os.messages.size(), 1u) << "the CSV file's message";
    ASSERT_EQ(os.shell.size(), 1u) << "the HTML file opened";
    EXPECT_EQ(os.shell[0][1], g_savePath);
}

}  // namespace
