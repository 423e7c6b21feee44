#pragma once
// List-type controls of the kit:
//   CAutoComboBox  editable combo that completes the typed text from its list
//                  and keeps the list free of duplicates (AddUniqueString);
//   CBitmapCombo   owner-drawn drop-down list, an icon and a little mark-up
//                  per item (ui/controls/combos_logic.h);
//   CBitmapList    owner-drawn list box with icons and one marked item.
// Item data of both owner-drawn controls: the low byte is the image index in
// the icon strip (255 by convention for none), item data / 256 the owner's
// value (ui/dialogs/kitddx.h reads it).
//
// The owner-drawn controls delete their image list when their window is
// destroyed; made by the mark-up engine they delete themselves afterwards
// (m_bAutoDelete).

#include <functional>

#include "base/arrays.h"
#include "fw/ctrls.h"
#include "fw/imagelist.h"
#include "ui/controls/combos_logic.h"

class CAutoComboBox : public CComboBox {
public:
    // -1 for an empty text or one the list already holds (ignoring case);
    // else the text's list index.
    int AddUniqueString(const CString& text);
    // A fill run once, when the list is first needed: the box takes the
    // focus, drops down or has its text typed. A long list (a large store's
    // cities) then costs nothing while its dialog opens.
    void SetDeferredFill(std::function<void()> fill);
    // Runs the pending fill now, if there is one.
    void RunDeferredFill();

protected:
    BOOL OnEditChange();
    BOOL OnListNeeded();
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT ctlType);

    int m_nTypedLength = -1;  // edit text length after the last change
    BOOL m_bEditPrepared = FALSE;
    CMyStringArray m_Buckets[kAutoComboBucketCount];
    std::function<void()> m_DeferredFill;

    DECLARE_MESSAGE_MAP()
};

class CBitmapCombo : public CComboBox {
public:
    CBitmapCombo();

    // Replaces the icon strip by the bitmap's (cells of the strip's height,
    // scaled to the icon size) and sets the items' height; a bitmap that
    // cannot be loaded changes nothing.
    BOOL SetBitmap(UINT bitmapId);

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override;

    CImageList m_ImageList;
    int m_nIconSize = 16;    // character height of the 9-point UI font
    int m_nItemHeight = 24;  // icon size * 3 / 2

protected:
    // Letters A-Z search the texts without their mark-up and go no further:
    // the character the key also produces is dropped, or the standard
    // search would move the selection a second time.
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()
};

class CBitmapList : public CListBox {
public:
    CBitmapList();

    // The strip scaled to 16 scaled pixels high, square images; sets the
    // items' height. FALSE (nothing changed) when it cannot be loaded.
    BOOL SetBitmap(UINT bitmapId);

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override;

    CImageList m_ImageList;
    int m_nMarkedItem = -1;  // drawn bold with "*" appended
    int m_nItemHeight = 18;  // 18 scaled pixels

protected:
    void OnDestroy();

    DECLARE_MESSAGE_MAP()
};

// Installs the converters of owner-drawn list boxes and combo boxes and of
// "<group>" buttons into the mark-up engine.
void RegisterComboMarkup();
