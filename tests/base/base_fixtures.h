#pragma once
// Shared set-up of the value-type tests: a fixed "today", the regional
// settings restored after each test, and translations a test gives.

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "base/basetexts.h"
#include "base/clock.h"
#include "base/language.h"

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
    }
    ~RegionalTest() override
    {
        SetDateFormatCode(0);
        SetLanguageIndex(0);
    }

private:
    CFixedClock m_clock;
    CScopedClock m_scoped;
};

// While it lives, language is the program's and the language table holds
// the pairs last given (German text, translation); afterwards German and an
// empty table.
class ScopedTranslations {
public:
    using Pairs = std::initializer_list<std::pair<const char*, const char*>>;

    ScopedTranslations(int language, Pairs pairs) : m_nLanguage(language)
    {
        Set(pairs);
        SetLanguageIndex(language);
    }
    ~ScopedTranslations()
    {
        CLanguageTable& table = CLanguageTable::GetInstance();
        table.Clear();
        table.m_bLoaded = 0;
        SetLanguageIndex(0);
    }
    ScopedTranslations(const ScopedTranslations&) = delete;
    ScopedTranslations& operator=(const ScopedTranslations&) = delete;

    void Set(Pairs pairs)
    {
        CLanguageTable& table = CLanguageTable::GetInstance();
        table.Clear();
        for (const auto& pair : pairs) {
            table.m_Columns[0].Add(pair.first);
            for (int i = 1; i < LANGUAGE_COUNT; ++i)
                table.m_Columns[i].Add(i == m_nLanguage ? pair.second : "");
        }
        table.m_bLoaded = 1;
    }

private:
    int m_nLanguage;
};
