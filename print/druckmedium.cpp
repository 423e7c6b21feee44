/*
 * Holds the numbers describing a label sheet, an envelope or a Dymo label, and turns them into an
 * outline for preview. SetMedium lays down the defaults, LoadPrintMedium puts the stored values
 * over them and ends with Clamp, and SavePrintMedium writes them back. The same nine layout slots
 * mean different things by medium, so m_nType must be set before Clamp, GetWidth, GetHeight or
 * DrawLayout is used. Layout numbers are whole millimetres or counts, while drawing uses tenths of
 * a millimetre.
 */
#include "print/druckmedium.h"

#include <algorithm>

#include "base/numparse.h"
#include "base/tokenizer.h"
#include "print/printdoc.h"
#include "store/stammdaten.h"

namespace {

const COLORREF kLayoutFrameColor = 0xC8C8C8;
const int kMaxCells = 100;    // columns or rows of a sheet
const int kMaxSideMM = 1000;  // an envelope's or a Dymo label's side
const int kMaxFontSize = 200;

int Limit(int value, int low, int high)
{
    // The lower bound is applied last and so wins if the bounds ever cross.
    return std::max(low, std::min(value, high));
}

// Margins a and b of a side of length mm, leaving at least 1 mm between.
void ClampMargins(int& a, int& b, int length)
{
    // The first margin has precedence and the second gets what is left. For a length of 210,
    // margins 150 and 100 become 150 and 210 - 1 - 150 = 59.
    a = Limit(a, 0, length - 1);
    b = Limit(b, 0, length - 1 - a);
}

}  // namespace

// Resets what does not depend on the medium and leaves the six geometry numbers alone, so callers
// may set those first.
void CDruckMedium::ResetTexts()
{
    m_nLayout[layoutFontSize] = 10;
    m_nLayout[layoutExtra1] = 1;
    m_nLayout[layoutExtra2] = 0;
    for (int& f : m_nFields) f = 0;
    m_bPrintSender = FALSE;
    m_strSender.Empty();
    m_nSenderFontSize = 7;
    m_strFontFace = "Arial";
    m_bCapitals = TRUE;
}

void CDruckMedium::SetDefaults()
{
    m_nType = kSheetLabels;
    m_nSubType = 0;
    const int sheet[6] = {0, 5, 0, 5, 3, 8};
    std::copy(sheet, sheet + 6, m_nLayout);
    ResetTexts();
}

void CDruckMedium::SetMedium(int medium)
{
    m_nType = medium;
    m_nSubType = 0;
    switch (medium) {
    case kSheetLabels: {
        const int sheet[6] = {0, 5, 0, 5, 3, 8};
        std::copy(sheet, sheet + 6, m_nLayout);
        break;
    }
    case kEnvelope: {
        m_nSubType = kEnvelopeDinLang;
        // The box ends at 120 + 80 = 200 mm, 20 mm short of the right edge. It equals
        // GetDefaultBox for this format with the address on the right.
        const int envelope[6] = {120, 50, 80, 45, 220, 110};
        std::copy(envelope, envelope + 6, m_nLayout);
        break;
    }
    case kDymo:
        m_nSubType = kDymo99012;
        SetDymoType(kDymo99012);
        break;
    // An unknown medium keeps the six geometry numbers of before, yet its type is stored and its
    // texts are reset.
    default:
        break;
    }
    ResetTexts();
}

void CDruckMedium::SetDymoType(int type)
{
    m_nLayout[layoutLeft] = 6;
    m_nLayout[layoutTop] = 5;
    m_nLayout[layoutRight] = 6;
    m_nLayout[layoutBottom] = 5;
    // This size serves every type not named below. With margins 6, 5, 6, 5 it leaves a printable
    // area of 77 x 26 mm.
    int width = 89, height = 36;
    if (type == kDymo99010) {
        height = 28;
    } else if (type == kDymo99014) {
        width = 101;
        height = 54;
    }
    m_nLayout[layoutColumns] = width;
    m_nLayout[layoutRows] = height;
}

