/*
 * These functions convert between grid cells and pixels, give tiles their cells and choose
 * colours, all without touching a window. ComputeHomeGrid builds the grid that the placing and
 * hit-testing functions take as input, and HomeCellRect is the one place where a cell becomes a
 * rectangle. The grid follows the screen while the canvas may be smaller, so HomeUsableCells
 * supplies the limits for placing new tiles.
 */
#include "app/hometile.h"

int CTileArray::FindAt(int column, int row)
{
    for (int i = 0; i < GetSize(); ++i) {
        const CTileItem& tile = GetAt(i);
        if (tile.column == column && tile.row == row)
            return i;
    }
    return -1;
}

// A 1920 x 1080 screen gives 17 columns with 50 pixels over, so 25 on the left, and 10 rows with
// 30 over, so 15 on top. Because the top margin is held to 15..20, the grid can reach below the
// screen: at a height of 1050 it ends at 1065, and HomeUsableCells then leaves out the last row.
CHomeGrid ComputeHomeGrid(int screenWidth, int screenHeight, int clientLeft, int clientTop)
{
    CHomeGrid grid;
    if (screenWidth <= 0 || screenHeight <= 0)
        return grid;
    grid.columns = screenWidth / HOME_CELL_WIDTH;
    grid.rows = screenHeight / HOME_CELL_HEIGHT;
    int margin = (screenHeight % HOME_CELL_HEIGHT) / 2;
    margin = margin < 15 ? 15 : margin > 20 ? 20
                                            : margin;
    grid.rect.left = clientLeft + (screenWidth % HOME_CELL_WIDTH) / 2;
    grid.rect.top = clientTop + margin;
    grid.rect.right = grid.rect.left + HOME_CELL_WIDTH * grid.columns;
    grid.rect.bottom = grid.rect.top + HOME_CELL_HEIGHT * grid.rows;
    return grid;
}

// With the grid at 25,15, cell 0,0 gives 30,20 to 130,115, a tile of 100 x 95. The next tile
// starts at 140, so the gap between two tiles is 10 pixels.
RECT HomeCellRect(const CHomeGrid& grid, int column, int row)
{
    RECT r;
    r.left = HOME_TILE_INSET + column * HOME_CELL_WIDTH + grid.rect.left;
    r.top = HOME_TILE_INSET + row * HOME_CELL_HEIGHT + grid.rect.top;
    r.right = (column + 1) * HOME_CELL_WIDTH + grid.rect.left - HOME_TILE_INSET;
    r.bottom = (row + 1) * HOME_CELL_HEIGHT + grid.rect.top - HOME_TILE_INSET;
    return r;
}

