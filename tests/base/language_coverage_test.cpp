// The shipped per-language files against the string table: every German text
// of the table has a translation in each file, every key is a table text,
// and no translation loses a conversion, a mark-up tag, a placeholder or the
// separators the callers split at. The files are read through the program's
// own loader, so the keys are compared as the program will see them.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/basetexts.h"
#include "base/charcodec.h"
#include "base/language.h"
#include "base/stringtable.h"
#include "tests/base/text_fixtures.h"

namespace {

// Keys that are no string-table text but are looked up all the same: the
// button captions of the message-box template.
const char* const kKeysFromElsewhere[] = {"OK", "Abbrechen"};

const int kShippedLanguages[] = {1, 2, 3, 4};  // nl, com, fr, es

std::string SourceRoot()
{
    const char* source = std::getenv("TABULO_SOURCE");
    if (!source)
        return std::string();
    std::string root = source;
#ifdef _WIN32
    root = "Z:" + root;
#endif
    return root;
}

// The German texts of the string table as the program loads them, each once.
std::vector<CString> StringTableTexts()
{
    std::vector<CString> texts;
    size_t count = 0;
    const NativeStringEntry* entries = GetNativeStringTable(&count);
    for (size_t i = 0; i < count; ++i) {
        CString text;
        EXPECT_TRUE(LoadStringResource(entries[i].id, text)) << entries[i].id;
        bool seen = false;
        for (const CString& t : texts)
            seen = seen || t == text;
        if (!text.IsEmpty() && !seen)
            texts.push_back(text);
    }
    return texts;
}

// Mark-up tags ("<h1>", "</red>", ...) and bracketed placeholders
// ("[SEKUNDEN]"), each with the number of its occurrences.
std::map<std::string, int> Tokens(const CString& text, char open, char close)
{
    std::map<std::string, int> tokens;
    const char* p = text.GetString();
    while ((p = std::strchr(p, open)) != nullptr) {
        const char* end = std::strchr(p + 1, close);
        if (!end)
            break;
        std::string token(p, end + 1);
        bool plain = end > p + 1;
        for (const char* q = p + 1; q < end; ++q)
            plain = plain && (std::isalnum((unsigned char)*q) || *q == '/');
        if (plain)
            ++tokens[token];
        p = end + 1;
    }
    return tokens;
}

int CountChar(const CString& text, char ch)
{
    int n = 0;
    for (int i = 0; i < text.GetLength(); ++i)
        n += text[i] == ch;
    return n;
}

class ShippedLanguageCoverage : public LanguageState {
protected:
    void SetUp() override
    {
        LanguageState::SetUp();
        m_root = SourceRoot();
        if (m_root.empty())
            GTEST_SKIP() << "TABULO_SOURCE not set";
        m_texts = StringTableTexts();
        ASSERT_GT(m_texts.size(), 200u);
    }
    // Loads the file of language through the per-language name rewrite.
    bool Load(int language)
    {
        SetLanguageIndex(language);
        const CString name = (m_root + "/res/runtime/lang_tabulo3_de.ini").c_str();
        return CLanguageTable::GetInstance().Load(name);
    }
    std::string Code(int language) const { return GetLanguageCode(language).GetString(); }

    std::string m_root;
    std::vector<CString> m_texts;
};

TEST_F(ShippedLanguageCoverage, EveryTableTextIsTranslated)
{
    for (int language : kShippedLanguages) {
        ASSERT_TRUE(Load(language)) << Code(language);
        const CLanguageTable& table = CLanguageTable::GetInstance();
        const CStringArray& keys = table.m_Columns[0];
        int missing = 0;
        for (const CString& text : m_texts) {
            // The row Lookup decides by: the first one equal ignoring case.
            INT_PTR row = 0;
            while (row < keys.GetSize() && keys.GetAt(row).CompareNoCase(text) != 0)
                ++row;
            if (row == keys.GetSize()) {
                ADD_FAILURE() << Code(language) << ": no entry for \"" << text.GetString() << "\"";
                ++missing;
                continue;
            }
            EXPECT_FALSE(table.m_Columns[language].GetAt(row).IsEmpty())
                << Code(language) << ": empty translation of \"" << text.GetString() << "\"";
        }
        EXPECT_EQ(missing, 0) << Code(language);
    }
}

TEST_F(ShippedLanguageCoverage, EveryKeyIsATableTextAndAppearsOnce)
{
    for (int language : kShippedLanguages) {
        ASSERT_TRUE(Load(language)) << Code(language);
        const CStringArray& keys = CLanguageTable::GetInstance().m_Columns[0];
        for (INT_PTR row = 0; row < keys.GetSize(); ++row) {
            const CString& key = keys.GetAt(row);
            bool known = false;
            for (const CString& text : m_texts)
                known = known || key.CompareNoCase(text) == 0;
            for (const char* other : kKeysFromElsewhere)
                known = known || key.CompareNoCase(other) == 0;
            EXPECT_TRUE(known) << Code(language) << ": stale key \"" << key.GetString() << "\"";
            // A later row with the same key is never consulted.
            for (INT_PTR before = 0; before < row; ++before)
                EXPECT_NE(keys.GetAt(before).CompareNoCase(key), 0)
                    << Code(language) << ": duplicate key \"" << key.GetString() << "\"";
        }
    }
}

TEST_F(ShippedLanguageCoverage, TranslationsKeepConversionsTagsAndSeparators)
{
    for (int language : kShippedLanguages) {
        ASSERT_TRUE(Load(language)) << Code(language);
        const CLanguageTable& table = CLanguageTable::GetInstance();
        for (INT_PTR row = 0; row < table.m_Columns[0].GetSize(); ++row) {
            const CString& german = table.m_Columns[0].GetAt(row);
            const CString& translation = table.m_Columns[language].GetAt(row);
            const std::string where = Code(language) + ": \"" + german.GetString() + "\" -> \"" + translation.GetString() + "\"";
            EXPECT_TRUE(FormatSpecifiersMatch(german, translation)) << where;
            EXPECT_EQ(Tokens(german, '<', '>'), Tokens(translation, '<', '>')) << where;
            EXPECT_EQ(Tokens(german, '[', ']'), Tokens(translation, '[', ']')) << where;
            // "title|text|link" pages and button lists; "tooltip\ncaption".
            EXPECT_EQ(CountChar(german, '|'), CountChar(translation, '|')) << where;
            EXPECT_EQ(CountChar(german, '\n'), CountChar(translation, '\n')) << where;
            EXPECT_EQ(CountChar(german, '\t'), CountChar(translation, '\t')) << where;
        }
    }
}

// The program converts the UTF-8 lines to Windows-1252; a character the code
// page lacks would turn into "?" there, and a byte-order mark is not wanted.
TEST_F(ShippedLanguageCoverage, FilesAreUtf8WithinWindows1252)
{
    for (int language : kShippedLanguages) {
        const std::string path = m_root + "/res/runtime/lang_tabulo3_" + Code(language) + ".ini";
        const std::string bytes = ReadFileBytes(path.c_str());
        ASSERT_GT(bytes.size(), 3u) << path;
        EXPECT_NE(bytes.compare(0, 3, "\xEF\xBB\xBF"), 0) << path;
        const WideBuffer wide = Utf8ToWide16(bytes.data(), bytes.size());
        int line = 1;
        for (WCHAR ch : wide) {
            EXPECT_TRUE(ch != 0xFFFD && WideCharToCp1252(ch) >= 0)
                << path << ":" << line << ": character U+" << std::hex << (unsigned)ch << std::dec;
            line += ch == '\n';
        }
    }
}

}  // namespace
