/*
 * Checks WriteDecimal row by row against expected texts, up to both ends of the 64-bit range.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "base/numformat.h"

namespace {

TEST(NumFormat, DecimalWithZeroPaddingAfterTheSign)
{
    // The width counts the sign, so -5 at width 4 gives "-005"; a width shorter than the text, or
    // a negative one, adds nothing.
    const struct {
        LONGLONG value;
        int width;
        const char* text;
    } cases[] = {
        {0, 0, "0"},
        {0, 2, "00"},
        {7, 0, "7"},
        {7, 4, "0007"},
        {12345, 4, "12345"},
        {-1, 0, "-1"},
        {-1, 2, "-1"},
        {-5, 4, "-005"},
        {-1234, 4, "-1234"},
        {10, -3, "10"},
        {INT_MIN, 0, "-2147483648"},
        {INT_MAX, 0, "2147483647"},
        {4294967295LL, 0, "4294967295"},
        {LLONG_MAX, 0, "9223372036854775807"},
        {LLONG_MIN, 0, "-9223372036854775808"},
        {LLONG_MIN, 24, "-00009223372036854775808"},
    };
    for (const auto& c : cases) {
        char text[32];
        // The length comes from the returned end, so no terminator is relied on.
        char* end = WriteDecimal(text, c.value, c.width);
        EXPECT_EQ(c.text, std::string(text, static_cast<size_t>(end - text))) << c.text << " width " << c.width;
    }
}

}  // namespace
