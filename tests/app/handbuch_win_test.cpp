// The manual page in process: the contents list from the manual's outline,
// a double click on an entry scrolls the viewer to its page, the tabs
// switch to the update notes, and the position survives the page.
#include <gtest/gtest.h>

#include "app/handbuchdlg.h"
#include "app/uniapp.h"
#include "base/folders.h"
#include "fw/osenv.h"
#include "print/manuallayout.h"
#include "tests/common/scratch_dir.h"
#include "tests/ui/kittest.h"
#include "ui/controls/tabctrls.h"
#include "ui/lists/newlistctrl2.h"

namespace {

void Pump()
{
    kittest::PumpMessages(1);
}

// The program folder's "manual" folder with the German manual laid out
// from the source text and the update notes.
struct ManualPage : ::testing::Test {
    // Comes before parent so that the application object exists before any window and is destroyed
    // after it.
    CUniApp app;
    CWnd parent;
    CString folder;
    CString manual, updates;

    void SetUp() override
    {
        folder = GetBasePath("manual");
        // The folder belongs to the program folder rather than to a scratch folder, so it may
        // already be there.
        if (!fw::DirExists(folder))
            fw::CreateDir(folder);
        manual = folder + "\\manual_de.pdf";
        updates = folder + "\\update_de.txt";
        CString error;
        // The drive, TABULO_SOURCE_DIR and the rest are adjacent string literals joined by the
        // compiler, so the macro must itself be a quoted string.
        ASSERT_TRUE(BuildManualPdf("Z:" TABULO_SOURCE_DIR "/res/manual/manual_de.txt", manual, &error))
            << error.GetString();
        // Two lines of text, which the report's line count of 2 below depends on.
        ASSERT_TRUE(WriteFileBytes(updates, "Version\t3.0.2\r\n<h1>Neu\r\n"));
        RECT r = {0, 0, 1200, 800};
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "pages", WS_POPUP | WS_VISIBLE, r, nullptr, 0));
        // View and position are static and outlive each page, so without this reset a test would
        // open where the one before it left off.
        CHandbuchDlg::s_nView = 0;
        CHandbuchDlg::s_Position = CPdfPagePosition();
    }
    void TearDown() override
    {
        parent.DestroyWindow();
        CFile::Remove(manual);
        CFile::Remove(updates);
        fw::RemoveDir(folder);
    }

    void Open(CHandbuchDlg& page)
    {
        ASSERT_TRUE(page.Create(IDD_HANDBUCH_PAGE, &parent));
        page.SetWindowPos(nullptr, 0, 0, 1200, 800, SWP_NOZORDER | SWP_SHOWWINDOW);
        Pump();
    }

    // Sends the sequence Windows produces for a double click, in which WM_LBUTTONDBLCLK takes the
    // place of the second button down. The point is the middle of the item's label.
    void DoubleClick(CNewListCtrl2* list, int item)
    {
        RECT r = {};
        ListView_GetItemRect(list->m_hWnd, item, &r, LVIR_LABEL);
        const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        list->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        list->SendMessage(WM_LBUTTONUP, 0, at);
        list->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        list->SendMessage(WM_LBUTTONUP, 0, at);
        Pump();
    }
};

TEST_F(ManualPage, ContentsListTheOutlineAndADoubleClickScrollsToThePage)
{
    CHandbuchDlg page;
    Open(page);
    CNewListCtrl2* list = page.Contents();
    ASSERT_NE(list, nullptr);
    CStringArray titles;
    CDWordArray pages;
    const int count = page.m_Viewer.m_Document.GetOutlines(titles, pages);
    ASSERT_GT(count, 5);
    ASSERT_EQ(list->GetItemCount(), count);
    EXPECT_EQ(list->GetCellText(0, 0), titles[0]);
    EXPECT_EQ(list->GetCellText(0, 1), CString("2"));
    EXPECT_TRUE(::IsWindowVisible(page.m_Viewer.m_hWnd));
    EXPECT_FALSE(::IsWindowVisible(page.m_Report.m_hWnd));
    page.m_Viewer.UpdateWindow();
    const int height = page.m_Viewer.GetPageHeight();
    ASSERT_GT(height, 0);

    const int last = count - 1;
    DoubleClick(list, last);
    // Outline pages count from 1, so the top of page n lies at height * (n - 1). The cap is needed
    // because a page near the end may be unable to reach the top of the view.
    EXPECT_EQ(page.m_Viewer.m_nScrollPos,
              std::min<int>(height * (static_cast<int>(pages[last]) - 1), page.m_Viewer.GetMaxScroll()));
    DoubleClick(list, 0);
    // The first entry is on page 2, so the viewer must stand exactly one page height down.
    EXPECT_EQ(page.m_Viewer.m_nScrollPos, height * (static_cast<int>(pages[0]) - 1));

    // An entry beyond the document stops at its last page; the updates view
    // switches back to the manual first.
    page.ShowView(1);
    EXPECT_TRUE(::IsWindowVisible(page.m_Report.m_hWnd));
    EXPECT_EQ(page.m_Report.m_lines.GetSize(), 2);
    page.GoToPage(999);
    EXPECT_EQ(CHandbuchDlg::s_nView, 0);
    EXPECT_TRUE(::IsWindowVisible(page.m_Viewer.m_hWnd));
    EXPECT_EQ(page.m_Viewer.m_nScrollPos,
              std::min(height * (page.m_Viewer.GetPageCount() - 1), page.m_Viewer.GetMaxScroll()));
    page.GoToPage(1);
    EXPECT_EQ(page.m_Viewer.m_nScrollPos, 0);

    // Leaving in the manual at page 3 and coming back shows page 3.
    page.GoToPage(3);
    page.DestroyWindow();
    // GoToPage counts from 1 but the stored position counts from 0, so page 3 is kept as 2.
    // Destroying the window is what stores it.
    EXPECT_EQ(CHandbuchDlg::s_Position.page, 2);
    EXPECT_EQ(CHandbuchDlg::s_Position.offset, 0);
    CHandbuchDlg again;
    Open(again);
    // The second page opens at the same size, so the page height measured earlier still applies.
    EXPECT_EQ(again.m_Viewer.m_nScrollPos, 2 * height);
    // The tab strip shows the updates view when clicked there.
    CMyTabCtrl* tabs = dynamic_cast<CMyTabCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(again.m_hWnd, IDC_HANDBUCH_TABS)));
    ASSERT_NE(tabs, nullptr);
    // Setting the selection by itself tells the page nothing; the BN_CLICKED sent next plays the
    // notification of a real click.
    tabs->m_nSelected = 1;
    again.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_HANDBUCH_TABS, BN_CLICKED), (LPARAM)tabs->m_hWnd);
    EXPECT_EQ(CHandbuchDlg::s_nView, 1);
    EXPECT_TRUE(::IsWindowVisible(again.m_Report.m_hWnd));
    again.DestroyWindow();
    EXPECT_EQ(CHandbuchDlg::s_Position.page, 2) << "leaving in the updates view keeps the manual's position";
}

