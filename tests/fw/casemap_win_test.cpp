// Our Windows-1252 case table against Windows' own, byte by byte.
#include "fw/casemap.h"

#include <gtest/gtest.h>

#include "fw/platform.h"

namespace {

TEST(CaseMapWin, MatchesCharUpperBuffAAndCharLowerBuffA)
{
    ASSERT_EQ(GetACP(), 1252u) << "the comparison needs the ANSI code page 1252";
    for (int c = 1; c < 256; ++c) {
        char up = static_cast<char>(c);
        char low = static_cast<char>(c);
        // Both functions convert in place, so each gets its own copy of the byte.
        CharUpperBuffA(&up, 1);
        CharLowerBuffA(&low, 1);
        // Where char is signed, bytes from 0x80 are negative; the cast compares 0xC4 as 196 and
        // not as -60.
        EXPECT_EQ(Cp1252ToUpper(static_cast<unsigned char>(c)), static_cast<unsigned char>(up))
            << "upper of 0x" << std::hex << c;
        EXPECT_EQ(Cp1252ToLower(static_cast<unsigned char>(c)), static_cast<unsigned char>(low))
            << "lower of 0x" << std::hex << c;
    }
}

}  // namespace
