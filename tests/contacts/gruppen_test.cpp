// The group table and its file "gruppen.txt", the group filter and the
// removal of a deleted group's members.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "contacts/adress.h"
#include "contacts/gruppen.h"
#include "fw/osfile.h"
#include "tests/contacts/contacts_fixture.h"

namespace {

class GroupFileTest : public ContactStoreTest {
protected:
    GroupFileTest()
    {
        groups.m_strFolder = dir.Dir() + "\\";
        file = dir.Path("gruppen.txt");
        dir.Path("gruppen.txt.new");
        dir.Path("gruppen.txt.old");
    }
    std::string FileText() { return ReadFileBytes(file); }

    CKundengruppen groups;
    CString file;
};

// Builds the file's text: the given lines, then ";-1" for each empty slot up to total.
// Lines({"Familie;1"}, 3) gives "Familie;1", ";-1" and ";-1", each ended by CR LF.
std::string Lines(std::initializer_list<const char*> first, int total)
{
    std::string text;
    int n = 0;
    for (const char* line : first) {
        text += line;
        text += "\r\n";
        ++n;
    }
    for (; n < total; ++n)
        text += ";-1\r\n";
    return text;
}

TEST_F(GroupFileTest, WithoutAFileTheDefaultsStandAndTheFirstSaveWritesThem)
{
    ASSERT_TRUE(groups.Load());
    EXPECT_EQ(groups.GetName(0), "Private Adressen");
    EXPECT_EQ(groups.GetSymbol(0), 6);
    // The literal is split because a hex escape takes all hex digits that follow: in "\xE4ftlich"
    // the "f" would become part of the number.
    EXPECT_EQ(groups.GetName(1), "Gesch\xE4"
                                 "ftlich");
    EXPECT_EQ(groups.GetSymbol(1), 2);
    EXPECT_EQ(groups.GetName(2), "");
    EXPECT_EQ(groups.GetSymbol(2), -1);
    EXPECT_EQ(groups.m_strTitle, "Kontaktgruppen");
    ASSERT_TRUE(groups.Save());
    // Empty slots are written too, since a line's position in the file is its slot number.
    EXPECT_EQ(FileText(), Lines({"Private Adressen;6", "Gesch\xE4"
                                                       "ftlich;2"},
                                100));
    EXPECT_FALSE(fw::FileExists(file + ".new"));
    EXPECT_FALSE(fw::FileExists(file + ".old"));
}

TEST_F(GroupFileTest, LinesAreReadAsTheFileHoldsThem)
{
    // The name ends at the first ";", so "A;B;5" leaves "B;5" for the symbol, which reads as 0.
    // Blanks before a name are dropped and those after it kept. The symbols 99 and -7 are out of
    // range and become -1.
    ASSERT_TRUE(WriteFileBytes(file, "Kunden\n"  // no ";": slot 0 keeps its default
                                     "A;B;5\r\n"
                                     "  Lieferanten ; 12  \r\n"
                                     "Weit;99\r\n"
                                     "Minus;-7\r\n"
                                     ";4\r\n"));
    ASSERT_TRUE(groups.Load());
    EXPECT_EQ(groups.GetName(0), "Private Adressen");
    EXPECT_EQ(groups.GetSymbol(0), 6);
    EXPECT_EQ(groups.GetName(1), "A");
    EXPECT_EQ(groups.GetSymbol(1), 0);
    EXPECT_EQ(groups.GetName(2), "Lieferanten ");
    EXPECT_EQ(groups.GetSymbol(2), 12);
    EXPECT_EQ(groups.GetSymbol(3), -1);  // no such symbol
    EXPECT_EQ(groups.GetSymbol(4), -1);
    EXPECT_EQ(groups.GetName(5), "");
    // Slots 0 to 4 have names. Slot 5 counts as free because its name is empty, although its line
    // gives the symbol 4.
    EXPECT_EQ(groups.FindFreeEntry(), 5);
}

TEST_F(GroupFileTest, HundredGroupsRoundTripAndLinesAfterTheHundredthAreIgnored)
{
    for (int i = 0; i < GROUP_COUNT; ++i) {
        CString name;
        name.Format("Gruppe %d \xC4", i);
        groups.SetName(i, name);
        groups.SetSymbol(i, i % GROUP_SYMBOL_COUNT);
    }
    // With a name in each slot there is no free one, which is reported as -1.
    EXPECT_EQ(groups.FindFreeEntry(), -1);
    ASSERT_TRUE(groups.Save());
    std::string text = FileText();
    ASSERT_TRUE(WriteFileBytes(file, text + "Zuviel;3\r\n"));

    CKundengruppen back;
    back.m_strFolder = groups.m_strFolder;
    ASSERT_TRUE(back.Load());
    for (int i = 0; i < GROUP_COUNT; ++i) {
        EXPECT_EQ(back.GetName(i), groups.GetName(i)) << i;
        EXPECT_EQ(back.GetSymbol(i), i % GROUP_SYMBOL_COUNT) << i;
    }
    ASSERT_TRUE(back.Save());
    EXPECT_EQ(FileText(), text);
    // Index 100 is one past the last slot: reading gives an empty name and writing does nothing.
    EXPECT_EQ(back.GetName(100), "");
    back.SetName(100, "nie");  // ignored
}

TEST_F(GroupFileTest, NamesLoseWhatTheFileCannotHold)
{
    // Both names would break the file's format: a ";" ends the name early, and a line break would
    // move the groups after it to other slots. They are cleaned on the way into the file, not by
    // SetName.
    groups.SetName(2, "X;Y");
    groups.SetName(3, "Zwei\r\nZeilen");
    ASSERT_TRUE(groups.Save());
    EXPECT_EQ(groups.GetName(2), "X;Y");  // in memory until the next load
    EXPECT_EQ(FileText(), Lines({"Private Adressen;6", "Gesch\xE4"
                                                       "ftlich;2",
                                 "XY;-1", "ZweiZeilen;-1"},
                                100));
    ASSERT_TRUE(groups.Load());
    EXPECT_EQ(groups.GetName(2), "XY");
    EXPECT_EQ(groups.GetName(3), "ZweiZeilen");
}

TEST_F(GroupFileTest, AnEmptyFileNameFailsBoth)
{
    CGruppen plain;
    EXPECT_FALSE(plain.Load());
    EXPECT_FALSE(plain.Save());
}

// Opening the groups file fails as it does while another program holds it.
struct HeldFile : fw::OsFileSystem {
    // Part of a path; an open whose path contains it fails. "gruppen.txt" therefore also matches
    // "gruppen.txt.new" and "gruppen.txt.old". Empty holds nothing.
    std::string held;
    bool renameFails = false;
    DWORD Open(const char* path, const fw::OsOpenMode& mode, fw::OsHandle* handle) override
    {
        if (!held.empty() && std::strstr(path, held.c_str()))
            return fw::kOsErrSharingViolation;
        return fw::OsFileSystem::Open(path, mode, handle);
    }
    // Opens still work when only renameFails is set, so a save can write its new file but not move
    // it into place.
    DWORD Rename(const char* from, const char* to) override
    {
        return renameFails ? fw::kOsErrAccessDenied : fw::OsFileSystem::Rename(from, to);
    }
};

TEST_F(GroupFileTest, AFailedLoadKeepsTheTableAndRefusesToSave)
{
    ASSERT_TRUE(WriteFileBytes(file, Lines({"Familie;1", "Verein;3"}, 100)));
    ASSERT_TRUE(groups.Load());
    groups.SetName(5, "Neu im Speicher");
    const std::string before = FileText();

    HeldFile fs;
    fs.held = "gruppen.txt";
    {
        // The real file system is back at the end of this block, so the save after it is refused
        // because of the table's state and not because of the file.
        fw::ScopedOsFileSystem use(&fs);
        EXPECT_FALSE(groups.Load());
        EXPECT_EQ(groups.GetName(0), "Familie");
        EXPECT_EQ(groups.GetName(5), "Neu im Speicher");
        EXPECT_FALSE(groups.CanSave());
    }
    // The file is free again, but the table was not read from it.
    EXPECT_FALSE(groups.Save());
    EXPECT_EQ(FileText(), before);
    // Only a load that succeeds lifts the refusal. It also drops the unsaved name in slot 5, whose
    // line in the file is empty.
    ASSERT_TRUE(groups.Load());
    EXPECT_EQ(groups.GetName(5), "");
    EXPECT_TRUE(groups.Save());
}

TEST_F(GroupFileTest, AFailedReplaceLeavesTheOldFileWhole)
{
    ASSERT_TRUE(WriteFileBytes(file, Lines({"Familie;1"}, 100)));
    ASSERT_TRUE(groups.Load());
    groups.SetName(0, "Anders");
    const std::string before = FileText();
    HeldFile fs;
    fs.renameFails = true;
    {
        fw::ScopedOsFileSystem use(&fs);
        EXPECT_FALSE(groups.Save());
    }
    EXPECT_EQ(FileText(), before);
    // The failed save takes its unfinished new file away again.
    EXPECT_FALSE(fw::FileExists(file + ".new"));
    // A failed save does not block the next one, as a failed load does: the table still came from
    // the file.
    EXPECT_TRUE(groups.Save());
    EXPECT_EQ(FileText(), Lines({"Anders;1"}, 100));
}

TEST_F(GroupFileTest, ASaveStoppedBetweenItsRenamesIsReadFromTheOldCopy)
{
    // Only the ".old" copy exists, as when a save has moved the file aside and stopped before
    // moving the new one into its place.
    ASSERT_TRUE(WriteFileBytes(file + ".old", Lines({"Familie;1", "Verein;3"}, 100)));
    ASSERT_TRUE(groups.Load());
    EXPECT_EQ(groups.GetName(1), "Verein");
    ASSERT_TRUE(groups.Save());
    EXPECT_TRUE(fw::FileExists(file));
    EXPECT_FALSE(fw::FileExists(file + ".old"));
}

TEST(GroupTexts, MenuTextsShowAmpersandsAsThemselves)
{
    // A menu takes a single "&" as the mark of the next letter's shortcut, so each one is doubled;
    // two become four.
    EXPECT_EQ(GroupMenuText("Kunden & Partner"), "Kunden && Partner");
    EXPECT_EQ(GroupMenuText("A&&B"), "A&&&&B");
    EXPECT_EQ(CleanGroupName("a;b\r\nc"), "abc");
    // 41 is the highest symbol; from 42 on the result is -1, no symbol.
    EXPECT_EQ(ClampGroupSymbol(41), 41);
    EXPECT_EQ(ClampGroupSymbol(42), -1);
}

TEST(GroupFilter, OnlyValuesFromMinusOneTo99AreTaken)
{
    // The filter is shared by the whole program and outlasts a test, so a known value is set
    // first.
    ASSERT_TRUE(SetGroupFilter(-1));
    EXPECT_TRUE(SetGroupFilter(99));
    EXPECT_EQ(GetGroupFilter(), 99);
    for (int refused : {100, -2, 1000})
        EXPECT_FALSE(SetGroupFilter(refused));
    // A refused value leaves the filter as it was.
    EXPECT_EQ(GetGroupFilter(), 99);
    EXPECT_TRUE(SetGroupFilter(0));
    EXPECT_TRUE(SetGroupFilter(-1));
    EXPECT_EQ(GetGroupFilter(), -1);
}

TEST_F(GroupFileTest, DeletingAGroupTakesItsMembersOutSoANewGroupInTheSlotStartsEmpty)
{
    for (int i = 0; i < 5; ++i) {
        CAdress a;
        a.feld[3].Format("Kontakt %d", i);
        // Contacts 1 and 3 are members of group 3, and all five are in group 4, which must keep
        // its members.
        a.gruppen[3] = i % 2;
        a.gruppen[4] = 1;
        ASSERT_TRUE(a.Insert());
    }
    groups.SetName(3, "Alt");
    // Slots 0 and 1 have their default names; with slot 2 taken as well, the deleted slot 3 is the
    // lowest free one.
    groups.SetName(2, "Zwei");
    // The filter is on the group about to be deleted, so the deletion has to set it back to -1.
    ASSERT_TRUE(SetGroupFilter(3));
    ASSERT_TRUE(groups.DeleteEntry(3));
    EXPECT_EQ(GetGroupFilter(), -1);
    EXPECT_EQ(groups.GetName(3), "");
    EXPECT_EQ(groups.GetSymbol(3), -1);
    EXPECT_EQ(groups.FindFreeEntry(), 3);

    int members = 0, others = 0, count = 0;
    // A new record, read from the first contact to the last. The deletion changes memberships
    // only, so all five must still be there.
    CAdress a;
    while (a.ReadNext()) {
        members += a.gruppen[3];
        others += a.gruppen[4];
        ++count;
    }
    EXPECT_EQ(count, 5);
    EXPECT_EQ(members, 0);
    EXPECT_EQ(others, 5);
    EXPECT_FALSE(groups.DeleteEntry(100));
}

TEST_F(GroupFileTest, AFilterOnAGroupTheFileNoLongerNamesGoesBackToAll)
{
    ASSERT_TRUE(WriteFileBytes(file, Lines({"Familie;1", ";-1", "Verein;3"}, 100)));
    // "Verein" is in slot 2. The first load finds a name there and keeps the filter; the second
    // file has an empty line in its place.
    ASSERT_TRUE(SetGroupFilter(2));
    ASSERT_TRUE(groups.Load());
    EXPECT_EQ(GetGroupFilter(), 2);
    ASSERT_TRUE(WriteFileBytes(file, Lines({"Familie;1"}, 100)));
    ASSERT_TRUE(groups.Load());
    EXPECT_EQ(GetGroupFilter(), -1);
}

}  // namespace
