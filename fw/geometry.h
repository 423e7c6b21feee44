/*
 * Adds value semantics to three Win32 structs by inheriting from them, so an object can go
 * wherever the plain struct is expected. Constructors that take the base struct convert results
 * back, which lets the operators accept SIZE, POINT and RECT and still be chained. In the
 * rectangle, the move and deflate methods reduce to OffsetRect and InflateRect. Edges are stored
 * exactly as given, even reversed, until NormalizeRect swaps them; a reversed rectangle has a
 * negative width or height and counts as empty.
 */
#pragma once
// CPoint, CSize, CRect: plain geometry over the Win32 POINT, SIZE and RECT,
// with MFC's semantics (a rectangle holds its left/top edge and excludes its
// right/bottom edge). Portable: no call into the window system.

#include "fw/platform.h"

class CSize : public SIZE {
public:
    CSize()
    {
        // A plain SIZE has no initialiser, so without these assignments a local would hold
        // indeterminate values.
        cx = 0;
        cy = 0;
    }
    CSize(int x, int y)
    {
        cx = x;
        cy = y;
    }
    CSize(SIZE s)
    {
        cx = s.cx;
        cy = s.cy;
    }

    bool operator==(SIZE s) const { return cx == s.cx && cy == s.cy; }
    bool operator!=(SIZE s) const { return !(*this == s); }
    CSize operator+(SIZE s) const { return CSize(cx + s.cx, cy + s.cy); }
    CSize operator-(SIZE s) const { return CSize(cx - s.cx, cy - s.cy); }
};

class CPoint : public POINT {
public:
    CPoint()
    {
        x = 0;
        y = 0;
    }
    CPoint(int px, int py)
    {
        x = px;
        y = py;
    }
    CPoint(POINT p)
    {
        x = p.x;
        y = p.y;
    }
    // A point packed into 32 bits as the mouse messages pass it (signed words).
    explicit CPoint(LPARAM packed)
    {
        // The cast to short restores the sign, which matters for coordinates left of or above the
        // origin. For example 0xFFFE0005 gives x = 5 and y = -2; without the cast y would be
        // 65534.
        x = static_cast<short>(packed & 0xFFFF);
        y = static_cast<short>((packed >> 16) & 0xFFFF);
    }

    void Offset(int dx, int dy)
    {
        x += dx;
        y += dy;
    }
    bool operator==(POINT p) const { return x == p.x && y == p.y; }
    bool operator!=(POINT p) const { return !(*this == p); }
    CPoint operator+(SIZE s) const { return CPoint(x + s.cx, y + s.cy); }
    // The operand's type picks the overload: taking away a SIZE moves the point, taking away a
    // POINT gives the distance between the two as a CSize.
    CPoint operator-(SIZE s) const { return CPoint(x - s.cx, y - s.cy); }
    CSize operator-(POINT p) const { return CSize(x - p.x, y - p.y); }
};

class CRect : public RECT {
public:
    CRect() { SetRectEmpty(); }
    CRect(int l, int t, int r, int b) { SetRect(l, t, r, b); }
    CRect(const RECT& r) { SetRect(r.left, r.top, r.right, r.bottom); }
    // Accepts null and then yields the null rectangle; CopyRect and UnionRect get their tolerance
    // of null from here.
    CRect(const RECT* r)
    {
        if (r) SetRect(r->left, r->top, r->right, r->bottom);
        else SetRectEmpty();
    }
    CRect(POINT topLeft, SIZE size) { SetRect(topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy); }

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // Integer division drops the fraction towards zero: edges 1 and 4 give 2, edges -3 and 0 give
    // -1.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    operator RECT*() { return this; }
    operator const RECT*() const { return this; }

    // Empty: no area (width or height at most 0). Null: all four edges 0.
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // With left = 0 and right = 10, x = 0 and x = 9 are inside and x = 10 is not. An empty or
    // reversed rectangle contains no point.
    bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

    void SetRect(int l, int t, int r, int b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void CopyRect(const RECT* r) { *this = CRect(r); }
    bool EqualRect(const RECT* r) const;

    void OffsetRect(int dx, int dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
    void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
    // Shifts all four edges by the distance to the new corner, so the size is kept: {10, 10, 30,
    // 20} moved to (0, 0) is offset by (-10, -10) and becomes {0, 0, 20, 10}.
    void MoveToXY(int x, int y) { OffsetRect(x - left, y - top); }
    void MoveToX(int x) { OffsetRect(x - left, 0); }
    void MoveToY(int y) { OffsetRect(0, y - top); }
    // Each side moves outwards, so the width grows by 2 * dx and the height by 2 * dy.
    void InflateRect(int dx, int dy)
    {
        left -= dx;
        top -= dy;
        right += dx;
        bottom += dy;
    }
    void InflateRect(int l, int t, int r, int b)
    {
        left -= l;
        top -= t;
        right += r;
        bottom += b;
    }
    // Nothing stops the edges from crossing: a width of 4 deflated by 3 becomes -2, which
    // IsRectEmpty reports as empty.
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    void NormalizeRect();

    // Intersection and union as the Win32 functions define them: an empty
    // intersection gives the null rectangle and false.
    bool IntersectRect(const RECT* a, const RECT* b);
    bool UnionRect(const RECT* a, const RECT* b);

    bool operator==(const RECT& r) const { return EqualRect(&r); }
    bool operator!=(const RECT& r) const { return !EqualRect(&r); }
    CRect& operator=(const RECT& r)
    {
        SetRect(r.left, r.top, r.right, r.bottom);
        return *this;
    }
};

// Compares edges, not areas, so two empty rectangles with different edges are unequal. A null
// pointer equals nothing.
inline bool CRect::EqualRect(const RECT* r) const
{
    return r && left == r->left && top == r->top && right == r->right && bottom == r->bottom;
}

// Treats the two axes separately: {30, 5, 10, 20} becomes {10, 5, 30, 20}.
inline void CRect::NormalizeRect()
{
    if (left > right) {
        LONG t = left;
        left = right;
        right = t;
    }
    if (top > bottom) {
        LONG t = top;
        top = bottom;
        bottom = t;
    }
}

inline bool CRect::IntersectRect(const RECT* a, const RECT* b)
{
    // Takes the larger left/top and the smaller right/bottom. The result is built in a local, so
    // this object may itself be a or b. Neither pointer may be null here. Rectangles that merely
    // touch, such as x ranges 0..10 and 10..20, give left = right = 10 and count as empty.
    CRect r(a->left > b->left ? a->left : b->left, a->top > b->top ? a->top : b->top,
            a->right < b->right ? a->right : b->right, a->bottom < b->bottom ? a->bottom : b->bottom);
    if (r.IsRectEmpty()) {
        SetRectEmpty();
        return false;
    }
    *this = r;
    return true;
}

inline bool CRect::UnionRect(const RECT* a, const RECT* b)
{
    // Copies allow this object to be one of the operands, and turn a null pointer into an empty
    // rectangle.
    CRect ra(a), rb(b);
    if (ra.IsRectEmpty()) {
        *this = rb;
        return !rb.IsRectEmpty();
    }
    if (rb.IsRectEmpty()) {
        *this = ra;
        return true;
    }
    // The smallest rectangle around both, including any gap: {0, 0, 10, 10} and {20, 5, 30, 15}
    // give {0, 0, 30, 15}.
    SetRect(ra.left < rb.left ? ra.left : rb.left, ra.top < rb.top ? ra.top : rb.top,
            ra.right > rb.right ? ra.right : rb.right, ra.bottom > rb.bottom ? ra.bottom : rb.bottom);
    return true;
}
