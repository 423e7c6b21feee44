#pragma once
// The local wall clock. Dates and times ask it for "now"; tests replace it
// with a fixed clock so that "today" is known.

#include "fw/platform.h"

struct LocalDateTime {
    int year = 0;
    int month = 0;  // 1-12
    int day = 0;    // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class CClock {
public:
    virtual ~CClock() = default;
    // FALSE when the local time cannot be determined.
    virtual BOOL GetLocalNow(LocalDateTime* now) const = 0;
};

// The clock in use: the system clock unless a test installed another one.
const CClock& GetClock();
// Installs a clock (nullptr restores the system clock). The clock must stay
// alive while installed.
void SetClockForTest(const CClock* clock);

// Local calendar time of an instant in seconds since 1970-01-01 UTC; FALSE
// when the platform cannot convert it.
BOOL LocalTimeFromUnix(LONGLONG seconds, LocalDateTime* out);

// A clock that always reports the same time.
class CFixedClock : public CClock {
public:
    explicit CFixedClock(const LocalDateTime& now, BOOL ok = TRUE) : m_now(now), m_ok(ok) {}
    BOOL GetLocalNow(LocalDateTime* now) const override
    {
        if (m_ok) *now = m_now;
        return m_ok;
    }

private:
    LocalDateTime m_now;
    BOOL m_ok;
};

// Installs a clock for the lifetime of the object.
class CScopedClock {
public:
    explicit CScopedClock(const CClock& clock) { SetClockForTest(&clock); }
    ~CScopedClock() { SetClockForTest(nullptr); }
    CScopedClock(const CScopedClock&) = delete;
    CScopedClock& operator=(const CScopedClock&) = delete;
};
