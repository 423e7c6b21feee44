/*
 * Checks the byte format of CVarBuffer and what it does when room or data runs out. A buffer built
 * with TRUE writes and one built with FALSE reads; the same Serialize calls serve both directions,
 * so a reader has to make them in the writer's order. The payload holds up to 60000 bytes and
 * travels either raw, through GetData and FromBytes, or as 256-byte blocks, through ToBlocks and
 * FromBlocks. IsCut tells on either side that a value did not fit or could not be read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "store/varbuffer.h"

namespace {

// Passes the length explicitly, because the payload may contain zero bytes that would end a C
// string early.
std::string Written(const CVarBuffer& b)
{
    return std::string(reinterpret_cast<const char*>(b.GetData()), static_cast<size_t>(b.GetUsed()));
}

TEST(VarBufferKinds, EncodeAsTheFormatSays)
{
    CVarBuffer b(TRUE);
    // Nine flags take two bytes, one bit per flag with the lowest bit first: flag 0 sets bit 0 of
    // the first byte, flag 8 sets bit 0 of the second.
    int flags[9] = {1, 0, 0, 0, 0, 0, 0, 0, 1};
    b.SerializeFlags(flags, 9);
    CDate date;
    date.SetOrClear(24, 12, 2013);
    b.SerializeDate(date);
    CString empty;
    b.SerializeString(empty);
    Uni::StringArray none;
    b.SerializeStringArray(none);
    DWORD v = 0x01020304;
    b.SerializeDWord(v);
    // A stamp without a day counts as empty. It is written as eight zero bytes, and the write also
    // resets the caller's object, which is why its year is 0 afterwards.
    CTimeStamp noDay;
    noDay.m_nMonth = 5;
    noDay.m_nYear = 2020;
    noDay.m_nHour = 7;
    b.SerializeStamp(noDay);
    // Numbers go low byte first, so the year 2013 (0x07DD) appears as DD 07. The length argument
    // is needed because the literal itself contains zero bytes.
    const std::string expected("\x01\x01"
                               "\x18\x0C\xDD\x07"
                               "\x00"
                               "\x00\x00\x00\x00"
                               "\x04\x03\x02\x01"
                               "\x00\x00\x00\x00\x00\x00\x00\x00",
                               2 + 4 + 1 + 4 + 4 + 8);
    EXPECT_EQ(Written(b), expected);
    EXPECT_TRUE(noDay.IsEmpty());
    EXPECT_EQ(noDay.m_nYear, 0);
    EXPECT_EQ(b.GetBlockCount(), 1);
}

TEST(VarBufferKinds, RoundTripOfEveryKind)
{
    CVarBuffer out(TRUE);
    CString text("M\xFCller");
    Uni::StringArray list;
    list.Add("eins");
    list.Add("");
    list.Add("drei");
    int flags[100] = {};
    // A flag is stored as a single bit, so the 7 comes back as 1.
    flags[0] = flags[99] = flags[42] = 7;
    CDate date;
    date.SetOrClear(29, 2, 2024);
    CTimeStamp stamp;
    stamp.SetDWords(24 | 12 << 8 | 2025 << 16, 23 | 59 << 8 | 58 << 16);
    int n = -5;
    out.SerializeString(text);
    out.SerializeStringArray(list);
    out.SerializeFlags(flags, 100);
    out.SerializeDate(date);
    out.SerializeStamp(stamp);
    out.SerializeInt(n);
    // The payload is 7 (text) + 15 (list) + 13 (flags) + 4 (date) + 8 (stamp) + 4 (integer) = 51
    // bytes, well inside the 248 data bytes of one block.
    BYTE blocks[2 * 256];
    ASSERT_EQ(out.GetBlockCount(), 1);
    out.ToBlocks(blocks);

    CVarBuffer in(FALSE);
    in.FromBlocks(blocks, 1);
    CString text2;
    Uni::StringArray list2;
    int flags2[100];
    CDate date2;
    CTimeStamp stamp2;
    int n2 = 0;
    in.SerializeString(text2);
    in.SerializeStringArray(list2);
    in.SerializeFlags(flags2, 100);
    in.SerializeDate(date2);
    in.SerializeStamp(stamp2);
    in.SerializeInt(n2);
    EXPECT_EQ(text2, text);
    ASSERT_EQ(list2.GetSize(), 3);
    EXPECT_EQ(list2.GetAt(2), "drei");
    for (int i = 0; i < 100; ++i) EXPECT_EQ(flags2[i], (i == 0 || i == 42 || i == 99) ? 1 : 0) << i;
    EXPECT_EQ(date2, date);
    EXPECT_EQ(stamp2, stamp);
    EXPECT_EQ(n2, -5);
    // On a reader GetUsed is the position reached, so equal values show that both sides walked
    // over the same bytes.
    EXPECT_EQ(in.GetUsed(), out.GetUsed());
    EXPECT_FALSE(in.IsCut());
}

TEST(VarBufferKinds, StoredDatesOutsideTheRangeReadEmpty)
{
    // The day sits in the low byte, the month in the next one and the year in the upper half of
    // the word.
    struct Case {
        DWORD word;
        int day;
    } cases[] = {
        {24 | 13 << 8 | 2013u << 16, 0},  // month 13
        {24 | 12 << 8 | 3000u << 16, 0},  // year 3000
        {0 | 12 << 8 | 2013u << 16, 0},   // day 0
        {33 | 1 << 8 | 2013u << 16, 0},   // day 33
        {32 | 1 << 8 | 2013u << 16, 32},  // day 32 is kept as stored
        {1 | 1 << 8 | 1u << 16, 1},
    };
    for (const Case& c : cases) {
        BYTE bytes[4] = {static_cast<BYTE>(c.word), static_cast<BYTE>(c.word >> 8), static_cast<BYTE>(c.word >> 16),
                         static_cast<BYTE>(c.word >> 24)};
        CVarBuffer in(FALSE);
        in.FromBytes(bytes, 4);
        CDate date;
        // Starts from a valid date, so a read that merely left the object alone would not pass for
        // an empty result.
        date.SetOrClear(5, 5, 2005);
        in.SerializeDate(date);
        EXPECT_EQ(date.m_nDay, c.day) << std::hex << c.word;
        if (c.day == 0) {
            EXPECT_EQ(date.m_nYear, 0);
        }
    }
}

TEST(VarBufferRoom, ExactlyFullPayloadTakes242Blocks)
{
    CVarBuffer out(TRUE);
    // 59995 characters, their zero and the 4 bytes of the integer add up to exactly 60000.
    CString big(static_cast<char>('x'), 60000 - 4 - 1);
    DWORD tail = 0xA1B2C3D4;
    out.SerializeString(big);
    out.SerializeDWord(tail);
    ASSERT_EQ(out.GetUsed(), 60000);
    EXPECT_FALSE(out.IsCut());
    // Each block carries 248 data bytes behind an 8-byte header: 241 blocks hold 59768 bytes, and
    // the remaining 232 need one more.
    ASSERT_EQ(out.GetBlockCount(), 242);
    std::string blocks(242 * 256, '\0');
    out.ToBlocks(reinterpret_cast<BYTE*>(&blocks[0]));
    EXPECT_EQ(static_cast<BYTE>(blocks[241 * 256 + 2]), 242);
    EXPECT_EQ(static_cast<BYTE>(blocks[241 * 256 + 1]), 241);

    CVarBuffer in(FALSE);
    in.FromBlocks(reinterpret_cast<const BYTE*>(blocks.data()), 242);
    CString big2;
    DWORD tail2 = 0;
    in.SerializeString(big2);
    in.SerializeDWord(tail2);
    EXPECT_EQ(big2, big);
    EXPECT_EQ(tail2, tail);
}

// The mend of the room rule: after a value that does not fit, nothing is
// written, and the reader stops at the same field instead of reading later
// fields out of the wrong bytes.
TEST(VarBufferRoom, ValueThatDoesNotFitCutsThePayloadForBothSides)
{
    // Each pair overruns 60000 once the second zero is counted, for example 100 + 59951 = 60051.
    // The firsts of 247 and 743 bytes end one byte short of a block's data. In the first case the
    // short text after the big one would still fit, yet it must be left out as well.
    struct Case {
        int before;  // bytes of a first text (plus its zero)
        int big;     // length of the text that does not fit
    } cases[] = {{100, 59950}, {247, 59800}, {248 * 3 - 1, 59500}, {59990, 20}, {59997, 5}};
    for (const Case& c : cases) {
        CVarBuffer out(TRUE);
        CString first(static_cast<char>('f'), c.before - 1);
        CString big(static_cast<char>('b'), c.big);
        CString after("after");
        int number = 77;
        out.SerializeString(first);
        out.SerializeString(big);
        out.SerializeString(after);
        out.SerializeInt(number);
        EXPECT_TRUE(out.IsCut());
        ASSERT_LE(out.GetUsed(), 60000);
        const int n = out.GetBlockCount();
        std::string blocks(static_cast<size_t>(n) * 256, '\0');
        out.ToBlocks(reinterpret_cast<BYTE*>(&blocks[0]));

        CVarBuffer in(FALSE);
        in.FromBlocks(reinterpret_cast<const BYTE*>(blocks.data()), n);
        // The preset values show that a skipped read leaves its target untouched.
        CString first2, big2("keep"), after2("keep too");
        int number2 = 5;
        in.SerializeString(first2);
        in.SerializeString(big2);
        in.SerializeString(after2);
        in.SerializeInt(number2);
        EXPECT_EQ(first2, first) << c.before;
        EXPECT_EQ(big2, "keep") << c.before;
        EXPECT_EQ(after2, "keep too") << c.before;
        EXPECT_EQ(number2, 5) << c.before;
        EXPECT_TRUE(in.IsCut());
    }
}

TEST(VarBufferRoom, IntegerCrossingTheEndIsLeftOutAndKeepsItsValue)
{
    CVarBuffer out(TRUE);
    CString fill(static_cast<char>('z'), 59996 - 1);
    DWORD a = 1, b = 2;
    out.SerializeString(fill);  // 59996 bytes
    out.SerializeDWord(a);      // ends at 60000
    out.SerializeDWord(b);      // would cross
    EXPECT_EQ(out.GetUsed(), 60000);
    CVarBuffer in(FALSE);
    in.FromBytes(out.GetData(), out.GetUsed());
    CString fill2;
    DWORD a2 = 0, b2 = 99;
    in.SerializeString(fill2);
    in.SerializeDWord(a2);
    in.SerializeDWord(b2);
    EXPECT_EQ(a2, 1u);
    EXPECT_EQ(b2, 99u);
}

TEST(VarBufferUntrusted, ListCountIsBoundedByTheBytesThatRemain)
{
    // The count reads as 0x7FFFFFFF while only 4 bytes follow. Even an empty entry takes one byte,
    // so such a count cannot be true; the list ends up empty, without its old entry.
    const BYTE bytes[] = {0xFF, 0xFF, 0xFF, 0x7F, 'a', 0, 'b', 0};
    CVarBuffer in(FALSE);
    in.FromBytes(bytes, sizeof bytes);
    Uni::StringArray list;
    list.Add("old");
    in.SerializeStringArray(list);
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_TRUE(in.IsCut());
}

TEST(VarBufferUntrusted, TextWithoutZeroBeforeTheEndOfTheDataIsNotRead)
{
    std::string block(256, 'q');  // one block whose data has no zero byte
    block[0] = 1;
    block[1] = 0;
    block[2] = 1;
    CVarBuffer in(FALSE);
    in.FromBlocks(reinterpret_cast<const BYTE*>(block.data()), 1);
    CString text("kept");
    in.SerializeString(text);
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(in.IsCut());
}

TEST(VarBufferBlocks, JoiningThreeBlocksGives744BytesFromTheStart)
{
    std::string blocks(3 * 256, '\0');
    // Fills only the data part and leaves the headers zero. A header byte slipping into the joined
    // data would end the text at 248 characters instead of 743.
    for (int k = 0; k < 3; ++k) std::memset(&blocks[static_cast<size_t>(k) * 256 + 8], 'A' + k, 248);
    blocks[3 * 256 - 1] = 0;
    CVarBuffer in(FALSE);
    in.FromBlocks(reinterpret_cast<const BYTE*>(blocks.data()), 3);
    EXPECT_EQ(in.GetUsed(), 0);
    CString text;
    in.SerializeString(text);
    EXPECT_EQ(text.GetLength(), 743);
    EXPECT_EQ(text[248], 'B');
    EXPECT_EQ(in.GetUsed(), 744);
}

TEST(VarBufferBlocks, MoreBlocksThanFitJoinOnlyWhatFits)
{
    // 250 blocks carry 62000 data bytes, 2000 more than the payload can take.
    std::string blocks(250 * 256, '\x01');
    CVarBuffer in(FALSE);
    in.FromBlocks(reinterpret_cast<const BYTE*>(blocks.data()), 250);
    CString text;
    in.SerializeString(text);  // no zero within 60000 bytes
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_TRUE(in.IsCut());
}

}  // namespace
