/*
 * Checks how dates are entered, stored, formatted and calculated with, mostly through tables of
 * input and expected text. Many tests write the date fields raw, so a stored day may exceed its
 * month, and then look at what the reading side makes of it. Results are compared through
 * FormatDMY, whose output does not follow the date format. That format is state shared by Parse,
 * Format and FormatLong, so a test sets its code before the call. Today is 14.12.2026 here, and
 * entries that leave out parts are completed from it.
 */
#include <gtest/gtest.h>

#include "base/date.h"
#include "tests/base/base_fixtures.h"

namespace {

class DateTest : public RegionalTest {};

// Writes the fields without the checks of Set, so dates such as 31.4.2024 or 1.1.2101 can be built
// on purpose.
CDate MakeDate(int day, int month, int year)
{
    CDate date;
    date.m_nDay = day;
    date.m_nMonth = month;
    date.m_nYear = year;
    return date;
}

// "" when the parse failed, else the date as dd.mm.yyyy.
std::string ParseResult(const char* text)
{
    CDate date;
    // The word keeps a rejected text apart from a cleared date, which formats as an empty string.
    if (!date.Parse(text)) return "fail";
    return date.FormatDMY().GetString();
}

TEST_F(DateTest, LeapYearsFollowTheGregorianRule)
{
    EXPECT_TRUE(CDate::IsLeapYear(2024));
    EXPECT_TRUE(CDate::IsLeapYear(2000));
    EXPECT_FALSE(CDate::IsLeapYear(1900));
    EXPECT_FALSE(CDate::IsLeapYear(2100));
    EXPECT_FALSE(CDate::IsLeapYear(2023));
    EXPECT_EQ(28, CDate::GetMonthLength(2, 2100));
    EXPECT_EQ(29, CDate::GetMonthLength(2, 2000));

    CDate date;
    // 2100 divides by 100 but not by 400, so February has 28 days. Set still succeeds and reduces
    // the 29th.
    ASSERT_TRUE(date.Set(29, 2, 2100));
    EXPECT_EQ("28.02.2100", std::string(date.FormatDMY()));
    EXPECT_EQ("28.02.1900", ParseResult("30.2.1900"));
}

TEST_F(DateTest, SetReducesWidensAndRejects)
{
    // A day that is too large is reduced to the month's last, but day 0, a month outside 1 to 12
    // and a year outside 0 to 2100 are rejected. Years 0 to 50 become 2000 to 2050, 51 to 99
    // become 1951 to 1999, and 100 stays as it is.
    struct Case {
        int day, month, year;
        const char* expected;  // nullptr: rejected
    } cases[] = {
        {31, 4, 2024, "30.04.2024"},
        {30, 2, 2023, "28.02.2023"},
        {29, 2, 2024, "29.02.2024"},
        {45, 4, 2024, "30.04.2024"},
        {5, 6, 0, "05.06.2000"},
        {5, 6, 50, "05.06.2050"},
        {5, 6, 51, "05.06.1951"},
        {5, 6, 99, "05.06.1999"},
        {5, 6, 100, "05.06.0100"},
        {0, 6, 2024, nullptr},
        {5, 0, 2024, nullptr},
        {5, 13, 2024, nullptr},
        {5, 6, -1, nullptr},
        {5, 6, 2101, nullptr},
        {40, 13, 2024, nullptr},
    };
    for (const Case& c : cases) {
        // A known start value shows that a rejected Set changes nothing.
        CDate date = MakeDate(7, 7, 2007);
        bool ok = date.Set(c.day, c.month, c.year);
        EXPECT_EQ(c.expected != nullptr, ok) << c.day << "." << c.month << "." << c.year;
        EXPECT_EQ(std::string(c.expected ? c.expected : "07.07.2007"), std::string(date.FormatDMY()))
            << c.day << "." << c.month << "." << c.year;
    }
}

TEST_F(DateTest, StoredDayIsReducedOnReadAndOnCopy)
{
    CDate date = MakeDate(31, 1, 2025);
    date.AddMonth();
    // AddMonth moves the month and leaves the stored 31 alone; GetDay cuts it to 28 for February
    // 2025. That is why a second AddMonth gets back to the 31st.
    EXPECT_EQ(31, date.m_nDay);
    EXPECT_EQ(28, date.GetDay());
    // Copying stores the reduced day, so months added to the copy would go on from 28 and not from
    // 31.
    CDate copy(date);
    EXPECT_EQ(28, copy.m_nDay);
    date.AddMonth();
    EXPECT_EQ(31, date.GetDay());  // March again
    CDate december = MakeDate(15, 12, 2024);
    december.AddMonth();
    EXPECT_EQ("15.01.2025", std::string(december.FormatDMY()));
}

TEST_F(DateTest, FreeFormEntries)
{
    // The year 50 depends on the form: 1.1.50 gives 1950, the six digits 010150 give 2050. Eight
    // digits are read day first, so 20241224 means month 24 and fails. Of a range the first date
    // is taken, and a missing year comes from the end: 30.12 cannot follow 2.1.2025, so it falls
    // in 2024.
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"31.4.2024", "30.04.2024"},
        {"30.2.2023", "28.02.2023"},
        {"15", "15.12.2026"},
        {"15.3.", "15.03.2026"},
        {"15.3", "15.03.2026"},
        {"15.", "fail"},
        {"1.2.205", "01.02.2005"},
        {"1.2.1500", "01.02.1500"},
        {"1.2.2101", "fail"},
        {"1.1.49", "01.01.2049"},
        {"1.1.50", "01.01.1950"},
        {"1.1.0", "01.01.2026"},
        {"1.1.999", "01.01.2026"},
        {"010150", "01.01.2050"},
        {"24122024", "24.12.2024"},
        {"2412", "24.12.2026"},
        {"241", "fail"},
        {"2024-12-24", "24.12.2024"},
        {"20241224", "fail"},
        {"30.12-2.1.2025", "30.12.2024"},
        {"1.2.2024-5.2.2024", "01.02.2024"},
        {"", "fail"},
        {"abc", "fail"},
        {"0", "fail"},
        {"32.1.2024", "31.01.2024"},  // the day is reduced before the range check
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, ParseResult(c.text)) << c.text;
}

