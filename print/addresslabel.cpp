/*
 * Splits address texts into lines and barcode and places them on labels, envelopes and label
 * sheets. Ready texts go through ParseLabelText, separate lines and code through MakeLabelAddress,
 * and both results are drawn by DrawLabelAddress. The envelope functions work out the address box
 * for the feed direction first, while DrawSheetLabels only computes cells and leaves the drawing
 * to a callback. Medium layouts are multiplied by 10 to reach the document's units.
 */
#include "print/addresslabel.h"

#include "print/druckmedium.h"
#include "print/kix.h"
#include "print/printdoc.h"

const char kKixMarker[] = "[KIXCODE:";

namespace {

const UINT kNoPrefix = 0x800;
const UINT kSingleLineNoPrefix = 0x820;
const UINT kNoClip = 0x100;
const COLORREF kSenderRuleColor = 0x505050;
const int kInset = 40;
const int kKixDesignSize = 10;

int CountNewlines(const CString& text)
{
    int n = 0;
    for (int i = 0; i < text.GetLength(); ++i)
        n += text[i] == '\n';
    return n;
}

// Takes its colour from the document's current line colour, so set m_clrLine before the call.
void AddFrame(CPrintDocument* doc, const RECT& rect)
{
    CPrintItem* frame = doc->NewItem();
    frame->m_nKind = kItemFrame;
    frame->m_rect = rect;
    frame->m_color = doc->m_clrLine;
}

}  // namespace

CLabelAddress ParseLabelText(const char* text)
{
    CLabelAddress address;
    CString all(text ? text : "");
    int end = all.GetLength();
    while (end > 0 && (all[end - 1] == '\r' || all[end - 1] == '\n'))
        --end;
    all = all.Left(end);
    // Without a line break this is -1, and the + 1 below makes the whole text the last line.
    const int lastBreak = all.ReverseFind('\n');
    const CString lastLine = all.Mid(lastBreak + 1);
    const int markerLength = static_cast<int>(sizeof kKixMarker - 1);
    if (lastLine.Left(markerLength) != kKixMarker) {
        address.text = all;
        return address;
    }
    // Keeps the break before the marker, because DrawLabelAddress counts breaks to place the code.
    // "A\nB\n[KIXCODE:1234AB]" gives the text "A\nB\n" and the code "1234AB".
    address.text = all.Left(lastBreak + 1);
    const int close = lastLine.Find(']', markerLength);
    // The marker is 9 characters long, so a bracket found at 9 means an empty code, and -1 means
    // no bracket at all.
    if (close > markerLength)
        address.kix = lastLine.Mid(markerLength, close - markerLength);
    return address;
}

CLabelAddress MakeLabelAddress(const CString& lines, const CString& kix)
{
    CLabelAddress address;
    address.text = lines;
    // Adds the break that ParseLabelText would have left, so both ways of building an address
    // place the code at the same height.
    if (!kix.IsEmpty() && !lines.IsEmpty())
        address.text += "\n";
    address.kix = kix;
    return address;
}

int DrawLabelAddress(CPrintDocument* doc, const CLabelAddress& address, const char* face, int fontSize,
                     const char* sender, int senderFontSize, bool inset, RECT rect)
{
    if (inset) {
        rect.left += kInset;
        rect.top += kInset;
        rect.right -= kInset;
        rect.bottom -= kInset;
    }
    doc->SetFontFace(face);
    if (senderFontSize > 0 && sender && *sender) {
        doc->AddText(sender, &rect, kSingleLineNoPrefix, senderFontSize, FALSE);
        SIZE line;
        doc->GetAverageCharSize(&line, senderFontSize);
        // The address starts below the rule: with top 100 and a line height of 30, the rule lies
        // at 135 and the address begins at 155.
        const int y = rect.top + line.cy + 5;
        doc->m_clrLine = kSenderRuleColor;
        doc->AddLine(rect.left, y, rect.right - 50, y);
        rect.top = y + 20;
    }
    if (address.text.IsEmpty() && address.kix.IsEmpty())
        return 1;
    doc->AddText(address.text, &rect, kNoPrefix, fontSize, FALSE);
    if (address.kix.IsEmpty())
        return 1;
    // The code's own rectangle, drawn unclipped: no rounding of the device's
    // font cuts its bars. A code that would run past the label's inner
    // margins moves up, and left, to stay inside them.
    const SIZE extent = GetKixCodeExtent(address.kix, kKixDesignSize);
    RECT code = rect;
    // One step per line break, in whole units: size 10 gives 49 and size 9 gives 44. Two breaks at
    // size 10 put the code 118 below the top of the address.
    code.top += 20 + CountNewlines(address.text) * (fontSize * 49 / 10);
    if (code.top + extent.cy > rect.bottom)
        code.top = rect.bottom - extent.cy;
    if (code.left + extent.cx > rect.right)
        code.left = rect.right - extent.cx;
    code.right = code.left + extent.cx;
    code.bottom = code.top + extent.cy;
    // The barcode face stays set in the document afterwards; the next label sets its own face
    // before drawing text.
    doc->SetFontFace(kKixFaceName);
    doc->AddText(address.kix, &code, kNoPrefix | kNoClip, kKixDesignSize, FALSE);
    return 1;
}

