// The start-up's contacts page in the hidden frame while the cards are
// still read on a worker: the page waits for them without blocking, and
// its first paint already shows every card with the scroll bar they need.
#include <gtest/gtest.h>

#include <windows.h>

#include "app/mainframe.h"
#include "app/tabuloapp.h"
#include "contacts/adress.h"
#include "contacts/adressendlg.h"
#include "contacts/cardfill.h"
#include "contacts/gruppen.h"
#include "res/resource.h"
#include "store/stammdaten.h"
#include "store/varbase.h"
#include "tests/common/scratch_dir.h"
#include "tests/ui/kittest.h"
#include "ui/core/theme.h"

#include <commctrl.h>

namespace {

const int kContacts = 400;

// What the gallery held at its first WM_PAINT.
struct GalleryAtFirstPaint {
    bool seen = false;
    int cards = -1;
    int scrollMax = -1;
    int framePaints = 0;  // WM_NCPAINT, which draws the scroll bar
    bool tabsPainted = false;  // the index tabs had painted before it
};

LRESULT CALLBACK RecordFirstPaint(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    auto* first = reinterpret_cast<GalleryAtFirstPaint*>(data);
    if (message == WM_NCPAINT)
        ++first->framePaints;
    if (message == WM_PAINT && !first->seen) {
        first->seen = true;
        auto* gallery = static_cast<CAdressCtrl*>(CWnd::FromHandlePermanent(wnd));
        first->cards = gallery ? gallery->GetCount() : -1;
        first->tabsPainted = !::GetUpdateRect(::GetDlgItem(::GetParent(wnd), IDC_INDEX_TABS), nullptr, FALSE);
        SCROLLINFO info = {sizeof(info), SIF_RANGE};
        if (::GetScrollInfo(wnd, SB_HORZ, &info))
            first->scrollMax = info.nMax;
    }
    return ::DefSubclassProc(wnd, message, wParam, lParam);
}

class StartupSteps : public Ctabulo2App {
public:
    using Ctabulo2App::ShowMainFrame;
};

struct StartupContactsPage : ::testing::Test {
    StartupSteps app;
    CMainFrame* frame = nullptr;
    ScratchDir dir;
    GalleryAtFirstPaint first;

    void SetUp() override
    {
        ResetThemeTables();
        ApplyApplicationTheme(0);
        GetVarBase().SetPath(dir.Path("kontakte3.vdt"));
        for (int n = 0; n < kContacts; ++n) {
            CAdress a;
            a.Reset();
            a.feld[3].Format("Kontakt %03d", n);
            a.feld[5] = "01067 Dresden";
            ASSERT_TRUE(a.Insert());
        }
        // As the start-up does: the frame maximised and hidden, the prefill
        // running under the page's own settings.
        frame = new CMainFrame;
        frame->m_bMenuBar = FALSE;
        ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | WS_MAXIMIZE | FWS_ADDTOTITLE));
        app.m_pMainWnd = frame;
        CCtrlFields fields;
        CStammDaten().GetCtrlFields(fields);
        StartGalleryPrefill(fields, CCardLabels::Load(), GetGroupFilter());
        ASSERT_TRUE(frame->ShowPage(VIEW_KONTAKTE, FALSE));
    }
    void TearDown() override
    {
        app.m_pMainWnd = nullptr;
        if (frame && ::IsWindow(frame->m_hWnd)) {
            if (CAdressenDlg* page = Page())
                ::RemoveWindowSubclass(page->m_Gallery.m_hWnd, RecordFirstPaint, 1);
            ::DestroyWindow(frame->m_hWnd);
        }
        kittest::PumpMessages(1);
        DiscardGalleryPrefill();
        GetVarBase().RemoveFile();
        GetVarBase().SetPath("daten.vdt");
        ResetThemeTables();
    }
    CAdressenDlg* Page() { return dynamic_cast<CAdressenDlg*>(frame->m_pHost->m_pPage); }
};

