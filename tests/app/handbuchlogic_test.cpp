// Manual page: the language's files with the German fallback, and the
// scroll position of a contents entry.
#include "app/handbuchlogic.h"

#include <gtest/gtest.h>

#include "tests/common/scratch_dir.h"

namespace {

TEST(ManualFiles, LanguageFileWhenPresentElseGerman)
{
    ScratchDir dir;
    const CString folder = dir.Dir() + "\\";
    ASSERT_TRUE(WriteFileBytes(dir.Path("manual_com.pdf"), "%PDF"));
    struct Case {
        const char* code;
        const char* expected;
    } cases[] = {
        {"com", "manual_com.pdf"},  // English is tried first
        {"nl", "manual_de.pdf"},    // missing: German without a message
        {"de", "manual_de.pdf"},
        {"", "manual_de.pdf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseManualFile(folder, "manual_%s.pdf", c.code), folder + c.expected) << c.code;
    EXPECT_EQ(ChooseManualFile(folder, "update_%s.txt", "com"), folder + "update_de.txt");
}

TEST(ManualContents, PageScrollsToItsTopClampedToTheDocument)
{
    struct Case {
        int page, expected;
    } cases[] = {{1, 0}, {0, 0}, {-3, 0}, {2, 1132}, {12, 11 * 1132}, {40, 11 * 1132}};
    for (const Case& c : cases)
        EXPECT_EQ(ManualScrollForPage(c.page, 1132, 12), c.expected) << c.page;
    EXPECT_EQ(ManualScrollForPage(5, 0, 12), 0) << "no layout yet";
    EXPECT_EQ(ManualScrollForPage(5, 1132, 0), 0) << "no document";
}

}  // namespace
