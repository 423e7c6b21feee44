// The report text view as the manual page's update view shows it, in a
// real window: the text drawn (a heading taller and in its colour), the
// scroll bar and the view following line, page, thumb and wheel, a short
// text that does not scroll, and column widths that stay at zero or above
// however narrow the view becomes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/handbuchdlg.h"
#include "app/uniapp.h"
#include "base/folders.h"
#include "fw/file.h"
#include "fw/osenv.h"
#include "print/printdoc.h"
#include "res/resource.h"
#include "tests/common/scratch_dir.h"
#include "tests/ui/kittest.h"

namespace {

void Pump()
{
    kittest::PumpMessages(1);
}

const COLORREF kBlue = RGB(0, 51, 153);

// The control's own drawing of its client area, as pixels (0x00RRGGBB
// turned into COLORREF), rows from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    // Pixels within tolerance of colour in the rows top..bottom.
    int Count(COLORREF colour, int tolerance, int top, int bottom) const
    {
        int n = 0;
        for (int y = top; y < bottom && y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const COLORREF c = At(x, y);
                if (abs(GetRValue(c) - GetRValue(colour)) <= tolerance &&
                    abs(GetGValue(c) - GetGValue(colour)) <= tolerance &&
                    abs(GetBValue(c) - GetBValue(colour)) <= tolerance)
                    ++n;
            }
        return n;
    }
};

Picture Draw(CReportCtrl& view)
{
    RECT client = {};
    ::GetClientRect(view.m_hWnd, &client);
    Picture p;
    p.width = client.right;
    p.height = client.bottom;
    HDC screen = ::GetDC(view.m_hWnd);
    HDC dc = ::CreateCompatibleDC(screen);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = p.width > 0 ? p.width : 1;
    bi.bmiHeader.biHeight = -(p.height > 0 ? p.height : 1);
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    DRAWITEMSTRUCT item = {};
    item.CtlType = ODT_BUTTON;
    item.hwndItem = view.m_hWnd;
    item.hDC = dc;
    item.rcItem = client;
    view.DrawItem(&item);
    ::GdiFlush();
    const DWORD* raw = static_cast<const DWORD*>(bits);
    for (int i = 0; i < p.width * p.height; ++i)
        p.pixels.push_back(RGB((raw[i] >> 16) & 0xFF, (raw[i] >> 8) & 0xFF, raw[i] & 0xFF));
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(view.m_hWnd, screen);
    return p;
}

struct ReportView : ::testing::Test {
    CUniApp app;
    CWnd parent;
    CString folder, updates;

    void SetUp() override
    {
        folder = GetBasePath("manual");
        if (!fw::DirExists(folder))
            fw::CreateDir(folder);
        updates = folder + "\\update_de.txt";
        RECT r = {0, 0, 1000, 700};
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "pages", WS_POPUP | WS_VISIBLE, r, nullptr, 0));
        CHandbuchDlg::s_nView = 1;
        CHandbuchDlg::s_Position = CPdfPagePosition();
    }
    void TearDown() override
    {
        parent.DestroyWindow();
        CFile::Remove(updates);
        fw::RemoveDir(folder);
        CHandbuchDlg::s_nView = 0;
    }
    // The update view of a manual page over the given notes, sized.
    void Open(CHandbuchDlg& page, const std::string& notes, int width, int height)
    {
        ASSERT_TRUE(WriteFileBytes(updates, notes.c_str()));
        ASSERT_TRUE(page.Create(IDD_HANDBUCH_PAGE, &parent));
        page.SetWindowPos(nullptr, 0, 0, 1000, 700, SWP_NOZORDER | SWP_SHOWWINDOW);
        Pump();
        ASSERT_TRUE(::IsWindowVisible(page.m_Report.m_hWnd));
        page.m_Report.SetWindowPos(nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE);
        page.m_Report.Refresh();
        Pump();
    }
};

std::string Notes(int lines)
{
    std::string text = "<h1><blue>Neu in Version 3.14\r\n";
    for (int i = 1; i < lines; ++i)
        text += "Version 3." + std::to_string(i) + "\tDruckvorlagen und Etiketten neu geordnet\r\n";
    return text;
}

TEST_F(ReportView, ShowsTheTextWithATallerColouredHeading)
{
    CHandbuchDlg page;
    Open(page, Notes(3), 600, 300);
    CReportCtrl& view = page.m_Report;
    ASSERT_EQ(view.m_lines.GetSize(), 3);
    const Picture p = Draw(view);
    ASSERT_EQ(view.m_rowHeights.size(), 3u);
    EXPECT_GT(view.m_rowHeights[0], view.m_rowHeights[1]) << "the heading's row is taller";
    const int headingBottom = 15 + view.m_rowHeights[0];
    const int plainBottom = headingBottom + view.m_rowHeights[1];
    EXPECT_GT(p.Count(kBlue, 40, 15, headingBottom), 20) << "the heading in blue";
    EXPECT_EQ(p.Count(kBlue, 40, headingBottom, p.height), 0);
    EXPECT_GT(p.Count(view.m_clrText, 60, headingBottom, plainBottom), 20) << "the first plain line";
    // Nothing outside the insets but the background.
    EXPECT_EQ(p.Count(view.m_clrBackground, 0, 0, 15), p.width * 15);
    // Two columns: the second starts right of the first line's first cell.
    ASSERT_EQ(view.m_columnWidths.size(), 2u);
    EXPECT_GT(view.m_columnWidths[0], 0);
    EXPECT_GT(view.m_columnWidths[1], 0);
    page.DestroyWindow();
}

