// The home tile record and the start-up hooks of the contacts.
#include <gtest/gtest.h>

#include <string>

#include "contacts/contactsstartup.h"
#include "contacts/homedata.h"
#include "store/sqlapi.h"
#include "store/varbuffer.h"
#include "tests/contacts/contacts_fixture.h"

namespace {

// Checks that a home tile keeps its values in the three forms it takes: the serialized bytes, a
// database row, and a record in the store it shares with the contacts. The helper serializes a
// tile into a fresh buffer and returns the used bytes, which are compared with little-endian
// words. The last test looks at the start-up side, where both tables must be found after
// registration.
std::string PayloadOfTile(CHomeData& h)
{
    CVarBuffer buffer(TRUE);
    h.Serialize(buffer);
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), static_cast<size_t>(buffer.GetUsed()));
}

TEST(HomeData, BytesOfAResetAndAFullTile)
{
    CHomeData h;
    // After a reset gruppe is -1, written as 0xFFFFFFFF, while kid and both positions are 0.
    EXPECT_EQ(PayloadOfTile(h), Le32(0) + Le32(0xFFFFFFFF) + Le32(0) + Le32(0) + Le32(0));
    h.gruppe = 7;
    h.kid = 0x01020304;
    h.posx = -1;
    h.posy = -1;
    EXPECT_EQ(PayloadOfTile(h), Le32(0) + Le32(7) + Le32(0x01020304) + Le32(0xFFFFFFFF) + Le32(0xFFFFFFFF));
}

TEST(HomeData, SchemaAndRow)
{
    CSqlTable table;
    CHomeData h;
    h.BuildSchema(table);
    std::string names;
    for (const CSqlColumn& c : table.m_Columns)
        names += std::string(c.m_strName.GetString()) + " ";
    EXPECT_EQ(names, "id stamp typ gruppe kid posx posy ");
    EXPECT_EQ(table.GetName(), "t3_homeitem");

    h.gruppe = -1;
    h.posx = -1;
    h.posy = -1;
    // Above 2147483647, so a signed conversion on the way to the row or back would show as
    // -294967296.
    h.kid = 4000000000u;
    CSqlItem row;
    h.StoreToRow(row);
    EXPECT_EQ(row.GetText("posx"), "-1");
    EXPECT_EQ(row.GetText("kid"), "4000000000");
    CHomeData back;
    back.LoadFromRow(row);
    EXPECT_EQ(back.gruppe, -1);
    EXPECT_EQ(back.posx, -1);
    EXPECT_EQ(back.posy, -1);
    EXPECT_EQ(back.kid, 4000000000u);
}

TEST_F(ContactStoreTest, TilesAndContactsShareTheStoreAndAreCountedApart)
{
    EXPECT_EQ(CountContacts(), 0);
    CHomeData tile;
    tile.gruppe = 3;
    tile.posx = -1;
    tile.posy = -1;
    ASSERT_TRUE(tile.Insert());
    for (int i = 0; i < 3; ++i) {
        CAdress a;
        ASSERT_TRUE(a.Insert());
    }
    EXPECT_EQ(CountContacts(), 3);
    EXPECT_EQ(CountLocalContacts(), 3);
    CHomeData back;
    ASSERT_TRUE(back.Read(tile.m_dwId));
    EXPECT_EQ(back.gruppe, 3);
    EXPECT_EQ(back.posx, -1);
    EXPECT_EQ(back.posy, -1);
    CAdress notATile;
    // The id exists but belongs to a tile, so reading it as a contact must fail; copying between
    // the two types is refused as well.
    EXPECT_FALSE(notATile.Read(tile.m_dwId));
    EXPECT_FALSE(back.CopyFrom(&notATile));
}

TEST(ContactsStartup, RegistersBothTables)
{
    RegisterContactTables();
    EXPECT_NE(GetSqlTableRegistry().Find("t3_adressen"), nullptr);
    EXPECT_NE(GetSqlTableRegistry().Find("t3_homeitem"), nullptr);
    // No calendar program on this machine.
    ResetCalendarProgramPathForTest();
    EXPECT_EQ(GetCalendarProgramPath(FALSE), "");
    EXPECT_EQ(GetCalendarProgramPath(TRUE), "");
}

}  // namespace
