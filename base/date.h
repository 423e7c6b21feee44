#pragma once
// CDate: a calendar date of three integers, without time or time zone.
//
// A day below 1 means the date is empty. The stored day may exceed the
// length of its month (SetDWord and AddMonth store it unchecked); every read
// goes through GetDay, which reduces a day of 29 or more to the month's
// length. The calendar is the Gregorian one (1900 and 2100 have no
// 29 February); stored forms (texts, packed numbers, keys) are the same for
// every date that exists.
//
// Texts are split like CTokenizer splits them; numbers in texts are read
// like atoi. "Today" comes from the clock of base/clock.h, the date format
// code and the names from base/basetexts.h. No operation raises an error.

#include "fw/cstring.h"
#include "fw/platform.h"

class CDate {
public:
    CDate() = default;
    // Copies month and year and stores the valid day.
    CDate(const CDate& other);
    CDate& operator=(const CDate& other) = default;

    // Validating store: with a month 1-12, a day beyond the month's length
    // becomes that length; then fails (unchanged) unless day 1-31, month
    // 1-12 and year 0-2100. Years 0-50 become 2000-2050, 51-99 1951-1999.
    bool Set(int day, int month, int year);
    // Stores the values as they are when day 1-31, month 1-12 and year
    // 1-2999; otherwise clears the date.
    void SetOrClear(int day, int month, int year);
    void Clear() { m_nDay = m_nMonth = m_nYear = 0; }
    // Today's local date (0 in all fields when the clock fails); returns the
    // year.
    int SetToday();
    // day | month << 8 | year << 16; 0 or an out-of-range value clears the
    // date, a day of 0 keeps month and year in an empty date. Returns 1.
    int SetDWord(DWORD value);

    // The user's entry: free form under date format 0, else ParseByFormat.
    bool Parse(const CString& text);
    // Fields in the order of the date format; missing ones are today's.
    bool ParseByFormat(const CString& text);
    // day.month.year, the stored form of settings (see FormatDMY).
    bool ParseDotted(const CString& text);
    // "yyyymmdd" or "year-month-day"; clears the date on other texts.
    void ParseIso(const CString& text);
    // "yyyymmdd", "yyyy-mm-dd" or a "yyyy-mm-dd hh:mm:ss" stamp (time
    // ignored); any other length clears the date.
    void ParseSql(const CString& text);

    // By the date format code; empty for an empty date.
    CString Format() const;
    // "%02d.%02d.%04d" whatever the date format; empty for an empty date.
    CString FormatDMY() const;
    // Weekday, day, month name and year; empty for an empty date.
    CString FormatLong() const;

    int GetDay() const;
    int GetMonth() const { return m_nMonth; }
    int GetYear() const { return m_nYear; }
    bool IsEmpty() const { return m_nDay < 1; }
    // True for an empty date, or day 1-31, month 1-12, year 0-2100.
    bool IsValid() const;
    // year * 10000 + month * 100 + valid day; 0 when negative.
    int GetYmd() const;
    // year << 9 | (month & 15) << 5 | (stored day & 31).
    DWORD GetKey() const;
    // 0 Monday .. 6 Sunday; -1 for an empty date.
    int GetDayOfWeek() const;

    bool operator==(const CDate& other) const;
    bool operator!=(const CDate& other) const { return !(*this == other); }
    // An empty date is never before or after anything; a set date is after
    // an empty one.
    bool operator<(const CDate& other) const;
    bool operator>(const CDate& other) const;

    // Adds n days (n may be negative), rolling months and years over.
    CDate& AddDays(int n);
    // Next month (January of the next year after December); the stored day
    // stays and is reduced when read.
    void AddMonth();
    // Goes back years and months, then, when days is 1 or more, that many
    // days from the valid day; the day ends within its month.
    void Subtract(int days, int months, int years);
    // Days from earlier to this date; earlier must not lie after it.
    int DaysSince(const CDate& earlier) const;
    // Whole months between the two dates, in either order.
    int MonthsBetween(const CDate& other) const;

    static bool IsLeapYear(int year);
    // Days of a month (31 for a month outside 1-12).
    static int GetMonthLength(int month, int year);

    int m_nDay = 0;
    int m_nMonth = 0;
    int m_nYear = 0;

private:
    // The "yyyy-mm-dd" entry of Parse and ParseByFormat.
    bool ParseDashedEntry(const CString& text);
};

// Translated month name of index 0-11 (outside counts as 0).
CString GetMonthName(int monthIndex);
// Translated weekday name of 0 Monday .. 6 Sunday (outside counts as 0).
CString GetWeekdayName(int weekday);
