// The shipped per-language files against every text the program translates:
// the string table, the captions, control texts and menu texts of the
// resource scripts, and the few literals the code passes through the table.
// Each of them has a translation in each file, every key is one of them, and
// no translation loses a conversion, a mark-up tag, a placeholder, an
// accelerator or the separators the callers split at. The files are read
// through the program's own loader, so the keys are compared as the program
// will see them.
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
#include "tests/base/rc_texts.h"
#include "tests/base/text_fixtures.h"

namespace {

// Literals the code translates by their German text.
const char* const kCodeLiterals[] = {
    "Bitte geben Sie ein g\xFCltiges Datum ein.",  // the date edit's invalid-date message
};

// Resource scripts the program does not translate: the control gallery is
// a test dialog.
const char* const kUntranslatedScripts[] = {"kitgallery.rc"};

// Resource texts never shown: the titles of the container popups of the
// context and drop-down menus (only their items appear).
struct UntranslatedText {
    const char* resource;
    const char* text;
};
const UntranslatedText kUntranslatedTexts[] = {
    {"24640", "Text"},
    {"IDM_PAGE_EMPTY_OPTIONS", "Optionen"},
    {"IDM_OPTIONS_PAGE", "Optionen"},
    {"241", "Optionen"},
};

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

// The placeholders the code replaces ("[SEKUNDEN]", "[URL]"): capitals only.
// A bracketed word in other case names a button to the reader
// ("[Abbrechen]") and is translated with it.
std::map<std::string, int> Placeholders(const CString& text)
{
    std::map<std::string, int> placeholders;
    for (const auto& [token, count] : Tokens(text, '[', ']')) {
        bool capitals = true;
        for (char ch : token)
            capitals = capitals && !std::islower((unsigned char)ch);
        if (capitals)
            placeholders[token] = count;
    }
    return placeholders;
}

int CountChar(const CString& text, char ch)
{
    int n = 0;
    for (int i = 0; i < text.GetLength(); ++i)
        n += text[i] == ch;
    return n;
}

bool HasLetterOutsideTags(const std::string& text)
{
    bool inTag = false;
    for (char ch : text) {
        if (ch == '<')
            inTag = true;
        else if (ch == '>')
            inTag = false;
        else if (!inTag && std::isalpha((unsigned char)ch))
            return true;
        else if (!inTag && (unsigned char)ch >= 0xC0)
            return true;  // the code page's letters
    }
    return false;
}

bool IsUntranslated(const RcText& text)
{
    for (const UntranslatedText& u : kUntranslatedTexts)
        if (text.resource == u.resource && text.text == u.text)
            return true;
    return false;
}

struct ScriptText {
    std::string script;
    RcText rc;
    std::string Where() const { return script + ":" + std::to_string(rc.line); }
};

// The texts of the scripts the program's resource script includes, itself
// first; the scripts of kUntranslatedScripts are left out.
bool ReadProgramRcTexts(const std::string& resDir, std::vector<ScriptText>& texts, std::string& error)
{
    std::vector<std::string> pending{"tabulo3.rc"};
    std::set<std::string> seen;
    while (!pending.empty()) {
        const std::string name = pending.front();
        pending.erase(pending.begin());
        bool skipped = !seen.insert(name).second;
        for (const char* untranslated : kUntranslatedScripts)
            skipped = skipped || name == untranslated;
        if (skipped)
            continue;
        const std::string path = resDir + "/" + name;
        const std::string script = ReadFileBytes(path.c_str());
        if (script.empty()) {
            error = path + ": missing or empty";
            return false;
        }
        std::vector<RcText> own;
        if (!ReadRcTexts(script, own, error)) {
            error = name + ": " + error;
            return false;
        }
        for (const RcText& text : own)
            texts.push_back({name, text});
        for (const std::string& include : RcIncludes(script))
            pending.push_back(include);
    }
    return true;
}

// The row Lookup decides by: the first one equal ignoring case, or -1.
INT_PTR FindRow(const CStringArray& keys, const char* text)
{
    for (INT_PTR row = 0; row < keys.GetSize(); ++row)
        if (keys.GetAt(row).CompareNoCase(text) == 0)
            return row;
    return -1;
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
        std::string error;
        ASSERT_TRUE(ReadProgramRcTexts(m_root + "/res", m_scriptTexts, error)) << error;
        for (const ScriptText& text : m_scriptTexts) {
            const bool shown = text.rc.kind == rcString || HasLetterOutsideTags(text.rc.text);
            if (shown && !IsUntranslated(text.rc))
                m_shown.push_back(text);
        }
        ASSERT_GT(m_shown.size(), 20u);
    }
    // Loads the file of language through the per-language name rewrite.
    bool Load(int language)
    {
        SetLanguageIndex(language);
        const CString name = (m_root + "/res/runtime/lang_tabulo3_de.ini").c_str();
        return CLanguageTable::GetInstance().Load(name);
    }
    std::string Code(int language) const { return GetLanguageCode(language).GetString(); }
    // The translation the program shows for german, or null when the file
    // has no entry or an empty one.
    static const CString* Translation(const char* german, int language)
    {
        const CLanguageTable& table = CLanguageTable::GetInstance();
        const INT_PTR row = FindRow(table.m_Columns[0], german);
        if (row < 0 || table.m_Columns[language].GetAt(row).IsEmpty())
            return nullptr;
        return &table.m_Columns[language].GetAt(row);
    }
    bool IsKnown(const CString& key) const
    {
        for (const CString& text : m_texts)
            if (key.CompareNoCase(text) == 0)
                return true;
        for (const ScriptText& text : m_shown)
            if (key.CompareNoCase(text.rc.text.c_str()) == 0)
                return true;
        for (const char* literal : kCodeLiterals)
            if (key.CompareNoCase(literal) == 0)
                return true;
        return false;
    }

