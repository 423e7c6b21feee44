/*
 * Gives the contacts tests a store of their own and the means to push a contact through its stored
 * form. The fixture points the one global store at a file in a scratch directory and puts it back
 * afterwards. A round trip fills a contact, turns it into bytes, loads these into a second contact
 * and compares the two field by field. Saving and loading both go through CAdress::Serialize; the
 * flag given to the buffer decides the direction.
 */
#pragma once
// Shared set-up of the contacts tests: the global store on a scratch file,
// German texts, and a fully filled contact.

#include <gtest/gtest.h>

#include <string>

#include "contacts/adress.h"
#include "store/varbase.h"
#include "store/varbuffer.h"
#include "tests/common/scratch_dir.h"

class ContactStoreTest : public ::testing::Test {
protected:
    ContactStoreTest() { GetVarBase().SetPath(path); }
    ~ContactStoreTest() override
    {
        // The scratch file goes while the store still points at it; after the path is reset, this
        // call would hit the default file.
        GetVarBase().RemoveFile();
        GetVarBase().SetPath("daten.vdt");
    }

    ScratchDir dir;
    // Must stay declared after dir, whose directory it is built from.
    CString path = dir.Path("kontakte3.vdt");
};

// Every field set, texts with umlauts, groups 0, 5 and 99.
inline void FillContact(CAdress& a)
{
    a.created.Set(3, 4, 2021);
    a.anrede = 1;
    a.gebdat.Set(29, 2, 1984);
    for (int i = 0; i < ADRESS_TEXT_COUNT; ++i) {
        CString text;
        // Numbered texts make swapped fields show up: feld[0] starts with "T1", feld[1] with "T2".
        text.Format("T%d \xE4\xF6\xFC", i + 1);
        a.feld[i] = text;
    }
    a.feld[FIELD_PHOTO] = "bild.jpg";
    a.gruppen[0] = a.gruppen[5] = a.gruppen[99] = 1;
    a.symbol = 4;
    a.blackstatus = 7;
    a.home = 1;
    a.posx = -1;
    a.posy = 3;
}

inline std::string PayloadOf(CAdress& a)
{
    CVarBuffer buffer(TRUE);
    a.Serialize(buffer);
    // The length is passed along because the bytes may contain zeros.
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), static_cast<size_t>(buffer.GetUsed()));
}

inline void LoadPayload(CAdress& a, const std::string& bytes)
{
    CVarBuffer buffer(FALSE);
    buffer.FromBytes(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<int>(bytes.size()));
    a.Serialize(buffer);
}

// Little-endian 32-bit value as 4 bytes.
inline std::string Le32(unsigned v)
{
    std::string s(4, '\0');
    // Lowest byte first: 0x01020304 gives 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        s[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

inline void ExpectSameContact(const CAdress& a, const CAdress& b)
{
    EXPECT_EQ(a.created, b.created);
    EXPECT_EQ(a.anrede, b.anrede);
    EXPECT_EQ(a.gebdat, b.gebdat);
    for (int i = 0; i < ADRESS_TEXT_COUNT; ++i)
        EXPECT_EQ(a.feld[i], b.feld[i]) << "feld" << i + 1;
    for (int i = 0; i < ADRESS_GROUP_COUNT; ++i)
        EXPECT_EQ(a.gruppen[i], b.gruppen[i]) << "group " << i;
    EXPECT_EQ(a.symbol, b.symbol);
    EXPECT_EQ(a.blackstatus, b.blackstatus);
    EXPECT_EQ(a.home, b.home);
    EXPECT_EQ(a.posx, b.posx);
    EXPECT_EQ(a.posy, b.posy);
}
