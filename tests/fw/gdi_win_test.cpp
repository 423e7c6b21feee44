// GDI wrappers drawn into a memory DIB; selections restored by their helpers.
#include <gtest/gtest.h>

#include "fw/gdi.h"
#include "fw/menu.h"

namespace {

class Canvas {
public:
    Canvas(int cx, int cy) : m_cx(cx)
    {
        EXPECT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        EXPECT_TRUE(m_bitmap.CreateDIB32(cx, cy, (void**)&m_bits));
        m_old = ::SelectObject(m_dc.m_hDC, m_bitmap.m_hObject);
        m_dc.FillSolidRect(0, 0, cx, cy, 0xFFFFFF);
    }
    ~Canvas() { ::SelectObject(m_dc.m_hDC, m_old); }
    COLORREF At(int x, int y) const
    {
        ::GdiFlush();
        DWORD p = m_bits[y * m_cx + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    CDC dc_;
    CDC& dc() { return m_dc; }

private:
    int m_cx;
    CDC m_dc;
    CBitmap m_bitmap;
    DWORD* m_bits = nullptr;
    HGDIOBJ m_old;
};

TEST(Gdi, SolidShapesLandOnTheirPixels)
{
    Canvas c(40, 40);
    c.dc().FillSolidRect(2, 3, 4, 5, RGB(10, 20, 30));
    EXPECT_EQ(c.At(2, 3), RGB(10, 20, 30));
    EXPECT_EQ(c.At(5, 7), RGB(10, 20, 30));
    EXPECT_EQ(c.At(6, 7), 0xFFFFFFu);
    EXPECT_EQ(c.At(5, 8), 0xFFFFFFu);

    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    CBrush brush(RGB(0, 0, 255));
    {
        CDCSelect p(&c.dc(), &pen);
        CDCSelect b(&c.dc(), &brush);
        c.dc().Rectangle(10, 10, 20, 20);
    }
    EXPECT_EQ(c.At(10, 10), RGB(255, 0, 0));
    EXPECT_EQ(c.At(19, 19), RGB(255, 0, 0));
    EXPECT_EQ(c.At(15, 15), RGB(0, 0, 255));
    EXPECT_EQ(c.At(20, 20), 0xFFFFFFu);

    c.dc().Draw3dRect(25, 25, 10, 10, RGB(0, 255, 0), RGB(0, 0, 0));
    EXPECT_EQ(c.At(25, 25), RGB(0, 255, 0));
    EXPECT_EQ(c.At(34, 34), RGB(0, 0, 0));
    EXPECT_EQ(c.At(30, 30), 0xFFFFFFu);
}

TEST(Gdi, SelectionHelpersRestoreTheDC)
{
    Canvas c(4, 4);
    HGDIOBJ pen0 = ::GetCurrentObject(c.dc().m_hDC, OBJ_PEN);
    CPen pen(PS_SOLID, 3, RGB(1, 1, 1));
    {
        CDCSelect sel(&c.dc(), &pen);
        EXPECT_EQ(::GetCurrentObject(c.dc().m_hDC, OBJ_PEN), pen.m_hObject);
    }
    EXPECT_EQ(::GetCurrentObject(c.dc().m_hDC, OBJ_PEN), pen0);
    COLORREF text0 = c.dc().GetTextColor();
    {
        CDCState state(&c.dc());
        c.dc().SetTextColor(RGB(5, 6, 7));
        CPen* old = c.dc().SelectObject(&pen);
        EXPECT_EQ(old->m_hObject, pen0);
    }
    EXPECT_EQ(c.dc().GetTextColor(), text0);
    EXPECT_EQ(::GetCurrentObject(c.dc().m_hDC, OBJ_PEN), pen0);
}

TEST(Gdi, OwnersDeleteBorrowersDoNot)
{
    HPEN raw = ::CreatePen(PS_SOLID, 1, 0);
    {
        CPen* borrowed = CPen::FromHandle(raw);
        EXPECT_EQ(borrowed->m_hObject, raw);
        CGdiObject::DeleteTempMap();
    }
    LOGPEN lp;
    EXPECT_NE(::GetObjectA(raw, sizeof(lp), &lp), 0);  // still alive
    {
        CPen owner;
        owner.Attach(raw);
        CPen moved(std::move(owner));
        EXPECT_EQ(owner.m_hObject, nullptr);
        EXPECT_EQ(moved.m_hObject, raw);
    }
    EXPECT_EQ(::GetObjectA(raw, sizeof(lp), &lp), 0);  // deleted once
}

TEST(Gdi, BorrowingSurvivesMovesAndOwningFollowsTheLastHandle)
{
    LOGPEN lp;
    HPEN raw = ::CreatePen(PS_SOLID, 1, 0);
    {
        // Moving a borrowed wrapper keeps it borrowed, both ways.
        CPen moved(std::move(*CPen::FromHandle(raw)));
        CPen assigned;
        assigned = std::move(moved);
        EXPECT_EQ(assigned.m_hObject, raw);
    }
    CGdiObject::DeleteTempMap();
    EXPECT_NE(::GetObjectA(raw, sizeof(lp), &lp), 0);
    ::DeleteObject(raw);

    HBRUSH system = ::GetSysColorBrush(COLOR_WINDOW);
    HBRUSH solid = nullptr;
    LOGBRUSH lb;
    {
        CBrush brush;
        ASSERT_TRUE(brush.CreateSysColorBrush(COLOR_WINDOW));
        EXPECT_EQ((HBRUSH)brush, system);
        // A brush made afterwards is owned again and deleted with the wrapper.
        ASSERT_TRUE(brush.CreateSolidBrush(RGB(1, 2, 3)));
        solid = brush;
    }
    EXPECT_EQ(::GetObjectA(solid, sizeof(lb), &lb), 0);
    {
        CBrush brush;
        brush.CreateSysColorBrush(COLOR_WINDOW);
    }
    EXPECT_EQ(::GetSysColorBrush(COLOR_WINDOW), system);
    EXPECT_NE(::GetObjectA(system, sizeof(lb), &lb), 0);
}

TEST(Gdi, NullObjectsSelectNothingAndStateRestoresOnAHandle)
{
    Canvas c(2, 2);
    HDC dc = c.dc().m_hDC;
    HGDIOBJ pen0 = ::GetCurrentObject(dc, OBJ_PEN);
    COLORREF text0 = c.dc().GetTextColor();
    CPen pen(PS_SOLID, 1, 0);
    {
        CDCSelect none(&c.dc(), static_cast<CGdiObject*>(nullptr));
        CDCSelect noHandle(dc, nullptr);
        EXPECT_EQ(::GetCurrentObject(dc, OBJ_PEN), pen0);
        CDCState state(dc);
        ::SelectObject(dc, pen.m_hObject);
        c.dc().SetTextColor(RGB(5, 6, 7));
    }
    EXPECT_EQ(::GetCurrentObject(dc, OBJ_PEN), pen0);
    EXPECT_EQ(c.dc().GetTextColor(), text0);
}

// A bitmap is in one DC at a time: a second DC can take it only once the
// first has let it go.
bool FreeToSelect(HBITMAP bitmap)
{
    CMemoryDC probe(nullptr, bitmap);
    return probe.IsSelected();
}

TEST(Gdi, MemoryDCHoldsItsObjectForItsLifetime)
{
    CBitmap bitmap;
    DWORD* bits = nullptr;
    ASSERT_TRUE(bitmap.CreateDIB32(2, 2, (void**)&bits));
    {
        CMemoryDC mem(nullptr, bitmap);
        ASSERT_TRUE(mem.IsSelected());
        EXPECT_EQ(::GetCurrentObject(mem, OBJ_BITMAP), bitmap.m_hObject);
        EXPECT_FALSE(FreeToSelect(bitmap));
        mem.FillSolidRect(0, 0, 2, 2, RGB(1, 2, 3));
        ::GdiFlush();
        EXPECT_EQ(bits[0] & 0xFFFFFF, 0x010203u);
    }
    EXPECT_TRUE(FreeToSelect(bitmap));
    CMemoryDC empty(nullptr, nullptr);
    EXPECT_NE(empty.m_hDC, nullptr);
    EXPECT_FALSE(empty.IsSelected());
}

TEST(Gdi, StretchAndTextExtent)
{
    Canvas src(2, 2);
    src.dc().FillSolidRect(0, 0, 1, 2, RGB(255, 0, 0));
    Canvas dst(20, 20);
    ASSERT_TRUE(dst.dc().StretchBlt(0, 0, 20, 20, &src.dc(), 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(dst.At(3, 10), RGB(255, 0, 0));
    EXPECT_EQ(dst.At(15, 10), 0xFFFFFFu);
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(100, "Arial", &dst.dc()));
    CDCSelect sel(&dst.dc(), &font);
    CSize one = dst.dc().GetTextExtent("W");
    CSize two = dst.dc().GetTextExtent("WW");
    EXPECT_GT(one.cx, 0);
    EXPECT_EQ(two.cx, 2 * one.cx);
    EXPECT_EQ(dst.dc().GetTextExtent(CString()).cx, 0);
}

TEST(Menu, OwnsItsHandleAndIsFoundByIt)
{
    HMENU handle;
    {
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        handle = menu.m_hMenu;
        EXPECT_EQ(CMenu::FromHandlePermanent(handle), &menu);
        menu.AppendMenu(MF_STRING, 1, "&One");
        CString text;
        EXPECT_EQ(menu.GetMenuString(1, text, MF_BYCOMMAND), 4);
        EXPECT_STREQ(text, "&One");
        EXPECT_EQ(menu.GetMenuString(2, text, MF_BYCOMMAND), 0);
    }
    EXPECT_FALSE(::IsMenu(handle));
    EXPECT_EQ(CMenu::FromHandlePermanent(handle), nullptr);
}

}  // namespace
