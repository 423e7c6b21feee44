// The home canvas's grid arithmetic: the grid from the screen size, cells
// and hit tests, and where new tiles go.
#include "app/hometile.h"

#include <gtest/gtest.h>

namespace {

CTileItem Tile(int column, int row)
{
    CTileItem t;
    t.column = column;
    t.row = row;
    return t;
}

TEST(HomeGrid, FollowsTheScreenSize)
{
    struct Case {
        int width, height, columns, rows, left, top;
    } cases[] = {
        {1920, 1080, 17, 10, 25, 15},
        {1280, 1024, 11, 9, 35, 20},  // height remainder 79: margin clamped to 20
        {1100, 1100, 10, 10, 0, 20},  // remainder 50: margin 25 -> 20
        {1100, 1060, 10, 10, 0, 15},  // remainder 10: margin 5 -> 15
        {100, 100, 0, 0, 50, 20},     // remainder 100: margin 50 -> 20
    };
    for (const Case& c : cases) {
        const CHomeGrid g = ComputeHomeGrid(c.width, c.height, 0, 0);
        EXPECT_EQ(g.columns, c.columns) << c.width << "x" << c.height;
        EXPECT_EQ(g.rows, c.rows) << c.width << "x" << c.height;
        EXPECT_EQ(g.rect.left, c.left) << c.width << "x" << c.height;
        EXPECT_EQ(g.rect.top, c.top) << c.width << "x" << c.height;
        EXPECT_EQ(g.rect.right, c.left + 110 * c.columns);
        EXPECT_EQ(g.rect.bottom, c.top + 105 * c.rows);
    }
    const RECT first = HomeCellRect(ComputeHomeGrid(1920, 1080, 0, 0), 0, 0);
    EXPECT_EQ(first.left, 30);
    EXPECT_EQ(first.top, 20);
    EXPECT_EQ(first.right, 130);
    EXPECT_EQ(first.bottom, 115);
}

TEST(HomeGrid, CellFromPointLeavesOutGapsAndTheOutside)
{
    const CHomeGrid g = ComputeHomeGrid(1920, 1080, 0, 0);
    struct Case {
        int x, y, column, row;
    } cases[] = {
        {30, 20, 0, 0},
        {129, 114, 0, 0},
        {140, 20, 1, 0},
        {27, 20, -1, -1},   // left gap of cell 0
        {132, 50, -1, -1},  // between two cells
        {10, 10, -1, -1},   // left of and above the grid
        {1900, 50, -1, -1},
        {250, 130, 2, 1},
    };
    for (const Case& c : cases) {
        int column = 7, row = 7;
        const bool inside = HomeCellFromPoint(g, POINT{c.x, c.y}, column, row);
        EXPECT_EQ(inside, c.column >= 0) << c.x << "," << c.y;
        EXPECT_EQ(column, c.column) << c.x << "," << c.y;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
    }
}

TEST(HomeGrid, HitTestFindsTheLastTileInTheCell)
{
    const CHomeGrid g = ComputeHomeGrid(1920, 1080, 0, 0);
    CTileArray tiles;
    tiles.Add(Tile(0, 0));
    tiles.Add(Tile(-1, -1));  // unplaced tiles are never hit
    tiles.Add(Tile(0, 0));
    tiles.Add(Tile(2, 1));
    EXPECT_EQ(HomeHitTest(tiles, g, POINT{40, 40}), 2);
    EXPECT_EQ(HomeHitTest(tiles, g, POINT{250, 130}), 3);
    EXPECT_EQ(HomeHitTest(tiles, g, POINT{140, 40}), -1);
    EXPECT_EQ(tiles.FindAt(0, 0), 0);
    EXPECT_EQ(tiles.FindAt(5, 5), -1);
    EXPECT_EQ(tiles[99].column, -1) << "a bad index reads the spare tile";
}

TEST(HomePlacement, NewTilesTakeTheFirstFreeCellsInRowOrder)
{
    const CHomeGrid g = ComputeHomeGrid(1920, 1080, 0, 0);
    CTileArray tiles;
    tiles.Add(Tile(-1, -1));
    tiles.Add(Tile(1, 0));
    tiles.Add(Tile(-1, 3));
    tiles.Add(Tile(40, 0));  // outside the grid
    ASSERT_TRUE(PlaceHomeTiles(tiles, g, g.columns, g.rows));
    const int expected[][3] = {{0, 0, 1}, {1, 0, 0}, {2, 0, 1}, {3, 0, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tiles[i].column, expected[i][0]) << i;
        EXPECT_EQ(tiles[i].row, expected[i][1]) << i;
        EXPECT_EQ(tiles[i].newlyPlaced, expected[i][2]) << i;
    }
    EXPECT_FALSE(PlaceHomeTiles(tiles, g, g.columns, g.rows)) << "nothing left to place";
    EXPECT_EQ(tiles[0].newlyPlaced, 0) << "marks are cleared by the next run";
}

// The grid follows the screen, but the canvas lies below the command bar:
// its last rows are cut off, and new tiles never go there.
TEST(HomePlacement, OnlyCellsWhollyInsideTheCanvasTakeNewTiles)
{
    const CHomeGrid g = ComputeHomeGrid(1280, 1024, 0, 0);
    const RECT canvas = {0, 0, 1280, 900};
    int columns = 0, rows = 0;
    HomeUsableCells(g, canvas, columns, rows);
    EXPECT_EQ(columns, 11);
    EXPECT_EQ(rows, 8) << "row 8 ends at 965";

    CTileArray tiles;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 11; ++c)
            tiles.Add(Tile(c, r));
    tiles.Add(Tile(3, 8));  // dragged there by the user: kept
    tiles.Add(Tile(-1, -1));
    EXPECT_FALSE(PlaceHomeTiles(tiles, g, columns, rows)) << "no whole cell is free";
    EXPECT_EQ(tiles[88].row, 8);
    EXPECT_EQ(tiles[89].column, -1) << "the new tile stays unplaced";

