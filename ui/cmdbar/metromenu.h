#pragma once
// The kit's popup menus. CMetroMenu measures and draws owner-drawn items in
// the theme's menu colours with command icons, a bold default item, a check
// image (strip image 27) for checked items, right-aligned shortcut texts
// after a tab, separators and optional colour swatches. CMyPopupMenu is a
// short menu described in code and shown with Show, which builds and tracks
// a CMetroMenu and returns the chosen id.
//
// Item data of owner-drawn items: bits 16-31 image index (0xFFFF none),
// bits 8-15 kind (0 command, 1 separator, 2 sub-menu, 3 item of Show),
// bits 0-7 the caller's flag.
//
// ActiveOwnerDrawMenu points to the kit menu being tracked (null otherwise);
// whoever tracks one sets it right before tracking and restores the previous
// value right after. The kit windows' measure and draw handlers pass
// ODT_MENU items to it.

#include "fw/array.h"
#include "fw/cmdui.h"
#include "fw/imagelist.h"
#include "fw/menu.h"

#include <vector>

class CMetroMenu : public CMenu {
public:
    CMetroMenu() = default;
    ~CMetroMenu() override;

    CImageList m_normalImages;
    CImageList m_highlightImages;
    UINT m_nBitmapId = 0xFFF0;
    int m_nIconWidth = 20;
    int m_nIconHeight = 20;
    int m_nFontSize = 100;
    BOOL m_bSwatches = FALSE;
    std::vector<COLORREF> m_swatches;

    void MakeOwnerDraw(CMenu* menu, BYTE flag);
    void SetFontSize(int points);
    void UpdateCommandUI(CCmdTarget* target);
    bool AppendSeparator();
    CString GetItemText(CString& out, UINT command);

    void MeasureItem(LPMEASUREITEMSTRUCT mis) override;
    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    virtual void DrawItemContent(CDC* dc, const RECT& iconRect, const RECT& textRect, const CString& text,
                                 int image, bool selected, bool checked);

private:
    void BuildImageLists();
};

extern CMetroMenu* ActiveOwnerDrawMenu;

class CMyPopupMenu {
public:
    CStringArray m_texts;
    std::vector<UINT> m_ids;
    // Image index + 1 in the strip, 0 = none.
    std::vector<UINT> m_images;
    int m_nDefault = -1;
    std::vector<COLORREF> m_swatches;

    static constexpr UINT kSeparator = 0xFFFFFE;

    int AddItem(UINT stringId, int ignored, UINT itemId);
    int AddItem(const CString& text, UINT itemId, UINT imageNumber = 0);
    // strip: 0 the default command strip, 0xFFFF no images, else that bitmap.
    bool Show(int& id, CWnd* owner, UINT trackFlags, UINT strip, int fontPoints, int x, int y);
};