TEST_F(DateTest, FailedParseLeavesTheDateUnchanged)
{
    CDate date = MakeDate(3, 4, 2005);
    EXPECT_FALSE(date.Parse("99.99.9999"));
    EXPECT_FALSE(date.ParseDotted("x"));
    EXPECT_EQ("03.04.2005", std::string(date.FormatDMY()));
}

TEST_F(DateTest, RejectedYearMonthDayEntryIsAFailure)
{
    // Tried with a day-first and a month-first format: once the year-month-day reading is
    // rejected, no other reading of the same text may succeed.
    for (int code : {0, 3}) {
        SetDateFormatCode(code);
        for (const char* text : {"2024-13-01", "5000-12-24", "0000-12-24", "2024-00-05"}) {
            CDate date = MakeDate(3, 4, 2005);
            EXPECT_FALSE(date.Parse(text)) << text;
            EXPECT_EQ("03.04.2005", std::string(date.FormatDMY())) << text;
        }
    }
}

TEST_F(DateTest, LongTextsAreCutAndNeverOverRead)
{
    std::string text = "5.6.2024" + std::string(200, ' ');
    EXPECT_EQ("05.06.2024", ParseResult(text.c_str()));
    // 300 digits and a month too large for an int must fail instead of wrapping round to a number
    // that looks valid.
    std::string digits(300, '9');
    EXPECT_EQ("fail", ParseResult(digits.c_str()));
    EXPECT_EQ("fail", ParseResult("1.99999999999999999999.2024"));
}

