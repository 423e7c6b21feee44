/*
 * Walks a dialog's child windows once and hands each match to the converter registered for its
 * kind, which puts a kit control on it. Converters and the column linker sit in static variables;
 * InstallKitMarkup runs before the walk so that the converters are in place. For each child the
 * walk builds a fresh item with caption, font, row height and colours, then branches on the window
 * class. Converted column windows and lists pass through one CMarkupLinkMemory per walk, and a
 * finished pair goes to the linker.
 */
#include "ui/markup/dlgmarkup.h"

#include "base/basetexts.h"
#include "base/platformhelpers.h"
#include "base/xfont.h"

#include <commctrl.h>

namespace {

MarkupConverter s_converters[MK_COUNT] = {};
MarkupColumnLinker s_linker = nullptr;

int RowHeightOf(const LOGFONT& font)
{
    // A copy, so the charset change for language 6 affects the measurement but not the caller's
    // font.
    LOGFONT lf = font;
    if (GetLanguageIndex() == 6)
        lf.lfCharSet = 238;
    CFont made;
    made.CreateFontIndirect(&lf);
    TEXTMETRICA tm{};
    {
        // The braces end the selection and the DC before made is destroyed, as a font must not be
        // deleted while it is selected.
        CClientDC screen(nullptr);
        CDCSelect select(&screen, &made);
        ::GetTextMetricsA(screen, &tm);
    }
    // For an edge of 2 and a tmHeight of 15 this gives 2 + 20 = 22.
    return MarkupRowHeight(::GetSystemMetrics(SM_CYEDGE), tm.tmHeight);
}

bool IsClass(const char* name, const char* wanted)
{
    return lstrcmpiA(name, wanted) == 0;
}

// Colour pair and outside flag of the control's position.
void PickColors(CMarkupItem& item, HWND dialog, const CMarkupOptions& options)
{
    item.m_Back = options.m_PanelBack;
    item.m_Text = options.m_PanelText;
    item.m_bOutside = FALSE;
    if (options.m_Regions.GetSize() == 0)
        return;
    RECT r;
    ::GetWindowRect(item.m_hWnd, &r);
    ::MapWindowPoints(nullptr, dialog, (POINT*)&r, 2);
    // Only the top left corner counts; a control that starts in a region and runs out of it keeps
    // the panel colours.
    if (options.m_Regions.HitTest(r.left, r.top) < 0) {
        item.m_Back = options.m_SurroundBack;
        item.m_Text = options.m_SurroundText;
        item.m_bOutside = TRUE;
    }
}

CWnd* Convert(MarkupKind kind, CMarkupItem& item)
{
    MarkupConverter converter = s_converters[kind];
    if (!converter)
        return nullptr;
    item.m_Kind = kind;
    return converter(item);
}

void Link(const CMarkupLinkMemory::Link& link)
{
    if (s_linker)
        s_linker((CWnd*)link.m_pColumnWindow, (CWnd*)link.m_pList, link.m_bMove);
}

}  // namespace

void CMarkupOptions::Reset()
{
    // These values repeat the member initialisers in the header and have to change together with
    // them.
    m_Regions.RemoveAll();
    m_PanelBack = 0xFFFFFF;
    m_PanelText = 0x141414;
    m_SurroundBack = 0xFFFFFF;
    m_SurroundText = 0x141414;
    m_HeadBack = 0xFFFFFF;
    m_HeadText = 0x141414;
    m_LineColor = 0xA0A0A0;
    m_bConvertButtons = TRUE;
    m_bConvertLists = FALSE;
    m_bConvertCombos = FALSE;
    m_bPage = FALSE;
    m_bGradient = FALSE;
    m_pListIdOut = nullptr;
    m_pFont = nullptr;
}

void SetMarkupConverter(MarkupKind kind, MarkupConverter converter)
{
    if (kind >= 0 && kind < MK_COUNT)
        s_converters[kind] = converter;
}

MarkupConverter GetMarkupConverter(MarkupKind kind)
{
    return kind >= 0 && kind < MK_COUNT ? s_converters[kind] : nullptr;
}

void SetMarkupColumnLinker(MarkupColumnLinker linker)
{
    s_linker = linker;
}

MarkupColumnLinker GetMarkupColumnLinker()
{
    return s_linker;
}