    CTileArray none;
    none.Add(Tile(-1, -1));
    EXPECT_FALSE(PlaceHomeTiles(none, ComputeHomeGrid(0, 0, 0, 0), 0, 0));
}

TEST(HomeColours, LuminanceDecidesTheTextColour)
{
    struct Case {
        COLORREF color;
        int luminance;
        COLORREF text;
    } cases[] = {
        {0xFFFFFF, 255, 0x141414},
        {0x000000, 0, 0xFFFFFF},
        {0x8C5028, 75, 0xFFFFFF},
        {0x3C3C3C, 60, 0xFFFFFF},
        {0x00FF00, 182, 0x141414},
        {0x0000FF, 54, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HomeLuminance(c.color), c.luminance) << std::hex << c.color;
        EXPECT_EQ(HomeTextColorOver(c.color), c.text) << std::hex << c.color;
    }
}

TEST(HomeColours, BackgroundKinds)
{
    struct Case {
        int kind;
        UINT bitmap;
        bool file;
        COLORREF color;
    } cases[] = {
        {0, 0, false, 0x8C5028},
        {1, 0, false, 0xFFFFFF},
        {2, 0, false, 0x3C3C3C},
        {3, 0, true, 0xFFFFFF},
        {4, 248, false, 0xFFFFFF},
        {5, 250, false, 0xFFFFFF},
        {6, 247, false, 0xFFFFFF},
        {7, 251, false, 0xFFFFFF},
        {8, 252, false, 0xFFFFFF},
        {9, 0, false, 0xFFFFFF},
        {-1, 0, false, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        const CHomeBackground bg = GetHomeBackground(c.kind);
        EXPECT_EQ(bg.bitmapId, c.bitmap) << c.kind;
        EXPECT_EQ(bg.pictureFile, c.file) << c.kind;
        EXPECT_EQ(bg.color, c.color) << c.kind;
    }
}

// The all-contacts and group tiles show the canvas's own pictures whatever
// symbol they carry (7 for all contacts is the list's "Familie" symbol too);
// contact tiles keep their photo or symbol.
TEST(HomePictures, TileKindsPickTheirPicture)
{
    struct Case {
        int isContact, groupOrSalutation, symbol, picture;
    } cases[] = {
        {0, -1, 7, HOME_PICTURE_ALL_CONTACTS},
        {0, 0, 6, HOME_PICTURE_GROUP},
        {0, 1, 2, HOME_PICTURE_GROUP},
        {0, 42, -1, HOME_PICTURE_GROUP},   // a group without a symbol
        {0, 150, -1, HOME_PICTURE_GROUP},  // a number beyond the table
        {1, 3, 7, -1},                     // a contact with symbol 7
        {1, 0, -1, -1},                    // salutation symbols stay the canvas's choice
    };
    for (const Case& c : cases) {
        CTileItem t;
        t.isContact = c.isContact;
        t.groupOrSalutation = c.groupOrSalutation;
        t.symbol = c.symbol;
        EXPECT_EQ(HomeTilePicture(t), c.picture) << c.isContact << " " << c.groupOrSalutation;
    }
}

// Only a group tile with a symbol wears it as a badge; the all-contacts
// tile's symbol 7 and a contact's symbol are none.
TEST(HomePictures, OnlyAGroupWithASymbolGetsABadge)
{
    struct Case {
        int isContact, groupOrSalutation, symbol, badge;
    } cases[] = {
        {0, 1, 2, 2},     // "Geschäftlich"
        {0, 0, 6, 6},     // "Private Adressen"
        {0, 7, 0, 0},     // the strip's first symbol
        {0, 42, -1, -1},  // a group without a symbol
        {0, -1, 7, -1},   // all contacts
        {1, 3, 7, -1},    // a contact with a symbol
        {1, 0, -1, -1},
    };
    for (const Case& c : cases) {
        CTileItem t;
        t.isContact = c.isContact;
        t.groupOrSalutation = c.groupOrSalutation;
        t.symbol = c.symbol;
        EXPECT_EQ(HomeTileBadge(t), c.badge) << c.isContact << " " << c.groupOrSalutation << " " << c.symbol;
    }
}

}  // namespace
