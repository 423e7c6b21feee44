// The bar states of KIX codes against Debian's zint as an oracle.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "print/kix.h"

namespace {

// zint's --dump: three rows (ascender, tracker, descender) of hex bytes,
// most significant bit first, one bar in every second module.
std::string ZintBars(const std::string& code)
{
    // The code goes into single quotes unescaped, so it must hold none itself. Stderr joins the
    // output, so that a complaint from zint or the shell shows up in the failed comparison.
    const std::string command = "zint -b 90 --dump -d '" + code + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "no zint";
    std::vector<std::string> rows;
    std::string row;
    int c;
    while ((c = std::fgetc(pipe)) != EOF) {
        if (c == '\n') {
            rows.push_back(row);
            row.clear();
        } else if (c != ' ') {
            row += static_cast<char>(c);
        }
    }
    // Keeps a last row that ends without a newline.
    if (!row.empty()) rows.push_back(row);
    pclose(pipe);
    if (rows.size() != 3) return "zint said: " + (rows.empty() ? std::string() : rows[0]);
    // Module 6 is in hex digit 1, shifted right by 3 - 2 = 1: a digit 2 gives true. Modules past
    // the row's end read as unset; a character that is no hex digit makes stoi throw.
    auto bit = [&](size_t r, size_t module) {
        const size_t nibble = module / 4;
        if (nibble >= rows[r].size()) return false;
        const int value = std::stoi(rows[r].substr(nibble, 1), nullptr, 16);
        return ((value >> (3 - module % 4)) & 1) != 0;
    };
    std::string bars;
    // Four bars per character: ten characters give 40 bars, the last at module 78.
    for (size_t i = 0; i < code.size() * 4; ++i) {
        const size_t module = i * 2;
        // Every bar state includes the tracker, so a gap here means the dump was misread.
        if (!bit(1, module)) return "bar without tracker";
        const bool up = bit(0, module), down = bit(2, module);
        bars += up && down ? 'F' : up ? 'A'
                               : down ? 'D'
                                      : 'T';
    }
    return bars;
}

TEST(KixZintOracle, BarStatesOfEveryCharacterAndOfCodes)
{
    const char* const codes[] = {
        "0123456789",
        "ABCDEFGHIJ",
        "KLMNOPQRST",
        "UVWXYZ",
        "1234AB12XA",
        "1012LG1X3HS",
        "1234AB3XBISVOO",
        "1234AB99999",
        "9999ZZ1940X12",
    };
    for (const char* code : codes) EXPECT_EQ(ZintBars(code), GetKixBarStates(code)) << code;
}

}  // namespace
