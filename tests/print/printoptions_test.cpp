// The print options as the printing features read them back from the
// settings.
#include <gtest/gtest.h>

#include "print/printoptions.h"
#include "store/stammdaten.h"
#include "tests/common/scratch_dir.h"

namespace {

// Saves and reloads through the same settings object, and in between checks the stored form
// through the getters, so a key changed on both sides alike would still be noticed.
TEST(PrintOptions, StoredUnderTheKeysThePrintoutsRead)
{
    ScratchDir dir;
    CStammDaten settings;
    settings.m_strPath = dir.Path("data.ini");

    // Nothing has been saved yet, so these values are the defaults.
    CPrintOptions defaults;
    LoadPrintOptions(settings, defaults);
    EXPECT_EQ(defaults.m_nLeft, 10);
    EXPECT_EQ(defaults.m_nBottom, 10);
    EXPECT_EQ(defaults.m_nGalleryColumns, 3u);

    CPrintOptions options;
    options.m_nLeft = 5;
    options.m_nTop = 12;
    // Zero is a valid margin and must survive, not be taken for a missing value.
    options.m_nRight = 0;
    options.m_nBottom = 25;
    options.m_nListFontSize = 9;
    options.m_nGalleryColumns = 6;
    ASSERT_TRUE(SavePrintOptions(settings, options));
    // All four margins share one entry, in the order left, top, right, bottom.
    EXPECT_EQ(settings.GetGlobal("DruckenRand", ""), "5,12,0,25");
    EXPECT_EQ(settings.GetListFontsize(), 9);
    EXPECT_EQ(settings.GetPrintColumn(), 6);

    CPrintOptions back;
    LoadPrintOptions(settings, back);
    EXPECT_EQ(back.m_nLeft, 5);
    EXPECT_EQ(back.m_nTop, 12);
    EXPECT_EQ(back.m_nRight, 0);
    EXPECT_EQ(back.m_nBottom, 25);
    EXPECT_EQ(back.m_nListFontSize, 9);
    EXPECT_EQ(back.m_nGalleryColumns, 6u);
}

}  // namespace