TEST_F(DateTest, EntriesInTheFieldOrderOfTheDateFormat)
{
    // The format sets the order of the parts, not the separator: code 1 also takes commas and
    // dots. With code 5 a single number is the year, so 2024 gives 14.12.2024. A time after the
    // date is not taken for a year: 24.12 18:30 gets 2026. Year-month-day is understood under
    // codes 3 and 5 alike, but 13/24/2024 is not swapped to make it fit.
    struct Case {
        int code;
        const char* text;
        const char* expected;
    } cases[] = {
        {3, "12/24/2024", "24.12.2024"},
        {3, "12/24", "24.12.2026"},
        {4, "12-24-2024", "24.12.2024"},
        {5, "2024", "14.12.2024"},
        {5, "2024/3/5", "05.03.2024"},
        {1, "24-12-2024", "24.12.2024"},
        {2, "24/12/24", "24.12.2024"},
        {1, "24,12,2024", "24.12.2024"},
        {1, "24.12.2024 18:30", "24.12.2024"},
        {1, "24.12 18:30", "24.12.2026"},
        {3, "2024-12-24", "24.12.2024"},
        {5, "2024-12-24", "24.12.2024"},
        {3, "13/24/2024", "fail"},
        {3, "", "fail"},
        {2, "5/6/0", "05.06.2026"},
    };
    for (const Case& c : cases) {
        SetDateFormatCode(c.code);
        EXPECT_EQ(c.expected, ParseResult(c.text)) << c.code << " " << c.text;
    }
}

TEST_F(DateTest, DottedSettingsForm)
{
    CDate date;
    EXPECT_TRUE(date.ParseDotted("24.12.2024"));
    EXPECT_EQ("24.12.2024", std::string(date.FormatDMY()));
    // Unlike Parse, which takes the current year for 15.3., a missing year after day and month
    // gives 2000 here. A lone day still gets the current month and year.
    EXPECT_TRUE(date.ParseDotted("5.3."));
    EXPECT_EQ("05.03.2000", std::string(date.FormatDMY()));
    EXPECT_TRUE(date.ParseDotted("5"));
    EXPECT_EQ("05.12.2026", std::string(date.FormatDMY()));
    EXPECT_FALSE(date.ParseDotted("5.3.1700"));
    // Written by FormatDMY, read back whatever the date format.
    SetDateFormatCode(3);
    CDate written = MakeDate(7, 8, 1999);
    CDate read;
    EXPECT_TRUE(read.ParseDotted(written.FormatDMY()));
    EXPECT_EQ(written, read);
}

TEST_F(DateTest, IsoAndSqlForms)
{
    // The two readers differ in strictness: ParseIso takes one-digit parts, as in 2024-2-30, while
    // ParseSql clears the date on 2024-12-2. ParseSql also accepts a time after the date and
    // ignores it.
    struct Case {
        bool sql;
        const char* text;
        const char* expected;  // "" = cleared
    } cases[] = {
        {false, "20240431", "30.04.2024"},
        {false, "19001231", ""},
        {false, "20241324", ""},
        {false, "2024-12-24", "24.12.2024"},
        {false, "2024-2-30", "29.02.2024"},
        {false, "0-1-1", ""},
        {false, "2024-12", ""},
        {false, "", ""},
        {true, "20241224", "24.12.2024"},
        {true, "2024-12-24", "24.12.2024"},
        {true, "2024-12-24 18:30:05", "24.12.2024"},
        {true, "2024-12-00", ""},
        {true, "2024-12-2", ""},
        {true, "3000-01-01", ""},
        {true, "2024-04-31", "30.04.2024"},
    };
    for (const Case& c : cases) {
        // The date starts filled, so a cleared result cannot be mistaken for an untouched one.
        CDate date = MakeDate(9, 9, 2009);
        if (c.sql) {
            date.ParseSql(c.text);
        } else {
            date.ParseIso(c.text);
        }
        EXPECT_EQ(c.expected, std::string(date.FormatDMY())) << c.text;
    }
    // A rejected year-month-day keeps the previous value.
    CDate kept = MakeDate(9, 9, 2009);
    // The same month 13 without dashes, 20241324 in the table, clears the date.
    kept.ParseIso("2024-13-01");
    EXPECT_EQ("09.09.2009", std::string(kept.FormatDMY()));
}