TEST_F(ManualPage, MissingFilesLeaveBothViewsEmpty)
{
    CFile::Remove(manual);
    CFile::Remove(updates);
    CHandbuchDlg page;
    Open(page);
    EXPECT_EQ(page.Contents()->GetItemCount(), 0);
    EXPECT_EQ(page.m_Viewer.GetPageCount(), 0);
    EXPECT_EQ(page.m_Report.m_lines.GetSize(), 0);
    // With no document there is no page to go to, and the scroll position must stay at 0.
    page.GoToPage(4);
    EXPECT_EQ(page.m_Viewer.m_nScrollPos, 0);
    page.DestroyWindow();
}

// The contents' page column shows its whole title; a resize keeps the page
// at the top, and so does coming back after one.
TEST_F(ManualPage, PageColumnShowsItsTitleAndAResizeKeepsThePage)
{
    CHandbuchDlg page;
    Open(page);
    CNewListCtrl2* list = page.Contents();
    ASSERT_NE(list, nullptr);
    CString title;
    list->GetColumnTitle(title, 1);
    EXPECT_EQ(title, CString("Seite"));
    // The string width covers the bare text only; the 12 pixels leave room for the header's
    // padding.
    EXPECT_GE(ListView_GetColumnWidth(list->m_hWnd, 1), ListView_GetStringWidth(list->m_hWnd, title.GetString()) + 12)
        << "the title would be cut";

    page.m_Viewer.UpdateWindow();
    const int height = page.m_Viewer.GetPageHeight();
    ASSERT_GT(height, 0);
    page.GoToPage(4);
    // Half a page further down, so that the offset is not 0 and losing it would show.
    page.m_Viewer.SetScrollPosition(page.m_Viewer.m_nScrollPos + height / 2);
    const CPdfPagePosition shown = page.m_Viewer.GetPagePosition();
    ASSERT_EQ(shown.page, 3);

    page.SetWindowPos(nullptr, 0, 0, 700, 500, SWP_NOZORDER | SWP_NOMOVE);
    Pump();
    page.m_Viewer.UpdateWindow();
    // Guards the checks after it: with an unchanged page height they would pass without proving
    // anything.
    ASSERT_NE(page.m_Viewer.GetPageHeight(), height) << "the resize changed no page height";
    EXPECT_EQ(page.m_Viewer.GetPagePosition().page, 3);
    // The offset is compared across two page heights, so it must not depend on the zoom; the 20
    // absorbs rounding.
    EXPECT_NEAR(page.m_Viewer.GetPagePosition().offset, shown.offset, 20);
    page.DestroyWindow();

    CHandbuchDlg again;
    // Opens at 1200 x 800 although the page was left at 700 x 500, so the stored position has to
    // be applied to another page height.
    Open(again);
    again.m_Viewer.UpdateWindow();
    EXPECT_EQ(again.m_Viewer.GetPagePosition().page, 3) << "not the document's end";
    EXPECT_NEAR(again.m_Viewer.GetPagePosition().offset, shown.offset, 20);
    EXPECT_EQ(again.m_Viewer.m_nScrollPos / again.m_Viewer.GetPageHeight(), 3);
    again.DestroyWindow();
}

}  // namespace
