// A picture's memory DC is shared by nested users and goes with the last
// release; the picture's bitmap is the image's until it is detached.
#include <gtest/gtest.h>

#include "fw/image.h"

namespace {

bool IsAlive(HBITMAP bitmap)
{
    BITMAP bm;
    return ::GetObjectA(bitmap, sizeof(bm), &bm) != 0;
}

// A bitmap is in one DC at a time.
bool FreeToSelect(HBITMAP bitmap)
{
    CMemoryDC probe(nullptr, bitmap);
    return probe.IsSelected();
}

TEST(Image, MemoryDCIsSharedUntilTheLastRelease)
{
    CImage image;
    ASSERT_TRUE(image.Create(4, 4, 32));
    HDC first = image.GetDC();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(image.GetDC(), first);
    EXPECT_EQ(::GetCurrentObject(first, OBJ_BITMAP), (HGDIOBJ)(HBITMAP)image);
    image.ReleaseDC();
    EXPECT_FALSE(FreeToSelect(image));
    image.ReleaseDC();
    EXPECT_TRUE(FreeToSelect(image));
    image.ReleaseDC();  // one release too many changes nothing
    image.SetPixel(1, 2, RGB(9, 8, 7));
    EXPECT_EQ(image.GetPixel(1, 2), RGB(9, 8, 7));
    EXPECT_TRUE(FreeToSelect(image));
}

TEST(Image, DetachHandsTheBitmapOverAndTheImageDeletesTheRest)
{
    HBITMAP kept = nullptr, replaced = nullptr, dropped = nullptr;
    {
        CImage image;
        ASSERT_TRUE(image.Create(2, 2, 24));
        ASSERT_NE(image.GetDC(), nullptr);  // still open when detached
        kept = image.Detach();
        EXPECT_TRUE(image.IsNull());
        EXPECT_EQ(image.GetWidth(), 0);
        EXPECT_EQ(image.GetBits(), nullptr);
        EXPECT_TRUE(FreeToSelect(kept));

        ASSERT_TRUE(image.Create(2, 2, 24));
        replaced = image;
        ASSERT_TRUE(image.Create(3, 3, 24));
        EXPECT_FALSE(IsAlive(replaced));
        EXPECT_EQ(image.GetWidth(), 3);
        dropped = image;
        ASSERT_NE(image.GetDC(), nullptr);  // still open when the image goes
    }
    EXPECT_FALSE(IsAlive(dropped));
    ASSERT_TRUE(IsAlive(kept));
    CImage adopted;
    adopted.Attach(kept);
    EXPECT_EQ(adopted.GetWidth(), 2);
    adopted.Destroy();
    EXPECT_TRUE(adopted.IsNull());
    EXPECT_FALSE(IsAlive(kept));
}

}  // namespace