TEST_F(ReportView, ScrollsByLinePageThumbAndWheel)
{
    CHandbuchDlg page;
    Open(page, Notes(60), 600, 300);
    CReportCtrl& view = page.m_Report;
    Draw(view);
    const int max = view.m_nScrollMax;
    ASSERT_GT(max, 10) << "60 lines do not fit into 300 pixels";
    int low = -1, high = -1;
    ::GetScrollRange(view.m_hWnd, SB_VERT, &low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, max);

    struct Step {
        const char* what;
        UINT message;
        WPARAM wparam;
        int expected;
    } steps[] = {
        {"line down", WM_VSCROLL, SB_LINEDOWN, 1},
        {"page down", WM_VSCROLL, SB_PAGEDOWN, 4},
        {"line up", WM_VSCROLL, SB_LINEUP, 3},
        {"thumb", WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 7), 7},
        {"wheel down", WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-240), 9},
        {"wheel up", WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 8},
        {"thumb past the end", WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 999), max - 1},
        {"line down at the end", WM_VSCROLL, SB_LINEDOWN, max - 1},
        {"page up", WM_VSCROLL, SB_PAGEUP, max - 4},
        {"thumb to the top", WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0},
        {"line up at the top", WM_VSCROLL, SB_LINEUP, 0},
    };
    for (const Step& s : steps) {
        view.SendMessage(s.message, s.wparam, 0);
        EXPECT_EQ(view.m_nFirstVisible, s.expected) << s.what;
        EXPECT_EQ(::GetScrollPos(view.m_hWnd, SB_VERT), s.expected) << s.what;
    }
    // Scrolled down, the heading is off the view and a later line at its top.
    view.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 5), 0);
    const Picture p = Draw(view);
    EXPECT_EQ(p.Count(kBlue, 40, 0, p.height), 0);
    EXPECT_GT(p.Count(view.m_clrText, 60, 15, 15 + view.m_nLineHeight), 20);
    page.DestroyWindow();
}

TEST_F(ReportView, ShortTextDoesNotScroll)
{
    CHandbuchDlg page;
    Open(page, "Version 3.14\r\nKleine Fehler behoben\r\n", 600, 300);
    CReportCtrl& view = page.m_Report;
    Draw(view);
    EXPECT_EQ(view.m_nScrollMax, 0);
    view.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-120), 0);
    view.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(view.m_nFirstVisible, 0);
    page.DestroyWindow();
}

// However narrow the view, every column keeps a width of zero or more and
// the view draws; a wider view gets the columns back.
TEST_F(ReportView, ColumnFittingNeverGivesANegativeWidth)
{
    std::string notes = "<h1>Neu\r\n";
    for (int i = 0; i < 8; ++i)
        notes += "a\tDruckvorlagen und Etiketten\t12\t<b>neu geordnet und beschleunigt\t<2>x\r\n";
    CHandbuchDlg page;
    Open(page, notes, 600, 300);
    CReportCtrl& view = page.m_Report;
    for (int width : {600, 200, 60, 45, 30, 10, 1, 0, 800}) {
        view.SetWindowPos(nullptr, 0, 0, width, 300, SWP_NOZORDER | SWP_NOMOVE);
        Pump();
        const Picture p = Draw(view);
        ASSERT_EQ(view.m_columnWidths.size(), 5u) << width;
        for (size_t i = 0; i < view.m_columnWidths.size(); ++i)
            EXPECT_GE(view.m_columnWidths[i], 0) << "width " << width << ", column " << i;
        if (width >= 600) {
            EXPECT_GT(p.Count(view.m_clrText, 60, 15, p.height), 20) << width;
        }
    }
    page.DestroyWindow();
}

// The print command of the update view lays the shown notes out on both
// preview documents, A4 upright and across, and offers the landscape one.
TEST_F(ReportView, PrintCommandFillsBothPreviewDocumentsWithTheNotes)
{
    CHandbuchDlg page;
    Open(page, Notes(120), 600, 300);
    ResetPrintDocuments();
    g_LandscapeAvailable = false;
    page.SendMessage(WM_COMMAND, ID_PRINT, 0);

    struct Case {
        const char* what;
        CPrintDocument& doc;
        LONG pageWidth;
    } cases[] = {
        {"portrait", g_PrintDocPortrait, 2100},
        {"landscape", g_PrintDocLandscape, 2970},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.doc.m_rcPage.right, c.pageWidth) << c.what;
        EXPECT_GT(c.doc.GetPageCount(), 1) << c.what << ": 120 lines take more than a page";
        int texts = 0;
        bool heading = false;
        for (int i = 0; i < c.doc.GetItemCount(); ++i) {
            const CPrintItem& item = c.doc.GetItem(i);
            if (item.m_nKind != kItemText)
                continue;
            ++texts;
            if (item.m_strText == CString("Neu in Version 3.14"))
                heading = item.m_color == kBlue;
        }
        EXPECT_TRUE(heading) << c.what << ": the heading without its tags, in its colour";
        EXPECT_EQ(texts, 1 + 2 * 119) << c.what << ": every cell of the notes";
    }
    EXPECT_TRUE(g_LandscapeAvailable);
    ResetPrintDocuments();
    page.DestroyWindow();
}

}  // namespace