TEST_F(DateTest, FormatsByDateFormatCode)
{
    const char* expected[] = {"05.03.2024", "05-03-2024", "05/03/2024", "03/05/2024", "03-05-2024", "2024-03-05",
                              "05.03.2024"};
    CDate date = MakeDate(5, 3, 2024);
    // The code is the index into expected; 6 gives the dotted form of code 0.
    for (int code = 0; code <= 6; ++code) {
        SetDateFormatCode(code);
        EXPECT_EQ(expected[code], std::string(date.Format())) << code;
        EXPECT_EQ("05.03.2024", std::string(date.FormatDMY()));
        EXPECT_EQ("", std::string(CDate().Format()));
    }
}

TEST_F(DateTest, LongFormWithTranslatedNames)
{
    CDate date = MakeDate(24, 12, 2024);
    EXPECT_EQ("Dienstag, 24. Dezember 2024", std::string(date.FormatLong()));
    SetDateFormatCode(3);
    EXPECT_EQ("Dienstag, Dezember 24, 2024", std::string(date.FormatLong()));
    // The German names are the keys of the translation. Januar is not among the pairs given here,
    // so it comes back untranslated.
    ScopedTranslations english(2, {{"Dienstag", "Tuesday"}, {"Dezember", "December"}});
    EXPECT_EQ("Tuesday, December 24, 2024", std::string(date.FormatLong()));
    EXPECT_EQ("Januar", std::string(GetMonthName(0)));  // no translation: German
    EXPECT_EQ("", std::string(CDate().FormatLong()));
}

TEST_F(DateTest, NamesOutOfRangeCountAsTheFirst)
{
    EXPECT_EQ("Januar", std::string(GetMonthName(12)));
    EXPECT_EQ("Januar", std::string(GetMonthName(-1)));
    EXPECT_EQ("M\xE4rz", std::string(GetMonthName(2)));
    EXPECT_EQ("Sonntag", std::string(GetWeekdayName(6)));
    EXPECT_EQ("Montag", std::string(GetWeekdayName(7)));
}

TEST_F(DateTest, DayOfWeek)
{
    // Weekdays run from 0 for Monday to 6 for Sunday. 28.2.1900 and 1.3.1900 are neighbours, 2 and
    // 3, because 1900 has no 29 February.
    struct Case {
        int day, month, year, weekday;
    } cases[] = {
        {1, 1, 2024, 0},
        {14, 12, 2026, 0},
        {24, 12, 2024, 1},
        {29, 2, 2024, 3},
        {1, 3, 1900, 3},
        {28, 2, 1900, 2},
        {1, 3, 2100, 0},
        {1, 1, 2000, 5},
        {31, 12, 1899, 6},
        {1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.weekday, MakeDate(c.day, c.month, c.year).GetDayOfWeek()) << c.day << "." << c.month << "." << c.year;
    }
    EXPECT_EQ(-1, CDate().GetDayOfWeek());
}

