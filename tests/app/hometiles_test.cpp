// The home page's tiles against the store: the one-time all-contacts tile,
// rows of deleted groups, contact tiles and the places written back.
#include "app/hometiles.h"

#include "contacts/gruppen.h"
#include "tests/app/home_fixture.h"

#include <gtest/gtest.h>

namespace {

// These tests fill the store with home rows and contacts, run LoadHomeTiles through Load, and
// compare the tile array with the records read back from the store. The fixture names only group
// 3, so a row for another positive group number counts as deleted. Load hands the same m_tiles in
// again on a second run, and the size checks rely on the array being rebuilt, not extended.
class HomeTiles : public HomeProgramFolder {
protected:
    HomeTiles() : m_grid(ComputeHomeGrid(1280, 1024, 0, 0))
    {
        m_groups.SetName(3, "Kunden");
        m_groups.SetSymbol(3, 5);
    }
    CHomeLoadResult Load(bool groupsLoaded = true)
    {
        // The grid has 9 rows (1024 / 105), but only 8 are offered for new tiles, as for a canvas
        // that cuts off the last one.
        return LoadHomeTiles(m_tiles, m_groups, groupsLoaded, m_grid, 11, 8);
    }
    // The default posx of -1 marks a contact without a place, so the loader has to find a cell for
    // it.
    DWORD InsertContact(const char* company, const char* name, int home, int posx = -1, int posy = 0)
    {
        CAdress a;
        a.feld[1] = company;
        a.feld[3] = name;
        a.home = home;
        a.posx = posx;
        a.posy = posy;
        // EXPECT is used because gtest's ASSERT macros return without a value and do not compile
        // in a function returning DWORD.
        EXPECT_TRUE(a.Insert());
        return a.GetRecordId();
    }

    CGruppen m_groups;
    CHomeGrid m_grid;
    CTileArray m_tiles;
};

TEST_F(HomeTiles, FirstStartMakesTheAllContactsTileOnce)
{
    const CHomeLoadResult first = Load();
    EXPECT_TRUE(first.allContactsAdded);
    ASSERT_EQ(m_tiles.GetSize(), 1);
    EXPECT_EQ(m_tiles[0].groupOrSalutation, -1);
    EXPECT_EQ(m_tiles[0].symbol, 7);
    EXPECT_STREQ(m_tiles[0].text, "Alle Kontakte");
    EXPECT_EQ(m_tiles[0].column, 0);
    EXPECT_EQ(m_tiles[0].row, 0);
    // A fresh CStammDaten reads the flag back from the settings. It outlives the row, which is how
    // the last Load can tell a removed tile from a first start.
    EXPECT_EQ(CStammDaten().GetHomeAll(), 1);
    CHomeData row;
    ASSERT_TRUE(row.Read(m_tiles[0].recordId));
    EXPECT_EQ(row.posx, 0) << "the place is stored";
    EXPECT_EQ(row.posy, 0);

    EXPECT_FALSE(Load().allContactsAdded) << "the row exists";
    EXPECT_EQ(CountRows(-1), 1);
    ASSERT_TRUE(row.Delete());
    EXPECT_FALSE(Load().allContactsAdded) << "a removed tile does not come back";
    EXPECT_EQ(m_tiles.GetSize(), 0);
}

TEST_F(HomeTiles, RowsOfDeletedGroupsGoOnlyWhenTheGroupsWereRead)
{
    InsertRow(-1, 0, 0);
    InsertRow(3, 1, 0);
    InsertRow(8, 2, 0);  // group 8 has no name: deleted in the groups dialog
    CHomeData other;
    other.typ = 1;  // rows of another kind are ignored
    other.gruppe = 3;
    ASSERT_TRUE(other.Insert());

    // This run must come first: the run with true deletes the row of group 8 for good. The count
    // of 3 also shows that the typ 1 row gives no tile.
    CHomeLoadResult kept = Load(false);
    EXPECT_EQ(kept.deletedRows, 0);
    EXPECT_EQ(m_tiles.GetSize(), 3) << "a group table that could not be read deletes nothing";
    EXPECT_EQ(CountRows(8), 1);

    CHomeLoadResult loaded = Load(true);
    EXPECT_EQ(loaded.deletedRows, 1);
    EXPECT_EQ(CountRows(8), 0);
    ASSERT_EQ(m_tiles.GetSize(), 2);
    EXPECT_STREQ(m_tiles[1].text, "Kunden");
    EXPECT_EQ(m_tiles[1].symbol, 5);
    EXPECT_EQ(m_tiles[1].column, 1);
}

TEST_F(HomeTiles, ContactTilesShowCompanyAndNameAndGetStoredPlaces)
{
    // With this row present Load adds no all-contacts tile of its own, so index 0 and cell (0, 0)
    // are taken and the contacts follow at 1 to 3.
    InsertRow(-1, 0, 0);
    const DWORD both = InsertContact("Musterfirma", "Mustermann", 1);
    InsertContact("", "Berg", 1, 4, 2);
    InsertContact("Nur Firma", "", 1, 5, 2);
    InsertContact("Ohne Home", "Klein", 0);
    Load();
    ASSERT_EQ(m_tiles.GetSize(), 4);
    EXPECT_TRUE(m_tiles[1].isContact);
    EXPECT_STREQ(m_tiles[1].text, "Musterfirma\nMustermann");
    EXPECT_STREQ(m_tiles[2].text, "Berg");
    EXPECT_STREQ(m_tiles[3].text, "Nur Firma");
    EXPECT_EQ(m_tiles[2].column, 4) << "a stored place is kept";
    EXPECT_EQ(m_tiles[1].column, 1) << "the first free cell";
    CAdress stored;
    ASSERT_TRUE(stored.Read(both));
    EXPECT_EQ(stored.posx, 1);
    EXPECT_EQ(stored.posy, 0);
}

TEST_F(HomeTiles, AMovedTileIsStoredAndAMissingRecordReported)
{
    const DWORD id = InsertContact("", "Berg", 1, 0, 0);
    CTileItem tile;
    tile.isContact = 1;
    tile.recordId = id;
    tile.column = 6;
    tile.row = 3;
    ASSERT_TRUE(StoreTilePlace(tile));
    CAdress stored;
    ASSERT_TRUE(stored.Read(id));
    EXPECT_EQ(stored.posx, 6);
    EXPECT_EQ(stored.posy, 3);
    // The same id fails on both routes: isContact decides whether the place goes to a contact or
    // to a home row.
    tile.recordId = 9999;
    EXPECT_FALSE(StoreTilePlace(tile));
    tile.isContact = 0;
    EXPECT_FALSE(StoreTilePlace(tile)) << "no home row of that id";
}

}  // namespace