int DrawLabelText(CPrintDocument* doc, const char* address, const char* face, int fontSize, const char* sender,
                  int senderFontSize, bool inset, RECT rect)
{
    return DrawLabelAddress(doc, ParseLabelText(address), face, fontSize, sender, senderFontSize, inset, rect);
}

void DrawEnvelopeAddress(CPrintDocument* doc, const CLabelAddress& address, const CDruckMedium& medium,
                         bool normalFeed)
{
    const int* n = medium.m_nLayout;
    // For an envelope these two entries hold its width and height, not counts of cells as on a
    // sheet.
    const int W = n[CDruckMedium::layoutColumns];
    const int H = n[CDruckMedium::layoutRows];
    const int x = n[0], y = n[1], w = n[2], h = n[3];
    RECT box, outline;
    if (normalFeed) {
        // Centres the envelope across the page width of 2100: a width of 162 gives dx = 240, so a
        // box at x = 80 starts at 1040. Wider envelopes than the page give a negative dx.
        const int dx = (2100 - W * 10) / 2;
        box = RECT{x * 10 + dx, y * 10, x * 10 + dx + w * 10, y * 10 + h * 10};
        outline = RECT{dx, 10, W * 10 + dx, H * 10 + 10};
    } else {
        const int dy = (2100 - H * 10) / 2;
        // Measured from the long side of 297: the same envelope and box start at (297 - 162 + 80)
        // * 10 = 2150.
        const int left = (297 - W + x) * 10;
        const int top = y * 10 + dy;
        box = RECT{left, top, left + w * 10, top + h * 10};
        outline = RECT{(297 - W) * 10 - 10, dy, 2970 - 10, H * 10 + dy};
    }
    // Must come before AddFrame, which copies this colour into the outline.
    doc->m_clrLine = kNoColor;
    AddFrame(doc, outline);
    DrawLabelAddress(doc, address, medium.m_strFontFace, n[CDruckMedium::layoutFontSize],
                     medium.m_bPrintSender ? medium.m_strSender.GetString() : "", medium.m_nSenderFontSize, false,
                     box);
}

void DrawEnvelopeText(CPrintDocument* doc, const char* address, const CDruckMedium& medium, bool normalFeed)
{
    DrawEnvelopeAddress(doc, ParseLabelText(address), medium, normalFeed);
}

bool DrawSheetLabels(CPrintDocument* doc, const CDruckMedium& medium, int start, int count,
                     const std::function<void(int, const RECT&)>& drawLabel)
{
    const int* n = medium.m_nLayout;
    const int columns = n[CDruckMedium::layoutColumns];
    const int rows = n[CDruckMedium::layoutRows];
    if (columns < 1 || rows < 1)
        return false;
    const int left = n[CDruckMedium::layoutLeft] * 10;
    const int top = n[CDruckMedium::layoutTop] * 10;
    // Whole-number division: margins of 100 at top and bottom and 8 rows give 346, and the 2 units
    // left over stay at the bottom.
    const int ch = (2970 - n[CDruckMedium::layoutBottom] * 10 - top) / rows;
    const int cw = (2100 - n[CDruckMedium::layoutRight] * 10 - left) / columns;
    if (start < 0 || start >= columns * rows)
        start = 0;
    // With 3 columns, start 7 is row 2, column 1, both counted from 0.
    int row = start / columns;
    int column = start % columns;
    medium.DrawLayout(doc, false);
    bool sheetFull = false;
    for (int i = 0; i < count; ++i) {
        // The break waits until another label is due, so labels that exactly fill a sheet leave no
        // empty page behind.
        if (sheetFull) {
            doc->NewItem()->m_nKind = kItemPageBreak;
            medium.DrawLayout(doc, false);
            sheetFull = false;
        }
        const RECT cell = {left + column * cw, top + row * ch, left + (column + 1) * cw, top + (row + 1) * ch};
        drawLabel(i, cell);
        if (++column == columns) {
            column = 0;
            if (++row == rows) {
                row = 0;
                sheetFull = true;
            }
        }
    }
    return true;
}

RECT GetDymoLabelRect(const CDruckMedium& medium)
{
    // Columns and rows hold the label's full width and height here, so the right and bottom
    // margins are subtracted from them: width 89 and right margin 5 give a right edge of 840.
    const int* n = medium.m_nLayout;
    return RECT{n[CDruckMedium::layoutLeft] * 10, n[CDruckMedium::layoutTop] * 10,
                (n[CDruckMedium::layoutColumns] - n[CDruckMedium::layoutRight]) * 10,
                (n[CDruckMedium::layoutRows] - n[CDruckMedium::layoutBottom]) * 10};
}
