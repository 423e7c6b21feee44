/*
 * Pins down the byte string CString, its wide counterpart CStringW and the Windows-1252 case
 * table. Most groups compute results into a table and compare them in one loop, with a label that
 * names the failing case. Several rules recur: out-of-range positions and counts are clamped or
 * answered with -1, a null pointer counts as empty text, and bytes compare unsigned. Arguments
 * that point into the string being changed must still give the right result, so the old text has
 * to outlive the edit. Each test builds its own strings, and no state passes between tests.
 */
#include "fw/cstring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

TEST(CStringConstruct, FromPointersCharsAndNull)
{
    EXPECT_STREQ(CString().GetString(), "");
    EXPECT_STREQ(CString(static_cast<const char*>(nullptr)).GetString(), "");
    EXPECT_STREQ(CString("abc").GetString(), "abc");
    EXPECT_STREQ(CString("abcdef", 3).GetString(), "abc");
    EXPECT_STREQ(CString("abc", 0).GetString(), "");
    // A negative count is treated like zero instead of being turned into a huge unsigned length.
    EXPECT_STREQ(CString("abc", -2).GetString(), "");
    EXPECT_STREQ(CString('x', 3).GetString(), "xxx");
    EXPECT_STREQ(CString('x', 0).GetString(), "");

    CString s = "M\xFC"
                "ller";
    EXPECT_EQ(s.GetLength(), 6);
    // Where char is signed, s[1] is negative and would not equal 0xFC without the cast.
    EXPECT_EQ(static_cast<unsigned char>(s[1]), 0xFC);
    s.SetAt(0, 'K');
    EXPECT_STREQ(s, "K\xFC"
                    "ller");
    s = 'z';
    EXPECT_STREQ(s, "z");
    s.Empty();
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CStringConstruct, CopiesAreIndependent)
{
    CString a = "eins";
    CString b = a;
    b.SetAt(0, 'E');
    EXPECT_STREQ(a, "eins");
    CString c = std::move(b);
    EXPECT_STREQ(c, "Eins");
    a = a;  // self-assignment keeps the text
    EXPECT_STREQ(a, "eins");
    // The source is the second character of a's own buffer, so the text must be copied out before
    // that buffer is overwritten or freed.
    a = a.GetString() + 1;  // assigning from its own buffer
    EXPECT_STREQ(a, "ins");
}

// The result is already computed when the table is built; what names the call in the failure
// message.
struct SubstringCase {
    const char* what;
    CString result;
    const char* expected;
};

TEST(CStringSubstring, ClampsLikeMfc)
{
    const CString s = "Hallo";
    // A negative start of Mid moves to 0 without shortening the count: Mid(-2,3) gives "Hal", not
    // "H". The INT_MAX case catches a clamp that adds start and count, since 1 + 0x7fffffff
    // overflows an int.
    const SubstringCase cases[] = {
        {"Left(2)", s.Left(2), "Ha"},
        {"Left(0)", s.Left(0), ""},
        {"Left(-1)", s.Left(-1), ""},
        {"Left(99)", s.Left(99), "Hallo"},
        {"Right(2)", s.Right(2), "lo"},
        {"Right(-3)", s.Right(-3), ""},
        {"Right(99)", s.Right(99), "Hallo"},
        {"Mid(1)", s.Mid(1), "allo"},
        {"Mid(-4)", s.Mid(-4), "Hallo"},
        {"Mid(5)", s.Mid(5), ""},
        {"Mid(6)", s.Mid(6), ""},
        {"Mid(1,2)", s.Mid(1, 2), "al"},
        {"Mid(-2,3)", s.Mid(-2, 3), "Hal"},
        {"Mid(3,99)", s.Mid(3, 99), "lo"},
        {"Mid(2,-1)", s.Mid(2, -1), ""},
        {"Mid(9,2)", s.Mid(9, 2), ""},
        {"Mid(1,INT_MAX)", s.Mid(1, 0x7fffffff), "allo"},
        {"SpanIncluding", s.SpanIncluding("Hal"), "Hall"},
        {"SpanIncluding none", s.SpanIncluding("xyz"), ""},
        {"SpanExcluding", s.SpanExcluding("lo"), "Ha"},
        {"SpanExcluding none", s.SpanExcluding("xyz"), "Hallo"},
    };
    for (const SubstringCase& c : cases) EXPECT_STREQ(c.result, c.expected) << c.what;
}

struct FindCase {
    const char* what;
    int result;
    int expected;
};