TEST_F(DateTest, KeysAndPackedForm)
{
    CDate date = MakeDate(24, 12, 2024);
    // The key equals 2024 * 512 + 12 * 32 + 24, so keys of valid dates sort by time. GetYmd is
    // decimal: 2024 * 10000 + 12 * 100 + 24.
    EXPECT_EQ(1036696u, date.GetKey());
    EXPECT_EQ(20241224, date.GetYmd());
    EXPECT_EQ(0, MakeDate(1, 1, -5).GetYmd());
    EXPECT_EQ(20240430, MakeDate(31, 4, 2024).GetYmd());

    CDate packed;
    // Day in the low byte, month in the next, year in the high word.
    EXPECT_EQ(1, packed.SetDWord(24 + 12 * 256 + 2024 * 65536));
    EXPECT_EQ(date, packed);
    // Values out of range clear all fields. Day 0 already means empty, so in the last row the year
    // 2101 is kept and the date still counts as empty; cleared tells the two apart by the year.
    struct Case {
        DWORD value;
        bool cleared;
    } cases[] = {
        {0, true},
        {32 + 12 * 256 + 2024 * 65536u, true},
        {24 + 13 * 256 + 2024 * 65536u, true},
        {24 + 12 * 256 + 2101 * 65536u, true},
        {0 + 12 * 256 + 2101 * 65536u, false},
    };
    for (const Case& c : cases) {
        CDate d = MakeDate(1, 1, 2001);
        d.SetDWord(c.value);
        EXPECT_TRUE(d.IsEmpty()) << c.value;
        EXPECT_EQ(c.cleared, d.m_nYear == 0) << c.value;
    }
}

TEST_F(DateTest, SetOrClearAndValidity)
{
    CDate date;
    // 31 April is accepted with the stored day left at 31. Day 32 exceeds every month, so it
    // clears the date, as does the year 3000.
    date.SetOrClear(31, 4, 2024);
    EXPECT_EQ(31, date.m_nDay);
    date.SetOrClear(32, 1, 2024);
    EXPECT_TRUE(date.IsEmpty());
    date.SetOrClear(1, 1, 3000);
    EXPECT_EQ(0, date.m_nYear);
    EXPECT_TRUE(CDate().IsValid());
    EXPECT_TRUE(MakeDate(1, 1, 2100).IsValid());
    EXPECT_FALSE(MakeDate(1, 1, 2101).IsValid());
    EXPECT_FALSE(MakeDate(1, 13, 2000).IsValid());
}

TEST_F(DateTest, Comparisons)
{
    CDate a = MakeDate(5, 3, 2024), b = MakeDate(6, 3, 2024), empty;
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b > a);
    EXPECT_FALSE(a < a);
    // A filled date is greater than an empty one, but with the empty date on the left both
    // operators give false. So a > empty does not imply empty < a, and code that orders dates has
    // to handle empty ones itself.
    EXPECT_TRUE(a > empty);
    EXPECT_FALSE(a < empty);
    EXPECT_FALSE(empty < a);
    EXPECT_FALSE(empty > a);
    // An empty date that kept month and year still counts as empty.
    CDate emptyLater = MakeDate(0, 12, 2030);
    EXPECT_TRUE(a > emptyLater);
    EXPECT_EQ(MakeDate(31, 4, 2024), MakeDate(30, 4, 2024));
    EXPECT_NE(a, b);
}

TEST_F(DateTest, AddDays)
{
    // 146097 is 400 * 365 + 97 leap days, one full Gregorian cycle, so the day and month come out
    // the same. 31.4. less one day gives the 29th because counting starts from the reduced 30th.
    // The year limit of Set does not apply: 2400 is reached.
    struct Case {
        CDate from;
        int n;
        const char* expected;
    } cases[] = {
        {MakeDate(31, 12, 2024), 1, "01.01.2025"},
        {MakeDate(1, 3, 2024), -1, "29.02.2024"},
        {MakeDate(1, 3, 2100), -1, "28.02.2100"},
        {MakeDate(28, 2, 2024), 366, "28.02.2025"},
        {MakeDate(1, 1, 2024), -366, "31.12.2022"},
        {MakeDate(1, 1, 2000), 146097, "01.01.2400"},
        {MakeDate(15, 6, 2024), 0, "15.06.2024"},
        {MakeDate(31, 4, 2024), -1, "29.04.2024"},
    };
    for (const Case& c : cases) {
        CDate date = c.from;
        date.AddDays(c.n);
        EXPECT_EQ(c.expected, std::string(date.FormatDMY())) << c.from.m_nDay << "." << c.from.m_nMonth << " " << c.n;
    }
    // Far jumps end quickly and land right.
    CDate distant = MakeDate(1, 1, 2000);
    // About 5.5 million years: stepping day by day would take very long, and the way back must
    // cancel the jump exactly.
    distant.AddDays(2000000000);
    CDate back = distant;
    back.AddDays(-2000000000);
    EXPECT_EQ("01.01.2000", std::string(back.FormatDMY()));
}

