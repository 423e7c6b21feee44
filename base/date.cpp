/*
 * Parses, formats, compares and shifts dates held as three plain integers. User entries go through
 * Parse, which hands over to ParseByFormat under a nonzero format code and to ParseDashedEntry for
 * dashed ten-character texts; accepted fields reach Set, which validates before it stores.
 * ParseSql stores through SetOrClear instead, without reducing the day or expanding the year.
 * Because a stored day can exceed its month, comparisons, texts and differences read it through
 * GetDay. Arithmetic steps month by month with GetMonthLength, after 400-year jumps that keep the
 * loops short.
 */
#include "base/date.h"

#include <climits>

#include "base/basetexts.h"
#include "base/clock.h"
#include "base/numparse.h"
#include "base/tokenizer.h"

namespace {

// Days in 400 Gregorian years: the calendar repeats after them.
const int kDaysPer400Years = 146097;

int Num(const CString& text) { return ParseIntPrefix(text); }

LocalDateTime Now()
{
    LocalDateTime now;
    // Starts again from a default value when the clock fails, so nothing half-filled reaches the
    // callers.
    if (!GetClock().GetLocalNow(&now)) now = LocalDateTime();
    return now;
}

// Stricter than Set, which takes any year from 0 to 2100: years 100-1799 are refused here, while
// 0-99 pass and get their century in Set.
bool InEntryRange(int day, int month, int year)
{
    return day >= 1 && day <= 31 && month >= 1 && month <= 12 &&
           ((year >= 1800 && year <= 2100) || (year >= 0 && year <= 99));
}

bool IsIsoDashed(const CString& text)
{
    return text.GetLength() == 10 && text[4] == '-' && text[7] == '-';
}

void StepMonthForward(int& month, int& year)
{
    if (++month > 12) {
        month = 1;
        ++year;
    }
}

void StepMonthBack(int& month, int& year)
{
    if (--month < 1) {
        month = 12;
        --year;
    }
}

// Moves a day below 1 back into a month, borrowing whole months.
void BorrowMonths(LONGLONG& day, int& month, int& year)
{
    // A 400-year jump keeps the month and the leap-year pattern, and the day stays below 1, so the
    // month loop still settles the result.
    while (day < -kDaysPer400Years) {
        day += kDaysPer400Years;
        year -= 400;
    }
    // Steps back first, then adds the length of the month just entered: day 0 of March 2024
    // becomes 29 February.
    while (day < 1) {
        StepMonthBack(month, year);
        day += CDate::GetMonthLength(month, year);
    }
}

}  // namespace

bool CDate::IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int CDate::GetMonthLength(int month, int year)
{
    static const int kLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Also covers month 0 of a cleared date, which would otherwise index before the table.
    if (month < 1 || month > 12) return 31;
    if (month == 2 && IsLeapYear(year)) return 29;
    return kLength[month - 1];
}

// Reduces the day while copying, whereas assignment keeps the stored one. After AddMonth on 31
// January 2023 the object holds day 31 and a copy 28; another AddMonth reads as 31 March on the
// object but 28 March on the copy.
CDate::CDate(const CDate& other)
    : m_nDay(other.GetDay()), m_nMonth(other.m_nMonth), m_nYear(other.m_nYear) {}

int CDate::GetDay() const
{
    // No month is shorter than 28 days, so smaller days need no lookup; 0 and negative days pass
    // through and still mean empty.
    if (m_nDay < 29) return m_nDay;
    int length = GetMonthLength(m_nMonth, m_nYear);
    return m_nDay > length ? length : m_nDay;
}

bool CDate::Set(int day, int month, int year)
{
    // The reduction comes first, so a day beyond 31 also lands on the
    // month's last day.
    if (month >= 1 && month <= 12) {
        // The length is taken before the century is added, which gives the same leap years: 24 is
        // one like 2024, and 0 like 2000.
        int length = GetMonthLength(month, year);
        if (day > length) day = length;
    }
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 0 || year > 2100) return false;
    if (year <= 50) {
        year += 2000;
    } else if (year <= 99) {
        year += 1900;
    }
    m_nDay = day;
    m_nMonth = month;
    m_nYear = year;
    return true;
}

void CDate::SetOrClear(int day, int month, int year)
{
    // A day of 31 in February is stored as it is and read as 28 or 29; year 24 stays 24.
    if (day >= 1 && day <= 31 && month >= 1 && month <= 12 && year >= 1 && year <= 2999) {
        m_nDay = day;
        m_nMonth = month;
        m_nYear = year;
    } else {
        Clear();
    }
}

