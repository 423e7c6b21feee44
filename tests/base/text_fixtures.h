#pragma once
// Shared pieces of the text tests: a message box that records instead of
// waiting, a language state that every test starts from and leaves behind,
// and a locale made up by the test.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/appconfig.h"
#include "base/basetexts.h"
#include "base/fileerror.h"
#include "base/language.h"
#include "tests/common/scratch_dir.h"

// Records every box shown while it lives.
class BoxCapture {
public:
    struct Box {
        std::string text;
        UINT style;
    };
    BoxCapture() : m_previous(GetMessageBoxHook())
    {
        Current() = this;
        SetMessageBoxHook(&BoxCapture::Record);
    }
    ~BoxCapture()
    {
        SetMessageBoxHook(m_previous);
        Current() = nullptr;
    }
    BoxCapture(const BoxCapture&) = delete;
    BoxCapture& operator=(const BoxCapture&) = delete;

    std::vector<Box> boxes;

private:
    static BoxCapture*& Current()
    {
        static BoxCapture* current = nullptr;
        return current;
    }
    static int Record(const CString& text, UINT style)
    {
        if (Current())
            Current()->boxes.push_back({text.GetString(), style});
        return 1;
    }
    MessageBoxHook m_previous;
};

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
// no locale, a box capture; all restored afterwards.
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
    BoxCapture box;
};
