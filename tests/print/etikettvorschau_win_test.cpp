// The sheet preview control drawn into a bitmap: white sheet, grey frame,
// light cell lines, the selected label red only while selectable; clicks
// pick the label under them.
#include <gtest/gtest.h>

#include <windows.h>

#include "print/etikettvorschau.h"

namespace {

class SheetPreviewControl : public ::testing::Test {
protected:
    void SetUp() override
    {
        RECT r = {0, 0, 400, 500};
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "etiketten", WS_POPUP, r, nullptr, 0));
        // At 210 pixels wide the A4 sheet is drawn one pixel per millimetre and ends at y = 297.
        // The control is taller on purpose, so that the area below the sheet can be checked.
        ASSERT_TRUE(m_preview.Create("", WS_VISIBLE | BS_OWNERDRAW, RECT{0, 0, 210, 600}, &m_parent, 1147));
        // Entries 1 and 3 are the top and bottom margins, here 5 mm and thus 5 pixels.
        m_preview.m_nMargins[1] = m_preview.m_nMargins[3] = 5;
    }
    // Destroying the parent also destroys the preview, its child window.
    void TearDown() override { m_parent.DestroyWindow(); }
    // Draws the control into a white-on-black 24-bit bitmap and reads it.
    void Draw()
    {
        HDC screen = ::GetDC(nullptr);
        m_dc = ::CreateCompatibleDC(screen);
        // Made to match the screen and not m_dc: a new memory DC holds a monochrome bitmap, and a
        // bitmap made from it would have no colours.
        m_bitmap = ::CreateCompatibleBitmap(screen, 210, 600);
        ::ReleaseDC(nullptr, screen);
        ::SelectObject(m_dc, m_bitmap);
        // The black ground reveals the places where the control draws nothing.
        RECT all = {0, 0, 210, 600};
        ::FillRect(m_dc, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        // DrawItem is called directly with a hand-filled structure, so no window has to be shown
        // or painted.
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_BUTTON;
        dis.hwndItem = m_preview.m_hWnd;
        dis.hDC = m_dc;
        dis.rcItem = all;
        m_preview.DrawItem(&dis);
    }
    // A COLORREF keeps red in its lowest byte, so 0x0000FF is red.
    COLORREF At(int x, int y) { return ::GetPixel(m_dc, x, y) & 0xFFFFFF; }
    // Needed after each Draw, which overwrites both handles. The DC goes first, because a bitmap
    // still selected into a DC cannot be deleted.
    void Release()
    {
        ::DeleteDC(m_dc);
        ::DeleteObject(m_bitmap);
    }
    CWnd m_parent;
    CEtikettVorschau m_preview;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
};

TEST_F(SheetPreviewControl, DrawsTheSheetGridAndTheSelectedLabel)
{
    m_preview.m_bSelectable = TRUE;
    m_preview.m_nSelected = 4;  // row 1, column 1
    Draw();
    EXPECT_EQ(At(0, 0), 0xA0A0A0u) << "sheet frame";
    EXPECT_EQ(At(100, 400), 0u) << "below the A4 sheet nothing is drawn";
    const CSheetPreviewGeometry g = m_preview.GetGeometry();
    const RECT selected = GetSheetPreviewCell(g, 4);
    EXPECT_EQ(At((selected.left + selected.right) / 2, (selected.top + selected.bottom) / 2), 0x0000FFu);
    const RECT other = GetSheetPreviewCell(g, 0);
    EXPECT_EQ(At((other.left + other.right) / 2, (other.top + other.bottom) / 2), 0xFFFFFFu);
    // The right edge of a cell is exclusive, so the line lies one pixel to the left of it.
    EXPECT_EQ(At(other.right - 1, (other.top + other.bottom) / 2), 0xE0E0E0u) << "the cells' shared line";
    Release();

    m_preview.m_bSelectable = FALSE;
    Draw();
    EXPECT_EQ(At((selected.left + selected.right) / 2, (selected.top + selected.bottom) / 2), 0xFFFFFFu)
        << "no red while not selectable";
    Release();
}

TEST_F(SheetPreviewControl, AClickSelectsTheLabelOnlyWhenSelectable)
{
    const CSheetPreviewGeometry g = m_preview.GetGeometry();
    // With three columns, label 7 is in the third row, second column. The same click is sent
    // twice: the first must change nothing, as the control is not yet selectable.
    const RECT cell = GetSheetPreviewCell(g, 7);
    const LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    m_preview.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    EXPECT_EQ(m_preview.m_nSelected, 0);
    m_preview.m_bSelectable = TRUE;
    m_preview.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    EXPECT_EQ(m_preview.m_nSelected, 7);
    // y = 2 lies inside the 5 pixel margin. A miss keeps the earlier selection and does not clear
    // it.
    m_preview.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 2));
    EXPECT_EQ(m_preview.m_nSelected, 7) << "the top margin holds no label";
}

TEST_F(SheetPreviewControl, BrokenCountsDrawOneLabelAndFitKeepsA4)
{
    // Zero and negative counts are taken as 1, so the selected label 0 fills the whole sheet
    // between the margins and the point tested below is red.
    m_preview.m_nColumns = 0;
    m_preview.m_nRows = -2;
    m_preview.m_bSelectable = TRUE;
    Draw();
    EXPECT_EQ(At(100, 150), 0x0000FFu) << "one label covering the sheet";
    Release();
    m_preview.FitToA4();
    RECT r = {};
    m_preview.GetClientRect(&r);
    // Fitting keeps the width and reduces the height from 600 to 210 * 297 / 210 = 297.
    EXPECT_EQ(r.right, 210);
    EXPECT_EQ(r.bottom, 297);
}

}  // namespace
