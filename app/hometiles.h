#pragma once
// The home page's tiles and their records: which tiles the stored rows and
// contacts give, the one-time all-contacts tile, and the tile places written
// back into the records. No windows; the canvas shows what this fills.

#include "app/hometile.h"

class CAdress;
class CGruppen;
class CHomeData;

enum : UINT {
    IDS_ALL_CONTACTS = 152
};
enum : int {
    HOME_ALL_CONTACTS_SYMBOL = 7
};

// A group row's tile (the all-contacts tile for gruppe -1).
CTileItem MakeItemTile(const CHomeData& row, const CGruppen& groups);
// A contact's tile: company, a line feed and the name when both are there.
CTileItem MakeContactTile(const CAdress& contact);

struct CHomeLoadResult {
    int tiles = 0;        // tiles added
    int deletedRows = 0;  // rows of deleted groups removed
    bool allContactsAdded = false;
    bool placesStored = true;  // every newly placed tile's record updated
};

// Fills tiles from the store: the group rows (rows of deleted groups are
// deleted, but only when groupsLoaded says the group table was read), the
// all-contacts row made once ("HomeAll"), every contact marked for home;
// then places the unplaced tiles in the usable cells and stores the places.
CHomeLoadResult LoadHomeTiles(CTileArray& tiles, const CGruppen& groups, bool groupsLoaded,
                              const CHomeGrid& grid, int usableColumns, int usableRows);

// Writes the tile's column and row into its record (contact or row), read
// by id first; FALSE when the record cannot be read or written.
BOOL StoreTilePlace(const CTileItem& tile);
// Stores the place of every tile marked newlyPlaced and clears the mark;
// FALSE when any write failed.
BOOL StoreNewTilePlaces(CTileArray& tiles);
