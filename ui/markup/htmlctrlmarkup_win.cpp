/*
 * Turns a matched template control into a mark-up text view or a mark-up text control. Both
 * converters create the object, attach it to the dialog item by ID, copy font and colours from the
 * item, and set the text last, when the other settings are in place. A failed attach returns null.
 */
#include "ui/markup/htmlctrlmarkup.h"

#include <new>

#include "ui/controls/htmlctrl.h"
#include "ui/controls/htmltextctrl.h"
#include "ui/markup/dlgmarkup_logic.h"
#include "ui/core/theme.h"

CWnd* ConvertHtmlView(CMarkupItem& item)
{
    CNewHtmlCtrl* view = new (std::nothrow) CNewHtmlCtrl;
    if (!view)
        return nullptr;
    BOOL attached = item.m_pDialog ? view->AttachToDlgItem(item.m_nID, item.m_pDialog) : FALSE;
    if (!attached) {
        // The object is freed here, because null tells the engine that nothing was made.
        delete view;
        return nullptr;
    }
    view->m_logFont = item.m_Font;
    view->m_clrBack = item.m_Back;
    view->m_clrText = item.m_Text;
    view->m_bLaidOut = FALSE;
    view->m_bAutoDelete = true;
    view->SetWindowText(item.m_Rest);
    return view;
}

namespace {

struct TextVariant {
    const char* tag;
    bool bottom, vcenter;
    int themeBitmap;  // -1: none
    int iconSize;     // 0: the control's default
};

const TextVariant kVariants[] = {
    {"<htext>", false, false, -1, 0},
    {"<btext>", true, false, -1, 0},
    {"<ctext>", false, true, -1, 0},
    {"<itext>", false, true, 8, 0},
    {"<stext>", false, true, 3, 16},
    {"<xtext>", false, true, 6, 16},
    {"<ptext>", false, true, 15, 24},
};

}  // namespace

CWnd* ConvertHtmlText(CMarkupItem& item)
{
    CHtmlTextCtrl* control = new (std::nothrow) CHtmlTextCtrl;
    if (!control)
        return nullptr;
    BOOL attached = item.m_pDialog ? control->SubclassDlgItem(item.m_nID, item.m_pDialog) : FALSE;
    if (!attached) {
        delete control;
        return nullptr;
    }
    control->m_logFont = item.m_Font;
    control->m_clrBack = item.BackOrTransparent();
    control->m_clrText = item.m_Text;
    // Without options the colour comes from a default-constructed CMarkupOptions, so the default
    // is kept in one place.
    control->m_clrFrame = item.m_pOptions ? item.m_pOptions->m_LineColor : CMarkupOptions().m_LineColor;
    // A tag that matches no row leaves the control's own defaults for alignment and icon.
    for (const TextVariant& v : kVariants) {
        if (item.m_Tag.CompareNoCase(v.tag) != 0)
            continue;
        control->m_bBottom = v.bottom;
        control->m_bVCenter = v.vcenter;
        if (v.themeBitmap >= 0)
            control->m_nIconBitmap = GetThemeBitmap(v.themeBitmap);
        if (v.iconSize)
            control->m_nIconSize = v.iconSize;
    }

    // "sym:" and decimal digits choose the icon; the text after them is shown.
    int icon = control->m_nIcon;
    // Without the prefix icon keeps the control's current m_nIcon; "sym:5Hi" sets 5 and shows
    // "Hi".
    CString text = ParseSymPrefix(item.m_Rest, icon);
    control->m_nIcon = icon;
    control->m_bAutoDelete = true;
    control->SetWindowText(text);
    return control;
}
