#pragma once
// CTimeOfDay (an hour and minute that may be absent) and CTimeStamp (a local
// date and time to the second, the SQL form "yyyy-mm-dd hh:mm:ss"). Neither
// has a time zone. Numbers in texts are read like atoi.

#include "fw/cstring.h"
#include "fw/platform.h"

class CTimeOfDay {
public:
    CTimeOfDay() = default;

    // Hour -1 with minute 0 is no time; otherwise hour 0-23 and minute
    // 0-59. Fails (unchanged) on anything else.
    bool Set(int hour, int minute);
    // "9", "930", "0930", "9:30", "9.30"; an empty text is no time. Fails
    // (unchanged) when the result is out of range.
    bool Parse(const CString& text);
    // "%02d:%02d", "%dh%02d" under the French language; empty for no time.
    CString Format() const;
    // The translated "%02d:%02d Uhr"; empty for no time.
    CString FormatClock() const;
    // Current local hour and minute; -1 in both when the clock fails.
    void SetNow();

    bool HasTime() const { return m_nHour >= 0; }
    // No time lies before every time.
    bool operator<(const CTimeOfDay& other) const;
    bool operator>(const CTimeOfDay& other) const { return other < *this; }

    int m_nHour = -1;
    int m_nMinute = 0;
};

class CTimeStamp {
public:
    CTimeStamp() = default;
    CTimeStamp(const CTimeStamp& other) = default;
    // Copies, then clears when the copy is not valid.
    CTimeStamp& operator=(const CTimeStamp& other);

    void Clear();
    bool IsEmpty() const { return m_nDay == 0; }
    // The empty stamp, or year 1600-3000, month 1-12, day 1-31, hour 0-23,
    // minute and second 0-59.
    bool IsValid() const;

    // "%04d-%02d-%02d %02d:%02d:%02d"; the empty stamp gives zeros.
    CString Format() const;
    // Fixed positions: "yyyy-mm-dd", "yyyy-mm-dd hh:mm" or
    // "yyyy-mm-dd hh:mm:ss" (anything behind is ignored); a year outside
    // 1-2998 in the two longer forms or an invalid result clears the stamp;
    // other lengths leave it unchanged.
    void ParseSql(const CString& text);
    // Free field widths "y-m-d[ h[:m[:s]]]"; cleared first, and cleared
    // again when the result is not valid.
    void Parse(const CString& text);
    // Local calendar time of seconds since 1970 (UTC); when the conversion
    // fails, day, month and year 0 and hour, minute and second -1.
    CTimeStamp& SetTime(LONGLONG unixSeconds);
    // day | month << 8 | year << 16 and hour | minute << 8 | second << 16,
    // zero words leave their part 0; not validated.
    void SetDWords(DWORD date, DWORD time);
    // One second earlier, borrowing through minutes, hours and days. The
    // empty stamp stays empty.
    void SubtractSecond();
    // (year - 2000) * 12 + month - 1 in bits 22-31 (years before 2000 count
    // as 2000), day in 17-21, hour 12-16, minute 6-11, second 0-5.
    DWORD GetKey() const;

    bool operator==(const CTimeStamp& other) const;
    bool operator!=(const CTimeStamp& other) const { return !(*this == other); }
    bool operator>(const CTimeStamp& other) const;
    bool operator<(const CTimeStamp& other) const { return other > *this; }

    int m_nDay = 0;
    int m_nMonth = 0;
    int m_nYear = 0;
    int m_nHour = 0;
    int m_nMinute = 0;
    int m_nSecond = 0;

private:
    // Empty and invalid stamps both become the zero stamp.
    void ClearIfInvalid();
};
