// The language files shipped beside the program: each loads, and no
// translation changes the conversions of its German text (such a row would
// be dropped at run time in favour of the German text).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/language.h"
#include "base/stringtable.h"
#include "tests/base/text_fixtures.h"

namespace {

class ShippedLanguageFiles : public LanguageState {};

TEST_F(ShippedLanguageFiles, LoadAndKeepTheConversions)
{
    const char* source = std::getenv("TABULO_SOURCE");
    if (!source)
        GTEST_SKIP() << "TABULO_SOURCE not set";
    std::string root = source;
#ifdef _WIN32
    root = "Z:" + root;
#endif
    const CString german = (root + "/res/runtime/lang_tabulo3_de.ini").c_str();
    for (int language : {1, 2, 3, 4}) {
        SetLanguageIndex(language);
        CLanguageTable& table = CLanguageTable::GetInstance();
        ASSERT_TRUE(table.Load(german)) << GetLanguageCode(language).GetString();
        ASSERT_GT(table.m_Columns[0].GetSize(), 20);
        for (INT_PTR row = 0; row < table.m_Columns[0].GetSize(); ++row) {
            const CString& key = table.m_Columns[0].GetAt(row);
            const CString& translation = table.m_Columns[language].GetAt(row);
            EXPECT_FALSE(translation.IsEmpty()) << key.GetString();
            EXPECT_TRUE(FormatSpecifiersMatch(key, translation))
                << GetLanguageCode(language).GetString() << ": " << key.GetString();
        }
        EXPECT_NE(GetTranslatedString(29022), GetTranslatedString(0));
        CString clock;
        ASSERT_TRUE(FormatTranslatedString(clock, 29020, 9, 5));
        EXPECT_NE(clock, "09:05 Uhr") << GetLanguageCode(language).GetString();
    }
}

}  // namespace
