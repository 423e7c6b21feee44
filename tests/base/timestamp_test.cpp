/*
 * Exercises CTimeOfDay and CTimeStamp: parsing, formatting, comparison, packing and reading the
 * clock. The tests build a value, run one operation on it and compare mostly the formatted text,
 * so Format is part of nearly every check. Parse tests start from a value that is already set,
 * which separates input that leaves it alone from input that clears it.
 */
#include <gtest/gtest.h>

#include <climits>

#include "base/timestamp.h"
#include "tests/base/base_fixtures.h"

namespace {

// The base fixture supplies the surroundings the tests count on, such as the clock that reads
// 09:41 and the German texts.
class TimeTest : public RegionalTest {};

// Writes the fields directly and checks nothing, so a test can build stamps that are out of range.
// Such values survive as long as they are used to initialise another stamp; assigning them with =
// clears them.
CTimeStamp Stamp(int year, int month, int day, int hour, int minute, int second)
{
    CTimeStamp s;
    s.m_nYear = year;
    s.m_nMonth = month;
    s.m_nDay = day;
    s.m_nHour = hour;
    s.m_nMinute = minute;
    s.m_nSecond = second;
    return s;
}

TEST_F(TimeTest, TimeOfDayEntries)
{
    // Without a separator the digit count decides: "9" is an hour, "930" is 9 and 30, "0930" is 09
    // and 30, and five digits fail. An empty text and "-1:00" succeed and mean no time. A third
    // part, as in "7:5:33", is ignored.
    struct Case {
        const char* text;
        const char* expected;  // "fail", "" for no time, else hh:mm
    } cases[] = {
        {"9", "09:00"},
        {"930", "09:30"},
        {"0930", "09:30"},
        {"12.45", "12:45"},
        {"24:00", "fail"},
        {"", ""},
        {"12345", "fail"},
        {"-1:00", ""},
        {"-1:05", "fail"},
        {"9:", "09:00"},
        {"23:59", "23:59"},
        {"9:60", "fail"},
        {"960", "fail"},
        {"7:5:33", "07:05"},
        {"x", "00:00"},
    };
    for (const Case& c : cases) {
        CTimeOfDay time;
        // 11:11 is the marker that shows whether a failed parse touched the object.
        time.Set(11, 11);
        bool ok = time.Parse(c.text);
        std::string got = ok ? std::string(time.Format()) : "fail";
        EXPECT_EQ(c.expected, got) << c.text;
        if (!ok) {
            EXPECT_EQ("11:11", std::string(time.Format())) << c.text;
        }
    }
}

TEST_F(TimeTest, TimeOfDayFormatsAndOrder)
{
    CTimeOfDay time;
    EXPECT_EQ("", std::string(time.Format()));
    EXPECT_EQ("", std::string(time.FormatClock()));
    ASSERT_TRUE(time.Set(9, 5));
    EXPECT_EQ("09:05", std::string(time.Format()));
    EXPECT_EQ("09:05 Uhr", std::string(time.FormatClock()));
    // The language index is read when formatting, so the same object now gives the other form,
    // without a leading zero on the hour.
    SetLanguageIndex(3);
    EXPECT_EQ("9h05", std::string(time.Format()));
    EXPECT_FALSE(time.Set(-1, 3));
    EXPECT_FALSE(time.Set(24, 0));

    // An unset time sorts before midnight, so "none" and 00:00 remain different values.
    CTimeOfDay none, early, late;
    early.Set(0, 0);
    late.Set(0, 1);
    EXPECT_TRUE(none < early);
    EXPECT_TRUE(early < late);
    EXPECT_TRUE(late > early);
    EXPECT_FALSE(early < early);
}

TEST_F(TimeTest, ATranslatedClockPatternIsChecked)
{
    CTimeOfDay time;
    time.Set(18, 30);
    // Translations are looked up by the German pattern, which is therefore the key in the three
    // sets below.
    ScopedTranslations english(2, {{"%02d:%02d Uhr", "%d.%02d h"}});
    EXPECT_EQ("18.30 h", std::string(time.FormatClock()));
    // A pattern that would read a text argument falls back to the German one.
    english.Set({{"%02d:%02d Uhr", "%s %d %d"}});
    EXPECT_EQ("18:30 Uhr", std::string(time.FormatClock()));
    // Too few placeholders are refused as well, since the minutes would be lost.
    english.Set({{"%02d:%02d Uhr", "%d"}});
    EXPECT_EQ("18:30 Uhr", std::string(time.FormatClock()));
}

TEST_F(TimeTest, NowFromTheClock)
{
    CTimeOfDay time;
    time.SetNow();
    EXPECT_EQ("09:41", std::string(time.Format()));
    // This clock reports failure. SetNow must then overwrite the 09:41 from above with -1 in both
    // fields, not keep the old time.
    CFixedClock broken(LocalDateTime(), FALSE);
    CScopedClock scoped(broken);
    time.SetNow();
    EXPECT_EQ(-1, time.m_nHour);
    EXPECT_EQ(-1, time.m_nMinute);
}

TEST_F(TimeTest, StampSqlForms)
{
    // There are three outcomes. A text of a known length with valid fields is taken over, one with
    // a field out of range zeroes the whole stamp, and one cut off inside the time, such as
    // "2024-12-24 1", changes nothing. The year 2999 is refused here although assignment keeps the
    // year 3000.
    struct Case {
        const char* text;
        const char* expected;  // nullptr: unchanged
    } cases[] = {
        {"2024-12-24 18:30:05", "2024-12-24 18:30:05"},
        {"2024-12-24 18:30:05.123", "2024-12-24 18:30:05"},
        {"2024-12-24 18:30", "2024-12-24 18:30:00"},
        {"2024-12-24", "2024-12-24 00:00:00"},
        {"2024-13-01 00:00:00", "0000-00-00 00:00:00"},
        {"2999-01-01 00:00:00", "0000-00-00 00:00:00"},
        {"1599-01-01", "0000-00-00 00:00:00"},
        {"2024-12-24 24:00:00", "0000-00-00 00:00:00"},
        {"2024-12-00 10:00:00", "0000-00-00 00:00:00"},
        {"2024-12-24 1", nullptr},
        {"2024-12-24 18:30:0", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        CTimeStamp s = Stamp(2001, 2, 3, 4, 5, 6);
        s.ParseSql(c.text);
        EXPECT_EQ(c.expected ? c.expected : "2001-02-03 04:05:06", std::string(s.Format())) << c.text;
    }
}

TEST_F(TimeTest, StampFreeForm)
{
    // Here fields may have a single digit, and unlike ParseSql an empty or malformed text clears
    // the stamp.
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"2024-1-5 7:3", "2024-01-05 07:03:00"},
        {"2024-1-5", "2024-01-05 00:00:00"},
        {"2024-1-5 7:3:9", "2024-01-05 07:03:09"},
        {"24.12.2024 10:00", "0000-00-00 00:00:00"},
        {"2024-1-5-6 7:00", "0000-00-00 00:00:00"},
        {"2024-1-5 25:00", "0000-00-00 00:00:00"},
        {"", "0000-00-00 00:00:00"},
    };
    for (const Case& c : cases) {
        CTimeStamp s = Stamp(2001, 2, 3, 4, 5, 6);
        s.Parse(c.text);
        EXPECT_EQ(c.expected, std::string(s.Format())) << c.text;
    }
}

