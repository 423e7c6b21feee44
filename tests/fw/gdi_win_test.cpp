// GDI wrappers drawn into a memory DIB; selections restored by their helpers.
#include <gtest/gtest.h>

#include "fw/gdi.h"
#include "fw/menu.h"

#include <type_traits>
#include <utility>

namespace {

// Gives the drawing tests a 32-bit bitmap selected into a memory DC, so that what GDI drew can be
// read back pixel by pixel. The constructor paints it white, which lets a test see that nothing
// was drawn outside a shape. The rest of the tests are about ownership: which wrappers delete
// their handle, which only borrow it, and whether scoped selections are undone in time. That order
// matters throughout, because GDI does not delete an object that is still selected into a DC.
class Canvas {
public:
    Canvas(int cx, int cy) : m_cx(cx)
    {
        EXPECT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        EXPECT_TRUE(m_bitmap.CreateDIB32(cx, cy, (void**)&m_bits));
        m_old = ::SelectObject(m_dc.m_hDC, m_bitmap.GetSafeHandle());
        m_dc.FillSolidRect(0, 0, cx, cy, 0xFFFFFF);
    }
    // Members are destroyed in reverse order, the bitmap before its DC, so the bitmap has to be
    // taken out of the DC here, before either goes.
    ~Canvas() { ::SelectObject(m_dc.m_hDC, m_old); }
    COLORREF At(int x, int y) const
    {
        ::GdiFlush();
        // The flush above makes batched drawing reach the memory first. A pixel holds red in the
        // high byte and a COLORREF holds it in the low one: RGB(10, 20, 30) is stored as 0x0A141E,
        // and the shifts turn it round. Rows count from the top and have no padding.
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
    // The last two sizes are width and height: columns 2..5 and rows 3..7 are filled, so 5,7 is
    // the last pixel inside and 6,7 and 5,8 are just outside.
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
        // GDI leaves out the right and bottom edges, so the outline runs from 10 to 19 and pixel
        // 20,20 stays white.
        c.dc().Rectangle(10, 10, 20, 20);
    }
    EXPECT_EQ(c.At(10, 10), RGB(255, 0, 0));
    EXPECT_EQ(c.At(19, 19), RGB(255, 0, 0));
    EXPECT_EQ(c.At(15, 15), RGB(0, 0, 255));
    EXPECT_EQ(c.At(20, 20), 0xFFFFFFu);

    // Here the sizes are width and height again, which puts the far corner at 25 + 10 - 1 = 34.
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
        EXPECT_EQ(::GetCurrentObject(c.dc().m_hDC, OBJ_PEN), pen.GetSafeHandle());
    }
    EXPECT_EQ(::GetCurrentObject(c.dc().m_hDC, OBJ_PEN), pen0);
    COLORREF text0 = c.dc().GetTextColor();
    {
        CDCState state(&c.dc());
        c.dc().SetTextColor(RGB(5, 6, 7));
        // Nothing puts this pen back by hand; the state object must restore the selection as well
        // as the text colour.
        CPenRef* old = c.dc().SelectObject(&pen);
        EXPECT_EQ(old->GetSafeHandle(), pen0);
    }
    EXPECT_EQ(c.dc().GetTextColor(), text0);
    EXPECT_EQ(::GetCurrentObject(c.dc().m_hDC, OBJ_PEN), pen0);
}

// Owners and borrowed objects are told apart by their types: a borrowed
// object can neither delete nor become an owner, an owner can be lent.
template <class T, class = void>
struct CanDelete : std::false_type {};
// Chosen only when a call to DeleteObject compiles for T. Otherwise the general template above
// answers false, so a missing member is a result and not a build error.
template <class T>
struct CanDelete<T, std::void_t<decltype(std::declval<T&>().DeleteObject())>> : std::true_type {};
template <class T, class = void>
struct CanAttach : std::false_type {};
template <class T>
struct CanAttach<T, std::void_t<decltype(std::declval<T&>().Attach(nullptr))>> : std::true_type {};

// True when Owner can delete and attach and Ref can do neither, when a pointer converts from Owner
// to Ref but not back, and when no Owner can be built or assigned from a Ref. Owners move without
// throwing and do not copy; a Ref does not even move, so it is handled by pointer.
template <class Owner, class Ref>
constexpr bool OwnsAndLends()
{
    return CanDelete<Owner>::value && CanAttach<Owner>::value && !CanDelete<Ref>::value && !CanAttach<Ref>::value && std::is_convertible<Owner*, Ref*>::value && !std::is_convertible<Ref*, Owner*>::value && !std::is_constructible<Owner, Ref&&>::value && !std::is_assignable<Owner&, Ref&&>::value && std::is_nothrow_move_constructible<Owner>::value && !std::is_copy_constructible<Owner>::value && !std::is_move_constructible<Ref>::value;
}
static_assert(OwnsAndLends<CPen, CPenRef>(), "pens");
static_assert(OwnsAndLends<CBrush, CBrushRef>(), "brushes");
static_assert(OwnsAndLends<CFont, CFontRef>(), "fonts");
static_assert(OwnsAndLends<CBitmap, CBitmapRef>(), "bitmaps");
static_assert(OwnsAndLends<CRgn, CRgnRef>(), "regions");
static_assert(!CanDelete<CGdiObject>::value && !CanAttach<CGdiObject>::value, "any object");