TEST_F(StartupContactsPage, TheFirstPaintShowsTheCardsThePrefillRead)
{
    CAdressenDlg* page = Page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_Gallery.GetCount(), 0) << "the page waits for the prefill instead of blocking";
    EXPECT_TRUE(HasGalleryPrefill());
    ::SetWindowSubclass(page->m_Gallery.m_hWnd, RecordFirstPaint, 1, reinterpret_cast<DWORD_PTR>(&first));

    app.ShowMainFrame(frame);
    ASSERT_TRUE(first.seen) << "the frame paints before it returns";
    EXPECT_EQ(first.cards, kContacts);
    EXPECT_EQ(first.framePaints, 1) << "the scroll bar is drawn once";
    EXPECT_TRUE(first.tabsPainted) << "the rest of the frame paints while the cards are read";
    EXPECT_TRUE(::IsWindowVisible(page->m_Gallery.m_hWnd));
    EXPECT_FALSE(HasGalleryPrefill());
    kittest::PumpMessages(2);
    EXPECT_EQ(page->m_Gallery.GetCount(), kContacts) << "taken once";
    SCROLLINFO info = {sizeof(info), SIF_RANGE};
    ASSERT_TRUE(::GetScrollInfo(page->m_Gallery.m_hWnd, SB_HORZ, &info));
    EXPECT_GT(info.nMax, 0) << "the cards need more columns than the gallery shows";
    EXPECT_EQ(first.scrollMax, info.nMax) << "the bar of the first paint is the bar of the cards";
}

// After the first paint the bar is drawn only when it changes, and never
// by recomputing the gallery's frame: a selection in the shown columns
// leaves it alone, one beyond them moves its thumb.
TEST_F(StartupContactsPage, SelectionsRedrawTheScrollBarOnlyWhenItMoves)
{
    CAdressenDlg* page = Page();
    ASSERT_NE(page, nullptr);
    CAdressCtrl& gallery = page->m_Gallery;
    ::SetWindowSubclass(gallery.m_hWnd, RecordFirstPaint, 1, reinterpret_cast<DWORD_PTR>(&first));
    app.ShowMainFrame(frame);
    kittest::PumpMessages(2);
    ASSERT_GT(gallery.GetMaxScroll(), 0);
    RECT before;
    ::GetClientRect(gallery.m_hWnd, &before);

    first.framePaints = 0;
    ASSERT_TRUE(gallery.SelectCard(1));
    kittest::PumpMessages(2);
    EXPECT_EQ(gallery.m_nFirstColumn, 0);
    EXPECT_EQ(first.framePaints, 0) << "a selection in the shown columns";

    ASSERT_TRUE(gallery.SelectCard(gallery.GetCount() - 1));
    kittest::PumpMessages(2);
    SCROLLINFO info = {sizeof(info), SIF_RANGE | SIF_POS};
    ASSERT_TRUE(::GetScrollInfo(gallery.m_hWnd, SB_HORZ, &info));
    EXPECT_GT(gallery.m_nFirstColumn, 0);
    EXPECT_EQ(info.nPos, gallery.m_nFirstColumn) << "the thumb follows the scrolled columns";
    EXPECT_EQ(info.nMax, gallery.GetMaxScroll());
    EXPECT_EQ(first.framePaints, 0) << "a selection that scrolls";
    RECT after;
    ::GetClientRect(gallery.m_hWnd, &after);
    EXPECT_EQ(after.bottom, before.bottom) << "the bar keeps its room";
    EXPECT_TRUE(::GetWindowLongA(gallery.m_hWnd, GWL_STYLE) & WS_HSCROLL);
}

// A page that is not shown through the start-up's step takes the cards
// from its message queue.
TEST_F(StartupContactsPage, TheMessageLoopTakesTheCardsWithoutTheFrameStep)
{
    kittest::PumpMessages(2);
    EXPECT_FALSE(HasGalleryPrefill());
    EXPECT_EQ(Page()->m_Gallery.GetCount(), kContacts);
}

}  // namespace
