// The page preview control on a dialog: background only without a
// document, the fitted page with its items and grey guide marks, and the
// zoomed page's scroll range, steps and wheel.
#include <gtest/gtest.h>

#include "fw/dialog.h"
#include "print/newdcpreview.h"
#include "print/printdoc.h"
#include "tests/fw/dlgtemplate.h"
#include "tests/ui/kittest.h"

namespace {

using namespace kittest;

enum {
    IDC_PREVIEW = 1015
};
const COLORREF kBack = RGB(30, 60, 90);

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Hidden: the tests of other programs on the display keep the focus.
        DialogTemplateBuilder t("Vorschau", WS_POPUP | WS_CAPTION, 220, 200);
        t.Add("BUTTON", "", IDC_PREVIEW, BS_OWNERDRAW | WS_VSCROLL, 5, 5, 150, 150);
        m_template = t;
        ASSERT_TRUE(m_dlg.CreateIndirect(m_template.Get(), nullptr));
        ASSERT_TRUE(m_preview.SubclassDlgItem(IDC_PREVIEW, &m_dlg));
        m_preview.MoveWindow(4, 4, 200, 150, FALSE);
        m_preview.m_clrBackground = kBack;
        // Page 0: a black block in the layout's top-left quarter and a guide
        // line along the bottom half; page 1: nothing.
        m_doc.m_clrFrame = RGB(255, 0, 0);
        m_doc.AddFilledRect(0, 0, 0, 1050, 1485);
        m_doc.m_clrLine = kNoColor;
        m_doc.AddLine(0, 2500, 2100, 2500);
        m_doc.NewItem()->m_nKind = kItemPageBreak;
    }
    void TearDown() override
    {
        if (m_dlg.m_hWnd)
            m_dlg.DestroyWindow();
    }

    DialogTemplateBuilder m_template{"", 0, 0, 0};
    CDialog m_dlg;
    CNewDCPreview m_preview;
    CPrintDocument m_doc;
};

TEST_F(PreviewTest, WithoutADocumentOnlyTheBackgroundShows)
{
    RECT client;
    m_preview.GetClientRect(&client);
    Canvas canvas(client.right, client.bottom, RGB(255, 255, 255));
    DrawOnCanvas(m_preview, canvas);
    EXPECT_EQ(canvas.Count(0, 0, client.right, client.bottom, [](COLORREF c) { return c != kBack; }), 0);
}

TEST_F(PreviewTest, TheFittedPageShowsItsItemsAndGreyGuides)
{
    m_preview.m_pDocument = &m_doc;
    RECT client;
    m_preview.GetClientRect(&client);
    Canvas canvas(client.right, client.bottom);
    DrawOnCanvas(m_preview, canvas);
    const RECT& page = m_doc.GetTargetRect();
    // Centred: the page is taller than wide, the client area wider.
    EXPECT_EQ(page.top, 0);
    EXPECT_NEAR((page.left + page.right) / 2, client.right / 2, 1);
    EXPECT_EQ(canvas.Pixel(0, client.bottom / 2), kBack);
    EXPECT_EQ(canvas.Pixel(page.left, client.bottom / 2), RGB(255, 0, 0));  // the page edge
    EXPECT_TRUE(IsDarkPixel(canvas.Pixel(page.left + 5, 5)));               // the block
    EXPECT_EQ(canvas.Pixel(page.right - 5, 5), RGB(255, 255, 255));
    const RECT guide = m_doc.TransformRect(RECT{0, 2500, 2100, 2500});
    EXPECT_EQ(canvas.Pixel((page.left + page.right) / 2, guide.top), 0xE0E0E0);

    m_preview.m_nPage = 1;
    DrawOnCanvas(m_preview, canvas);
    EXPECT_EQ(canvas.Pixel(page.left + 5, 5), RGB(255, 255, 255));
}

TEST_F(PreviewTest, ZoomScrollsThePageAsWideAsTheControl)
{
    m_preview.m_pDocument = &m_doc;
    m_preview.m_bZoom = true;
    RECT client;
    m_preview.GetClientRect(&client);
    Canvas canvas(client.right, client.bottom);
    DrawOnCanvas(m_preview, canvas);
    m_preview.GetClientRect(&client);  // the scroll bar took its room
    const int pageHeight = static_cast<int>(client.right * 2970.0 / 2100.0);
    const int max = pageHeight - client.bottom;
    SCROLLINFO info = {sizeof info, SIF_RANGE};
    m_preview.GetScrollInfo(SB_VERT, &info);
    EXPECT_EQ(info.nMax, max);
    EXPECT_GT(m_preview.GetStyle() & WS_VSCROLL, 0u);

    for (int i = 0; i < max / 10 + 3; ++i)
        m_preview.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(m_preview.m_nScroll, max);
    m_preview.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(m_preview.m_nScroll, max);
    m_preview.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    EXPECT_EQ(m_preview.m_nScroll, max - 24);
    for (int i = 0; i < max / 10 + 3; ++i)
        m_preview.SendMessage(WM_VSCROLL, SB_PAGEUP, 0);
    EXPECT_EQ(m_preview.m_nScroll, 0);

    // Zoom off: the fitted page ignores the position, and the range that no
    // longer scrolls lowers it to 0.
    m_preview.m_nScroll = 12;
    m_preview.m_bZoom = false;
    DrawOnCanvas(m_preview, canvas);
    EXPECT_EQ(m_preview.m_rcPage.top, 0);
    EXPECT_EQ(m_preview.m_nScroll, 0);
    m_preview.GetScrollInfo(SB_VERT, &info);
    EXPECT_EQ(info.nMax, 0);
}

}  // namespace
