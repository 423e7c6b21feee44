/*
 * Parses, checks, formats and compares a time of day and a local date with time. CTimeOfDay sends
 * parsed values through Set, which stores only what is in range. CTimeStamp's two text parsers
 * write the fields first and then call ClearIfInvalid, so they end with a valid or an all-zero
 * stamp. SetDWords and SetTime do not validate, and the fields are public, so other code can meet
 * values out of range; assignment clears such a stamp unless its day is 0.
 */
#include "base/timestamp.h"

#include <cstdarg>

#include "base/basetexts.h"
#include "base/clock.h"
#include "base/date.h"
#include "base/numformat.h"
#include "base/numparse.h"
#include "base/tokenizer.h"

namespace {

int Num(const CString& text) { return ParseIntPrefix(text); }

// True when format holds exactly two integer conversions ("%d" with flags,
// width and precision) and no other conversion but "%%", so that a
// translated pattern cannot read arguments that are not there.
bool IsTwoIntFormat(const CString& format)
{
    int conversions = 0;
    const char* p = format;
    while (*p) {
        if (*p++ != '%') continue;
        if (*p == '%') {
            ++p;
            continue;
        }
        while (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0') ++p;
        while (*p >= '0' && *p <= '9') ++p;
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9') ++p;
        }
        // A "*" width, a length modifier as in "%ld", a position as in "%1$d" and a "%" at the
        // very end all fail here, since each would read the arguments differently or not at all.
        if (*p != 'd' && *p != 'i') return false;
        ++p;
        ++conversions;
    }
    return conversions == 2;
}

CString FormatTwoInts(const CString& format, int a, int b)
{
    CString text;
    // The pattern was checked by IsTwoIntFormat.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    text.Format(format, a, b);
#pragma GCC diagnostic pop
    return text;
}

}  // namespace

bool CTimeOfDay::Set(int hour, int minute)
{
    if (hour == -1 && minute == 0) {
        m_nHour = -1;
        m_nMinute = 0;
        return true;
    }
    // Tested before either field is written, so a failed call leaves the old time intact.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return false;
    m_nHour = hour;
    m_nMinute = minute;
    return true;
}

bool CTimeOfDay::Parse(const CString& text)
{
    if (text.IsEmpty()) return Set(-1, 0);
    const char* separator = ":";
    // The dot counts only when there is no colon.
    if (text.Find(':') < 0 && text.Find('.') >= 0) separator = ".";
    CTokenizer parts(text, separator);
    int hour, minute;
    if (parts.m_nCount == 1) {
        int length = text.GetLength();
        // Three or four characters are hour and minute run together: "930" gives 9 and 30, "0930"
        // gives 09 and 30. Other lengths are a bare hour, so "9" is 9:00.
        if (length == 3 || length == 4) {
            hour = Num(text.Left(length - 2));
            minute = Num(text.Right(2));
        } else {
            hour = Num(text);
            minute = 0;
        }
        // Needed although Set checks too: Set would take hour -1 with minute 0 as no time, but a
        // bare "-1" has to fail.
        if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return false;
        return Set(hour, minute);
    }
    // Parts after the second are ignored, and a missing minute reads as 0: "9:" is 9:00.
    hour = Num(parts.GetItem(0));
    minute = Num(parts.GetItem(1));
    if (hour == -1) return minute == 0 && Set(-1, 0);
    return Set(hour, minute);
}

CString CTimeOfDay::Format() const
{
    CString text;
    if (!HasTime()) return text;
    if (GetLanguageIndex() == 3) {
        text.Format("%dh%02d", m_nHour, m_nMinute);
    } else {
        text.Format("%02d:%02d", m_nHour, m_nMinute);
    }
    return text;
}

CString CTimeOfDay::FormatClock() const
{
    if (!HasTime()) return CString();
    CString format = LoadBaseText(IDS_TIME_CLOCK);
    // A translation with the wrong placeholders is replaced by the German text, which is not
    // checked and must itself hold two integer conversions.
    if (!IsTwoIntFormat(format)) format = GetGermanBaseText(IDS_TIME_CLOCK);
    return FormatTwoInts(format, m_nHour, m_nMinute);
}

void CTimeOfDay::SetNow()
{
    LocalDateTime now;
    if (GetClock().GetLocalNow(&now)) {
        m_nHour = now.hour;
        m_nMinute = now.minute;
    } else {
        m_nHour = m_nMinute = -1;
    }
}

