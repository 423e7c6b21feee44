/*
 * Maps single bytes between upper and lower case through two 256-entry tables built at compile
 * time, so a lookup is one array read with no locale involved.
 */
#include "fw/casemap.h"

#include <array>

namespace {

struct CaseTables {
    std::array<unsigned char, 256> upper{};
    std::array<unsigned char, 256> lower{};
};

constexpr CaseTables MakeTables()
{
    CaseTables t;
    // Bytes start out mapped to themselves, so those that no pair below touches come back
    // unchanged.
    for (int c = 0; c < 256; ++c) {
        t.upper[c] = static_cast<unsigned char>(c);
        t.lower[c] = static_cast<unsigned char>(c);
    }
    auto pair = [&t](int up, int low) {
        t.upper[low] = static_cast<unsigned char>(up);
        t.lower[up] = static_cast<unsigned char>(low);
    };
    for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 0x20);
    for (int c = 0xC0; c <= 0xDE; ++c) {
        // The offset is 0x20: 0xC0 pairs with 0xE0.
        if (c != 0xD7) pair(c, c + 0x20);
    }
    pair(0x8A, 0x9A);
    pair(0x8C, 0x9C);
    pair(0x8E, 0x9E);
    pair(0x9F, 0xFF);
    return t;
}

// Constant-initialised, so usable from other files' static constructors.
constexpr CaseTables kTables = MakeTables();

}  // namespace

unsigned char Cp1252ToUpper(unsigned char c) { return kTables.upper[c]; }

unsigned char Cp1252ToLower(unsigned char c) { return kTables.lower[c]; }
