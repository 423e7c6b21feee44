// What the home options store on OK: the group rows against the wanted
// marks, the own background picture brought into the picture folder, and
// the settings.
#include "app/homeoptions.h"

#include "tests/app/home_fixture.h"
#include "tests/base/fake_baseservices.h"

#include <gtest/gtest.h>

namespace {

// The base class is built first, so m_root is ready when the constructor joins the folder name to
// it. m_outside stands for a place the user picks pictures from; it must not be the picture
// folder, or the copy tests would take the path for a file already in place. The destructor
// removes it with whatever a test wrote there.
class HomeOptions : public HomeProgramFolder {
protected:
    HomeOptions()
    {
        m_outside = m_root + "\\kamera";
        fw::CreateDir(m_outside);
    }
    ~HomeOptions() override { RemoveAll(m_outside); }
    CString m_outside;
    FakeBaseServices m_boxes;
};

TEST_F(HomeOptions, GroupRowsFollowTheMarks)
{
    // The arguments are the group and its column and row, with -1 for all contacts. The two rows
    // of group 3 differ in column, 1 and 2, so that the check on posx below can tell which one
    // survived.
    InsertRow(-1, 0, 0);
    InsertRow(3, 1, 0);
    InsertRow(3, 2, 0);  // a second row of group 3
    InsertRow(7, 3, 0);
    int marks[HOME_MARK_COUNT] = {};
    ReadHomeGroupMarks(marks);
    EXPECT_EQ(marks[HOME_MARK_ALL], 1);
    EXPECT_EQ(marks[3], 1);
    EXPECT_EQ(marks[7], 1);
    EXPECT_EQ(marks[4], 0);

    // Against the stored rows -1, 3, 3 and 7 these marks ask for every kind of change at once: -1
    // and 7 go, one row of 3 goes, and 12 is added.
    int wanted[HOME_MARK_COUNT] = {};
    wanted[3] = 1;
    wanted[12] = 1;
    BOOL changed = FALSE;
    ASSERT_TRUE(ApplyHomeGroupMarks(wanted, changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(CountRows(-1), 0) << "unchecked all-contacts row deleted";
    EXPECT_EQ(CountRows(3), 1) << "two rows of one group reduced to one";
    EXPECT_EQ(CountRows(7), 0);
    EXPECT_EQ(CountRows(12), 1);
    CHomeData row;
    // The checks in this loop run only for rows that exist; the counts above make sure that groups
    // 3 and 12 are there.
    while (row.ReadNext()) {
        if (row.gruppe == 12) {
            EXPECT_EQ(row.posx, -1) << "a new row is unplaced";
            EXPECT_EQ(row.posy, -1);
        }
        if (row.gruppe == 3) {
            EXPECT_EQ(row.posx, 1) << "the first row of a group stays";
        }
    }
    // changed is still TRUE from the first call, so this also shows that the function resets it.
    ASSERT_TRUE(ApplyHomeGroupMarks(wanted, changed));
    EXPECT_FALSE(changed) << "nothing to add or delete";
    // Group numbers past the marks share the last one, so 150 gives 99, and a negative number
    // counts as all contacts, as -1 does.
    EXPECT_EQ(HomeMarkOfGroup(150), 99);
    EXPECT_EQ(HomeMarkOfGroup(-7), HOME_MARK_ALL);
}

TEST_F(HomeOptions, PictureIsCopiedUnderAFreeNameOrReferenced)
{
    // Both contents are three bytes long, so only a comparison of the bytes tells the pictures
    // apart.
    ASSERT_TRUE(WriteFileBytes(GetPicturePath("strand.jpg"), "alt"));
    ASSERT_TRUE(WriteFileBytes(m_outside + "\\strand.jpg", "neu"));
    CString name;
    ASSERT_TRUE(BringHomePictureIntoFolder(m_outside + "\\strand.jpg", name));
    EXPECT_STREQ(name, "strand2.jpg") << "the picture of that name stays";
    EXPECT_EQ(ReadFileBytes(GetPicturePath("strand.jpg")), "alt");
    EXPECT_EQ(ReadFileBytes(GetPicturePath("strand2.jpg")), "neu");

    ASSERT_TRUE(BringHomePictureIntoFolder(GetPicturePath("strand2.jpg"), name));
    EXPECT_STREQ(name, "strand2.jpg") << "a file of the folder is used as it stands";
    EXPECT_FALSE(FileExists(GetPicturePath("strand3.jpg")));

    // strand.jpg holds other bytes, so the search has to go on to the numbered names before it
    // finds the equal strand2.jpg.
    ASSERT_TRUE(BringHomePictureIntoFolder(m_outside + "\\strand.jpg", name));
    EXPECT_STREQ(name, "strand2.jpg") << "the copy made before is used again";
    EXPECT_FALSE(FileExists(GetPicturePath("strand3.jpg")));
    // Another picture of that name and size is a picture of its own.
    ASSERT_TRUE(WriteFileBytes(m_outside + "\\strand.jpg", "nei"));
    ASSERT_TRUE(BringHomePictureIntoFolder(m_outside + "\\strand.jpg", name));
    EXPECT_STREQ(name, "strand3.jpg");
    EXPECT_EQ(ReadFileBytes(GetPicturePath("strand3.jpg")), "nei");
    EXPECT_EQ(ReadFileBytes(GetPicturePath("strand2.jpg")), "neu");

    // name still holds strand3.jpg here, so the empty result shows that a failure clears it.
    EXPECT_FALSE(BringHomePictureIntoFolder(m_outside + "\\fehlt.jpg", name));
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_FALSE(FileExists(GetPicturePath("fehlt.jpg"))) << "nothing half-copied is left";
}

TEST_F(HomeOptions, StoredValuesAndAFailedCopyThatStoresNothing)
{
    ASSERT_TRUE(WriteFileBytes(m_outside + "\\berg.jpg", "bild"));
    CHomeOptionValues values = ReadHomeOptionValues();
    EXPECT_EQ(values.backgroundKind, 7);
    EXPECT_EQ(values.homeDisabled, 1);
    EXPECT_TRUE(values.picturePath.IsEmpty());
    values.backgroundKind = 3;
    // A full path goes in, the bare file name is stored, and reading gives a full path inside the
    // picture folder.
    values.picturePath = m_outside + "\\berg.jpg";
    values.homeDisabled = 0;
    values.toolbarColor = 2;
    BOOL toolbarChanged = FALSE;
    ASSERT_TRUE(StoreHomeOptionValues(values, toolbarChanged));
    EXPECT_TRUE(toolbarChanged);
    CStammDaten settings;
    EXPECT_EQ(settings.GetHomeBgTyp(), 3);
    EXPECT_STREQ(settings.GetHomeBgFile(), "berg.jpg");
    EXPECT_EQ(settings.GetHomeDisabled(), 0);
    EXPECT_EQ(settings.GetToolbarColor(), 2);
    const CHomeOptionValues again = ReadHomeOptionValues();
    EXPECT_STREQ(again.picturePath, GetPicturePath("berg.jpg"));
    // values still names the file outside, so the picture takes the copy step a second time.
    ASSERT_TRUE(StoreHomeOptionValues(values, toolbarChanged));
    EXPECT_FALSE(toolbarChanged) << "the same colour again";
    EXPECT_STREQ(CStammDaten().GetHomeBgFile(), "berg.jpg") << "the same picture is not copied twice";
    EXPECT_FALSE(FileExists(GetPicturePath("berg2.jpg")));

    // This file was never written, so the copy fails. homeDisabled differs from the stored 0,
    // which would reveal a partly stored set.
    values.picturePath = m_outside + "\\weg.jpg";
    values.backgroundKind = 3;
    values.homeDisabled = 1;
    EXPECT_FALSE(StoreHomeOptionValues(values, toolbarChanged));
    ASSERT_EQ(m_boxes.boxes.size(), 1u) << "the failed copy is reported";
    EXPECT_EQ(CStammDaten().GetHomeDisabled(), 0) << "nothing is stored";
    EXPECT_STREQ(CStammDaten().GetHomeBgFile(), "berg.jpg");
}

}  // namespace