void FlattenControl(CWnd* control, DWORD borderBits)
{
    if (!control || !control->m_hWnd)
        return;
    HWND h = control->m_hWnd;
    // Border styles take effect only after SWP_FRAMECHANGED, hence the SetWindowPos call that
    // neither moves nor sizes.
    const DWORD style = (DWORD)::GetWindowLongPtrA(h, GWL_STYLE);
    ::SetWindowLongPtrA(h, GWL_STYLE, (LONG_PTR)((style & ~(DWORD)WS_BORDER) | (borderBits & WS_BORDER)));
    const DWORD exStyle = (DWORD)::GetWindowLongPtrA(h, GWL_EXSTYLE);
    ::SetWindowLongPtrA(h, GWL_EXSTYLE, (LONG_PTR)(exStyle & ~(DWORD)(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)));
    ::SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

BOOL ApplyDialogMarkup(CWnd* dialog, CMarkupOptions* options)
{
    InstallKitMarkup();
    if (!dialog || !dialog->m_hWnd || !options)
        return TRUE;
    const HWND hDlg = dialog->m_hWnd;

    LOGFONT font{};
    if (options->m_pFont)
        font = *options->m_pFont;
    else
        GetPointFontLogFont(&font, 90, GetUIFontName());
    const int rowHeight = RowHeightOf(font);
    CMarkupLinkMemory links;

    HWND next = nullptr;
    for (HWND child = ::GetTopWindow(hDlg); child; child = next) {
        // Fetched before the conversion, so the walk does not depend on what a converter does to
        // child.
        next = ::GetWindow(child, GW_HWNDNEXT);
        char className[64] = "";
        if (!::GetClassNameA(child, className, sizeof(className)))
            continue;

        CMarkupItem item;
        item.m_pDialog = dialog;
        item.m_hWnd = child;
        item.m_nID = (UINT)::GetDlgCtrlID(child);
        item.m_pOptions = options;
        item.m_Font = font;
        item.m_nRowHeight = rowHeight;
        item.m_Caption = CWnd::FromHandle(child)->GetWindowText();
        PickColors(item, hDlg, *options);
        CWnd* control = CWnd::FromHandle(child);
        const DWORD style = (DWORD)::GetWindowLongPtrA(child, GWL_STYLE);

        if (IsClass(className, "Button")) {
            // The cast catches -1 in its 16-bit and 32-bit form. Converters such as
            // ConvertHtmlView attach by ID, and the shared -1 names no single control.
            if ((WORD)item.m_nID == 0xFFFF)
                continue;
            const MarkupButtonMatch match = MatchMarkupButton(item.m_Caption, style & 0xF, options->m_bConvertButtons);
            // A missing converter is sorted out here, so a null result below is a real failure and
            // ends the walk; controls converted before it stay converted.
            if (match.m_Kind == MK_COUNT || !s_converters[match.m_Kind])
                continue;
            item.m_Tag = match.m_Tag;
            item.m_Rest = match.m_Rest;
            CWnd* made = Convert(match.m_Kind, item);
            if (!made)
                return FALSE;
            if (match.m_Kind == MK_COLWND) {
                CMarkupLinkMemory::Link link;
                if (links.AddColumnWindow(made, item.m_bNoMove, link))
                    Link(link);
            }
        } else if (IsClass(className, "Edit")) {
            if (GetWindowsVersion() < 6)
                FlattenControl(control, WS_BORDER);
            RECT r;
            ::GetWindowRect(child, &r);
            if (!(style & ES_MULTILINE) && r.bottom - r.top > rowHeight)
                ::SetWindowPos(child, nullptr, 0, 0, r.right - r.left, rowHeight,
                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        } else if (IsClass(className, "ListBox")) {
            FlattenControl(control, WS_BORDER);
            if (options->m_bConvertLists && (style & LBS_OWNERDRAWFIXED))
                Convert(MK_BITMAPLIST, item);
        } else if (IsClass(className, "ComboBox")) {
            // The height goes to the selection field (index -1), and only when a converter is
            // there to follow up.
            if (options->m_bConvertCombos && (style & CBS_OWNERDRAWFIXED) && s_converters[MK_BITMAPCOMBO]) {
                ::SendMessageA(child, CB_SETITEMHEIGHT, (WPARAM)-1, rowHeight);
                Convert(MK_BITMAPCOMBO, item);
            }
        } else if (IsClass(className, "Static")) {
            // Statics get no kit control; owner draw makes Windows send WM_DRAWITEM to the parent,
            // which then has to paint them.
            if (IsMarkupStaticType(style & 0xF)) {
                ::SetWindowLongPtrA(child, GWL_STYLE, (LONG_PTR)((style & ~(DWORD)0xF) | SS_OWNERDRAW));
                ::InvalidateRect(child, nullptr, TRUE);
            }
        } else if (IsClass(className, WC_LISTVIEWA)) {
            FlattenControl(control, WS_BORDER);
            if (!options->m_bConvertLists)
                continue;
            CWnd* made = Convert(MK_LISTVIEW, item);
            // Unlike a button, a list that fails to convert does not stop the walk.
            if (!made)
                continue;
            CMarkupLinkMemory::Link link;
            if (links.AddList(made, item.m_nListClass == 2 ? 6 : 5, link))
                Link(link);
            // With several converted lists the last one's ID remains.
            if (options->m_pListIdOut)
                *options->m_pListIdOut = (int)item.m_nID;
        }
    }
    return TRUE;
}
