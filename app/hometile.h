#pragma once
// The home canvas's tiles and the arithmetic of its grid, without windows:
// cells of 110 x 105 pixels laid over the screen's size, the tile inside a
// cell (5 pixels in from each side), hit tests, the first free cells for new
// tiles, and the brightness rule the canvas picks its text colours by.

#include "fw/cstring.h"
#include "fw/platform.h"
#include "ui/core/tilearray.h"

enum : int {
    HOME_CELL_WIDTH = 110,
    HOME_CELL_HEIGHT = 105,
    HOME_TILE_INSET = 5,
    HOME_SYMBOL_SIZE = 48,
};

// The caption colour of a tile that is measured from the background at the
// next paint.
const COLORREF kMeasureTextColor = 1;

struct CTileItem {
    int isContact = 0;  // 1 contact, 0 home-item row
    DWORD recordId = 0;
    int reserved = 0;
    int groupOrSalutation = 0;  // group (-1 all contacts) or salutation 0..5
    CString text;               // may hold one line feed
    CString pictureFile;        // photo name in the picture folder
    int symbol = -1;
    int column = -1;  // negative = not placed
    int row = -1;
    int newlyPlaced = 0;
    COLORREF textColor = kMeasureTextColor;
};

class CTileArray : public CTileArrayT<CTileItem> {
public:
    // First tile in that cell, -1 when none.
    int FindAt(int column, int row);
};

// The grid of the home canvas: computed from the screen's size, placed at
// the client's top-left.
struct CHomeGrid {
    RECT rect = {0, 0, 0, 0};
    int columns = 0;
    int rows = 0;
};

CHomeGrid ComputeHomeGrid(int screenWidth, int screenHeight, int clientLeft, int clientTop);
// The tile rectangle of a cell (the cell less its 5-pixel gap).
RECT HomeCellRect(const CHomeGrid& grid, int column, int row);
// The cell whose tile rectangle holds the point; false (and -1, -1) in a
// gap or outside the grid.
bool HomeCellFromPoint(const CHomeGrid& grid, POINT point, int& column, int& row);
// The last tile whose cell holds the point, -1 when none.
int HomeHitTest(CTileArray& tiles, const CHomeGrid& grid, POINT point);
// How many columns and rows of the grid lie wholly inside the client
// rectangle (the grid follows the screen, the canvas may be smaller).
void HomeUsableCells(const CHomeGrid& grid, const RECT& client, int& columns, int& rows);
// Every tile without a valid cell of the grid gets the first free cell, in
// row order, of the usable columns x rows (those wholly inside the canvas)
// and its newlyPlaced mark; a tile that finds none stays unplaced. TRUE when
// any tile was placed.
bool PlaceHomeTiles(CTileArray& tiles, const CHomeGrid& grid, int usableColumns, int usableRows);

// The canvas's own pictures, drawn after the symbols of its strips (bitmaps
// 290 coloured and 291 white on black): the all-contacts tile shows an
// address book and a group tile people, whatever symbol number they carry,
// since the strips' symbols there are also salutation and list symbols.
enum : int {
    HOME_PICTURE_ALL_CONTACTS = 0,
    HOME_PICTURE_GROUP = 1,
    HOME_PICTURE_COUNT = 2
};
// The own picture of a tile, -1 for a contact tile (its photo or symbol).
int HomeTilePicture(const CTileItem& tile);

// A group tile tells its group by the group's own symbol, drawn small (the
// 16-pixel strip, bitmap 137) in the bottom-right corner of its people
// picture on a white disc; the people are cut away around the disc so the
// two do not run into each other. The canvas's pixel sizes do not follow
// the screen's DPI, nor does the badge.
enum : int {
    HOME_BADGE_SIZE = 16,
    HOME_BADGE_DISC_RADIUS = 10,  // the white disc under the symbol
    HOME_BADGE_CUT_RADIUS = 14,   // the people cut away around the disc
};
// The symbol of a tile's badge: a group tile's symbol of 0 or more, else
// (all contacts, contacts, a group without a symbol) -1.
int HomeTileBadge(const CTileItem& tile);
// The badge's square for a picture whose top-left is (left, top); the disc
// and the cut are centred on it.
RECT HomeBadgeRect(int left, int top);

// Integer luminance 0..255 of a Windows colour value.
int HomeLuminance(COLORREF color);
// The caption colour over a background pixel: white on dark, near black
// on light.
COLORREF HomeTextColorOver(COLORREF pixel);

// What a background kind 0..8 ("HomeBgTyp") shows: a plain colour, a
// bitmap resource or the own picture file; kinds outside 0..8 are plain
// white.
struct CHomeBackground {
    UINT bitmapId = 0;
    bool pictureFile = false;
    COLORREF color = 0xFFFFFF;
};
CHomeBackground GetHomeBackground(int kind);
enum : int {
    HOME_BG_OWN_PICTURE = 3,
    HOME_BG_KIND_COUNT = 9,
    HOME_BG_DEFAULT = 7
};