bool CTimeOfDay::operator<(const CTimeOfDay& other) const
{
    // No time needs no case of its own, because its hour -1 sorts below 0.
    if (m_nHour != other.m_nHour) return m_nHour < other.m_nHour;
    return m_nMinute < other.m_nMinute;
}

CTimeStamp& CTimeStamp::operator=(const CTimeStamp& other)
{
    m_nDay = other.m_nDay;
    m_nMonth = other.m_nMonth;
    m_nYear = other.m_nYear;
    m_nHour = other.m_nHour;
    m_nMinute = other.m_nMinute;
    m_nSecond = other.m_nSecond;
    // The copy constructor has no such check and takes over invalid fields as they are.
    if (!IsValid()) Clear();
    return *this;
}

void CTimeStamp::Clear() { m_nDay = m_nMonth = m_nYear = m_nHour = m_nMinute = m_nSecond = 0; }

bool CTimeStamp::IsValid() const
{
    // Day 0 alone marks the empty stamp; the other fields are not looked at. For other stamps the
    // day is not compared with the month, so February 31 passes.
    if (m_nDay == 0) return true;
    return m_nYear >= 1600 && m_nYear <= 3000 && m_nMonth >= 1 && m_nMonth <= 12 && m_nDay >= 1 &&
           m_nDay <= 31 && m_nHour >= 0 && m_nHour <= 23 && m_nMinute >= 0 && m_nMinute <= 59 &&
           m_nSecond >= 0 && m_nSecond <= 59;
}

void CTimeStamp::ClearIfInvalid()
{
    // Day 0 is tested separately because IsValid accepts it whatever the rest holds: "2024-05-00"
    // must end as all zeros, not keep its year and month.
    if (m_nDay == 0 || !IsValid()) Clear();
}

CString CTimeStamp::Format() const
{
    // Six fields of at most 11 characters each and five separators.
    char text[6 * 11 + 5];
    char* p = WriteDecimal(text, m_nYear, 4);
    *p++ = '-';
    p = WriteDecimal(p, m_nMonth, 2);
    *p++ = '-';
    p = WriteDecimal(p, m_nDay, 2);
    *p++ = ' ';
    p = WriteDecimal(p, m_nHour, 2);
    *p++ = ':';
    p = WriteDecimal(p, m_nMinute, 2);
    *p++ = ':';
    p = WriteDecimal(p, m_nSecond, 2);
    // No terminating NUL is written, so the length comes from the end pointer.
    return CString(text, static_cast<int>(p - text));
}

void CTimeStamp::ParseSql(const CString& text)
{
    int length = text.GetLength();
    // Lengths 11 to 15, 17 and 18 are refused before any field changes. The characters between the
    // numbers are not checked, so a "T" before the hour reads like a blank.
    if (length != 10 && length != 16 && length < 19) return;
    m_nYear = Num(text.Mid(0, 4));
    m_nMonth = Num(text.Mid(5, 2));
    m_nDay = Num(text.Mid(8, 2));
    m_nHour = m_nMinute = m_nSecond = 0;
    if (length >= 16) {
        // The narrower year range holds only with a time: "2999-01-01" is kept, "2999-01-01 00:00"
        // is cleared.
        if (m_nYear < 1 || m_nYear > 2998) {
            Clear();
            return;
        }
        m_nHour = Num(text.Mid(11, 2));
        m_nMinute = Num(text.Mid(14, 2));
        if (length >= 19) m_nSecond = Num(text.Mid(17, 2));
    }
    ClearIfInvalid();
}

void CTimeStamp::Parse(const CString& text)
{
    Clear();
    if (text.IsEmpty()) return;
    CTokenizer parts(text, " ");
    CTokenizer date(parts.GetItem(0), "-");
    // The stamp is already cleared here. A leading blank also ends up here, as it makes the first
    // item empty.
    if (date.m_nCount != 3) return;
    m_nYear = Num(date.GetItem(0));
    m_nMonth = Num(date.GetItem(1));
    m_nDay = Num(date.GetItem(2));
    if (parts.m_nCount >= 2) {
        CTokenizer time(parts.GetItem(1), ":");
        // GetItem gives an empty text for a missing part, which reads as 0: "2024-5-6 7:8" is
        // 07:08:00.
        m_nHour = Num(time.GetItem(0));
        m_nMinute = Num(time.GetItem(1));
        m_nSecond = Num(time.GetItem(2));
    }
    ClearIfInvalid();
}