int CDate::SetToday()
{
    LocalDateTime now = Now();
    m_nDay = now.day;
    m_nMonth = now.month;
    m_nYear = now.year;
    return m_nYear;
}

int CDate::SetDWord(DWORD value)
{
    DWORD day = value & 0xFF;
    DWORD month = (value >> 8) & 0xFF;
    DWORD year = value >> 16;
    // A day of 0 skips the range checks, so 0x07E80200 keeps February 2024 in an empty date, while
    // 0x07E8021F stores day 31, read as 29. The return value is 1 even when the date is cleared.
    if (value == 0 || (day != 0 && (day > 31 || month < 1 || month > 12 || year > 2100))) {
        Clear();
        return 1;
    }
    m_nDay = static_cast<int>(day);
    m_nMonth = static_cast<int>(month);
    m_nYear = static_cast<int>(year);
    return 1;
}

bool CDate::Parse(const CString& text)
{
    if (GetDateFormatCode() != 0) return ParseByFormat(text);
    // Must come before the length switch below, which has no case for ten characters.
    if (IsIsoDashed(text)) return ParseDashedEntry(text);
    const CString entry = text.Left(78);
    const LocalDateTime now = Now();

    // A range "from-to": the first date of it.
    if (entry.Find('-') >= 0) {
        CTokenizer range(entry, "-");
        if (range.m_nCount == 2) {
            CTokenizer from(range.GetItem(0), ".");
            CTokenizer to(range.GetItem(1), ".");
            bool found = false;
            int day = 0, month = 0, year = 0;
            // A complete start date wins: "24.12.2023-2.1.2024" gives 24.12.2023.
            if (from.m_nCount >= 3) {
                day = Num(from.GetItem(0));
                month = Num(from.GetItem(1));
                year = Num(from.GetItem(2));
                found = true;
            } else if (from.m_nCount == 2 && to.m_nCount >= 3) {
                day = Num(from.GetItem(0));
                month = Num(from.GetItem(1));
                year = Num(to.GetItem(2));
                // The year was borrowed from the range's end, so a range from December into
                // January starts a year earlier: "28.12-3.1.2024" gives 28.12.2023.
                if (month == 12 && Num(to.GetItem(1)) == 1) --year;
                found = true;
            }
            // Values out of range do not end the parse; the dotted branch then splits the whole
            // entry again.
            if (found && InEntryRange(day, month, year)) return Set(day, month, year);
        }
    }

    if (entry.Find('.') >= 0) {
        CTokenizer parts(entry, ".");
        int day = Num(parts.GetItem(0));
        int month = Num(parts.GetItem(1));
        int year = parts.m_nCount >= 3 ? Num(parts.GetItem(2)) : now.year;
        if (year == 0) year = now.year;
        // Expands short years before Set sees them, so this branch has its own cut: 49 becomes
        // 2049 and 50 becomes 1950.
        if (year >= 0 && year <= 49) {
            year += 2000;
        } else if (year >= 50 && year <= 99) {
            year += 1900;
        }
        // Maps 199 to 1999 and 205 to 2005. Other years still below 1000, negative ones included,
        // become the current year.
        if (year >= 190 && year <= 299) year += 1800;
        if (year < 1000) year = now.year;
        return Set(day, month, year);
    }

    int day = 0, month = now.month, year = now.year;
    // Without separators the length alone decides the split: "15" is a day of the current month,
    // "3112" a day of the current year, "311224" and "31122024" full dates. An empty entry reads
    // as day 0 and is refused.
    switch (entry.GetLength()) {
    case 0:
    case 1:
    case 2:
        day = Num(entry);
        break;
    case 4:
        day = Num(entry.Mid(0, 2));
        month = Num(entry.Mid(2, 2));
        break;
    case 6:
    case 8:
        day = Num(entry.Mid(0, 2));
        month = Num(entry.Mid(2, 2));
        year = Num(entry.Mid(4));
        break;
    default:
        return false;
    }
    // Day 32 fails the range check before Set could reduce it, but 31 February passes and becomes
    // the month's last day.
    return InEntryRange(day, month, year) && Set(day, month, year);
}

