/*
 * Draws the display list with GDI, for the preview and the printer, and runs the dialogs for
 * printing and saving a PDF. DrawPage fits and draws one page inside a frame, while Print walks
 * the whole list itself and starts sheets as items need them; both end in DrawItem, which relies
 * on the scale and target set by FitToRect. Messages and the print dialog go through replaceable
 * functions held in this file. Print and SavePdf report their own failures, so callers need only
 * the result.
 */
#include "print/printdoc.h"

#include <commdlg.h>

#include "base/language.h"
#include "base/platformhelpers.h"
#include "base/textconv.h"
#include "fw/image.h"
#include "fw/modal.h"
#include "fw/osenv.h"
#include "print/printdialog.h"
#include "ui/dialogs/unibox.h"

namespace {

const COLORREF kGuideGrey = 0xE0E0E0;
const UINT kIdsAppTitle = 128;
const UINT kIdsPdfFilter = 29021;
const UINT kIdsSaveFailed = 29127;
const UINT kIdsNothingToPrint = 29128;
const UINT kIdsPrintFailed = 29129;

PrintDialogFunction s_printDialog = nullptr;
PrintMessageFunction s_message = nullptr;

void Tell(const CString& text)
{
    ShowPrintMessage(text);
}

void ShowMessage(UINT id)
{
    Tell(GetTranslatedString(id));
}

// The default printer's settings with the orientation set; null when the
// machine has no printer.
void PrepareDevMode(PRINTDLGA& pd, BOOL landscape)
{
    // PD_RETURNDEFAULT shows no dialog and requires both handles to be null on entry, which the
    // zero initialiser ensures. On success the two global handles pass to pd, and whoever owns pd
    // must free them; on failure pd stays unchanged.
    PRINTDLGA defaults = {};
    defaults.lStructSize = sizeof defaults;
    defaults.Flags = PD_RETURNDEFAULT;
    if (!::PrintDlgA(&defaults))
        return;
    if (defaults.hDevMode) {
        if (DEVMODEA* mode = static_cast<DEVMODEA*>(::GlobalLock(defaults.hDevMode))) {
            mode->dmFields |= DM_ORIENTATION;
            mode->dmOrientation = static_cast<short>(landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
            ::GlobalUnlock(defaults.hDevMode);
        }
    }
    pd.hDevMode = defaults.hDevMode;
    pd.hDevNames = defaults.hDevNames;
}

// The device name of a print dialog's printer; empty without one.
CString DeviceName(HGLOBAL devNames)
{
    CString name;
    if (!devNames)
        return name;
    if (const DEVNAMES* names = static_cast<const DEVNAMES*>(::GlobalLock(devNames))) {
        // The offset counts characters from the start of the structure, which are bytes in the
        // ANSI version. The name is copied before the memory is unlocked.
        name = reinterpret_cast<const char*>(names) + names->wDeviceOffset;
        ::GlobalUnlock(devNames);
    }
    return name;
}

// The dialog starts another printer from that printer's own defaults, which
// drops the document's orientation: a landscape label would come out
// shrunk onto upright paper. The chosen printer's settings get the
// document's orientation back before the job starts.
void KeepOrientation(HDC dc, HGLOBAL devMode, BOOL landscape)
{
    if (!dc || !devMode)
        return;
    DEVMODEA* mode = static_cast<DEVMODEA*>(::GlobalLock(devMode));
    if (!mode)
        return;
    const short wanted = static_cast<short>(landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
    // Nothing is reset when the orientation already matches. ResetDC is not allowed between
    // StartPage and EndPage, so this has to run before the first sheet.
    if (!(mode->dmFields & DM_ORIENTATION) || mode->dmOrientation != wanted) {
        mode->dmFields |= DM_ORIENTATION;
        mode->dmOrientation = wanted;
        ::ResetDCA(dc, mode);
    }
    ::GlobalUnlock(devMode);
}

}  // namespace

void SetPrintDialogFunctionForTest(PrintDialogFunction function)
{
    s_printDialog = function;
}

void SetPrintMessageFunctionForTest(PrintMessageFunction function)
{
    s_message = function;
}

void ShowPrintMessage(const CString& text)
{
    if (s_message)
        s_message(text);
    else
        UniMessageBox(text, MB_ICONINFORMATION);
}

BOOL ShowPrintDialog(LPPRINTDLGA pd)
{
    return (s_printDialog ? s_printDialog : ::PrintDlgA)(pd);
}

void PreparePrintDevMode(PRINTDLGA& pd, BOOL landscape)
{
    PrepareDevMode(pd, landscape);
}

void CPrintDocument::DrawItem(HDC dc, const CPrintItem& item)
{
    const COLORREF penColor = item.m_color == kNoColor ? kGuideGrey : item.m_color;
    // The preview draws every line one pixel wide; item pen widths count only while Print has set
    // the flag.
    const int penWidth = m_bPrinting ? (item.m_nPenWidth > 1 ? item.m_nPenWidth : 1) : 1;
    CPen pen(PS_SOLID, penWidth, penColor);
    CDCSelect selectPen(dc, pen);
    const RECT r = TransformRect(item.m_rect);
    switch (item.m_nKind) {
    case kItemLine:
        ::MoveToEx(dc, r.left, r.top, nullptr);
        ::LineTo(dc, r.right, r.bottom);
        break;
    case kItemFrame: {
        CDCSelect selectBrush(dc, ::GetStockObject(HOLLOW_BRUSH));
        ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
        break;
    }
    case kItemFilledRect:
        ::FillRect(dc, &r, CBrush(item.m_color));
        break;
    case kItemText: {
        // Points become tenths of a millimetre in whole numbers, then device units: 12 points give
        // 3048 / 72 = 42, and at scale 2 a height of -84. The minus sign asks for character height
        // without internal leading.
        const int height = -static_cast<int>(item.m_nSize * 254 / 72 * m_dScale);
        CFont font;
        font.CreateFont(height, 0, 0, 0, item.m_bBold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, item.m_strFace);
        CDCSelect selectFont(dc, font);
        const int oldMode = ::SetBkMode(dc, TRANSPARENT);
        const COLORREF oldColor = ::SetTextColor(dc, item.m_color);
        RECT textRect = r;
        UINT format = item.m_nFormat | DT_NOPREFIX;
        // A line that does not fit shows that it was cut, as in the PDF.
        if (m_bFitTexts && (format & DT_SINGLELINE) && !(format & DT_CALCRECT))
            format |= DT_END_ELLIPSIS;
        ::DrawTextA(dc, item.m_strText, item.m_strText.GetLength(), &textRect, format);
        ::SetTextColor(dc, oldColor);
        ::SetBkMode(dc, oldMode);
        break;
    }
    case kItemImage: {
        if (item.m_nImageId < 1)
            break;
        const CPrintImage* image = FindImage(item.m_nImageId);
        if (!image->m_pPicture || image->m_pPicture->IsNull())
            break;
        // GDI expects the brush origin to be set again after HALFTONE is selected, or the pattern
        // may be misaligned.
        const int oldMode = ::SetStretchBltMode(dc, HALFTONE);
        ::SetBrushOrgEx(dc, 0, 0, nullptr);
        image->m_pPicture->StretchBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, SRCCOPY);
        ::SetStretchBltMode(dc, oldMode);
        break;
    }
    default:
        break;
    }
}

// A page past the end has equal start and end indexes, so only the background and frame appear.
// The break item at the end of a page falls inside the range but draws nothing.
int CPrintDocument::DrawPage(HDC dc, int page, UINT align, int left, int top, int right, int bottom)
{
    FitToRect(align, left, top, right, bottom);
    CDCState state(dc);
    const int first = GetPageStart(page);
    const int end = GetPageStart(page + 1);
    const RECT& t = m_rcTarget;
    {
        const CPen pen(PS_SOLID, 1, m_clrFrame);
        const CBrush brush(m_clrBackground);
        CDCSelect selectPen(dc, pen);
        CDCSelect selectBrush(dc, brush);
        ::Rectangle(dc, t.left, t.top, t.right, t.bottom);
    }
    ::IntersectClipRect(dc, t.left, t.top, t.right, t.bottom);
    for (int i = first; i < end; ++i)
        DrawItem(dc, GetItem(i));
    {
        // The frame is drawn a second time, with a hollow brush, because items may have painted
        // over its edges.
        const CPen pen(PS_SOLID, 1, m_clrFrame);
        CDCSelect selectPen(dc, pen);
        CDCSelect selectBrush(dc, ::GetStockObject(HOLLOW_BRUSH));
        ::Rectangle(dc, t.left, t.top, t.right, t.bottom);
    }
    return 1;
}

bool CPrintDocument::Print(BOOL landscape, HWND parent)
{
    // A printout without a printable item would be an empty job.
    bool printable = false;
    for (const auto& item : m_items) {
        // Guide marks do not count as content. Image items do, since their colour stays at the
        // default 0.
        if (item->m_nKind != kItemPageBreak && item->m_color != kNoColor)
            printable = true;
    }
    if (!printable) {
        ShowMessage(kIdsNothingToPrint);
        return false;
    }

    PRINTDLGA pd = {};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = parent && ::IsWindowEnabled(parent) ? parent : FwGetModalOwner();
    // Copies and collation are left to the printer driver, so the item loop below runs once
    // whatever number the user enters.
    pd.Flags = PD_RETURNDC | PD_NOSELECTION | PD_HIDEPRINTTOFILE | PD_USEDEVMODECOPIESANDCOLLATE;
    const int pageCount = GetPageCount();
    if (m_bPageRange) {
        pd.nMinPage = 1;
        pd.nMaxPage = static_cast<WORD>(pageCount);
        pd.nFromPage = 1;
        pd.nToPage = static_cast<WORD>(pageCount);
    } else {
        pd.Flags |= PD_NOPAGENUMS;
    }
    PrepareDevMode(pd, landscape);
    // Read before the dialog opens, because the dialog may replace the handles when another
    // printer is chosen.
    const CString prepared = DeviceName(pd.hDevNames);
    BOOL chosen = FALSE;
    DWORD dialogError = 0;
    {
        CModalLoop loop;
        chosen = (s_printDialog ? s_printDialog : ::PrintDlgA)(&pd);
        // Both Cancel and a failure return FALSE; only the extended error, which is 0 after
        // Cancel, separates them.
        dialogError = chosen ? 0 : ::CommDlgExtendedError();
    }
    if (chosen && pd.hDC) {
        const CString device = DeviceName(pd.hDevNames);
        if (!prepared.IsEmpty() && !device.IsEmpty() && device != prepared)
            KeepOrientation(pd.hDC, pd.hDevMode, landscape);
    }
    // The handles are freed on success and Cancel alike, after the orientation step that still
    // reads them. The device context lives on without them.
    if (pd.hDevMode)
        ::GlobalFree(pd.hDevMode);
    if (pd.hDevNames)
        ::GlobalFree(pd.hDevNames);
    if (!chosen || !pd.hDC) {
        if (pd.hDC)
            ::DeleteDC(pd.hDC);
        // A confirmed dialog that delivers no device context is also a failure and gets the
        // message.
        if (dialogError || chosen)
            ShowMessage(kIdsPrintFailed);
        return false;
    }
    HDC dc = pd.hDC;
    const bool range = m_bPageRange && (pd.Flags & PD_PAGENUMS);
    // The dialog counts pages from 1, the loop from 0: pages 2 to 3 become 1 and 2. Without a
    // chosen range all pages are printed.
    const int from = range ? pd.nFromPage - 1 : 0;
    const int to = range ? pd.nToPage - 1 : pageCount - 1;

    m_bPrinting = TRUE;
    CString name = GetTranslatedString(kIdsAppTitle);
    DOCINFOA info = {};
    info.cbSize = sizeof info;
    // The structure only points to the title, so the string has to outlive StartDoc.
    info.lpszDocName = name;
    bool ok = ::StartDocA(dc, &info) > 0;
    bool printed = false;
    if (ok) {
        const int width = ::GetDeviceCaps(dc, PHYSICALWIDTH);
        const int height = ::GetDeviceCaps(dc, PHYSICALHEIGHT);
        // The fit uses the full sheet, but device coordinate 0 is the corner of the printable
        // area. With an offset of 100 the target's left edge moves from 0 to -100.
        FitToRect(5, 0, 0, width, height);
        // Centred on the paper, not on the printable area.
        ::OffsetRect(&m_rcTarget, -::GetDeviceCaps(dc, PHYSICALOFFSETX), -::GetDeviceCaps(dc, PHYSICALOFFSETY));
        int page = 0;
        // A sheet starts at its first printable item, so pages outside the range, or holding
        // nothing but guide marks, produce no blank sheet. Breaks still advance the page number,
        // which keeps the range right.
        bool started = false;
        for (const auto& item : m_items) {
            if (item->m_nKind == kItemPageBreak) {
                if (started && ::EndPage(dc) <= 0) {
                    ok = false;
                    break;
                }
                started = false;
                ++page;
                continue;
            }
            if (item->m_color == kNoColor || page < from || page > to)
                continue;
            if (!started) {
                if (::StartPage(dc) <= 0) {
                    ok = false;
                    break;
                }
                started = true;
                printed = true;
            }
            DrawItem(dc, *item);
        }
        // The last page has no break to end it.
        if (ok && started && ::EndPage(dc) <= 0)
            ok = false;
        // If no item fell inside the range, the job is aborted rather than ended, and the user is
        // told there was nothing to print.
        if (ok && printed)
            ok = ::EndDoc(dc) > 0;
        else
            ::AbortDoc(dc);
    }
    ::DeleteDC(dc);
    m_bPrinting = FALSE;
    if (!ok)
        ShowMessage(kIdsPrintFailed);
    else if (!printed)
        ShowMessage(kIdsNothingToPrint);
    return ok && printed;
}

bool CPrintDocument::SavePdf(BOOL landscape, const char* fileName, BOOL ask)
{
    CString path = fileName ? fileName : "";
    if (ask || path.IsEmpty()) {
        CString filter;
        filter.Format("%s (*.pdf)|*.pdf||", GetTranslatedString(kIdsPdfFilter).GetString());
        CString name = path;
        CString fullPath;
        if (!BrowseForSaveFile(filter, "pdf", name, fullPath))
            return false;
        path = fullPath;
    }
    CString error;
    DWORD osError = 0;
    if (WritePdfFile(landscape, path, &error, &osError))
        return true;
    // An empty error text means the PDF was built but could not be saved, so the message names the
    // path and the system's reason.
    if (error.IsEmpty()) {
        CString text;
        FormatTranslatedString(text, kIdsSaveFailed, EscapeMarkupText(path).GetString(),
                               EscapeMarkupText(fw::GetOsErrorText(osError)).GetString());
        Tell(text);
    } else {
        // Escaping comes first; done after the replacement, it would turn the inserted line breaks
        // into visible text.
        CString text = EscapeMarkupText(error);
        text.Replace("\n", "<br>");
        Tell(text);
    }
    return false;
}