void CDruckMedium::GetDefaultBox(bool right, int box[4]) const
{
    int x = 0, y = 0, w = 0, h = 0;
    switch (m_nSubType) {
    case kEnvelopeDinLang:
        x = right ? 120 : 20;
        y = 50;
        w = 80;
        h = 45;
        break;
    case kEnvelopeC6:
        x = right ? 73 : 20;
        y = 54;
        w = 70;
        h = 45;
        break;
    case kEnvelopeUser: {
        const int width = m_nLayout[layoutColumns];
        const int height = m_nLayout[layoutRows];
        // At most half of each side, capped at 80 x 45 mm, 20 mm from the side edge and 10 mm from
        // the bottom. For 220 x 110 on the right: w 80, h 45, y 110 - 45 - 10 = 55, x 220 - 80 -
        // 20 = 120.
        w = std::min(width / 2, 80);
        h = std::min(height / 2, 45);
        y = height - h - 10;
        x = right ? width - w - 20 : 20;
        break;
    }
    default:
        break;
    }
    box[0] = x;
    box[1] = y;
    box[2] = w;
    box[3] = h;
}

void CDruckMedium::Clamp()
{
    int* n = m_nLayout;
    n[layoutFontSize] = Limit(n[layoutFontSize], 1, kMaxFontSize);
    m_nSenderFontSize = Limit(m_nSenderFontSize, 0, kMaxFontSize);
    if (m_nType == kEnvelope) {
        // The sides are limited first, then the box's corner against them, then its size against
        // the room left. On a width of 220, an x of 250 becomes 219 and the box is 1 mm wide.
        const int width = n[layoutColumns] = Limit(n[layoutColumns], 1, kMaxSideMM);
        const int height = n[layoutRows] = Limit(n[layoutRows], 1, kMaxSideMM);
        n[0] = Limit(n[0], 0, width - 1);
        n[1] = Limit(n[1], 0, height - 1);
        n[2] = Limit(n[2], 1, width - n[0]);
        n[3] = Limit(n[3], 1, height - n[1]);
        return;
    }
    // A sheet has a fixed A4 size, so columns and rows are counts here, limited apart from the
    // margins.
    int width = kSheetWidth, height = kSheetHeight;
    if (m_nType == kDymo) {
        width = n[layoutColumns] = Limit(n[layoutColumns], 1, kMaxSideMM);
        height = n[layoutRows] = Limit(n[layoutRows], 1, kMaxSideMM);
    } else {
        n[layoutColumns] = Limit(n[layoutColumns], 1, kMaxCells);
        n[layoutRows] = Limit(n[layoutRows], 1, kMaxCells);
    }
    ClampMargins(n[layoutLeft], n[layoutRight], width);
    ClampMargins(n[layoutTop], n[layoutBottom], height);
}

int CDruckMedium::GetWidth() const
{
    return m_nType == kEnvelope || m_nType == kDymo ? m_nLayout[layoutColumns] : kSheetWidth;
}

int CDruckMedium::GetHeight() const
{
    return m_nType == kEnvelope || m_nType == kDymo ? m_nLayout[layoutRows] : kSheetHeight;
}