TEST_F(DateTest, AddDaysAgreesWithDaysSince)
{
    CDate start = MakeDate(17, 11, 1987);
    // The spans cross month ends, leap days and, with 40000 days from 1987, also the year 2000, so
    // both methods have to count the same calendar.
    for (int n : {0, 1, 13, 45, 365, 1000, 40000}) {
        CDate later = start;
        later.AddDays(n);
        EXPECT_EQ(n, later.DaysSince(start)) << n;
    }
    EXPECT_EQ(366, MakeDate(1, 1, 2025).DaysSince(MakeDate(1, 1, 2024)));
    EXPECT_EQ(365, MakeDate(1, 1, 2101).DaysSince(MakeDate(1, 1, 2100)));
}

TEST_F(DateTest, Subtract)
{
    // Days come off before months and years: 31.3.2024 less a day is 30.3., less a month is 30.2.,
    // reduced to the 29th. The other order would give the 28th.
    struct Case {
        CDate from;
        int days, months, years;
        const char* expected;
    } cases[] = {
        {MakeDate(15, 3, 2024), 0, 3, 0, "15.12.2023"},
        {MakeDate(15, 3, 2024), 0, 15, 0, "15.12.2022"},
        {MakeDate(15, 3, 2024), 0, 14, 0, "15.01.2023"},
        {MakeDate(1, 3, 2024), 1, 0, 0, "29.02.2024"},
        {MakeDate(31, 3, 2024), 1, 1, 0, "29.02.2024"},
        {MakeDate(10, 1, 2024), 10, 0, 1, "31.12.2022"},
        {MakeDate(31, 5, 2024), 0, 1, 0, "30.04.2024"},
    };
    for (const Case& c : cases) {
        CDate date = c.from;
        date.Subtract(c.days, c.months, c.years);
        EXPECT_EQ(c.expected, std::string(date.FormatDMY())) << c.days << " " << c.months << " " << c.years;
    }
}

TEST_F(DateTest, MonthsBetween)
{
    // Whole months count: 5.3.2024 to 4.3.2025 is one day short of twelve and gives 11. From 31.1.
    // to 29.2.2024, month end to month end, counts as one.
    struct Case {
        CDate a, b;
        int months;
    } cases[] = {
        {MakeDate(31, 1, 2024), MakeDate(29, 2, 2024), 1},
        {MakeDate(30, 1, 2023), MakeDate(28, 2, 2023), 0},
        {MakeDate(5, 3, 2024), MakeDate(5, 3, 2024), 0},
        {MakeDate(5, 3, 2024), MakeDate(4, 3, 2025), 11},
        {MakeDate(5, 3, 2024), MakeDate(5, 3, 2025), 12},
        {MakeDate(15, 6, 2024), MakeDate(1, 1, 2024), 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.months, c.a.MonthsBetween(c.b));
        // The order of the two dates does not matter; the result is not negative.
        EXPECT_EQ(c.months, c.b.MonthsBetween(c.a));
    }
}

TEST_F(DateTest, TodayFromTheClock)
{
    CDate date;
    EXPECT_EQ(2026, date.SetToday());
    EXPECT_EQ("14.12.2026", std::string(date.FormatDMY()));
    // This clock is set up to fail. SetToday then returns 0 instead of the year and empties the
    // date, so the earlier 14.12.2026 does not stay behind.
    CFixedClock broken(LocalDateTime(), FALSE);
    CScopedClock scoped(broken);
    EXPECT_EQ(0, date.SetToday());
    EXPECT_TRUE(date.IsEmpty());
}

}  // namespace