bool CDate::ParseByFormat(const CString& text)
{
    if (text.IsEmpty()) return false;
    if (IsIsoDashed(text)) return ParseDashedEntry(text);
    CString entry = text;
    int space = entry.Find(' ');
    // Cuts off a time, as in "01.02.24 10:00"; a space before index 8 stays, so "1. 2. 2024" keeps
    // its year.
    if (space >= 8) entry = entry.Left(space);

    // The separator comes from the entry, not from the format code, which decides only the field
    // order.
    const char* separator = ".";
    if (entry.Find('/') >= 0) {
        separator = "/";
    } else if (entry.Find('-') >= 0) {
        separator = "-";
    } else if (entry.Find(',') >= 0) {
        separator = ",";
    }
    CTokenizer parts(entry, separator);
    auto part = [&parts](int index, int fallback) {
        return index < parts.m_nCount ? Num(parts.GetItem(index)) : fallback;
    };
    const LocalDateTime now = Now();
    int day, month, year;
    switch (GetDateFormatCode()) {
    case 3:
    case 4:
        month = part(0, now.month);
        day = part(1, now.day);
        year = part(2, now.year);
        break;
    case 5:
        year = part(0, now.year);
        month = part(1, now.month);
        day = part(2, now.day);
        break;
    default:
        day = part(0, now.day);
        month = part(1, now.month);
        year = part(2, now.year);
        break;
    }
    // A year typed as 0 counts as missing; Set would turn it into 2000.
    if (year == 0) year = now.year;
    return InEntryRange(day, month, year) && Set(day, month, year);
}

bool CDate::ParseDotted(const CString& text)
{
    CTokenizer parts(text, ".");
    const LocalDateTime now = Now();
    int day = Num(parts.GetItem(0));
    int month = parts.m_nCount >= 2 ? Num(parts.GetItem(1)) : now.month;
    int year = parts.m_nCount >= 3 ? Num(parts.GetItem(2)) : now.year;
    return InEntryRange(day, month, year) && Set(day, month, year);
}

bool CDate::ParseDashedEntry(const CString& text)
{
    // Only an accepted entry changes the date: a rejected one must neither
    // clear it nor report the old value as the entry's.
    CTokenizer parts(text, "-");
    // Year 0 is refused here because Set would store it as 2000.
    if (parts.m_nCount != 3 || Num(parts.GetItem(0)) < 1) return false;
    return Set(Num(parts.GetItem(2)), Num(parts.GetItem(1)), Num(parts.GetItem(0)));
}

void CDate::ParseIso(const CString& text)
{
    if (text.GetLength() == 8) {
        int year = Num(text.Mid(0, 4));
        int month = Num(text.Mid(4, 2));
        int day = Num(text.Mid(6, 2));
        // Checking everything first means Set cannot refuse the values and leave the old date; it
        // only reduces the day, so "20230231" gives 28 February 2023.
        if (year >= 1901 && year <= 2100 && month >= 1 && month <= 12 && day >= 1 && day <= 31) {
            Set(day, month, year);
        } else {
            Clear();
        }
        return;
    }
    if (!text.IsEmpty()) {
        CTokenizer parts(text, "-");
        if (parts.m_nCount == 3 && Num(parts.GetItem(0)) >= 1) {
            Set(Num(parts.GetItem(2)), Num(parts.GetItem(1)), Num(parts.GetItem(0)));
            return;
        }
    }
    Clear();
}

void CDate::ParseSql(const CString& text)
{
    int length = text.GetLength();
    if (length == 8) {
        SetOrClear(Num(text.Mid(6, 2)), Num(text.Mid(4, 2)), Num(text.Mid(0, 4)));
    } else if (length == 10 || length == 19) {
        // Fields are cut at fixed positions and the separators are not checked.
        int day = Num(text.Mid(8, 2));
        if (day < 1 || day > 31) {
            Clear();
            return;
        }
        SetOrClear(day, Num(text.Mid(5, 2)), Num(text.Mid(0, 4)));
    } else {
        Clear();
    }
}

CString CDate::Format() const
{
    CString text;
    if (IsEmpty()) return text;
    int day = GetDay();
    // The field order per code matches ParseByFormat. Codes 1 and 4 put their dashes at indexes 2
    // and 5, so IsIsoDashed does not take these texts for year-first ones.
    switch (GetDateFormatCode()) {
    case 1: text.Format("%02d-%02d-%04d", day, m_nMonth, m_nYear); break;
    case 2: text.Format("%02d/%02d/%04d", day, m_nMonth, m_nYear); break;
    case 3: text.Format("%02d/%02d/%04d", m_nMonth, day, m_nYear); break;
    case 4: text.Format("%02d-%02d-%04d", m_nMonth, day, m_nYear); break;
    case 5: text.Format("%04d-%02d-%02d", m_nYear, m_nMonth, day); break;
    default: text.Format("%02d.%02d.%04d", day, m_nMonth, m_nYear); break;
    }
    return text;
}