CTimeStamp& CTimeStamp::SetTime(LONGLONG unixSeconds)
{
    LocalDateTime local;
    if (LocalTimeFromUnix(unixSeconds, &local)) {
        m_nDay = local.day;
        m_nMonth = local.month;
        m_nYear = local.year;
        m_nHour = local.hour;
        m_nMinute = local.minute;
        m_nSecond = local.second;
    } else {
        // Day 0 makes the failed stamp count as empty, but the -1 fields keep it unequal to a
        // cleared one.
        m_nDay = m_nMonth = m_nYear = 0;
        m_nHour = m_nMinute = m_nSecond = -1;
    }
    return *this;
}

void CTimeStamp::SetDWords(DWORD date, DWORD time)
{
    Clear();
    if (date) {
        // 0x07E80506 is day 6, month 5, year 2024; a time of 0x00090807 is 07:08:09.
        m_nDay = static_cast<int>(date & 0xFF);
        m_nMonth = static_cast<int>((date >> 8) & 0xFF);
        m_nYear = static_cast<int>(date >> 16);
    }
    if (time) {
        m_nHour = static_cast<int>(time & 0xFF);
        m_nMinute = static_cast<int>((time >> 8) & 0xFF);
        m_nSecond = static_cast<int>(time >> 16);
    }
}

void CTimeStamp::SubtractSecond()
{
    if (IsEmpty()) return;
    // Computed in 64 bits, since subtracting from the smallest int would overflow. The loops also
    // bring negative fields back into range.
    LONGLONG second = static_cast<LONGLONG>(m_nSecond) - 1;
    LONGLONG minute = m_nMinute;
    LONGLONG hour = m_nHour;
    LONGLONG days = 0;
    while (second < 0) {
        second += 60;
        --minute;
    }
    while (minute < 0) {
        minute += 60;
        --hour;
    }
    while (hour < 0) {
        hour += 24;
        ++days;
    }
    m_nSecond = static_cast<int>(second);
    m_nMinute = static_cast<int>(minute);
    m_nHour = static_cast<int>(hour);
    if (days == 0) return;
    // The stamp's own fields are borrowed from directly: a stamp may lie
    // outside the years a CDate accepts.
    int month = m_nMonth;
    int year = m_nYear;
    int length = CDate::GetMonthLength(month, year);
    // An overlong day is first cut to the month's length, then the borrowed days come off.
    // 2024-03-01 00:00:00 reaches day 0 here, and the loop makes it February 29, 23:59:59.
    LONGLONG day = (m_nDay > length ? length : m_nDay) - days;
    while (day < 1) {
        if (--month < 1) {
            month = 12;
            --year;
        }
        day += CDate::GetMonthLength(month, year);
    }
    m_nDay = static_cast<int>(day);
    m_nMonth = month;
    m_nYear = year;
}

DWORD CTimeStamp::GetKey() const
{
    int year = m_nYear < 2000 ? 2000 : m_nYear;
    // May 2024 gives 24 * 12 + 5 - 1 = 292. Ten bits hold months 0 to 1023, that is up to April
    // 2085; within that range a larger key of a valid, non-empty stamp means a later time.
    DWORD months = static_cast<DWORD>(year - 2000) * 12 + static_cast<DWORD>(m_nMonth) - 1;
    return (months << 22) | ((static_cast<DWORD>(m_nDay) & 31) << 17) |
           ((static_cast<DWORD>(m_nHour) & 31) << 12) | ((static_cast<DWORD>(m_nMinute) & 63) << 6) |
           (static_cast<DWORD>(m_nSecond) & 63);
}

bool CTimeStamp::operator==(const CTimeStamp& other) const
{
    return m_nYear == other.m_nYear && m_nMonth == other.m_nMonth && m_nDay == other.m_nDay &&
           m_nHour == other.m_nHour && m_nMinute == other.m_nMinute && m_nSecond == other.m_nSecond;
}

bool CTimeStamp::operator>(const CTimeStamp& other) const
{
    // Ordered from year to second, so the first difference decides. A cleared stamp, with year 0,
    // lies before every valid dated one.
    const int a[6] = {m_nYear, m_nMonth, m_nDay, m_nHour, m_nMinute, m_nSecond};
    const int b[6] = {other.m_nYear, other.m_nMonth, other.m_nDay, other.m_nHour, other.m_nMinute, other.m_nSecond};
    for (int i = 0; i < 6; ++i) {
        if (a[i] != b[i]) return a[i] > b[i];
    }
    return false;
}
