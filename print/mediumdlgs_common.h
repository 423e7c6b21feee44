#pragma once
// Helpers shared by the medium dialogs' files.

#include "fw/ddx.h"
#include "print/mediumdesign.h"
#include "print/newdcpreview.h"
#include "print/printdoc.h"
#include "ui/controls/htmltextctrl.h"
#include "ui/markup/dlgmarkup.h"

class CMyPopupMenu;

namespace mediumdlg {

// The menu below the link; chosen is the item id.
bool ShowLinkMenu(CMyPopupMenu& menu, CWnd* owner, UINT linkId, int& chosen);
void SetText(CWnd* dialog, UINT id, const CString& text);
void Show(CWnd* dialog, UINT id, bool visible);
void Enable(CWnd* dialog, UINT id, bool enabled);
// Subclasses the owner-drawn button as a preview of document with a
// vertical scroll bar style.
bool SetupPreview(CNewDCPreview& preview, UINT id, CWnd* dialog, CPrintDocument& document, COLORREF back);
void Repaint(CWnd& control);
const COLORREF kLabelFrameColor = 0xA0A0A0;

// The preview shows the sample label of source (a medium or a design)
// anew: drawn into area on a page of page's size (0.1 mm), framed as a
// label.
template <class Source>
void ShowSampleLabel(CNewDCPreview& preview, CPrintDocument& document, const Source& source, bool inset, RECT page,
                     RECT area)
{
    document.Reset();
    document.m_rcPage = page;
    DrawSampleLabel(&document, source, inset, area);
    document.m_clrFrame = kLabelFrameColor;
    Repaint(preview);
}
// A mark-up title's text colour and, unless CLR_INVALID, its background.
void ColorTitle(CWnd* dialog, UINT id, COLORREF text, COLORREF back);
// A plain number: loading "%d", saving the leading number (0 for none).
void DDX_Count(CDataExchange* dx, int id, int& value);
// WM_COMMAND of one of the edits losing the focus.
bool IsEditLeft(WPARAM wParam, const UINT* ids, size_t count);

inline void FlattenListBorder(CWnd* list)
{
    FlattenControl(list, 0);
}

inline RECT ChildRect(CWnd* dialog, HWND child)
{
    RECT r = {};
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, dialog->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace mediumdlg