    std::string m_root;
    std::vector<CString> m_texts;
    std::vector<ScriptText> m_scriptTexts;  // every text of the scripts read
    std::vector<ScriptText> m_shown;        // the ones the program translates
};

TEST_F(ShippedLanguageCoverage, EveryTableTextIsTranslated)
{
    for (int language : kShippedLanguages) {
        ASSERT_TRUE(Load(language)) << Code(language);
        const CLanguageTable& table = CLanguageTable::GetInstance();
        int missing = 0;
        for (const CString& text : m_texts) {
            const INT_PTR row = FindRow(table.m_Columns[0], text);
            if (row < 0) {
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

TEST_F(ShippedLanguageCoverage, EveryResourceAndCodeTextIsTranslated)
{
    for (int language : kShippedLanguages) {
        ASSERT_TRUE(Load(language)) << Code(language);
        for (const ScriptText& text : m_shown)
            EXPECT_TRUE(Translation(text.rc.text.c_str(), language))
                << Code(language) << ": " << text.Where() << ": no translation of \"" << text.rc.text << "\"";
        for (const char* literal : kCodeLiterals)
            EXPECT_TRUE(Translation(literal, language))
                << Code(language) << ": no translation of \"" << literal << "\"";
    }
}

// A string of a script's string table that the native copy lacks would be
// missing from the native program and from the coverage above.
TEST_F(ShippedLanguageCoverage, StringTablesOfEveryScriptAreTheLoadedTable)
{
    for (const ScriptText& text : m_scriptTexts) {
        if (text.rc.kind != rcString || text.rc.text.empty())
            continue;
        bool loaded = false;
        for (const CString& t : m_texts)
            loaded = loaded || t == text.rc.text.c_str();
        EXPECT_TRUE(loaded) << text.Where() << ": \"" << text.rc.text << "\" is not in the loaded string table";
    }
}

TEST_F(ShippedLanguageCoverage, EveryKeyIsAKnownTextAndAppearsOnce)
{
    for (int language : kShippedLanguages) {
        ASSERT_TRUE(Load(language)) << Code(language);
        const CStringArray& keys = CLanguageTable::GetInstance().m_Columns[0];
        for (INT_PTR row = 0; row < keys.GetSize(); ++row) {
            const CString& key = keys.GetAt(row);
            EXPECT_TRUE(IsKnown(key)) << Code(language) << ": stale key \"" << key.GetString() << "\"";
            // A later row with the same key is never consulted.
            EXPECT_EQ(FindRow(keys, key), row) << Code(language) << ": duplicate key \"" << key.GetString() << "\"";
        }
    }
}

// A menu item or control keeps its one accelerator, and the items of one
// popup level or one dialog keep distinct ones, German and translated.
TEST_F(ShippedLanguageCoverage, ResourceTranslationsKeepDistinctAccelerators)
{
    for (int language : kShippedLanguages) {
        ASSERT_TRUE(Load(language)) << Code(language);
        std::map<std::string, std::map<std::string, std::map<char, std::string>>> used;  // group, text, key
        for (const ScriptText& text : m_shown) {
            if (text.rc.kind == rcString)
                continue;
            const CString* translation = Translation(text.rc.text.c_str(), language);
            if (!translation)
                continue;
            const std::string german = text.rc.text;
            const std::string shown = translation->GetString();
            const std::string where = Code(language) + ": " + text.Where() + ": \"" + german + "\" -> \"" + shown + "\"";
            const std::string germanKeys = AcceleratorKeys(german);
            const std::string keys = AcceleratorKeys(shown);
            EXPECT_LE(germanKeys.size(), 1u) << where;
            EXPECT_EQ(keys.size(), germanKeys.size()) << where;
            const std::pair<std::string, std::string> sides[] = {{"de", germanKeys}, {Code(language), keys}};
            for (const auto& [side, key] : sides) {
                if (key.empty())
                    continue;
                auto& owners = used[text.rc.group][side];
                auto it = owners.find(key[0]);
                EXPECT_TRUE(it == owners.end() || it->second == german)
                    << where << ": accelerator " << key[0] << " (" << side << ") also on \"" << (it == owners.end() ? "" : it->second) << "\"";
                owners.emplace(key[0], german);
            }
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
            EXPECT_EQ(Placeholders(german), Placeholders(translation)) << where;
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

// The reader of the resource scripts: what counts as a shown text and what
// is stepped over, each case a script and the texts it must give as
// "kind group: text".
struct RcCase {
    const char* name;
    const char* script;
    std::vector<std::string> texts;
};

std::string Describe(const RcText& t)
{
    static const char* const kKinds[] = {"caption", "control", "menu", "string"};
    return std::string(kKinds[t.kind]) + " " + t.group + ": " + t.text;
}

TEST(RcTextReader, GivesTheShownTextsOnly)
{
    const RcCase cases[] = {
        {"dialog",
         "#include <commctrl.h>\n"
         "7 DIALOGEX 0, 0, 100, 50\n"
         "STYLE DS_MODALFRAME | WS_CAPTION\n"
         "CAPTION \"Symbol w\xC3\xA4hlen\"\n"
         "FONT 9, \"Segoe UI\", 400, 0, 0x1\n"
         "BEGIN\n"
         "    CONTROL \"<ctext><link>Kein Symbol</link>\", 3, \"Button\", BS_OWNERDRAW, 7, 7, 80, 14\n"
         "    CONTROL 24581, -1, \"Static\", SS_BITMAP, 14, 14, 21, 20\n"
         "    COMBOBOX 20483, 100, 42, 166, 120, CBS_DROPDOWNLIST\n"
         "    EDITTEXT 20484, 1, 1, 10, 10\n"
         "    LTEXT \"Sprache:\", -1, 44, 44, 50, 8\n"
         "    CONTROL \"Zweistufig\", 5, \"Button\", BS_AUTOCHECKBOX | WS_TABSTOP, 1, 1, 9, 9\n"
         "    DEFPUSHBUTTON \"OK\", 1, 188, 175, 50, 14\n"
         "END\n",
         {"caption 7: Symbol w\xE4hlen", "control 7: <ctext><link>Kein Symbol</link>", "control 7: Sprache:",
          "control 7: Zweistufig", "control 7: OK"}},
        {"menus with their popup levels",
         "M1 MENU\n"
         "BEGIN\n"
         "    POPUP \"&Datei\"\n"
         "    BEGIN\n"
         "        MENUITEM \"&Neu\\tStrg+N\", 1\n"
         "        MENUITEM SEPARATOR\n"
         "        POPUP \"&Zuletzt\"\n"
         "        {\n"
         "            MENUITEM \"&Eins\", 2\n"
         "        }\n"
         "        MENUITEM \"&Beenden\", 3\n"
         "    END\n"
         "    POPUP \"&Hilfe\"\n"
         "    BEGIN\n"
         "        MENUITEM \"&Info\", 4\n"
         "    END\n"
         "END\n",
         {"menu M1: &Datei", "menu M1/1: &Neu\tStrg+N", "menu M1/1: &Zuletzt", "menu M1/1/2: &Eins",
          "menu M1/1: &Beenden", "menu M1: &Hilfe", "menu M1/3: &Info"}},
        {"string table with quotes and escapes",
         "STRINGTABLE\n"
         "BEGIN\n"
         "    29077, \"Ein \"\"Zitat\"\"\\nzwei\"\n"
         "    IDS_X   \"Gr\xC3\xB6sse\\t%s\"\n"
         "END\n",
         {"string : Ein \"Zitat\"\nzwei", "string : Gr\xF6sse\t%s"}},
        {"other resources, comments and preprocessor lines",
         "// \"Kommentar\"\n"
         "/* MENUITEM \"Block\" */\n"
         "#include \"shell.rc\"\n"
         "#pragma code_page(65001)\n"
         "LANGUAGE 0x07, 0x01\n"
         "1 24 \"tabulo3.manifest\"\n"
         "137 BITMAP \"bitmaps/symbols_16.bmp\"  // \"strip\"\n"
         "IDR_MAINFRAME ACCELERATORS\n"
         "BEGIN\n"
         "    \"X\", 57635, VIRTKEY, CONTROL\n"
         "END\n"
         "1 VERSIONINFO\n"
         "BEGIN\n"
         "    BLOCK \"StringFileInfo\"\n"
         "    BEGIN\n"
         "        VALUE \"FileDescription\", \"Programm\"\n"
         "    END\n"
         "END\n"
         "2 DIALOG 0, 0, 10, 10\n"
         "BEGIN\n"
         "    PUSHBUTTON \"Weiter\", 1, 1, 1, 9, 9\n"
         "END\n",
         {"control 2: Weiter"}},
    };
    for (const RcCase& c : cases) {
        std::vector<RcText> texts;
        std::string error;
        ASSERT_TRUE(ReadRcTexts(c.script, texts, error)) << c.name << ": " << error;
        std::vector<std::string> got;
        for (const RcText& t : texts)
            got.push_back(Describe(t));
        EXPECT_EQ(got, c.texts) << c.name;
    }
}

TEST(RcTextReader, RejectsWhatWindresWouldReadOtherwise)
{
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"1 DIALOG 0,0,1,1\nCAPTION \"offen\nBEGIN\nEND\n", "line 2: unterminated string"},
        {"STRINGTABLE\nBEGIN\n 1, \"a\\qb\"\nEND\n", "line 3: unsupported escape \\q"},
        {"STRINGTABLE\nBEGIN\n 1, \"Pfeil \xE2\x86\x92\"\nEND\n", "line 3: character outside Windows-1252"},
        {"M MENU\nBEGIN\n POPUP \"&Datei\"\n BEGIN\n MENUITEM \"x\", 1\nEND\n", "line 6: menu M without END"},
        {"/* offen\n\n", "line 1: unterminated comment"},
    };
    for (const auto& c : cases) {
        std::vector<RcText> texts;
        std::string error;
        EXPECT_FALSE(ReadRcTexts(c.script, texts, error)) << c.script;
        EXPECT_EQ(error.compare(0, std::strlen(c.error), c.error), 0) << c.script << " -> " << error;
    }
}

TEST(RcTextReader, IncludesAndAccelerators)
{
    EXPECT_EQ(RcIncludes("#include <winuser.h>\n#include \"resource.h\"\n  #include \"strings.rc\"\n"
                         "// #include \"old.rc\"\n#include \"shell.rc\"\r\n"),
              (std::vector<std::string>{"strings.rc", "shell.rc"}));
    const struct {
        const char* text;
        const char* keys;
    } cases[] = {
        {"&Datei", "D"},
        {"Sichern && Wiederherstellen", ""},
        {"Text kopieren", ""},
        {"&a und &b", "AB"},
        {"Ende&", ""},
        {"&&&x", "X"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AcceleratorKeys(c.text), c.keys) << c.text;
}

}  // namespace
