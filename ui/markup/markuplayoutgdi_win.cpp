#include "ui/markup/markuplayoutgdi.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/basetexts.h"
#include "base/xfont.h"

namespace {

const int kPolish = 6;

int PointHeight(int tenths, HDC dc)
{
    return -std::abs(MulDiv(GetDeviceCaps(dc, LOGPIXELSY), tenths, 720));
}

}  // namespace

LOGFONTA MakeMarkupBaseFont(const LOGFONTA& own, HDC dc)
{
    LOGFONTA lf = own;
    if (!lf.lfFaceName[0]) {
        std::memset(&lf, 0, sizeof(lf));
        lf.lfCharSet = DEFAULT_CHARSET;
        lstrcpynA(lf.lfFaceName, GetUIFontName().GetString(), LF_FACESIZE);
        lf.lfHeight = PointHeight(90, dc);
    }
    if (GetLanguageIndex() == kPolish)
        lf.lfCharSet = 238;
    return lf;
}

void CMarkupFontSet::Reset(const LOGFONTA& base, int bigTenths, bool bigPlain, HDC dc)
{
    m_fonts.clear();
    m_base = MakeMarkupBaseFont(base, dc);
    m_bigHeight = PointHeight(bigTenths, dc);
    m_bigPlain = bigPlain;
}

HFONT CMarkupFontSet::Get(const MarkupFontStyle& style)
{
    int key = (style.bold ? 1 : 0) | (style.underline ? 2 : 0) | (style.big ? 4 : 0);
    auto it = m_fonts.find(key);
    if (it != m_fonts.end())
        return it->second->GetSafeHandle() ? (HFONT)it->second->GetSafeHandle() : (HFONT)GetStockObject(DEFAULT_GUI_FONT);
    LOGFONTA lf = m_base;
    if (style.bold)
        lf.lfWeight = FW_BOLD;
    else if (lf.lfWeight > FW_NORMAL)
        lf.lfWeight = FW_NORMAL;
    lf.lfUnderline = style.underline ? 1 : 0;
    if (style.big) {
        lf.lfHeight = m_bigHeight;
        lf.lfWidth = 0;
        if (m_bigPlain) {
            lf.lfWeight = FW_NORMAL;
            lf.lfUnderline = 0;
        }
    }
    auto font = std::make_unique<CFont>();
    font->CreateFontIndirect(&lf);
    HFONT h = *font;
    m_fonts[key] = std::move(font);
    return h ? h : (HFONT)GetStockObject(DEFAULT_GUI_FONT);
}

SIZE CGdiTextMeasurer::MeasureText(const MarkupFontStyle& font, const char* text, int length)
{
    CDCSelect select(m_dc, m_fonts.Get(font));
    SIZE size = {0, 0};
    GetTextExtentPoint32A(m_dc, text, length, &size);
    return size;
}

MarkupFontMetrics CGdiTextMeasurer::GetFontMetrics(const MarkupFontStyle& font)
{
    CDCSelect select(m_dc, m_fonts.Get(font));
    TEXTMETRICA tm = {};
    GetTextMetricsA(m_dc, &tm);
    MarkupFontMetrics m;
    m.height = tm.tmHeight;
    m.ascent = tm.tmAscent;
    m.externalLeading = tm.tmExternalLeading;
    return m;
}

void DrawMarkupWord(HDC dc, const CString& word, const RECT& box, bool rightAligned)
{
    int length = word.GetLength();
    if (length <= 0)
        return;
    std::vector<INT> ends(length), advances(length);
    SIZE size = {0, 0};
    if (!GetTextExtentExPointA(dc, word.GetString(), length, 0, nullptr, ends.data(), &size))
        return;
    for (int i = 0; i < length; ++i)
        advances[i] = ends[i] - (i ? ends[i - 1] : 0);
    int x = rightAligned ? box.right - size.cx : box.left;
    ExtTextOutA(dc, x, box.top, ETO_CLIPPED, &box, word.GetString(), (UINT)length, advances.data());
}
