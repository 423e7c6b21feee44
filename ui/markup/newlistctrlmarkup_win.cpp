/*
 * Supplies the dialog mark-up engine with converters that put list, column bar and options list
 * objects in place of plain controls, and with a linker that joins a bar to its list.
 * RegisterListMarkup installs them. A converter receives the item, creates the object, ties it to
 * the window and notes on the item what it became; null means the conversion failed.
 */
#include "ui/markup/newlistctrlmarkup.h"

#include <new>

#include "ui/lists/columnwnd.h"
#include "ui/markup/dlgmarkup.h"
#include "ui/lists/newlistctrl5.h"
#include "ui/lists/newlistctrl6.h"
#include "ui/lists/optionctrl.h"
#include "ui/core/theme.h"

namespace {

// Accepts null, so the result of a nothrow new can be passed straight in. On failure the control
// is deleted here and the caller must not touch it again.
template <class T>
T* Subclass(T* control, HWND hwnd)
{
    if (!control)
        return nullptr;
    control->m_bAutoDelete = true;
    if (!control->SubclassWindow(hwnd)) {
        control->m_bAutoDelete = false;
        delete control;
        return nullptr;
    }
    return control;
}

// Differs from the other converters in attaching by parent dialog and control id instead of
// calling Subclass, so it repeats that helper's clean-up on failure.
CWnd* ConvertOwnerDataList(CMarkupItem& item)
{
    CNewListCtrl6* list = new (std::nothrow) CNewListCtrl6;
    if (!list)
        return nullptr;
    list->m_bOnPage = item.m_pOptions && item.m_pOptions->m_bPage ? 1 : 0;
    list->m_bAutoDelete = true;
    CWnd* dialog = CWnd::FromHandle(::GetParent(item.m_hWnd));
    if (!list->Attach(static_cast<UINT>(::GetDlgCtrlID(item.m_hWnd)), dialog)) {
        list->m_bAutoDelete = false;
        delete list;
        return nullptr;
    }
    item.m_nListClass = 2;
    return list;
}

CWnd* ConvertListView(CMarkupItem& item)
{
    const int listClass = GetThemeStyle(THEME_STYLE_LIST_CLASS);
    const DWORD style = static_cast<DWORD>(::GetWindowLongPtrA(item.m_hWnd, GWL_STYLE));
    // Both conditions are needed: an owner-data list under another theme class is subclassed like
    // any other list.
    if ((style & LVS_OWNERDATA) && listClass == 2)
        return ConvertOwnerDataList(item);
    CNewListCtrl3* list = listClass == 0 ? new (std::nothrow) CNewListCtrl3 : new (std::nothrow) CNewListCtrl5;
    if (!list)
        return nullptr;
    list->m_bOnPage = item.m_pOptions && item.m_pOptions->m_bPage ? 1 : 0;
    // Subclass has already deleted the list when it returns null.
    if (!Subclass(list, item.m_hWnd))
        return nullptr;
    // Run only once the object has its window.
    list->InitListStyle();
    list->SetSmallImages(GetThemeBitmap(THEME_BMP_SMALL_SYMBOLS));
    item.m_nListClass = 1;
    return list;
}

CWnd* ConvertColumnWnd(CMarkupItem& item)
{
    CColumnWnd* bar = Subclass(new (std::nothrow) CColumnWnd, item.m_hWnd);
    if (!bar)
        return nullptr;
    bar->SetWindowText("");
    // Only this tag spelling marks the bar as not to be moved.
    item.m_bNoMove = item.m_Tag == "<colwnd2>";
    return bar;
}

CWnd* ConvertOptionCtrl(CMarkupItem& item)
{
    COptionCtrl* options = new (std::nothrow) COptionCtrl;
    if (!options)
        return nullptr;
    // Keeps the low 16 style bits but swaps the button type in the lowest four for owner draw:
    // 0x50010307 is sent as 0x030B.
    const DWORD style = static_cast<DWORD>(::GetWindowLongPtrA(item.m_hWnd, GWL_STYLE));
    ::SendMessageA(item.m_hWnd, BM_SETSTYLE, (style & 0xFFFF & ~0xFu) | BS_OWNERDRAW, TRUE);
    if (!Subclass(options, item.m_hWnd))
        return nullptr;
    options->ModifyStyle(0, WS_VSCROLL, SWP_FRAMECHANGED);
    options->m_nImageBitmap = GetThemeBitmap(THEME_BMP_OPTION_IMAGES);
    return options;
}

// The casts give null for a missing window or another class, and such a pair is left unlinked.
void LinkColumnWnd(CWnd* columnWindow, CWnd* list, BOOL move)
{
    CColumnWnd* bar = dynamic_cast<CColumnWnd*>(columnWindow);
    CNewListCtrl2* target = dynamic_cast<CNewListCtrl2*>(list);
    // Tested first, because this list takes just the pointer to the bar: no cell count is set and
    // the bar is not moved.
    if (CNewListCtrl6* ownerData = dynamic_cast<CNewListCtrl6*>(list)) {
        if (bar)
            ownerData->m_pColumnWnd = bar;
        return;
    }
    if (!bar || !target)
        return;
    target->m_pColumnWnd = bar;
    // Taken from the list's column count at this moment, so the columns must exist before linking.
    bar->m_nCells = ClampColumnWndCells(target->m_nColumns);
    if (move)
        bar->AttachBelow(target);
}

}  // namespace

void RegisterListMarkup()
{
    SetMarkupConverter(MK_LISTVIEW, ConvertListView);
    SetMarkupConverter(MK_COLWND, ConvertColumnWnd);
    SetMarkupConverter(MK_OPTIONCTRL, ConvertOptionCtrl);
    SetMarkupColumnLinker(LinkColumnWnd);
}
