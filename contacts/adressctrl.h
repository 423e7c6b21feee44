#pragma once
// CAdressCtrl: the card gallery of the contacts page, an owner-drawn
// button of the page template (subclassed) that paints the cards of
// CCardGallery in columns with a horizontal scroll bar through them. It
// knows nothing of contacts: the page hands it text lines, a record id, a
// photo name and a symbol per card.
//
// Painting goes into one memory bitmap kept at the client size. Photos are
// decoded once and kept scaled to their box (CCardPhotoCache), keyed by the
// file's name and its last write time, so a repaint touches the disk only
// for the file times of the visible photos.

#include <list>
#include <unordered_map>

#include "base/xfont.h"
#include "contacts/cardgallery.h"
#include "fw/ctrls.h"

struct _IMAGELIST;

class CCardPhotoCache {
public:
    ~CCardPhotoCache();
    // The photo of path scaled to fit width x height (aspect kept), or null
    // when it cannot be loaded; size receives the scaled size.
    HBITMAP Get(const CString& path, int width, int height, SIZE& size);
    void Clear();

private:
    struct Entry {
        ULONGLONG fileTime = 0;
        int boxWidth = 0;
        int boxHeight = 0;
        CBitmap bitmap;
        SIZE size = {0, 0};
    };
    enum {
        kMaxEntries = 256
    };
    std::unordered_map<std::string, Entry> m_entries;
    std::list<std::string> m_order;  // most recent first
};

class CAdressCtrl : public CButton, public CCardGallery {
public:
    CAdressCtrl();
    ~CAdressCtrl() override;

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    void UpdateScrollBar();
    void ApplySettings(BOOL relayout);
    void LoadSymbolImages();
    // Font size (tenths of a point) and the bigger-font flag.
    void SetCardFont(int size, int bigger);
    void Repaint();
    // Sort, metrics and layout as marked, for the current client size.
    void EnsureLayout();

    UINT m_nContextMenu = 0;
    int m_bBiggerFont = 0;
    int m_nFontSize = 90;
    COLORREF m_crHeading;
    COLORREF m_crBack = 0xFFFFFF;
    COLORREF m_crSelection = 0xFFE6DC;
    COLORREF m_crSeparator = 0xF0F0F0;
    COLORREF m_crText = 0x1E1E1E;
    COLORREF m_crPhotoFrame = 0x808080;

protected:
    void OnViewChanged() override;
    void PaintCards(HDC dc, const RECT& client);
    // The card drawers run under PaintCards' saved DC state: what they
    // select stays selected until it is restored after the last card.
    void DrawCard(HDC dc, const CAdressCard& card, bool selected, const RECT& area);
    void DrawCardHeading(HDC dc, const CAdressCard& card, bool selected, const RECT& cardRect);
    // The photo, or else the symbol; the photo's bottom-left corner, or
    // cardRect's top-right one without a photo.
    POINT DrawCardPicture(HDC dc, const CAdressCard& card, bool selected, const RECT& cardRect);
    // The lines after the heading, left of a photo where they are beside it.
    void DrawCardLines(HDC dc, const CAdressCard& card, bool selected, const RECT& cardRect, POINT photoCorner);
    void DrawCardLine(HDC dc, const CString& text, RECT rect, UINT flags, bool selected, COLORREF colour);
    int MeasureLineHeight() const;
    void EnsureFonts(HDC dc);
    void SelectByKey(int index);

    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnDestroy();

    void EnsureSymbolImages();

    _IMAGELIST* m_hSymbols = nullptr;
    int m_nSymbolCount = 0;
    bool m_bSymbolsPending = false;
    bool m_bPainted = false;
    CXFont m_TextFont;
    CXFont m_HeadingFont;
    int m_nFontsFor = 0;
    int m_nTabWidth = 0;
    CBitmap m_Buffer;
    SIZE m_BufferSize = {0, 0};
    CCardPhotoCache m_Photos;
    CString m_strShownName;

    DECLARE_MESSAGE_MAP()
};
