#pragma once
// The dialog mark-up engine: turns tagged and plain template controls of a
// dialog, page, property sheet or dialog bar into the kit's controls.
//
// The engine walks the children once, matches each against its table and
// hands the match to the converter installed for that kind. A kind without
// a converter is left as it is, just like a control whose conversion fails.
// Converters live beside their control classes; InstallKitMarkup (called by
// the engine before its first walk) installs all of them.

#include "base/arrays.h"
#include "fw/wnd.h"
#include "ui/markup/dlgmarkup_logic.h"

struct CMarkupOptions {
    CRectArray m_Regions;  // panel regions, dialog client coordinates
    COLORREF m_PanelBack = 0xFFFFFF;
    COLORREF m_PanelText = 0x141414;
    COLORREF m_SurroundBack = 0xFFFFFF;
    COLORREF m_SurroundText = 0x141414;
    COLORREF m_HeadBack = 0xFFFFFF;
    COLORREF m_HeadText = 0x141414;
    COLORREF m_LineColor = 0xA0A0A0;
    BOOL m_bConvertButtons = TRUE;
    BOOL m_bConvertLists = FALSE;
    BOOL m_bConvertCombos = FALSE;
    BOOL m_bPage = FALSE;
    BOOL m_bGradient = FALSE;
    int* m_pListIdOut = nullptr;
    LOGFONT* m_pFont = nullptr;  // null: a 9-point UI font

    void Reset();
};

// One match, handed to the kind's converter.
struct CMarkupItem {
    CWnd* m_pDialog = nullptr;  // the window being walked
    HWND m_hWnd = nullptr;      // the template control
    UINT m_nID = 0;
    MarkupKind m_Kind = MK_COUNT;
    CString m_Tag;               // the matched tag in lower case ("<htext>"), empty for untagged kinds
    CString m_Caption;           // the whole caption
    CString m_Rest;              // the caption without the tag
    COLORREF m_Back = 0xFFFFFF;  // colour pair of the control's position
    COLORREF m_Text = 0x141414;
    BOOL m_bOutside = FALSE;  // outside every panel region
    const CMarkupOptions* m_pOptions = nullptr;
    LOGFONT m_Font{};      // the options' font, or the 9-point UI font
    int m_nRowHeight = 0;  // H: SM_CYEDGE + tmHeight * 4 / 3

    // Background for "background or transparent".
    COLORREF BackOrTransparent() const { return m_bOutside ? 0x010101 : m_Back; }

    // Out, for MK_LISTVIEW: 1 made a CNewListCtrl3/5, 2 a CNewListCtrl6.
    int m_nListClass = 0;
    // Out, for MK_COLWND: TRUE for "<colwnd2>" (never moved).
    BOOL m_bNoMove = FALSE;
};

// Creates the kit control on the heap, subclasses it onto item.m_hWnd
// (self-deleting after WM_NCDESTROY) and returns it; null when it could not
// (the control is left unchanged).
typedef CWnd* (*MarkupConverter)(CMarkupItem& item);

// Links a converted column window to a converted list view; move: place the
// column window directly below the list (list's left and width, own height).
typedef void (*MarkupColumnLinker)(CWnd* columnWindow, CWnd* list, BOOL move);

void SetMarkupConverter(MarkupKind kind, MarkupConverter converter);
MarkupConverter GetMarkupConverter(MarkupKind kind);
void SetMarkupColumnLinker(MarkupColumnLinker linker);
MarkupColumnLinker GetMarkupColumnLinker();

// Installs every converter of the kit (once; the engine calls it).
void InstallKitMarkup();

// The walk. FALSE only when a button-class conversion failed (the walk
// stops there).
BOOL ApplyDialogMarkup(CWnd* dialog, CMarkupOptions* options);

// Replaces WS_BORDER by borderBits (0 or WS_BORDER), clears the client and
// static edges and applies the frame change.
void FlattenControl(CWnd* control, DWORD borderBits);