namespace {

bool Contains(const RECT& r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace

bool HomeCellFromPoint(const CHomeGrid& grid, POINT point, int& column, int& row)
{
    column = row = -1;
    // This must precede the divisions: a point up to 109 pixels left of the grid would otherwise
    // round to column 0.
    if (!Contains(grid.rect, point))
        return false;
    const int c = (point.x - grid.rect.left) / HOME_CELL_WIDTH;
    const int r = (point.y - grid.rect.top) / HOME_CELL_HEIGHT;
    if (c < 0 || c >= grid.columns || r < 0 || r >= grid.rows)
        return false;
    // A point can be in a cell but beside its tile. With the grid at 25, x = 135 falls in column
    // 1, whose tile starts at 140, so there is no hit.
    if (!Contains(HomeCellRect(grid, c, r), point))
        return false;
    column = c;
    row = r;
    return true;
}

int HomeHitTest(CTileArray& tiles, const CHomeGrid& grid, POINT point)
{
    for (int i = tiles.GetSize() - 1; i >= 0; --i) {
        const CTileItem& tile = tiles[i];
        // An unplaced tile would still yield a rectangle, one lying outside the grid, so it is
        // skipped.
        if (tile.column < 0 || tile.row < 0)
            continue;
        if (Contains(HomeCellRect(grid, tile.column, tile.row), point))
            return i;
    }
    return -1;
}

void HomeUsableCells(const CHomeGrid& grid, const RECT& client, int& columns, int& rows)
{
    columns = rows = 0;
    // Adding the inset gives the edge of the full cell. With the grid at 25 and a client width of
    // 1000, eight columns end at 905 and a ninth would end at 1015, so 8 are usable.
    while (columns < grid.columns && HomeCellRect(grid, columns, 0).right + HOME_TILE_INSET <= client.right)
        ++columns;
    while (rows < grid.rows && HomeCellRect(grid, 0, rows).bottom + HOME_TILE_INSET <= client.bottom)
        ++rows;
}

bool PlaceHomeTiles(CTileArray& tiles, const CHomeGrid& grid, int columns, int rows)
{
    if (grid.columns <= 0 || grid.rows <= 0)
        return false;
    columns = columns < grid.columns ? columns : grid.columns;
    rows = rows < grid.rows ? rows : grid.rows;
    bool placed = false;
    for (int i = 0; i < tiles.GetSize(); ++i) {
        CTileItem& tile = tiles[i];
        // The mark describes this run only, so places must be stored before the next call clears
        // it.
        tile.newlyPlaced = 0;
        // The test is against the whole grid and not the usable part, so a tile keeps its stored
        // cell even when a smaller canvas does not show it.
        if (tile.column >= 0 && tile.row >= 0 && tile.column < grid.columns && tile.row < grid.rows)
            continue;
        for (int cell = 0; cell < columns * rows; ++cell) {
            const int c = cell % columns;
            const int r = cell / columns;
            // FindAt looks at all tiles, including later ones, so a new tile does not take the
            // cell of a placed tile further on.
            if (tiles.FindAt(c, r) >= 0)
                continue;
            tile.column = c;
            tile.row = r;
            tile.newlyPlaced = 1;
            // The new cell lies over another part of the background, so the caption colour has to
            // be measured again.
            tile.textColor = kMeasureTextColor;
            placed = true;
            break;
        }
    }
    return placed;
}

int HomeTilePicture(const CTileItem& tile)
{
    if (tile.isContact)
        return -1;
    return tile.groupOrSalutation < 0 ? HOME_PICTURE_ALL_CONTACTS : HOME_PICTURE_GROUP;
}

int HomeTileBadge(const CTileItem& tile)
{
    if (tile.isContact || tile.groupOrSalutation < 0)
        return -1;
    return tile.symbol >= 0 ? tile.symbol : -1;
}

RECT HomeBadgeRect(int left, int top)
{
    const int right = left + HOME_SYMBOL_SIZE;
    const int bottom = top + HOME_SYMBOL_SIZE;
    return RECT{right - HOME_BADGE_SIZE, bottom - HOME_BADGE_SIZE, right, bottom};
}

// Red is the low byte of a COLORREF. For 0x8C5028 that is red 40, green 80 and blue 140, which
// gives 75 after truncation, so HomeTextColorOver picks white.
int HomeLuminance(COLORREF color)
{
    const double r = (double)(color & 0xFF) / 255.0;
    const double g = (double)((color >> 8) & 0xFF) / 255.0;
    const double b = (double)((color >> 16) & 0xFF) / 255.0;
    return (int)((r * 0.2126 + g * 0.7152 + b * 0.0722) * 255.0);
}

COLORREF HomeTextColorOver(COLORREF pixel)
{
    return HomeLuminance(pixel) < 151 ? 0xFFFFFF : 0x141414;
}

CHomeBackground GetHomeBackground(int kind)
{
    static const COLORREF plain[3] = {0x8C5028, 0xFFFFFF, 0x3C3C3C};
    static const UINT bitmaps[5] = {248, 250, 247, 251, 252};
    CHomeBackground bg;
    if (kind >= 0 && kind <= 2)
        bg.color = plain[kind];
    else if (kind == HOME_BG_OWN_PICTURE)
        bg.pictureFile = true;
    else if (kind >= 4 && kind <= 8)
        bg.bitmapId = bitmaps[kind - 4];
    return bg;
}