void CDruckMedium::DrawLayout(CPrintDocument* doc, bool rotated) const
{
    const int* n = m_nLayout;
    // Set first, because the frame item below copies this colour.
    doc->m_clrLine = kNoColor;
    if (m_nType == kEnvelope || m_nType == kDymo) {
        const int w = n[layoutColumns] * 10;
        const int h = n[layoutRows] * 10;
        RECT box;
        if (m_nType == kDymo) {
            doc->m_rcPage = RECT{0, 0, w, h};
            // Margins count inward from all four edges: 89 x 36 mm with margins 6, 5, 6, 5 gives
            // the box 60, 50, 830, 310.
            box = RECT{n[0] * 10, n[1] * 10, w - n[2] * 10, h - n[3] * 10};
        } else if (!rotated) {
            doc->m_rcPage = RECT{0, 0, w, h};
            box = RECT{n[0] * 10, n[1] * 10, (n[0] + n[2]) * 10, (n[1] + n[3]) * 10};
        } else {
            doc->m_rcPage = RECT{0, 0, h, w};
            // A quarter turn to the left: a point (x, y) moves to (y, w - x), and the page sides
            // change places. The box 120, 50, 80, 45 on 220 x 110 mm becomes 500, 200, 950, 1000
            // on a page of 1100 x 2200.
            box = RECT{n[1] * 10, w - (n[0] + n[2]) * 10, (n[1] + n[3]) * 10, w - n[0] * 10};
        }
        CPrintItem* frame = doc->NewItem();
        frame->m_nKind = kItemFrame;
        frame->m_rect = box;
        frame->m_color = doc->m_clrLine;
    } else {
        doc->m_rcPage = RECT{0, 0, kSheetWidth * 10, kSheetHeight * 10};
        const int l = n[layoutLeft] * 10;
        const int t = n[layoutTop] * 10;
        const int r = (kSheetWidth - n[layoutRight]) * 10;
        const int b = (kSheetHeight - n[layoutBottom]) * 10;
        // A count of 0 in a layout that was not clamped would otherwise divide by zero.
        const int columns = std::max(1, n[layoutColumns]);
        const int rows = std::max(1, n[layoutRows]);
        // Whole division drops the remainder: 8 rows in 2870 tenths are 358 each.
        const int cw = (r - l) / columns;
        const int ch = (b - t) / rows;
        for (int i = 0; i <= columns; ++i) {
            const int x = l + i * cw;
            // Lines on the sheet's left edge or at the right limit are left out: with 3 columns
            // and no side margins, 700 and 1400 are drawn, 0 and 2100 are not.
            if (x > 0 && x < r - 1)
                doc->AddLine(x, t, x, b);
        }
        for (int j = 0; j <= rows; ++j) {
            const int y = t + j * ch;
            if (y > 0 && y < b - 1)
                doc->AddLine(l, y, r, y);
        }
    }
    doc->m_clrFrame = kLayoutFrameColor;
}

BOOL LoadPrintMedium(CStammDaten& settings, int type, CDruckMedium& medium)
{
    // The defaults come first, so whatever the store lacks keeps a usable value.
    medium.SetMedium(type);
    const CTokenizer numbers(settings.GetGlobal(CStammDaten::GetPrintMediumKey(type), ""), ",");
    if (numbers.m_nCount >= CDruckMedium::kLayoutCount) {
        for (int i = 0; i < CDruckMedium::kLayoutCount; ++i) medium.m_nLayout[i] = ParseIntPrefix(numbers.GetItem(i));
        // Lists of older versions end after the layout or the subtype: what
        // they lack keeps its default.
        if (numbers.m_nCount >= 10) medium.m_nSubType = ParseIntPrefix(numbers.GetItem(9));
        if (numbers.m_nCount >= 11) medium.m_bCapitals = ParseIntPrefix(numbers.GetItem(10)) != 0;
    }
    settings.LoadPrintFields(type, medium.m_nFields);
    medium.m_strSender = settings.GetAbsender();
    // Whether the sender is printed has no key of its own: a non-empty "Absender" means yes.
    // Otherwise the text comes from "AbsenderText", so it is still there when the line is switched
    // on again.
    medium.m_bPrintSender = !medium.m_strSender.IsEmpty();
    if (!medium.m_bPrintSender) medium.m_strSender = settings.GetGlobal("AbsenderText", "");
    medium.m_nSenderFontSize = settings.GetAbsFontsize();
    medium.m_strFontFace = settings.GetFontface();
    // Last, because stored numbers may lie outside the ranges.
    medium.Clamp();
    return TRUE;
}

BOOL SavePrintMedium(CStammDaten& settings, int type, const CDruckMedium& medium)
{
    const int* n = medium.m_nLayout;
    CString text;
    text.Format("%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8],
                medium.m_nSubType, medium.m_bCapitals ? 1 : 0);
    BOOL ok = settings.SetGlobal(CStammDaten::GetPrintMediumKey(type), text);
    // The call stands before && ok, so every value is still written after one has failed. The
    // result is TRUE only if all succeeded; values already written are not taken back.
    ok = settings.SavePrintFields(type, medium.m_nFields) && ok;
    ok = settings.SetGlobal("Absender", medium.m_bPrintSender ? medium.m_strSender : CString()) && ok;
    ok = settings.SetGlobal("AbsenderText", medium.m_strSender) && ok;
    ok = settings.SetGlobalInt("AbsFontsize", medium.m_nSenderFontSize) && ok;
    ok = settings.SetGlobal("Fontface", medium.m_strFontFace) && ok;
    return ok;
}
