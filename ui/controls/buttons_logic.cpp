/*
 * Works out button captions and colours from plain values, without a window or device context. The
 * painting code calls it afresh with the current window text and state, so nothing is kept between
 * calls.
 */
#include "ui/controls/buttons_logic.h"

#include <cstring>

#include "base/syshelpers.h"

namespace {

bool TakePrefix(CString& text, const char* prefix)
{
    int n = (int)strlen(prefix);
    if (text.GetLength() < n || text.Left(n).CompareNoCase(prefix) != 0)
        return false;
    text = text.Mid(n);
    return true;
}

}  // namespace

ButtonCaption ParseButtonCaption(const CString& caption)
{
    ButtonCaption c;
    c.m_Text = caption;
    c.m_bLeft = TakePrefix(c.m_Text, "<left>");
    c.m_bBig = TakePrefix(c.m_Text, "<big>");
    // The order is fixed: "<left><b>OK" gives "OK" with both flags, but "<b><left>OK" sets just
    // bold and still shows "<left>OK".
    c.m_bBold = TakePrefix(c.m_Text, "<b>");
    return c;
}

BOOL TakeBoldTag(CString& text)
{
    return text.Replace("<b>", "") > 0;
}

MetroButtonColors GetMetroButtonColors(COLORREF fill, COLORREF hoverFrame, BOOL hovering, BOOL disabled)
{
    const COLORREF t = hovering ? hoverFrame : fill;
    const COLORREF u = ShadeColor(t, 50);
    MetroButtonColors c = {t, t, 0};
    if (!disabled) {
        // COLORREFs are compared as whole numbers, so blue, the highest byte, weighs most; this is
        // no brightness test. Disabled buttons skip it and stay one flat colour.
        c.m_Top = t < u ? u : t;
        c.m_Bottom = t < u ? t : u;
    }
    if (disabled)
        c.m_Text = ShiftColor(c.m_Top, GetColorLuminance(c.m_Top) < 128 ? 30 : -30);
    else
        c.m_Text = GetContrastTextColor(c.m_Top);
    return c;
}

COLORREF GetClassicShadeColor(COLORREF fill)
{
    return fill == 0xFFFFFF ? 0xBEBEBE : ShiftColor(fill, -40);
}

COLORREF MeanColor(COLORREF a, COLORREF b)
{
    return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2, (GetBValue(a) + GetBValue(b)) / 2);
}