// GetObjectType returns 0 for a handle that no longer names a GDI object, which makes deletion
// visible from outside the wrappers.
bool Alive(HGDIOBJ handle) { return ::GetObjectType(handle) != 0; }

HGDIOBJ NewPen() { return ::CreatePen(PS_SOLID, 1, RGB(1, 2, 3)); }
HGDIOBJ NewBitmap() { return ::CreateBitmap(2, 2, 1, 32, nullptr); }
HGDIOBJ WindowBrush() { return ::GetSysColorBrush(COLOR_WINDOW); }

// Each case gets a handle from make, hands it to use, and states whether the handle should still
// exist afterwards. Plain function pointers suffice because the lambdas capture nothing.
struct OwnershipCase {
    const char* name;
    HGDIOBJ (*make)();
    void (*use)(HGDIOBJ handle);
    bool alive;  // after use and the next idle time
};

const OwnershipCase kOwnershipCases[] = {
    {"an owner deletes what it attached", NewPen, [](HGDIOBJ h) { CPen pen; EXPECT_TRUE(pen.Attach(h)); }, false},
    {"a moved owner deletes once, from its new place", NewPen,
     [](HGDIOBJ h) {
         CPen first;
         first.Attach(h);
         CPen second(std::move(first));
         EXPECT_EQ(first.GetSafeHandle(), nullptr);
         EXPECT_EQ(second.GetSafeHandle(), h);
         // The moved-from pen is empty, so deleting through it must leave h alone; second deletes
         // h at the end of the lambda.
         first.DeleteObject();
         EXPECT_TRUE(Alive(h));
     },
     false},
    {"a move-assigned owner deletes what it held before", NewPen,
     [](HGDIOBJ h) {
         CPen target(PS_SOLID, 1, 0);
         const HGDIOBJ before = target.GetSafeHandle();
         CPen source;
         source.Attach(h);
         target = std::move(source);
         // The pen that target held is gone as soon as the assignment is done, not only when
         // target is destroyed.
         EXPECT_FALSE(Alive(before));
         EXPECT_EQ(target.GetSafeHandle(), h);
     },
     false},
    {"an owner that makes another object deletes the first", NewPen,
     [](HGDIOBJ h) {
         CPen pen;
         pen.Attach(h);
         EXPECT_TRUE(pen.CreatePen(PS_SOLID, 2, 0));
         EXPECT_FALSE(Alive(h));
     },
     false},
    {"a detached handle outlives its owner", NewPen,
     [](HGDIOBJ h) {
         CPen pen;
         pen.Attach(h);
         EXPECT_EQ(pen.Detach(), h);
     },
     true},
    {"a borrowed object is one per handle and deletes nothing", NewPen,
     [](HGDIOBJ h) {
         CPenRef* pen = CPenRef::FromHandle((HPEN)h);
         EXPECT_EQ(pen, CPenRef::FromHandle((HPEN)h));
         EXPECT_EQ(pen->GetSafeHandle(), h);
         EXPECT_EQ(CGdiObject::FromHandle(h)->GetSafeHandle(), h);
     },
     true},
    {"the system's colour brush is borrowed", WindowBrush,
     [](HGDIOBJ h) { EXPECT_EQ(CBrushRef::FromSysColor(COLOR_WINDOW)->GetSafeHandle(), h); }, true},
    {"the object a selection replaced comes back borrowed", NewPen,
     [](HGDIOBJ h) {
         Canvas c(1, 1);
         // This overload gives back a plain handle, so stock is still usable after the temporary
         // wrappers are dropped below.
         const HGDIOBJ stock = c.dc().SelectObject(h);
         {
             CPen other(PS_SOLID, 3, 0);
             CPenRef* old = c.dc().SelectObject(&other);
             EXPECT_EQ(old->GetSafeHandle(), h);
             // The borrowed pointer is used before DeleteTempMap runs, since that call discards
             // the wrapper it points to.
             c.dc().SelectObject(old);
         }
         CGdiObject::DeleteTempMap();
         EXPECT_EQ(::GetCurrentObject(c.dc(), OBJ_PEN), h);
         // Takes h out of the DC again, so that the loop in OwnershipCases can delete it.
         c.dc().SelectObject(stock);
     },
     true},
    // A selected object cannot be deleted: these owners are gone only if the
    // selection was put back first.
    {"a scoped selection is put back before its owner goes", NewPen,
     [](HGDIOBJ h) {
         Canvas c(1, 1);
         const HGDIOBJ pen0 = ::GetCurrentObject(c.dc(), OBJ_PEN);
         {
             CPen pen;
             pen.Attach(h);
             // Declared after the pen and therefore destroyed before it: the old pen is selected
             // again first, and only then is h deleted.
             CDCSelect select(&c.dc(), &pen);
             EXPECT_EQ(::GetCurrentObject(c.dc(), OBJ_PEN), h);
         }
         EXPECT_EQ(::GetCurrentObject(c.dc(), OBJ_PEN), pen0);
     },
     false},
    {"a memory DC lets its bitmap go before its owner goes", NewBitmap,
     [](HGDIOBJ h) {
         CBitmap bitmap;
         bitmap.Attach(h);
         CMemoryDC dc(nullptr, bitmap);
         EXPECT_TRUE(dc.IsSelected());
     },
     false},
};

