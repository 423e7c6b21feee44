/*
 * Loads a picture and paints it through a memory bitmap, so that background, picture, frame and
 * mark reach the screen in one copy. SetImageFile replaces m_Image and asks for a repaint. The
 * next DrawItem places the picture, then calls DrawPicture and DrawDecoration, in that order
 * because the frame and mark lie on top of it.
 */
#include "ui/controls/imagectrl.h"

#include "ui/core/bitmapx.h"
#include "ui/controls/imagectrl_logic.h"
#include "ui/core/theme.h"

BEGIN_MESSAGE_MAP(CImageControl, CButton)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CImageControl::CImageControl() : m_crFrame(GetThemeColor(THEME_FRAME_LINE))
{
}

bool CImageControl::SetImageFile(LPCSTR fileName)
{
    m_Image.Destroy();
    bool loaded = fileName && SUCCEEDED(m_Image.Load(fileName));
    // DrawItem tests m_Image.IsNull(), so a failed load is cleared to leave just the background.
    if (!loaded)
        m_Image.Destroy();
    // The file may be set before the window exists.
    if (m_hWnd)
        Invalidate();
    return loaded;
}

void CImageControl::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CDC* target = CDC::FromHandle(dis->hDC);
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return;
    CBitmapDC mem(target, client.Width(), client.Height());
    {
        CPen pen(PS_SOLID, 1, m_crBackground);
        CBrush brush(m_crBackground);
        CDCSelect p(&mem, &pen);
        CDCSelect b(&mem, &brush);
        mem.Rectangle(0, 0, client.Width(), client.Height());
    }
    m_rcImage.SetRectEmpty();
    if (!m_Image.IsNull() && m_Image.GetWidth() > 0 && m_Image.GetHeight() > 0) {
        CRect r = PlaceControlImage(client.Width(), client.Height(), m_Image.GetWidth(), m_Image.GetHeight(),
                                    m_nZoomLimit, m_nAlignment);
        // Only the corner comes from the fitted placement: a 400x400 picture centred in 200x100
        // starts at (50, 0) and runs on past the client area.
        if (m_bNaturalSize)
            r = CRect(r.left, r.top, r.left + m_Image.GetWidth(), r.top + m_Image.GetHeight());
        DrawPicture(&mem, r);
        DrawDecoration(&mem, r);
        m_rcImage = r;
    }
    mem.Draw(target, 0, 0);
}

void CImageControl::DrawPicture(CDC* dc, const CRect& r)
{
    CDCState state(dc);
    dc->SetStretchBltMode(m_nStretchMode);
    // Windows asks for the brush origin to be set again after HALFTONE is chosen, else the dither
    // pattern can be misaligned.
    dc->SetBrushOrg(0, 0);
    if (m_bNaturalSize) {
        // Straight from the picture's own DC: CNewImage::Draw copies through
        // a bitmap that is still selected elsewhere and draws nothing.
        m_Image.BitBlt(dc->m_hDC, r.left, r.top, SRCCOPY);
    } else if (m_crTransparent != 1) {
        HDC src = m_Image.GetDC();
        ::TransparentBlt(dc->m_hDC, r.left, r.top, r.Width(), r.Height(), src, 0, 0, m_Image.GetWidth(),
                         m_Image.GetHeight(), m_crTransparent);
        m_Image.ReleaseDC();
    } else if (m_Image.GetBPP() > 24) {
        m_Image.DrawStretched(dc, m_crBackground, r.left, r.top, r.right, r.bottom);
    } else {
        m_Image.StretchBlt(dc->m_hDC, r.left, r.top, r.Width(), r.Height(), SRCCOPY);
    }
}

void CImageControl::DrawDecoration(CDC* dc, CRect r)
{
    // Measured before the frame shrinks r, so framing does not change the mark's size.
    const int t = CornerMarkSize(r.Width(), r.Height());
    if (m_bFramed) {
        CBrush frame(m_crFrame);
        dc->FrameRect(&r, &frame);
        r.DeflateRect(1, 1);
        CBrush white(0xFFFFFF);
        CRect inner = r;
        for (int i = 0; i < 3; ++i) {
            dc->FrameRect(&inner, &white);
            inner.DeflateRect(1, 1);
        }
    }
    if (m_crCornerMark == 0xFFFFFF)
        return;
    CRect mark(r.left, r.bottom - t, r.left + t, r.bottom);
    dc->FillSolidRect(&mark, m_crCornerMark);
    CPen pen(PS_SOLID, 3, 0xFFFFFF);
    CDCSelect sel(dc, &pen);
    if (m_bFramed) {
        CDCSelect hollow(dc->m_hDC, ::GetStockObject(NULL_BRUSH));
        dc->Rectangle(&mark);
    } else {
        // Unframed, the left and bottom sides lie on the picture's edge, so just the top and right
        // get a line.
        dc->MoveTo(mark.left - 1, mark.top);
        dc->LineTo(mark.right, mark.top);
        dc->LineTo(mark.right, mark.bottom);
    }
}
