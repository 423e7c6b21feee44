// Image entries of the print document hold the decoded picture.
#include <gtest/gtest.h>

#include "fw/image.h"
#include "print/printdoc.h"
#include "tests/common/scratch_dir.h"

// PNG is lossless, so the pixel can be compared exactly after saving and decoding.
TEST(PrintPicture, EntryHoldsTheDecodedPicture)
{
    ScratchDir dir;
    CImage source;
    ASSERT_TRUE(source.Create(6, 4, 24));
    // The position is off centre on purpose: a picture flipped vertically would show it in row 1,
    // a mirrored one in column 4.
    source.SetPixel(1, 2, RGB(10, 200, 30));
    const CString png = dir.Path("photo.png");
    ASSERT_TRUE(SUCCEEDED(source.Save(png)));

    CPrintDocument doc;
    int id = doc.AddImageFile(png);
    ASSERT_NE(id, 0);
    CPrintImage* entry = doc.FindImage(id);
    ASSERT_TRUE(entry->m_pPicture);
    EXPECT_EQ(entry->m_pPicture->GetWidth(), 6);
    EXPECT_EQ(entry->m_pPicture->GetHeight(), 4);
    EXPECT_EQ(entry->m_pPicture->GetPixel(1, 2), RGB(10, 200, 30));

    // The whole path changes case, folder included, and must still find the first entry.
    CString upper = png;
    upper.MakeUpper();
    EXPECT_EQ(doc.AddImageFile(upper), id);
}

TEST(PrintPicture, UndecodableFileKeepsItsEntryWithoutPicture)
{
    ScratchDir dir;
    const CString bad = dir.Path("broken.png");
    ASSERT_TRUE(WriteFileBytes(bad, "not a picture"));
    CPrintDocument doc;
    int id = doc.AddImageFile(bad);
    // Failed decoding is no failed add: the id is valid, so callers must test m_pPicture before
    // using it.
    ASSERT_NE(id, 0);
    EXPECT_FALSE(doc.FindImage(id)->m_pPicture);
    EXPECT_EQ(doc.FindImage(id)->m_strFileName, bad);
}
