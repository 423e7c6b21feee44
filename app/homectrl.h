#pragma once
// CHomeCtrl: the owner-drawn canvas of the home page and of the home
// options dialog's preview. It paints a background (plain colour, bitmap
// resource or picture file), the clock with today's date, the options
// button and the tiles on a grid of 110 x 105 pixel cells, and lets the
// user select, double-click, right-click and drag tiles. It knows nothing
// of records: the owner fills m_Tiles and reacts to WM_HOME_NOTIFY.
//
// Every paint goes into one memory bitmap copied to the screen once. The
// background as drawn for the current size and each contact photo shrunk
// to 48 x 48 are kept between paints, so a repaint while a tile is dragged
// decodes no picture; SetBackground and ClearPhotoCache drop them.
// While a tile is dragged and nothing else changed since the last paint
// (PaintedState), a paint redraws only the rectangles the dragged tile and
// the drop frame left and entered, clipped, with the same steps in the
// same order, so the buffer holds what a whole paint would give.

#include <map>
#include <memory>
#include <vector>

#include "app/hometile.h"
#include "fw/ctrls.h"
#include "base/xfont.h"
#include "fw/imagelist.h"
#include "ui/core/bitmapx.h"

enum : UINT {
    WM_HOME_NOTIFY = 0x0400 + 30,  // wParam: one of the HOME_NOTIFY_ kinds
    HOME_NOTIFY_MOVED = 1,         // lParam: the tile's index
    HOME_NOTIFY_OPTIONS = 2,
    HOME_NOTIFY_DOUBLE_CLICK = 3,  // lParam: the tile's index
    IDB_HOME_SYMBOLS_WHITE = 244,
    IDB_HOME_OPTIONS = 245,
    IDB_GROUP_SYMBOLS_16 = 137,
    IDB_GROUP_SYMBOLS_48 = 139,
    IDB_HOME_PICTURES = 290,
    IDB_HOME_PICTURES_WHITE = 291,
};

class CHomeCtrl : public CButton {
public:
    CHomeCtrl();
    ~CHomeCtrl() override;

    CTileArray m_Tiles;
    int m_nSelection = -1;
    int m_nClockMarginX = 40;
    int m_nClockMarginY = 40;
    int m_nFrameMode = 0;
    // Drag steps redraw only what changed; off, every paint is whole.
    bool m_bPaintDragSteps = true;
    // Paints that were drag steps (tests and the bench read it).
    int m_nPartPaints = 0;
    UINT m_nMenuId = 0;

    void SetBackground(UINT bitmapId, const CString& picturePath, COLORREF color);
    // Unplaced tiles get the first free cells that lie wholly inside the
    // canvas; TRUE when any tile was placed.
    bool PlaceNewTiles();
    void GetGridSize(int& columns, int& rows);
    const CHomeGrid& GetGrid() const { return m_Grid; }
    void Redraw();
    // Photos are read again at the next paint.
    void ClearPhotoCache();

    COLORREF GetBackgroundColor() const { return m_clrBack; }
    BOOL IsDragging() const { return m_bDragging; }
    // One whole paint into dc (the client's size), as DrawItem does it.
    void Paint(CDC* dc, const RECT& client);
    // Starts, moves and ends a drag as the mouse would (also for tests).
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);

    void DrawItem(LPDRAWITEMSTRUCT dis) override;

protected:
    void ComputeGrid();
    void DrawBackground(CDC* dc, const RECT& r);
    void MeasureBackground(CDC* dc, const RECT& r);
    void DrawClock(CDC* dc, const RECT& r);
    void DrawOptionsButton(CDC* dc, const RECT& r);
    // Tiles touching none of only's rectangles (when given) are skipped.
    void DrawTiles(CDC* dc, const std::vector<RECT>* only = nullptr);
    // A digest of what a paint shows other than the dragged tile's place
    // and the drop frame; the clock's texts included.
    unsigned long long PaintedState();
    // Where the selected tile and the drop frame are drawn now (empty: not).
    RECT DraggedTileRect();
    RECT DropFrameRect() const;
    void DrawTile(CDC* dc, CTileItem& tile, const RECT& r, bool selected, CDC* face, HFONT font);
    // A group tile's picture with its group's symbol as a badge, false
    // (nothing drawn) when either is missing.
    bool DrawBadgedPicture(CDC* dc, CImageList& strip, int picture, int badge, int x, int y);
    void DrawDropFrame(CDC* dc);
    bool BuildSymbolStrips();
    CBitmap* GetPhoto(const CString& name, COLORREF fill);
    COLORREF TileFill() const;
    void PostNotify(UINT kind, int index);

    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    UINT OnGetDlgCode() { return 0; }

    CImageList m_StripA;
    CImageList m_StripB;
    // The group symbols at the badge's size, in their own colours on every
    // background.
    CImageList m_Badges;
    // Where each strip's own pictures start (after its symbols), -1 = none.
    int m_nPicturesA = -1;
    int m_nPicturesB = -1;
    CNewBitmapX m_OptionsImage;
    bool m_bOptionsImage = false;
    COLORREF m_clrBack = 0xFFFFFF;
    UINT m_nBitmapId = 0;
    CString m_strFile;
    COLORREF m_clrText = kMeasureTextColor;
    int m_bDark = 0;
    int m_bLight = 0;
    CHomeGrid m_Grid;
    bool m_bGridValid = false;
    RECT m_rcOptions = {0, 0, 0, 0};
    BOOL m_bCaptured = FALSE;
    BOOL m_bDragging = FALSE;
    POINT m_ptDragOffset = {0, 0};
    int m_nDropColumn = -1;
    int m_nDropRow = -1;
    POINT m_ptLastMouse = {0, 0};

    // The background as painted for m_szBackground.
    CBitmap m_Background;
    SIZE m_szBackground = {0, 0};
    // Photo name (lower case) -> 48 x 48 picture on the fill colour; null
    // for a photo that does not load.
    std::map<CString, std::unique_ptr<CBitmap>> m_Photos;
    COLORREF m_clrPhotoFill = 0xFFFFFFFF;
    // Made once: the tiles' caption font and the clock's two fonts.
    CXFont m_TileFont;
    CXFont m_ClockFont;
    CXFont m_DateFont;
    // The paint buffer, kept while the size stays.
    CBitmapDC m_Buffer;
    // The tiles' face (fill and border) for m_clrTileFace.
    CBitmapDC m_TileFace;
    COLORREF m_clrTileFace = 0xFFFFFFFF;
    // Photos are copied from here, each selected in turn.
    CDC m_PhotoDC;
    SIZE m_szBuffer = {0, 0};
    // The buffer holds a whole paint of m_nPaintedState, with the dragged
    // tile and the drop frame at these rectangles.
    bool m_bBufferComplete = false;
    unsigned long long m_nPaintedState = 0;
    RECT m_rcPaintedTile = {0, 0, 0, 0};
    RECT m_rcPaintedFrame = {0, 0, 0, 0};

    DECLARE_MESSAGE_MAP()
};
