/*
 * Puts the program's own tab, button, bar and spin classes onto the controls of a dialog template,
 * with one converter for each kind. A converter creates its object, attaches it through Subclass
 * or SubclassAndHook, and only then applies texts, colours and images from the item. It returns
 * null when creating or attaching fails.
 */
#include "ui/markup/buttonsmarkup.h"

#include <new>

#include "base/dpi.h"
#include "ui/cmdbar/buttonbar.h"
#include "ui/controls/buttons.h"
#include "ui/controls/spinctrl.h"
#include "ui/controls/tabctrls.h"
#include "ui/core/theme.h"

namespace {

// Subclasses the new control onto the template control; null (the object
// deleted) when it could not.
template <class T>
T* Subclass(T* control, CMarkupItem& item)
{
    if (!control)
        return nullptr;
    if (!control->SubclassDlgItem(item.m_nID, item.m_pDialog)) {
        delete control;
        return nullptr;
    }
    // Set only after attaching has worked; until then this function owns the object and deletes it
    // itself.
    control->m_bAutoDelete = true;
    return control;
}

// Same ownership rules as Subclass, for classes that bring their own SubclassAndHook.
template <class T>
T* SubclassAndHook(T* control, CMarkupItem& item)
{
    if (!control)
        return nullptr;
    if (!control->SubclassAndHook(item.m_nID, item.m_pDialog)) {
        delete control;
        return nullptr;
    }
    control->m_bAutoDelete = true;
    return control;
}

// An item without options counts as not being on a page.
BOOL IsPage(const CMarkupItem& item)
{
    return item.m_pOptions && item.m_pOptions->m_bPage;
}

}  // namespace

CWnd* ConvertTabMarkup(CMarkupItem& item)
{
    CMyTabCtrl* tab = SubclassAndHook(new (std::nothrow) CMyTabCtrl, item);
    if (!tab)
        return nullptr;
    tab->m_Background = item.m_Back;
    tab->m_SelectedText = item.m_Text;
    tab->SetWindowText(item.m_Rest);
    // The text has just been replaced, so the tabs need laying out again.
    tab->m_bLayoutNeeded = TRUE;
    return tab;
}

CWnd* ConvertColoredMarkup(CMarkupItem& item)
{
    CColoredButton* button = Subclass(new (std::nothrow) CColoredButton, item);
    if (!button)
        return nullptr;
    button->SetWindowText(item.m_Rest);
    button->ApplyColorWords();
    return button;
}

CWnd* ConvertImgMarkup(CMarkupItem& item)
{
    CImagelistButton* button = Subclass(new (std::nothrow) CImagelistButton, item);
    if (!button)
        return nullptr;
    button->m_Background = item.m_Back;
    button->SetImageSize(ScaleSizeForDpi(32, 32).cx);
    return button;
}

CWnd* ConvertImgButtonMarkup(CMarkupItem& item)
{
    CImagelistButton* button = Subclass(new (std::nothrow) CImagelistButton, item);
    if (!button)
        return nullptr;
    button->m_nBitmapId = GetThemeStyle(THEME_STYLE_LOOK) == 2 ? kColoredCommandStrip : GetThemeBitmap(THEME_BMP_COMMANDS_24);
    button->m_bHandCursor = TRUE;
    button->m_Background = item.m_Back;
    // The picture follows from the control's ID, so changing the ID in the template changes the
    // image.
    button->m_nImage = GetCommandImage(item.m_nID);
    button->SetImageSize(ScaleSizeForDpi(24, 24).cx);
    button->m_nAlign = 4;
    return button;
}

CWnd* ConvertPushButtonMarkup(CMarkupItem& item)
{
    CNewButtonCtrl2* button = Subclass(new (std::nothrow) CNewButtonCtrl2, item);
    if (!button)
        return nullptr;
    // BM_SETSTYLE takes only the low word of the style, hence the mask. A default push button (1)
    // combined with BS_OWNERDRAW (11) becomes 11.
    button->SendMessage(BM_SETSTYLE, (button->GetStyle() & 0xFFFF) | BS_OWNERDRAW, TRUE);
    return button;
}

CWnd* ConvertButtonBarMarkup(CMarkupItem& item)
{
    CButtonBar* bar = SubclassAndHook(new (std::nothrow) CButtonBar, item);
    if (!bar)
        return nullptr;
    bar->m_bOwnerIsFrame = IsPage(item);
    bar->SetWindowText(item.m_Rest);
    if (!item.m_Rest.IsEmpty())
        bar->BuildButtons();
    return bar;
}

CWnd* ConvertSpinMarkup(CMarkupItem& item)
{
    CNewSpinCtrl* spin = Subclass(new (std::nothrow) CNewSpinCtrl, item);
    if (!spin)
        return nullptr;
    // Outside pages the control gets a fixed size of 64 by 32, while its position, z-order and
    // activation stay as they are.
    if (!IsPage(item))
        spin->SetWindowPos(nullptr, 0, 0, 64, 32, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return spin;
}