TEST_F(TimeTest, AssignmentClearsInvalidStamps)
{
    CTimeStamp s;
    s = Stamp(1599, 1, 1, 0, 0, 0);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ("0000-00-00 00:00:00", std::string(s.Format()));
    s = Stamp(3000, 12, 31, 23, 59, 59);
    EXPECT_EQ("3000-12-31 23:59:59", std::string(s.Format()));
    // One bad field is enough: minute 60 clears the date too.
    s = Stamp(2024, 1, 1, 0, 60, 0);
    EXPECT_TRUE(s.IsEmpty());
}

TEST_F(TimeTest, StampFormatPadsEveryFieldLikePrintf)
{
    // "%04d-%02d-%02d %02d:%02d:%02d" of whatever the fields hold: the zero
    // padding follows a minus sign, wider numbers keep all their digits.
    CTimeStamp failed;  // what SetTime leaves when the conversion fails
    failed.m_nHour = failed.m_nMinute = failed.m_nSecond = -1;
    // The width counts the minus sign, so -5 in four places is "-005". INT_MIN is included because
    // its positive counterpart does not fit in an int, which a formatter that simply negates would
    // get wrong.
    struct Case {
        CTimeStamp stamp;
        const char* expected;
    } cases[] = {
        {Stamp(2024, 1, 2, 3, 4, 5), "2024-01-02 03:04:05"},
        {Stamp(2024, 12, 31, 23, 59, 59), "2024-12-31 23:59:59"},
        {Stamp(7, 10, 10, 10, 10, 10), "0007-10-10 10:10:10"},
        {Stamp(987, 1, 1, 0, 0, 0), "0987-01-01 00:00:00"},
        {CTimeStamp(), "0000-00-00 00:00:00"},
        {failed, "0000-00-00 -1:-1:-1"},
        {Stamp(-5, -12, 100, 0, 7, -10), "-005--12-100 00:07:-10"},
        {Stamp(-123, 1, 1, 1, 1, 1), "-123-01-01 01:01:01"},
        {Stamp(-1234, 1, 1, 1, 1, 1), "-1234-01-01 01:01:01"},
        {Stamp(12345, 1, 1, 1, 1, 1), "12345-01-01 01:01:01"},
        {Stamp(INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MIN, INT_MAX),
         "-2147483648-2147483647--2147483648 2147483647:-2147483648:2147483647"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, std::string(c.stamp.Format())) << c.expected;
}

TEST_F(TimeTest, SubtractSecond)
{
    // The borrow has to run through as many fields as needed, up to the year. 2024 is a leap year
    // and 2100 is not, hence February 29 and 28. An empty stamp stays empty.
    struct Case {
        CTimeStamp from;
        const char* expected;
    } cases[] = {
        {Stamp(2025, 1, 1, 0, 0, 0), "2024-12-31 23:59:59"},
        {Stamp(2024, 3, 1, 0, 0, 0), "2024-02-29 23:59:59"},
        {Stamp(2100, 3, 1, 0, 0, 0), "2100-02-28 23:59:59"},
        {Stamp(2500, 1, 1, 0, 0, 0), "2499-12-31 23:59:59"},
        {Stamp(2024, 5, 6, 10, 0, 0), "2024-05-06 09:59:59"},
        {Stamp(2024, 5, 6, 10, 7, 8), "2024-05-06 10:07:07"},
        {CTimeStamp(), "0000-00-00 00:00:00"},
    };
    for (const Case& c : cases) {
        CTimeStamp s = c.from;
        s.SubtractSecond();
        EXPECT_EQ(c.expected, std::string(s.Format()));
    }
}

TEST_F(TimeTest, KeysOrderLikeTheStamps)
{
    // The key packs months since January 2000, day, hour, minute and second, with the months from
    // bit 22 up. Here (24 * 12 + 11) << 22 | 24 << 17 | 18 << 12 | 30 << 6 | 5 gives 1257318277.
    EXPECT_EQ(1257318277u, Stamp(2024, 12, 24, 18, 30, 5).GetKey());
    // Years before 2000 count as year 0, so March 1999 leaves only its month index 2.
    EXPECT_EQ(2u, Stamp(1999, 3, 1, 0, 0, 0).GetKey() >> 22);
    CTimeStamp earlier = Stamp(2030, 6, 30, 23, 59, 59), later = Stamp(2030, 7, 1, 0, 0, 0);
    EXPECT_LT(earlier.GetKey(), later.GetKey());
    EXPECT_TRUE(earlier < later);
    EXPECT_TRUE(later > earlier);
    EXPECT_FALSE(later < later);
    EXPECT_TRUE(CTimeStamp() < earlier);
}

TEST_F(TimeTest, PackedWordsAndPlatformTime)
{
    CTimeStamp s;
    // The low byte holds the day or hour, the next byte the month or minute, and the upper half
    // the year or second.
    s.SetDWords(24 | 12 << 8 | 2024 << 16, 18 | 30 << 8 | 5 << 16);
    EXPECT_EQ("2024-12-24 18:30:05", std::string(s.Format()));
    // A date of zero does not clear the time, unlike the parsers' handling of a zero day.
    s.SetDWords(0, 18);
    EXPECT_EQ("0000-00-00 18:00:00", std::string(s.Format()));

    // Local time of a known instant agrees with the platform's conversion.
    LocalDateTime local;
    // The expected fields come from the platform because local time depends on the time zone of
    // the machine.
    ASSERT_TRUE(LocalTimeFromUnix(1735000000, &local));
    s.SetTime(1735000000);
    EXPECT_EQ(local.year, s.m_nYear);
    EXPECT_EQ(local.day, s.m_nDay);
    EXPECT_EQ(local.second, s.m_nSecond);
}

}  // namespace
