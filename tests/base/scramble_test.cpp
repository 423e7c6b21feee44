/*
 * Pins down the scrambled form of stored texts and checks that unscrambling gives the text back.
 * The form takes two characters for the seed and two for each byte, drawn from a 36-character
 * alphabet, so "geheim" becomes 2 + 2 * 6 = 14 characters. Seeds 1 to 48 are used as given, while
 * others are replaced by a random one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "base/scramble.h"

namespace {

// Stored texts depend on these forms: they must never change.
TEST(ScrambleTest, GoldenForms)
{
    EXPECT_STREQ("K7qX2mRz9BvT4nLc8WpF3hJd6YsG5tNkQ1aE", GetScrambleAlphabet());
    struct Case {
        const char* text;
        int seed;
        const char* scrambled;
    } cases[] = {
        {"", 1, "Kq"},
        {"geheim", 7, "K99Wvp4JLJWTFp"},
        {"Max Mustermann", 48, "2BB8nz8cnvWsJh6JssGNN5Qs11Kkqa"},
        {"AAAAEEEEaaee", 3, "K2Rz9vvn48Lh86pY356Ys551NK"},
        {"\xE4\xF6\xFC\xDF\xFF", 20, "q7WT2WzvdcTF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.scrambled, std::string(ScrambleString(c.text, c.seed))) << c.text;
        EXPECT_EQ(c.text, std::string(UnscrambleString(c.scrambled))) << c.text;
    }
}

TEST(ScrambleTest, AlphabetIsUsableInSettingsFiles)
{
    std::string alphabet = GetScrambleAlphabet();
    ASSERT_EQ(36u, alphabet.size());
    EXPECT_EQ(36u, std::set<char>(alphabet.begin(), alphabet.end()).size());
    for (char c : alphabet) {
        // The listed signs have a meaning in INI files, and blanks or control characters could be
        // lost there.
        EXPECT_TRUE(c > ' ' && c < 127 && c != '=' && c != ';' && c != '[' && c != ']') << c;
    }
}

TEST(ScrambleTest, EveryByteSurvivesEverySeed)
{
    std::string all;
    // Byte 0 is left out because it ends a C string.
    for (int b = 1; b <= 255; ++b) all.push_back(static_cast<char>(b));
    // Long texts push the offset far beyond 255; runs of A and E keep it low.
    std::string texts[] = {all, all + all + all, std::string(300, 'A') + "\xFF" + std::string(40, 'e'),
                           "\xFF", "\xFF\xFF\x01", ""};
    for (const std::string& text : texts) {
        for (int seed = 0; seed <= 48; ++seed) {
            CString scrambled = ScrambleString(text.c_str(), seed);
            ASSERT_EQ(2 + 2 * static_cast<int>(text.size()), scrambled.GetLength());
            for (int i = 0; i < scrambled.GetLength(); ++i) {
                ASSERT_NE(nullptr, std::strchr(GetScrambleAlphabet(), scrambled[i]));
            }
            ASSERT_EQ(text, std::string(UnscrambleString(scrambled))) << "seed " << seed << " length " << text.size();
        }
    }
}

TEST(ScrambleTest, RandomSeedsDifferButRoundTrip)
{
    std::set<std::string> forms;
    for (int i = 0; i < 20; ++i) {
        // Seed 0 asks for a random seed. Single results may coincide, so twenty calls need give
        // just two different forms.
        CString s = ScrambleString("Passwort!", 0);
        EXPECT_EQ("Passwort!", std::string(UnscrambleString(s)));
        forms.insert(std::string(s));
    }
    EXPECT_GT(forms.size(), 1u);
    // Out-of-range seeds are replaced by a random one, never written as
    // more than two digits.
    for (int seed : {-5, 49, 1000}) {
        CString s = ScrambleString("abc", seed);
        // 2 for the seed and 2 * 3 for the text; a seed written out as "1000" would make it
        // longer.
        EXPECT_EQ(8, s.GetLength());
        EXPECT_EQ("abc", std::string(UnscrambleString(s)));
    }
}

TEST(ScrambleTest, ForeignTextsGiveBytesNotFailures)
{
    // Too short, of odd length or with characters outside the alphabet: unscrambling must still
    // return, with at most four bytes.
    for (const char* text : {"", "x", "=;[]", "zzzzzzz", "-9", "K", "K7q"}) {
        CString plain = UnscrambleString(text);
        EXPECT_LE(plain.GetLength(), 4) << text;
    }
}

}  // namespace