TEST(CStringFind, IndexesAndOutOfRangeStarts)
{
    const CString s = "abcabc";
    // Indexes count from the start of the text, not from the search start: 'b' from 2 is found at
    // 4. A start equal to the length, 6, is valid for empty text but finds no character. The start
    // 1 << 30 must be refused before it is used to form a pointer, which would lie far outside the
    // buffer.
    const FindCase cases[] = {
        {"char", s.Find('b'), 1},
        {"char from 2", s.Find('b', 2), 4},
        {"char at start", s.Find('a', 3), 3},
        {"char missing", s.Find('z'), -1},
        {"char start -1", s.Find('a', -1), -1},
        {"char start at end", s.Find('c', 6), -1},
        {"char start past end", s.Find('c', 100), -1},
        {"high byte", CString("a\xE4"
                              "b")
                          .Find('\xE4'),
         1},
        {"text", s.Find("ca"), 2},
        {"text from 3", s.Find("bc", 3), 4},
        {"text missing", s.Find("cb"), -1},
        {"text longer than rest", s.Find("bcx", 4), -1},
        {"text start past end", s.Find("a", 7), -1},
        {"text start far past end", s.Find("a", 1 << 30), -1},
        {"text start negative", s.Find("a", -5), -1},
        {"empty text", s.Find(""), 0},
        {"empty text at end", s.Find("", 6), 6},
        {"in empty string", CString().Find("a"), -1},
        {"ReverseFind", s.ReverseFind('a'), 3},
        {"ReverseFind missing", s.ReverseFind('z'), -1},
        {"FindOneOf", s.FindOneOf("xc"), 2},
        {"FindOneOf none", s.FindOneOf("xyz"), -1},
        {"FindOneOf empty set", s.FindOneOf(""), -1},
    };
    for (const FindCase& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
}

struct ReplaceCase {
    const char* text;
    const char* from;
    const char* to;
    int count;
    const char* expected;
};

TEST(CStringEdit, ReplaceCountsNonOverlappingMatches)
{
    // The search resumes behind each replaced piece: "aaa" holds one "aa" and becomes "xa", and
    // the dashes inserted into "a-b-c" are not matched again. An empty search text matches
    // nothing, which also avoids an endless loop, and a null replacement deletes the match.
    const ReplaceCase cases[] = {
        {"a-b-c", "-", "--", 2, "a--b--c"},
        {"a--b--c", "--", "-", 2, "a-b-c"},
        {"aaaa", "aa", "b", 2, "bb"},
        {"aaa", "aa", "x", 1, "xa"},
        {"abc", "", "x", 0, "abc"},
        {"abc", "d", "x", 0, "abc"},
        {"abc", "b", "", 1, "ac"},
        {"abc", "b", nullptr, 1, "ac"},
        {"", "a", "b", 0, ""},
        {"StraSSe", "SS", "\xDF", 1, "Stra\xDF"
                                     "e"},
    };
    for (const ReplaceCase& c : cases) {
        CString s = c.text;
        EXPECT_EQ(s.Replace(c.from, c.to), c.count) << c.text << " " << c.from;
        EXPECT_STREQ(s, c.expected) << c.text << " " << c.from;
    }
}

TEST(CStringEdit, ReplaceWithArgumentsFromItself)
{
    CString s = "abab";
    // The first replacement may overwrite the very bytes that are being searched for, yet the
    // second "ab" must still be found.
    EXPECT_EQ(s.Replace(s.GetString() + 2, "x"), 2);  // "ab" taken from s itself
    EXPECT_STREQ(s, "xx");
    CString t = "ab";
    // Here the replacement is the string itself: "a" becomes the old "ab", followed by the
    // remaining "b".
    EXPECT_EQ(t.Replace("a", t.GetString()), 1);
    EXPECT_STREQ(t, "abb");
}

TEST(CStringEdit, ReplaceCharRemoveInsertDelete)
{
    CString s = "a.b.c";
    EXPECT_EQ(s.Replace('.', ','), 2);
    EXPECT_STREQ(s, "a,b,c");
    // Two commas are present, but replacing a character by itself counts as no change.
    EXPECT_EQ(s.Replace(',', ','), 0);
    EXPECT_EQ(s.Remove(','), 2);
    EXPECT_STREQ(s, "abc");
    EXPECT_EQ(s.Remove('x'), 0);

    // Each edit returns the new length and the text.
    typedef std::pair<int, std::string> Edited;
    auto insertChar = [](int index) {
        CString t = "abc";
        int n = t.Insert(index, '_');
        return Edited(n, t.GetString());
    };
    auto insertText = [](int index) {
        CString t = "abc";
        int n = t.Insert(index, "12");
        return Edited(n, t.GetString());
    };
    auto erase = [](int index, int count) {
        CString t = "abcde";
        int n = t.Delete(index, count);
        return Edited(n, t.GetString());
    };
    // Insert positions are clamped to the ends of the text. A negative Delete start moves to 0 and
    // keeps its count: from -1, two characters go, leaving "cde". A start past the end or a count
    // below one removes nothing and returns the unchanged length.
    const struct {
        const char* what;
        Edited got;
        Edited expected;
    } cases[] = {
        {"insert char at 1", insertChar(1), {4, "a_bc"}},
        {"insert char at -3", insertChar(-3), {4, "_abc"}},
        {"insert char past end", insertChar(10), {4, "abc_"}},
        {"insert text at 3", insertText(3), {5, "abc12"}},
        {"insert text at 0", insertText(0), {5, "12abc"}},
        {"insert text past end", insertText(99), {5, "abc12"}},
        {"delete 1 at 1", erase(1, 1), {4, "acde"}},
        {"delete 2 at 3", erase(3, 2), {3, "abc"}},
        {"delete past end", erase(3, 99), {3, "abc"}},
        {"delete at -1", erase(-1, 2), {3, "cde"}},
        {"delete 0", erase(1, 0), {5, "abcde"}},
        {"delete negative count", erase(1, -4), {5, "abcde"}},
        {"delete start past end", erase(7, 2), {5, "abcde"}},
    };
    // Comparing pairs also catches a returned length that does not fit the text.
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

struct TrimCase {
    const char* what;
    CString result;
    const char* expected;
};

TEST(CStringTrim, WhiteSpaceCharsAndSets)
{
    const CString s = " \t\r\n x y \v\f ";
    const CString dots = "..x.y..";
    // Trimming changes the string in place, so each case works on a temporary copy. A set is a
    // list of single characters in no particular order, and those inside the text stay: "-+x+-y-+"
    // keeps its middle "+-". An empty set trims nothing and does not fall back to white space.
    const TrimCase cases[] = {
        {"Trim", CString(s).Trim(), "x y"},
        {"TrimLeft", CString(s).TrimLeft(), "x y \v\f "},
        {"TrimRight", CString(s).TrimRight(), " \t\r\n x y"},
        {"Trim char", CString(dots).Trim('.'), "x.y"},
        {"TrimLeft char", CString(dots).TrimLeft('.'), "x.y.."},
        {"TrimRight char", CString(dots).TrimRight('.'), "..x.y"},
        {"Trim set", CString("-+x+-y-+").Trim("+-"), "x+-y"},
        {"TrimLeft set", CString("-+x-").TrimLeft("+-"), "x-"},
        {"TrimRight set", CString("-x+-").TrimRight("+-"), "-x"},
        {"Trim empty set", CString(" x ").Trim(""), " x "},
        {"all trimmed", CString("....").Trim('.'), ""},
        {"nbsp is not white space", CString("\xA0x\xA0").Trim(), "\xA0x\xA0"},
        {"high-byte set", CString("\xE4x\xE4").Trim("\xE4"), "x"},
    };
    for (const TrimCase& c : cases) EXPECT_STREQ(c.result, c.expected) << c.what;
}

// Collects tokens until Tokenize sets start to -1. That value is the end mark, and the token
// returned with it must be empty. The guard turns a start that does not advance into a test
// failure instead of a hang.
std::vector<std::string> TokensOf(const CString& s, const char* delimiters)
{
    std::vector<std::string> tokens;
    int start = 0;
    for (int guard = 0; guard < 100; ++guard) {
        CString token = s.Tokenize(delimiters, start);
        if (start == -1) {
            EXPECT_TRUE(token.IsEmpty());
            return tokens;
        }
        tokens.push_back(token.GetString());
    }
    ADD_FAILURE() << "Tokenize did not end for \"" << s.GetString() << "\"";
    return tokens;
}

TEST(CStringTokenize, SkipsRunsOfDelimitersAndEnds)
{
    typedef std::vector<std::string> V;
    EXPECT_EQ(TokensOf("a,b;c", ",;"), (V{"a", "b", "c"}));
    EXPECT_EQ(TokensOf(",,a,,b,,", ","), (V{"a", "b"}));
    EXPECT_EQ(TokensOf("abc", ","), (V{"abc"}));
    // Leading, trailing and repeated delimiters yield no empty tokens, so a text of delimiters
    // alone has none.
    EXPECT_EQ(TokensOf(",,,", ","), V{});
    EXPECT_EQ(TokensOf("", ","), V{});
    // With no delimiters, empty or null, the whole text is one token.
    EXPECT_EQ(TokensOf("a b", ""), (V{"a b"}));
    EXPECT_EQ(TokensOf("a b", nullptr), (V{"a b"}));
}

TEST(CStringTokenize, MovesStartPastTheDelimiter)
{
    const CString s = "Name=Wert;x";
    int start = 0;
    EXPECT_STREQ(s.Tokenize("=;", start), "Name");
    // "Name" ends before the '=' at index 4, so the next search starts at 5.
    EXPECT_EQ(start, 5);
    EXPECT_STREQ(s.Tokenize("=;", start), "Wert");
    EXPECT_EQ(start, 10);
    EXPECT_STREQ(s.Tokenize("=;", start), "x");
    // The last token ends at the text's length, 11, and start still moves one further. The next
    // call must therefore accept a start beyond the end and answer it with -1.
    EXPECT_EQ(start, 12);
    EXPECT_STREQ(s.Tokenize("=;", start), "");
    EXPECT_EQ(start, -1);

    start = 1000;
    EXPECT_STREQ(s.Tokenize(";", start), "");
    EXPECT_EQ(start, -1);
    start = -7;
    EXPECT_STREQ(s.Tokenize(";", start), "");
    EXPECT_EQ(start, -1);
}

TEST(CStringFormat, OutputOfAnyLength)
{
    CString s;
    // The width 5 includes the point and the decimal: 3.1 is padded to 003.1.
    s.Format("%d-%s-%05.1f-%c", 42, "x", 3.14159, 'z');
    EXPECT_STREQ(s, "42-x-003.1-z");
    // Both long long values exceed 32 bits, so an argument read too narrowly would show.
    s.Format("%lld %llu %zu", -9000000000LL, 18000000000ULL, static_cast<size_t>(7));
    EXPECT_STREQ(s, "-9000000000 18000000000 7");

    // Far longer than a small fixed buffer: 100000 characters and two brackets. The check of the
    // last three characters catches a cut-off result.
    const std::string longText(100000, 'q');
    s.Format("<%s>", longText.c_str());
    ASSERT_EQ(s.GetLength(), 100002);
    EXPECT_EQ(s.Left(3), "<qq");
    EXPECT_EQ(s.Right(3), "qq>");

    // The star takes the width from the arguments. Lengths around 256 test the place for the
    // terminator: 255 characters just fit into 256 bytes, 256 do not. The digit stands last, so
    // truncation would lose it.
    for (int width : {254, 255, 256, 257}) {
        s.Format("%*d", width, 1);
        EXPECT_EQ(s.GetLength(), width);
        EXPECT_EQ(s[width - 1], '1');
    }
    s.Format("%s", "");
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CStringFormat, AppendFormatAndOwnArguments)
{
    CString s = "n=";
    s.AppendFormat("%d", 5);
    s.AppendFormat(", %s", "m");
    EXPECT_STREQ(s, "n=5, m");
    // Both arguments point into s, so the output must be complete before the old buffer is
    // replaced.
    s.Format("[%s|%s]", s.GetString(), s.GetString());
    EXPECT_STREQ(s, "[n=5, m|n=5, m]");
    // Growing s may move its buffer while the argument still points to the old one.
    s.AppendFormat("%s", s.GetString());
    EXPECT_STREQ(s, "[n=5, m|n=5, m][n=5, m|n=5, m]");
}

TEST(CStringAppend, OperatorsAndConcatenation)
{
    CString s = "a";
    s += "b";
    s += CString("c");
    s += 'd';
    // The count limits this to "e", and the null pointer after it adds nothing.
    s.Append("ef", 1);
    s.Append(static_cast<const char*>(nullptr));
    s.AppendChar('g');
    EXPECT_STREQ(s, "abcdeg");

    const CString x = "x";
    EXPECT_STREQ(x + CString("y"), "xy");
    EXPECT_STREQ(x + "y", "xy");
    EXPECT_STREQ("y" + x, "yx");
    EXPECT_STREQ(x + 'y', "xy");
    EXPECT_STREQ('y' + x, "yx");
    EXPECT_STREQ(CString("1") + "2" + x + '3' + CString("4"), "12x34");
    EXPECT_STREQ(x, "x");
}

TEST(CStringCompare, OperatorsOrderBytesUnsigned)
{
    const CString a = "abc";
    EXPECT_TRUE(a == "abc");
    EXPECT_TRUE("abc" == a);
    EXPECT_TRUE(a == CString("abc"));
    EXPECT_TRUE(a != "abd");
    EXPECT_TRUE("abd" != a);
    EXPECT_TRUE(a < "abd");
    EXPECT_TRUE("abb" < a);
    EXPECT_TRUE(a > "ab");
    EXPECT_TRUE("abcd" > a);
    EXPECT_TRUE(a <= "abc");
    EXPECT_TRUE(a >= "abc");
    EXPECT_FALSE(a < a);
    EXPECT_TRUE(CString() == "");
    EXPECT_TRUE(CString() == static_cast<const char*>(nullptr));

    // 0xFC (u umlaut) sorts after every ASCII letter, as in strcmp.
    EXPECT_TRUE(CString("\xFC") > "z");
    // Exactly 1, -1 or 0 is expected, whereas strcmp promises only the sign.
    EXPECT_EQ(CString("\xFC").Compare("z"), 1);
    EXPECT_EQ(CString("a").Compare("b"), -1);
    EXPECT_EQ(CString("b").Compare("b"), 0);

    // The map orders its keys by operator<. With signed bytes 0xC4 would be -60 and come before
    // "a".
    std::map<CString, int> byName{{"b", 2}, {"\xC4", 3}, {"a", 1}};
    std::vector<CString> order;
    for (const auto& entry : byName) order.push_back(entry.first);
    EXPECT_EQ(order, (std::vector<CString>{"a", "b", "\xC4"}));
}

struct NoCaseCase {
    const char* a;
    const char* b;
    int expected;
};

TEST(CStringCompare, NoCaseOverWindows1252)
{
    // Case pairs compare equal, including those outside the 0x20 distance such as 0x9F and 0xFF.
    // 0xD7 and 0xF7 are 0x20 apart without being a pair, so plain offset arithmetic would wrongly
    // equate them. Folding goes to lower case: 0xE4 is 228 and comes after 'z', 122.
    const NoCaseCase cases[] = {
        {"ABC", "abc", 0},
        {"M\xDC"
         "LLER",
         "m\xFC"
         "ller",
         0},                                          // U umlaut
        {"\x8A\x8C\x8E\x9F", "\x9A\x9C\x9E\xFF", 0},  // S/OE/Z caron, Y diaeresis
        {"\xC0\xDE", "\xE0\xFE", 0},
        {"\xD7", "\xF7", -1},  // multiplication / division sign: no case
        {"\xDF", "ss", 1},     // sharp s is a letter of its own
        {"a", "B", -1},
        {"b", "A", 1},
        {"ab", "ABC", -1},
        {"\xE4", "Z", 1},  // lower-cased bytes compare unsigned
        {"", "", 0},
    };
    for (const NoCaseCase& c : cases) {
        EXPECT_EQ(CString(c.a).CompareNoCase(c.b), c.expected) << c.a << " / " << c.b;
        // Swapping the sides must exactly negate the result.
        EXPECT_EQ(CString(c.b).CompareNoCase(c.a), -c.expected) << c.b << " / " << c.a;
    }
}

TEST(CStringCase, MakeUpperLowerReverse)
{
    // The literal is split after \xDF because a hex escape takes every hex digit that follows, and
    // the 'e' would become part of it. 0xDF and 0xB5 have no upper-case partner in the code page
    // and stay as they are.
    CString s = "Stra\xDF"
                "e \xE4\xF6\xFC \xFF \xB5 \x9A";
    EXPECT_STREQ(CString(s).MakeUpper(), "STRA\xDF"
                                         "E \xC4\xD6\xDC \x9F \xB5 \x8A");
    EXPECT_STREQ(CString("\xC4\xD6\xDC \x9F \x8C \xD7").MakeLower(), "\xE4\xF6\xFC \xFF \x9C \xD7");
    EXPECT_STREQ(CString("abc").MakeReverse(), "cba");
    EXPECT_STREQ(CString().MakeReverse(), "");
}

TEST(CStringCase, TableIsConsistent)
{
    // Every byte that changes maps to a partner that maps back, and no byte
    // is both upper-cased and lower-cased.
    for (int c = 0; c < 256; ++c) {
        unsigned char b = static_cast<unsigned char>(c);
        unsigned char up = Cp1252ToUpper(b);
        unsigned char low = Cp1252ToLower(b);
        if (up != b) {
            EXPECT_EQ(Cp1252ToLower(up), b) << c;
            // A byte with an upper-case partner is itself lower case, so lowering must leave it
            // alone.
            EXPECT_EQ(low, b) << c;
        }
        if (low != b) {
            EXPECT_EQ(Cp1252ToUpper(low), b) << c;
        }
    }
    int letters = 0;
    for (int c = 0; c < 256; ++c) letters += Cp1252ToUpper(static_cast<unsigned char>(c)) != c;
    // The loop above would also accept a table that lacks pairs; the fixed total of 60 catches
    // that. 0xE0 to 0xFE are 31 bytes, less the division sign.
    EXPECT_EQ(letters, 26 + 30 + 4);  // a-z, 0xE0-0xFE minus 0xF7, four extra pairs
}

TEST(CStringBuffer, GetBufferReleaseBuffer)
{
    CString s = "abc";
    // Room for ten characters and the terminator, which strcpy fills completely. Until
    // ReleaseBuffer runs, the string does not know its new length; without an argument that call
    // finds it by the terminator.
    char* p = s.GetBuffer(10);
    EXPECT_STREQ(p, "abc");
    std::strcpy(p, "0123456789");
    s.ReleaseBuffer();
    EXPECT_STREQ(s, "0123456789");
    EXPECT_EQ(s.GetLength(), 10);

    p = s.GetBuffer(3);  // smaller than the text: text stays
    p[2] = '\0';
    s.ReleaseBuffer();
    EXPECT_STREQ(s, "01");

    p = s.GetBuffer(20);
    std::memcpy(p, "xyz", 3);
    // memcpy wrote no terminator, so the length must be given; counting could run on into older
    // bytes.
    s.ReleaseBuffer(3);
    EXPECT_STREQ(s, "xyz");

    // Unlike GetBuffer, this sets the length at once, before the characters are written.
    p = s.GetBufferSetLength(5);
    EXPECT_EQ(s.GetLength(), 5);
    std::memcpy(p, "hello", 5);
    s.ReleaseBuffer(5);
    EXPECT_STREQ(s, "hello");

    s.GetBuffer()[0] = 'j';
    s.ReleaseBuffer();
    EXPECT_STREQ(s, "jello");

    CString empty;
    // Even an empty string must hand out a terminated buffer, as ReleaseBuffer then looks for the
    // end.
    empty.GetBuffer(0);
    empty.ReleaseBuffer();
    EXPECT_TRUE(empty.IsEmpty());

    CString grown;
    // Reserves room only; the length stays zero.
    grown.Preallocate(1000);
    EXPECT_TRUE(grown.IsEmpty());
}

TEST(CStringW, Basics)
{
    // The closing 0 is needed, since the constructor without a count finds the end by it.
    const WCHAR text[] = {'G', 0xFC, 't', 'e', 0};
    CStringW w(text);
    EXPECT_EQ(w.GetLength(), 4);
    EXPECT_EQ(w[1], 0xFC);
    EXPECT_EQ(CStringW(text, 2).GetLength(), 2);
    EXPECT_TRUE(CStringW(static_cast<const WCHAR*>(nullptr)).IsEmpty());
    EXPECT_TRUE(CStringW(text, 2) == CStringW(w.GetString(), 2));
    EXPECT_TRUE(CStringW(text, 2) != w);

    CStringW v;
    v += text;
    v += CStringW(text, 1);
    v += static_cast<WCHAR>('!');
    v.Append(text, 2);
    EXPECT_EQ(v.GetLength(), 4 + 1 + 1 + 2);
    // Four characters and one more come before it, so the '!' has index 5.
    EXPECT_EQ(v[5], '!');
    const WCHAR* raw = v;
    EXPECT_EQ(raw[v.GetLength()], 0);

    WCHAR* p = v.GetBuffer(20);
    // The new terminator cuts the text from eight characters to one when the buffer is released.
    p[0] = 'X';
    p[1] = 0;
    v.ReleaseBuffer();
    EXPECT_EQ(v.GetLength(), 1);
    p = v.GetBufferSetLength(3);
    // Position 0 is left as it was; only the two added positions are written.
    p[1] = 'Y';
    p[2] = 'Z';
    v.ReleaseBuffer(3);
    EXPECT_EQ(v.GetLength(), 3);
    EXPECT_EQ(v[2], 'Z');
}

}  // namespace