CString CDate::FormatDMY() const
{
    CString text;
    if (!IsEmpty()) text.Format("%02d.%02d.%04d", GetDay(), m_nMonth, m_nYear);
    return text;
}

CString CDate::FormatLong() const
{
    CString text;
    if (IsEmpty()) return text;
    CString weekday = GetWeekdayName(GetDayOfWeek());
    CString month = GetMonthName(m_nMonth - 1);
    int code = GetDateFormatCode();
    // Codes 3 and 4 give "Tuesday, December 31, 2024" with English names, the others "Tuesday, 31.
    // December 2024".
    if (code == 3 || code == 4) {
        text.Format("%s, %s %d, %04d", weekday.GetString(), month.GetString(), GetDay(), m_nYear);
    } else {
        text.Format("%s, %d. %s %04d", weekday.GetString(), GetDay(), month.GetString(), m_nYear);
    }
    return text;
}

bool CDate::IsValid() const
{
    // Month and year are not looked at in an empty date. A set one can fail, since SetOrClear
    // stores years up to 2999.
    if (m_nDay < 1) return true;
    int day = GetDay();
    return day >= 1 && day <= 31 && m_nMonth >= 1 && m_nMonth <= 12 && m_nYear >= 0 && m_nYear <= 2100;
}

int CDate::GetYmd() const
{
    // Computed in 64 bits because date arithmetic can reach years whose product overflows an int;
    // from year 214749 on the result stays at INT_MAX.
    LONGLONG ymd = static_cast<LONGLONG>(m_nYear) * 10000 + static_cast<LONGLONG>(m_nMonth) * 100 + GetDay();
    if (ymd < 0) return 0;
    return ymd > INT_MAX ? INT_MAX : static_cast<int>(ymd);
}

DWORD CDate::GetKey() const
{
    // Uses the stored day, so dates equal under operator== can have different keys: day 31 stored
    // in April against day 30. 31 December 2024 gives 1036288 + 384 + 31 = 1036703.
    return (static_cast<DWORD>(m_nYear) << 9) | ((static_cast<DWORD>(m_nMonth) & 15) << 5) |
           (static_cast<DWORD>(m_nDay) & 31);
}

int CDate::GetDayOfWeek() const
{
    if (IsEmpty()) return -1;
    // Keeps y at 0 or more below, so the divisions and the remainder never see negative numbers.
    if (m_nYear < 1) return 0;
    // Days since 1 March of year 0 of the proleptic Gregorian calendar.
    LONGLONG y = m_nYear;
    int m = m_nMonth < 1 || m_nMonth > 12 ? 1 : m_nMonth;
    // Counting years from March puts the leap day last, so January and February belong to the year
    // before.
    if (m <= 2) --y;
    LONGLONG era = y / 400;
    LONGLONG yearOfEra = y - era * 400;
    // The fraction gives the days before each month counted from March: 0, 31, 61 and so on. For 1
    // January 2000, dayOfYear is 306, dayOfEra 146037 and days 730425, which ends as 5, Saturday.
    LONGLONG dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + GetDay() - 1;
    LONGLONG dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    LONGLONG days = era * kDaysPer400Years + dayOfEra;
    // 1 March of year 0 was a Wednesday (2).
    return static_cast<int>((days + 2) % 7);
}

bool CDate::operator==(const CDate& other) const
{
    // Empty dates get no special case: one that kept its month and year differs from a cleared
    // one.
    return GetDay() == other.GetDay() && m_nMonth == other.m_nMonth && m_nYear == other.m_nYear;
}

bool CDate::operator<(const CDate& other) const
{
    if (IsEmpty()) return false;
    if (other.IsEmpty()) return false;
    if (m_nYear != other.m_nYear) return m_nYear < other.m_nYear;
    if (m_nMonth != other.m_nMonth) return m_nMonth < other.m_nMonth;
    return GetDay() < other.GetDay();
}

// Not the mirror of operator<: a set date is greater than an empty one, yet the empty one is not
// less than it, so the two tests cannot be swapped.
bool CDate::operator>(const CDate& other) const
{
    if (IsEmpty()) return false;
    if (other.IsEmpty()) return true;
    if (m_nYear != other.m_nYear) return m_nYear > other.m_nYear;
    if (m_nMonth != other.m_nMonth) return m_nMonth > other.m_nMonth;
    return GetDay() > other.GetDay();
}