TEST(Gdi, OwnershipCases)
{
    for (const OwnershipCase& c : kOwnershipCases) {
        SCOPED_TRACE(c.name);
        const HGDIOBJ handle = c.make();
        ASSERT_TRUE(Alive(handle));
        c.use(handle);
        // Plays the part of idle time, when borrowed wrappers are discarded; doing so must not
        // delete the handles they wrapped.
        CGdiObject::DeleteTempMap();
        EXPECT_EQ(Alive(handle), c.alive);
        // Handles that outlive their case are deleted here, except the window colour brush, which
        // belongs to the system.
        if (Alive(handle) && handle != WindowBrush())
            ::DeleteObject(handle);
    }
    EXPECT_TRUE(Alive(WindowBrush()));
}

TEST(Gdi, NullObjectsSelectNothingAndStateRestoresOnAHandle)
{
    Canvas c(2, 2);
    HDC dc = c.dc().m_hDC;
    HGDIOBJ pen0 = ::GetCurrentObject(dc, OBJ_PEN);
    COLORREF text0 = c.dc().GetTextColor();
    CPen pen(PS_SOLID, 1, 0);
    {
        // The cast picks the overload that takes an object; the next line tries the one that takes
        // a DC handle and an object handle. Neither may disturb the current pen.
        CDCSelect none(&c.dc(), static_cast<CGdiObject*>(nullptr));
        CDCSelect noHandle(dc, nullptr);
        EXPECT_EQ(::GetCurrentObject(dc, OBJ_PEN), pen0);
        // The pen is then selected through the raw API, past the wrappers, so the restore must
        // come from state saved in the DC itself.
        CDCState state(dc);
        ::SelectObject(dc, pen.GetSafeHandle());
        c.dc().SetTextColor(RGB(5, 6, 7));
    }
    EXPECT_EQ(::GetCurrentObject(dc, OBJ_PEN), pen0);
    EXPECT_EQ(c.dc().GetTextColor(), text0);
}

// A bitmap is in one DC at a time: a second DC can take it only once the
// first has let it go.
bool FreeToSelect(HBITMAP bitmap)
{
    // The probe gives the bitmap up again when the function returns, so asking does not change the
    // answer for the next caller.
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
        EXPECT_EQ(::GetCurrentObject(mem, OBJ_BITMAP), bitmap.GetSafeHandle());
        EXPECT_FALSE(FreeToSelect(bitmap));
        mem.FillSolidRect(0, 0, 2, 2, RGB(1, 2, 3));
        ::GdiFlush();
        // The mask drops the unused high byte. Red is the highest of the other three, so RGB(1, 2,
        // 3) reads as 0x010203.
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
    // Only the left column is red. Stretched ten times it covers columns 0..9, and the samples at
    // 3 and 15 keep clear of the seam at 10.
    src.dc().FillSolidRect(0, 0, 1, 2, RGB(255, 0, 0));
    Canvas dst(20, 20);
    ASSERT_TRUE(dst.dc().StretchBlt(0, 0, 20, 20, &src.dc(), 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(dst.At(3, 10), RGB(255, 0, 0));
    EXPECT_EQ(dst.At(15, 10), 0xFFFFFFu);
    CFont font;
    // The size is in tenths of a point, so 100 asks for 10 points.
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
        // Kept outside the scope so that, once the menu object is gone, both the handle and its
        // entry in the lookup map can be checked.
        handle = menu.m_hMenu;
        EXPECT_EQ(CMenu::FromHandlePermanent(handle), &menu);
        menu.AppendMenu(MF_STRING, 1, "&One");
        CString text;
        // The length counts the ampersand, so "&One" gives 4; an id that is not in the menu gives
        // 0.
        EXPECT_EQ(menu.GetMenuString(1, text, MF_BYCOMMAND), 4);
        EXPECT_STREQ(text, "&One");
        EXPECT_EQ(menu.GetMenuString(2, text, MF_BYCOMMAND), 0);
    }
    EXPECT_FALSE(::IsMenu(handle));
    EXPECT_EQ(CMenu::FromHandlePermanent(handle), nullptr);
}

}  // namespace
