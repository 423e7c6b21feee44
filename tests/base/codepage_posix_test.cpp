#include "base/codepage.h"

#include <gtest/gtest.h>

namespace {

// The win build's converter picks a similar letter where it has one (best
// fit: U+0100 gives "A"); natively every such unit is "?".
TEST(CodePageConversionNative, CharactersOutsideCp1252BecomeQuestionMarks)
{
    EXPECT_STREQ("A? ? ??z", Utf8ToAnsi("A\xC4\x80 \xE2\x82\xAD \xF0\x9F\x98\x80z").GetString());
    EXPECT_STREQ("?", Utf8ToAnsi("\xFF").GetString());
}

}  // namespace
