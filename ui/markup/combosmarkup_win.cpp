/*
 * Attaches the bitmap list, bitmap combo and group list classes to existing template controls by
 * window handle. SubclassNew does the shared work, and each converter then adds the bitmap or the
 * owner-draw style, passing a null on to its caller.
 */
#include "ui/markup/combosmarkup.h"

#include "ui/controls/combos.h"
#include "ui/lists/grouplist.h"
#include "ui/core/theme.h"

#include <new>

namespace {

// The control on the heap, subclassed onto the template control and
// self-deleting; null (template untouched) when either step fails.
template <typename Control>
Control* SubclassNew(CMarkupItem& item)
{
    Control* control = new (std::nothrow) Control;
    if (!control)
        return nullptr;
    if (!control->SubclassWindow(item.m_hWnd)) {
        delete control;
        return nullptr;
    }
    // Comes last, because on failure the object is deleted right here.
    control->m_bAutoDelete = true;
    return control;
}

}  // namespace

CWnd* ConvertBitmapList(CMarkupItem& item)
{
    CBitmapList* list = SubclassNew<CBitmapList>(item);
    if (list)
        list->SetBitmap(GetThemeBitmap(THEME_BMP_SMALL_SYMBOLS));
    return list;
}

CWnd* ConvertBitmapCombo(CMarkupItem& item)
{
    CBitmapCombo* combo = SubclassNew<CBitmapCombo>(item);
    if (combo)
        combo->SetBitmap(GetThemeBitmap(THEME_BMP_SMALL_SYMBOLS));
    return combo;
}

CWnd* ConvertGroupList(CMarkupItem& item)
{
    CNewGroupList* list = SubclassNew<CNewGroupList>(item);
    // The mask drops the window-style bits, which BM_SETSTYLE does not take.
    if (list)
        list->SendMessage(BM_SETSTYLE, (list->GetStyle() & 0xFFFF) | BS_OWNERDRAW, TRUE);
    return list;
}
