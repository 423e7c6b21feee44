/*
 * Turns stored group rows and contacts marked for home into one tile array, and writes tile places
 * back to the records. LoadHomeTiles works in a fixed order: group rows, deletion of stale rows,
 * the all-contacts row if it is missing, contacts, and last the placement, which needs the
 * complete array. A tile carries its record id and the isContact flag, and StoreTilePlace finds
 * the record again by these two.
 */
#include "app/hometiles.h"

#include <vector>

#include "base/language.h"
#include "contacts/adress.h"
#include "contacts/gruppen.h"
#include "contacts/homedata.h"
#include "store/stammdaten.h"

CTileItem MakeItemTile(const CHomeData& row, const CGruppen& groups)
{
    CTileItem tile;
    if (row.gruppe < 0) {
        tile.text = GetTranslatedString(IDS_ALL_CONTACTS);
        tile.symbol = HOME_ALL_CONTACTS_SYMBOL;
    } else {
        tile.text = groups.GetName((UINT)row.gruppe);
        // Slot 99 still asks groups for its symbol; slot 100 and above get -1 without asking.
        tile.symbol = row.gruppe > 99 ? -1 : groups.GetSymbol((UINT)row.gruppe);
    }
    tile.isContact = 0;
    tile.recordId = row.GetRecordId();
    tile.groupOrSalutation = row.gruppe;
    tile.column = row.posx;
    tile.row = row.posy;
    return tile;
}

CTileItem MakeContactTile(const CAdress& contact)
{
    CTileItem tile;
    tile.isContact = 1;
    tile.recordId = contact.GetRecordId();
    tile.text = contact.GetField(FIELD_COMPANY);
    const CString name = contact.GetNameFirstLast();
    if (tile.text.IsEmpty())
        tile.text = name;
    else if (!contact.GetField(FIELD_NAME).IsEmpty())
        tile.text += "\n" + name;
    tile.pictureFile = contact.GetPhotoName();
    tile.symbol = contact.symbol;
    tile.groupOrSalutation = contact.GetAnrede();
    tile.column = contact.posx;
    tile.row = contact.posy;
    return tile;
}

namespace {

// A group whose slot has no name any more was deleted in the groups
// dialog.
bool IsDeletedGroup(const CHomeData& row, const CGruppen& groups)
{
    return row.gruppe >= 0 && row.gruppe < GROUP_COUNT && groups.GetName((UINT)row.gruppe).IsEmpty();
}

// Each id is read into a fresh row before the delete; an id that cannot be read or deleted is
// skipped and not counted.
void DeleteRows(const std::vector<DWORD>& ids, CHomeLoadResult& result)
{
    for (DWORD id : ids) {
        CHomeData row;
        if (row.Read(id) && row.Delete())
            ++result.deletedRows;
    }
}

bool AddTile(CTileArray& tiles, const CTileItem& tile, CHomeLoadResult& result)
{
    if (tiles.Add(tile) < 0)
        return false;
    ++result.tiles;
    return true;
}

}  // namespace

CHomeLoadResult LoadHomeTiles(CTileArray& tiles, const CGruppen& groups, bool groupsLoaded,
                              const CHomeGrid& grid, int usableColumns, int usableRows)
{
    CHomeLoadResult result;
    tiles.RemoveAll();
    bool haveAllContacts = false;
    // The ids are only collected during the loop, so no row is deleted while ReadNext is still
    // stepping through them.
    std::vector<DWORD> deleted;
    CHomeData row;
    while (row.ReadNext()) {
        if (row.typ != HOMEDATA_GROUP_TILE)
            continue;
        if (row.gruppe == -1)
            haveAllContacts = true;
        // An empty name means a deleted group only if the group table was read; without
        // groupsLoaded, rows of living groups could be lost here.
        if (groupsLoaded && IsDeletedGroup(row, groups)) {
            deleted.push_back(row.GetRecordId());
            continue;
        }
        AddTile(tiles, MakeItemTile(row, groups), result);
    }
    DeleteRows(deleted, result);

    CStammDaten settings;
    if (!haveAllContacts && settings.GetHomeAll() == 0) {
        CHomeData all;
        all.typ = HOMEDATA_GROUP_TILE;
        all.gruppe = -1;
        all.posx = -1;
        all.posy = -1;
        if (all.Insert()) {
            AddTile(tiles, MakeItemTile(all, groups), result);
            // Set only after the insert succeeded, so a failed insert is tried again at the next
            // load.
            settings.SetGlobalInt("HomeAll", 1);
            result.allContactsAdded = true;
        }
    }

    CAdress contact;
    while (contact.ReadNext()) {
        if (contact.home)
            AddTile(tiles, MakeContactTile(contact), result);
    }

    if (PlaceHomeTiles(tiles, grid, usableColumns, usableRows))
        result.placesStored = StoreNewTilePlaces(tiles) != FALSE;
    return result;
}

// The record is read in full first, so that Update writes its other fields back as they were.
BOOL StoreTilePlace(const CTileItem& tile)
{
    if (tile.isContact) {
        CAdress contact;
        if (!contact.Read(tile.recordId))
            return FALSE;
        contact.posx = tile.column;
        contact.posy = tile.row;
        return contact.Update();
    }
    CHomeData row;
    if (!row.Read(tile.recordId))
        return FALSE;
    row.posx = tile.column;
    row.posy = tile.row;
    return row.Update();
}

BOOL StoreNewTilePlaces(CTileArray& tiles)
{
    BOOL ok = TRUE;
    for (int i = 0; i < tiles.GetSize(); ++i) {
        CTileItem& tile = tiles[i];
        if (!tile.newlyPlaced)
            continue;
        tile.newlyPlaced = 0;
        // A failed write does not stop the loop; the remaining tiles are still stored.
        if (!StoreTilePlace(tile))
            ok = FALSE;
    }
    return ok;
}