CDate& CDate::AddDays(int n)
{
    if (n >= 0) {
        LONGLONG day = static_cast<LONGLONG>(m_nDay) + n;
        while (day > kDaysPer400Years + 31) {
            day -= kDaysPer400Years;
            m_nYear += 400;
        }
        // Takes off the length of the month being left before stepping: 30 January 2023 plus 30
        // days is day 60, then 29 in February, then 1 March.
        while (day > GetMonthLength(m_nMonth, m_nYear)) {
            day -= GetMonthLength(m_nMonth, m_nYear);
            StepMonthForward(m_nMonth, m_nYear);
        }
        m_nDay = static_cast<int>(day);
    } else {
        LONGLONG day = static_cast<LONGLONG>(GetDay()) + n;
        BorrowMonths(day, m_nMonth, m_nYear);
        m_nDay = static_cast<int>(day);
    }
    return *this;
}

void CDate::AddMonth() { StepMonthForward(m_nMonth, m_nYear); }

void CDate::Subtract(int days, int months, int years)
{
    // Read before the month changes, so the day is reduced by the original month's length and not
    // the target's.
    const int validDay = GetDay();
    LONGLONG month = static_cast<LONGLONG>(m_nMonth) - months;
    LONGLONG year = static_cast<LONGLONG>(m_nYear) - years;
    if (month < 1) {
        // Rounds up to whole years: February 2024 less 14 months is month -12, borrow 2, so
        // December 2022.
        LONGLONG borrow = (12 - month) / 12;
        month += borrow * 12;
        year -= borrow;
    } else if (month > 12) {
        LONGLONG carry = (month - 1) / 12;
        month -= carry * 12;
        year += carry;
    }
    m_nMonth = static_cast<int>(month);
    m_nYear = static_cast<int>(year < INT_MIN ? INT_MIN : (year > INT_MAX ? INT_MAX : year));
    // Leaves the stored day alone, so a 31 moved into a shorter month is reduced only when read.
    if (days < 1) return;
    LONGLONG day = static_cast<LONGLONG>(validDay) - days;
    BorrowMonths(day, m_nMonth, m_nYear);
    // Needed when no month was borrowed: 31 March 2023 less one month and one day is day 30 in
    // February, cut to 28.
    int length = GetMonthLength(m_nMonth, m_nYear);
    m_nDay = day > length ? length : static_cast<int>(day);
}

int CDate::DaysSince(const CDate& earlier) const
{
    int month = earlier.m_nMonth;
    int year = earlier.m_nYear;
    LONGLONG sum = 0;
    while (m_nYear - static_cast<LONGLONG>(year) > 400) {
        sum += kDaysPer400Years;
        year += 400;
    }
    while (month < m_nMonth || year < m_nYear) {
        sum += GetMonthLength(month, year);
        StepMonthForward(month, year);
    }
    // Can be negative and corrects the whole months: 30 January to 1 March 2023 is 31 + 28 - 29 =
    // 30.
    sum += GetDay() - earlier.GetDay();
    if (sum > INT_MAX) return INT_MAX;
    return sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

int CDate::MonthsBetween(const CDate& other) const
{
    const CDate& later = *this > other ? *this : other;
    const CDate& earlier = *this > other ? other : *this;
    LONGLONG count = (static_cast<LONGLONG>(later.m_nYear) - earlier.m_nYear) * 12 +
                     (static_cast<LONGLONG>(later.m_nMonth) - earlier.m_nMonth);
    int laterDay = later.GetDay();
    int earlierDay = earlier.GetDay();
    if (earlierDay > laterDay) {
        // Two month ends count as a full month: 31 January to 28 February 2023 is 1, but 30
        // January to 28 February is 0.
        bool bothLast = laterDay == GetMonthLength(later.m_nMonth, later.m_nYear) &&
                        earlierDay == GetMonthLength(earlier.m_nMonth, earlier.m_nYear);
        if (!bothLast) --count;
    }
    if (count > INT_MAX) return INT_MAX;
    return count < INT_MIN ? INT_MIN : static_cast<int>(count);
}

CString GetMonthName(int monthIndex)
{
    if (monthIndex < 0 || monthIndex > 11) monthIndex = 0;
    return LoadBaseText(IDS_MONTH_FIRST + monthIndex);
}

CString GetWeekdayName(int weekday)
{
    // GetDayOfWeek's -1 for an empty date ends here as index 0.
    if (weekday < 0 || weekday > 6) weekday = 0;
    return LoadBaseText(IDS_WEEKDAY_FIRST + weekday);
}
