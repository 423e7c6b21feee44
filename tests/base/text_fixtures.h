#pragma once
// Shared pieces of the text tests: a language state that every test starts
// from and leaves behind, and a locale made up by the test.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/appconfig.h"
#include "base/basetexts.h"
#include "base/fileerror.h"
#include "base/language.h"
#include "tests/base/fake_baseservices.h"
#include "tests/common/scratch_dir.h"

class FakeLocale : public CLocaleSource {
public:
    std::map<LocaleField, std::string> texts;
    DWORD lcid = 0;

    bool GetText(LocaleField field, CString& text) override
    {
        auto it = texts.find(field);
        if (it == texts.end())
            return false;
        text = it->second.c_str();
        return true;
    }
    DWORD GetUserLcid() override { return lcid; }
};

// German, date format 0, an empty table, a memory profile named "Tabulon3",
// no locale, boxes recorded instead of shown; all restored afterwards.
class LanguageState : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset();
        SetAppProfile(&profile);
        SetLocaleSource(&locale);
    }
    void TearDown() override
    {
        SetAppProfile(nullptr);
        SetLocaleSource(nullptr);
        Reset();
    }
    static void Reset()
    {
        SetLanguageIndex(0);
        SetDateFormatCode(0);
        CLanguageTable::GetInstance().Clear();
        CLanguageTable::GetInstance().m_bLoaded = 0;
    }
    CString Section() const { return GetAppProfileSection(); }
    // Writes bytes into the scratch folder and returns the full path.
    CString WriteFile(const char* name, const std::string& bytes)
    {
        CString path = scratch.Path(name);
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return path;
    }

    ScratchDir scratch;
    CMemoryProfile profile;
    FakeLocale locale;
    FakeBaseServices box;
};
