#pragma once
// Shared set-up of the value-type tests: a fixed "today" and the regional
// settings restored after each test.

#include <gtest/gtest.h>

#include "base/basetexts.h"
#include "base/clock.h"

// Today is Monday 14 December 2026, 09:41:07, under date format 0, German.
class RegionalTest : public ::testing::Test {
protected:
    static LocalDateTime Today()
    {
        LocalDateTime now;
        now.year = 2026;
        now.month = 12;
        now.day = 14;
        now.hour = 9;
        now.minute = 41;
        now.second = 7;
        return now;
    }

    RegionalTest() : m_clock(Today()), m_scoped(m_clock)
    {
        SetDateFormatCode(0);
        SetLanguageIndex(0);
        SetBaseTextHook(nullptr);
    }
    ~RegionalTest() override
    {
        SetDateFormatCode(0);
        SetLanguageIndex(0);
        SetBaseTextHook(nullptr);
    }

private:
    CFixedClock m_clock;
    CScopedClock m_scoped;
};
