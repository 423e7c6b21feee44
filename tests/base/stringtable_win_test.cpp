// The resources and the generated copy of the native build hold the same
// texts: both come from res/strings.rc, through windres and through the
// generator, which must agree on escapes and code page.
#include "base/stringtable.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(StringTableResources, MatchTheGeneratedCopy)
{
    size_t count = 0;
    const NativeStringEntry* table = GetNativeStringTable(&count);
    for (size_t i = 0; i < count; ++i) {
        CString text;
        ASSERT_TRUE(LoadStringResource(table[i].id, text)) << table[i].id;
        EXPECT_EQ(text, table[i].text) << table[i].id;
    }
}

TEST(StringTableResources, LongTextsAreNotCut)
{
    size_t count = 0;
    const NativeStringEntry* table = GetNativeStringTable(&count);
    const NativeStringEntry* longest = table;
    for (size_t i = 0; i < count; ++i)
        if (std::strlen(table[i].text) > std::strlen(longest->text))
            longest = &table[i];
    ASSERT_GT(std::strlen(longest->text), 255u);
    CString text;
    ASSERT_TRUE(LoadStringResource(longest->id, text));
    EXPECT_EQ(static_cast<size_t>(text.GetLength()), std::strlen(longest->text));
}

}  // namespace
