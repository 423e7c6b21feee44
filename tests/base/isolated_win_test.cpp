// Cases that run only in a process of their own, started by
// tools/wine-isolated.sh with a screen DPI (TABULO_ISOLATED_DPI) or a user
// locale (TABULO_ISOLATED_LOCALE = language index, date format code,
// currency) that the shared Wine prefix must not get. Without those
// variables nothing is registered.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/appconfig.h"
#include "base/basetexts.h"
#include "base/dpi.h"
#include "base/language.h"
#include "base/textextent.h"
#include "base/xfont.h"

namespace {

// Has its own TestBody instead of using TEST_F, because the expected DPI is known only at run time
// and is passed in by the factory.
class IsolatedDpi : public ::testing::Test {
public:
    explicit IsolatedDpi(int dpi) : m_dpi(dpi) {}
    void TestBody() override
    {
        // Drops the DPI remembered so far, so that the next query reads this process's screen.
        ResetScreenDpiForTest();
        ASSERT_EQ(GetScreenLogPixelsY(), m_dpi);
        struct Expected {
            int dpi, reduced100, reduced90;
            LONG cx, cy;
        } table[] = {{96, 100, 90, 200, 50}, {120, 90, 72, 200, 50}, {144, 90, 60, 300, 75}};
        // Only the row for the current DPI applies. With a DPI that has no row, the checks after
        // the loop still run.
        for (const Expected& e : table) {
            if (e.dpi != m_dpi)
                continue;
            EXPECT_EQ(ReduceFontSizeForDpi(100, 90), e.reduced100);
            EXPECT_EQ(ReduceFontSizeForDpi(90, 8), e.reduced90);
            SIZE s = ScaleSizeForDpi(200, 50);
            EXPECT_EQ(s.cx, e.cx);
            EXPECT_EQ(s.cy, e.cy);
        }
        LOGFONTA lf;
        GetPointFontLogFont(&lf, 100, "Arial");
        // The size is in tenths of a point, 720 to the inch: at 96 DPI, 100 gives 13, at 144 DPI
        // 20. The minus sign asks for character height rather than cell height.
        EXPECT_EQ(lf.lfHeight, -MulDiv(m_dpi, 100, 720));
        // Paper sizes do not depend on the screen.
        SIZE line = {0, 0};
        GetTextSizeMM10(&line, "Arial", 10, FALSE, "Hello World");
        // 10 points are 3.53 mm, in tenths of a millimetre just above the lower bound. The ranges
        // must hold at every DPI.
        EXPECT_GE(line.cy, 35);
        EXPECT_LE(line.cy, 50);
        EXPECT_GE(line.cx, 150);
        EXPECT_LE(line.cx, 260);
    }

private:
    int m_dpi;
};

// Checks the detection twice: first the values read straight from the system, then what
// InitLanguage makes of them with an empty profile.
class IsolatedLocale : public ::testing::Test {
public:
    IsolatedLocale(int language, int format, std::string currency)
        : m_language(language), m_format(format), m_currency(std::move(currency)) {}
    void TestBody() override
    {
        CLocaleDefaults locale;
        ASSERT_TRUE(locale.ReadFromSystem());
        EXPECT_EQ(locale.m_nLanguage, m_language);
        EXPECT_EQ(locale.m_nDateFormat, m_format);
        EXPECT_EQ(locale.m_strCurrency, m_currency.c_str());

        CMemoryProfile profile;
        SetAppProfile(&profile);
        // Language and date format start at 0, so a different value afterwards must come from
        // InitLanguage.
        SetLanguageIndex(0);
        SetDateFormatCode(0);
        InitLanguage("lang_isolated_none_de.ini");  // no file: the language stays German
        EXPECT_EQ(GetLanguageIndex(), 0);
        EXPECT_EQ(GetDateFormatCode(), m_format);
        // The detected language is stored even though the active one stays 0. The default of -1
        // tells a missing entry from a stored 0.
        EXPECT_EQ(profile.GetProfileInt("", "Language", -1), m_language);
        EXPECT_EQ(profile.GetProfileInt("", "DateFormat", -1), m_format);
        // The profile is a local object and has to be detached before it goes out of scope. Only
        // EXPECT checks stand in between, so no early return can skip this.
        SetAppProfile(nullptr);
        SetDateFormatCode(0);
    }

private:
    int m_language, m_format;
    std::string m_currency;
};

bool RegisterIsolatedTests()
{
    if (const char* dpi = std::getenv("TABULO_ISOLATED_DPI")) {
        // atoi turns text without a number into 0, which registers a test named At0.
        int value = std::atoi(dpi);
        ::testing::RegisterTest("IsolatedDpi", ("At" + std::to_string(value)).c_str(), nullptr, nullptr,
                                __FILE__, __LINE__, [value]() -> ::testing::Test* { return new IsolatedDpi(value); });
    }
    if (const char* spec = std::getenv("TABULO_ISOLATED_LOCALE")) {
        int language = 0, format = 0;
        char currency[8] = "";
        // All three fields are required, otherwise no test is registered. "2,1,EUR" gives language
        // 2, format 1 and the test name DetectsEUR1. The width 7 leaves room for the closing null
        // in the buffer of 8.
        if (std::sscanf(spec, "%d,%d,%7s", &language, &format, currency) == 3) {
            std::string cur = currency;
            ::testing::RegisterTest("IsolatedLocale", ("Detects" + cur + std::to_string(format)).c_str(), nullptr,
                                    nullptr, __FILE__, __LINE__, [language, format, cur]() -> ::testing::Test* {
                                        // gtest calls this after the function has returned, so the
                                        // values are captured as copies. The object it returns
                                        // belongs to gtest.
                                        return new IsolatedLocale(language, format, cur);
                                    });
        }
    }
    return true;
}

// Runs the registration during static initialisation, since gtest accepts new tests only before
// RUN_ALL_TESTS. The value itself carries no information.
const bool kRegistered = RegisterIsolatedTests();

}  // namespace
