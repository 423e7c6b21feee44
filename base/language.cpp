/*
 * Fills seven parallel text columns from a language file, translates string-resource texts through
 * them and settles the start-up language and date format. InitLanguage has to run first: it takes
 * the settings from the profile or the user locale, sets the language index and then calls Load,
 * which reads that index. Later calls fetch the German text by id, search column 0 for it and take
 * the same row of the current language's column. A missing row, an empty translation or an
 * unloaded table leads back to the German text.
 */
#include "base/language.h"

#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/appconfig.h"
#include "base/basetexts.h"
#include "base/codepage.h"
#include "base/fileerror.h"
#include "base/folders.h"
#include "base/stringtable.h"
#include "base/textconv.h"
#include "base/tokenizer.h"
#include "base/unistdiofile.h"
#include "fw/file.h"

namespace {

// The position in this list is the language index and also the column number in CLanguageTable, so
// the order must not change. Index 2 has the code "com", which LanguageFromIsoName reaches from
// "en".
const char* const kLanguageCodes[LANGUAGE_COUNT] = {"de", "nl", "com", "fr", "es", "it", "pl"};

// Null stands for the system source; CurrentLocaleSource makes that choice at each use.
std::atomic<CLocaleSource*> g_localeSource{nullptr};

void Unescape(CString& field)
{
    field.Replace("\\n", "\n");
    field.Replace("\\t", "\t");
}

// fromAnsiReader: the file's lines were already converted to ANSI by the
// reader (a file with a byte-order mark), so the field is UTF-8 again only
// after encoding it back; decoding it as it stands would convert it twice.
void DecodeUtf8Field(CString& field, bool fromAnsiReader)
{
    if (fromAnsiReader)
        field = AnsiToUtf8(field);
    // Entities are decoded while the field is still UTF-8, so the one conversion that follows
    // covers them together with the rest of the text.
    DecodeNumericEntities(field);
    Utf8ToAnsiInPlace(field);
}

// One printf conversion reduced to what decides how its argument is read.
struct Conversion {
    // Each "*" takes an int argument of its own, so a differing count would shift the arguments
    // after it.
    int stars = 0;
    std::string length;
    char kind = 0;
    bool operator==(const Conversion& o) const { return stars == o.stars && length == o.length && kind == o.kind; }
};

// Lists the conversions of format in argument order; flags and literal widths are skipped because
// they take no argument. "%-5.2lf of %d%%" gives (0, "l", 'f') and (0, "", 'd'). On FALSE, out may
// hold the conversions found so far.
bool ParseConversions(const char* format, std::vector<Conversion>& out)
{
    out.clear();
    for (const char* p = format; *p; ++p) {
        if (*p != '%')
            continue;
        // With "%" as the last character, p now stands on the terminator. The switch below then
        // returns before the loop could step past the end.
        ++p;
        if (*p == '%')
            continue;
        Conversion c;
        // The test of *p is needed because strchr also finds the terminating NUL of the flag list;
        // without it the loop would run past the end of format.
        while (*p && std::strchr("-+ #0'", *p))
            ++p;
        if (*p == '*') {
            ++c.stars;
            ++p;
        } else {
            while (*p >= '0' && *p <= '9')
                ++p;
            // A number before "$" selects an argument by position, so the order of the conversions
            // no longer tells the order of the arguments.
            if (*p == '$')
                return false;
        }
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                ++c.stars;
                ++p;
            } else {
                while (*p >= '0' && *p <= '9')
                    ++p;
            }
        }
        // Longer prefixes stand before their own beginnings. If "l" came before "ll", "%lld" would
        // leave an "l" for the switch and be rejected.
        static const char* const kLengths[] = {"I64", "I32", "hh", "ll", "h", "l", "L", "j", "z", "t", "I"};
        for (const char* len : kLengths) {
            size_t n = std::strlen(len);
            if (std::strncmp(p, len, n) == 0) {
                c.length = len;
                p += n;
                break;
            }
        }
        // Letters that read the same argument type share one kind: "%x" may replace "%u", but "%d"
        // may not.
        switch (*p) {
        case 'd':
        case 'i':
            c.kind = 'd';
            break;
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            c.kind = 'u';
            break;
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            c.kind = 'f';
            break;
        case 'c':
        case 's':
        case 'p':
            c.kind = *p;
            break;
        default:
            return false;  // "%n", wide forms, a cut-off "%" and anything unknown
        }
        out.push_back(c);
    }
    return true;
}

// With language 3, "texts_de.ini" becomes "texts_fr.ini"; a name without "_de.ini" comes back
// unchanged.
CString ReplaceLanguageCode(const CString& fileName, int language)
{
    CString name = fileName;
    name.Replace("_de.ini", "_" + GetLanguageCode(language) + ".ini");
    return name;
}

}  // namespace

// Null counts as an empty text, which has no conversions. Order matters: "%s: %d" does not match
// "%d: %s", while "%5d" matches "%d". Two identical texts still fail if they contain a conversion
// the parser refuses.
bool FormatSpecifiersMatch(const char* german, const char* translation)
{
    std::vector<Conversion> a, b;
    if (!ParseConversions(german ? german : "", a) || !ParseConversions(translation ? translation : "", b))
        return false;
    return a == b;
}

CLanguageTable& CLanguageTable::GetInstance()
{
    static CLanguageTable table;
    return table;
}

// m_bLoaded keeps its value. Lookup on the emptied columns finds no row and returns its input.
void CLanguageTable::Clear()
{
    for (CStringArray& column : m_Columns)
        column.RemoveAll();
}

// Adds one element to every column, empty where there is no text, so that a row number means the
// same entry in all of them. Fields must hold at least the German text. With perLanguage and
// language 3, only columns 0 and 3 get a text.
void CLanguageTable::AddEntry(const CStringArray& fields, bool perLanguage, int language)
{
    if (perLanguage) {
        CString german = fields.GetAt(0);
        CString translation = fields.GetSize() > 1 ? fields.GetAt(1) : CString();
        for (int i = 0; i < LANGUAGE_COUNT; ++i) {
            if (i == 0)
                m_Columns[i].Add(german);
            else
                m_Columns[i].Add(i == language ? translation : CString());
        }
        return;
    }
    for (int i = 0; i < LANGUAGE_COUNT; ++i)
        m_Columns[i].Add(i < fields.GetSize() ? fields.GetAt(i) : CString());
}

bool CLanguageTable::Load(const CString& fileName)
{
    // Emptied before the file is looked for, so a failed load leaves no entries of the previous
    // language behind.
    Clear();
    // The index chooses both the file name and the column to fill, so the caller must set it
    // before Load.
    const int language = GetLanguageIndex();
    // Only the code "de" selects per-language mode; a name such as "texts_fr.ini" is read as a
    // multi-language file.
    const bool perLanguage = GetLanguageFromFileName(fileName) == 0;
    CString path = perLanguage ? ReplaceLanguageCode(fileName, language) : fileName;

    CFileStatus status;
    if (!CFile::GetStatus(path, status)) {
        path = GetProgramPath(path);
        if (!CFile::GetStatus(path, status))
            return false;
    }
    CUniStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeText)) {
        ShowFileError(fileName);
        return false;
    }
    const bool fromAnsiReader = file.m_nReadEncoding != CUniStdioFile::encodingAnsi;
    bool utf8 = perLanguage;
    CString line;
    CTokenizer tokenizer;
    CStringArray fields;
    while (file.ReadString(line)) {
        int eq = line.Find('=');
        if (eq < 0)
            continue;
        CString key = line.Left(eq);
        CString value = line.Mid(eq + 1);
        if (key.CompareNoCase("utf8") == 0) {
            // The mode can only be switched on: "utf8=0" changes nothing, and lines already read
            // are not decoded again.
            if (std::atoi(value) > 0)
                utf8 = true;
            continue;
        }
        if (key.CompareNoCase("item") != 0 || value.IsEmpty())
            continue;
        // A carriage return left at the line end would become part of the last field and so of a
        // translation.
        value.Remove('\r');
        tokenizer.Split(value, utf8 ? "\t" : "#");
        // Without a German text the entry would have no key. The test also secures the first field
        // that AddEntry reads.
        if (tokenizer.GetItem(0).IsEmpty())
            continue;
        fields.RemoveAll();
        for (int i = 0; i < tokenizer.m_nCount && i < LANGUAGE_COUNT; ++i) {
            CString field = tokenizer.GetItem(i);
            if (!perLanguage || !field.IsEmpty()) {
                // Unescaping comes after the split, so a written-out "\t" inside a field becomes a
                // tab without separating fields.
                Unescape(field);
                if (utf8)
                    DecodeUtf8Field(field, fromAnsiReader);
            }
            fields.Add(field);
        }
        AddEntry(fields, perLanguage, language);
    }
    file.Close();
    m_bLoaded = 1;
    return true;
}

// Searches from the first row, ignoring case, and stops at the first match. A later duplicate of a
// key is therefore not reached, even when the first row has no translation.
CString CLanguageTable::Lookup(const CString& text, int language) const
{
    if (language < 1 || language >= LANGUAGE_COUNT)
        return text;
    const CStringArray& keys = m_Columns[0];
    const CStringArray& column = m_Columns[language];
    for (INT_PTR row = 0; row < keys.GetSize(); ++row) {
        if (keys.GetAt(row).CompareNoCase(text) != 0)
            continue;
        if (row < column.GetSize() && !column.GetAt(row).IsEmpty())
            return column.GetAt(row);
        return text;
    }
    return text;
}

CString GetLanguageCode(int index)
{
    // The index in force replaces a negative one and then goes through the same range check.
    if (index < 0)
        index = GetLanguageIndex();
    if (index >= LANGUAGE_COUNT || index < 0)
        return "de";
    return kLanguageCodes[index];
}

// For "texts_de.ini" the last "_" is at 5 and the last "." at 8, so the code is the 2 characters
// between them. A "." before the last "_" makes the length negative and gives -1.
int GetLanguageFromFileName(const CString& fileName)
{
    int underscore = fileName.ReverseFind('_');
    int dot = fileName.ReverseFind('.');
    if (underscore < 0 || dot < 0 || dot - underscore - 1 < 2)
        return -1;
    CString code = fileName.Mid(underscore + 1, dot - underscore - 1);
    for (int i = 0; i < LANGUAGE_COUNT; ++i)
        if (code.CompareNoCase(kLanguageCodes[i]) == 0)
            return i;
    return -1;
}

// The German text itself is the search key, not the id, so ids with the same German text share one
// translation.
BOOL LoadTranslatedString(CString& text, UINT id)
{
    CString german;
    if (!LoadStringResource(id, german))
        return FALSE;
    const int language = GetLanguageIndex();
    if (language == 0) {
        text = german;
        return TRUE;
    }
    const CLanguageTable& table = CLanguageTable::GetInstance();
    text = table.m_bLoaded ? table.Lookup(german, language) : german;
    return TRUE;
}

CString GetTranslatedString(UINT id)
{
    CString text;
    // The result can be ignored because a failed load leaves text empty.
    if (id != 0)
        LoadTranslatedString(text, id);
    return text;
}

// The German format stays in use when the translation's conversions differ, because the caller's
// arguments were passed to suit the German text.
BOOL FormatTranslatedString(CString& out, UINT id, ...)
{
    CString german;
    if (!LoadStringResource(id, german))
        return FALSE;
    CString format = german;
    const int language = GetLanguageIndex();
    const CLanguageTable& table = CLanguageTable::GetInstance();
    if (language != 0 && table.m_bLoaded) {
        CString translated = table.Lookup(german, language);
        if (FormatSpecifiersMatch(german, translated))
            format = translated;
    }
    va_list args;
    va_start(args, id);
    out.FormatV(format, args);
    va_end(args);
    return TRUE;
}

// Translation comes first because the table key contains the placeholder. With the placeholder
// already filled in, the text would no longer match its key.
int TranslateAndReplace(CString& text, const char* find, const char* replace)
{
    const int language = GetLanguageIndex();
    const CLanguageTable& table = CLanguageTable::GetInstance();
    if (language != 0 && table.m_bLoaded)
        text = table.Lookup(text, language);
    text.Replace(find, replace);
    return 1;
}

BOOL InitLanguage(const CString& fileName)
{
    // The old values are kept to work out the return value after both settings have been replaced.
    const int oldLanguage = GetLanguageIndex();
    const int oldDateFormat = GetDateFormatCode();
    CAppProfile& profile = GetAppProfile();
    const CString section = GetAppProfileSection();

    int a = profile.GetProfileInt(section, "Language", -1);
    if (a < 0) {
        CLocaleDefaults locale;
        locale.ReadFromSystem();
        // The result of ReadFromSystem needs no test: on failure the language is still the 0 set
        // by Reset, which is German.
        a = locale.m_nLanguage;
        profile.WriteProfileInt(section, "Language", a);
    }
    CLanguageTable& table = CLanguageTable::GetInstance();
    table.Clear();
    // Must precede Load, which reads the index back to choose file and column.
    if (a >= 0 && a < LANGUAGE_COUNT)
        SetLanguageIndex(a);
    if (a != 0) {
        if (!table.Load(fileName)) {
            // Only the running program falls back to German. The profile keeps the chosen
            // language, so the next start tries its file again.
            SetLanguageIndex(0);
            a = 0;
        } else if (a >= 0 && a < LANGUAGE_COUNT) {
            SetLanguageIndex(a);
        }
    }

    int c = profile.GetProfileInt(section, "DateFormat", -1);
    if (c < 0) {
        CLocaleDefaults locale;
        // A failure to read the language name also gives 0 here, although the date format had been
        // read by then.
        c = locale.ReadFromSystem() ? locale.m_nDateFormat : 0;
        profile.WriteProfileInt(section, "DateFormat", c);
    }
    SetDateFormatCode(c);
    return a != oldLanguage || c != oldDateFormat;
}

// The source must outlive its use, as only the pointer is kept.
void SetLocaleSource(CLocaleSource* source)
{
    g_localeSource.store(source);
}

namespace {

CLocaleSource& CurrentLocaleSource()
{
    CLocaleSource* source = g_localeSource.load();
    return source ? *source : GetSystemLocaleSource();
}

// Rows are matched by the exact locale number, so a country with several locales needs a row for
// each.
struct LocaleCountry {
    DWORD lcid;
    int country;
    const char* currency;  // null: the euro
};

// Country numbers of the program's own numbering; only the euro countries
// keep the default currency.
const LocaleCountry kLocaleCountries[] = {
    {0x0407, 1, nullptr},
    {0x0C07, 2, nullptr},
    {0x0807, 3, "CHF"},
    {0x100C, 3, "CHF"},
    {0x0810, 3, "CHF"},
    {0x1407, 3, "CHF"},
    {0x0809, 4, "GBP"},
    {0x040C, 5, nullptr},
    {0x0410, 6, nullptr},
    {0x0415, 7, "PLN"},
    {0x0816, 8, nullptr},
    {0x041F, 9, "TRY"},
    {0x0413, 10, nullptr},
    {0x0C0A, 11, nullptr},
    {0x040A, 11, nullptr},
    {0x0406, 12, "DKK"},
    {0x040B, 13, nullptr},
    {0x081D, 13, nullptr},
    {0x0414, 14, "NOK"},
    {0x0814, 14, "NOK"},
    {0x041D, 15, "SEK"},
    {0x0813, 16, nullptr},
    {0x080C, 16, nullptr},
    {0x0408, 17, nullptr},
    {0x1809, 18, nullptr},
    {0x1007, 19, nullptr},
    {0x140C, 19, nullptr},
    {0x0409, 20, "USD"},
    {0x1009, 21, "CAD"},
    {0x0C0C, 21, "CAD"},
    {0x0C09, 22, "AUD"},
    {0x1409, 23, "NZD"},
    {0x0405, 24, "CZK"},
    {0x041B, 25, nullptr},
    {0x040E, 26, "HUF"},
    {0x0424, 27, nullptr},
    {0x041A, 28, nullptr},
    {0x0418, 29, "RON"},
    {0x0402, 30, "BGN"},
    {0x0425, 31, nullptr},
};

}  // namespace

// These values remain for whatever the locale does not supply. ReadFromSystem starts with them, so
// a reused object carries nothing over.
void CLocaleDefaults::Reset()
{
    m_nCountry = 0;
    m_nLanguage = 0;
    m_nDateFormat = 0;
    m_strCurrency = "EUR";
    m_strDecimal = ",";
    m_nFirstWeek = 2;
    m_nCountryValue1 = 700;
    m_nCountryValue2 = 1900;
}

// "/" is looked for before "-", and "." stands for everything else. A leading year gives 5 with
// any separator. "dd-MM-yyyy" gives 1 and "MM-dd-yyyy" gives 4; an empty pattern gives 0.
int DateFormatFromPattern(const CString& pattern)
{
    char separator = '.';
    if (pattern.Find('/') >= 0)
        separator = '/';
    else if (pattern.Find('-') >= 0)
        separator = '-';
    char first = pattern.IsEmpty() ? '\0' : pattern[0];
    if (first == 'y' || first == 'Y')
        return 5;
    if (first == 'm' || first == 'M')
        return separator == '-' ? 4 : separator == '/' ? 3
                                                       : 0;
    return separator == '-' ? 1 : separator == '/' ? 2
                                                   : 0;
}

// The list starts at language 1, hence i + 1. Only the whole name matches: "EN" gives 2, "en-US"
// gives 0, the same as "de" or an empty name.
int LanguageFromIsoName(const CString& isoName)
{
    static const char* const kNames[] = {"nl", "en", "fr", "es", "it", "pl"};
    CString name = isoName;
    name.MakeLower();
    for (int i = 0; i < 6; ++i)
        if (name == kNames[i])
            return i + 1;
    return 0;
}

bool CLocaleDefaults::ReadFromSystem()
{
    Reset();
    CLocaleSource& source = CurrentLocaleSource();
    CString pattern;
    if (!source.GetText(localeShortDate, pattern) || pattern.GetLength() < 4)
        return false;
    m_nDateFormat = DateFormatFromPattern(pattern);

    CString iso;
    if (!source.GetText(localeIsoLanguage, iso))
        return false;
    m_nLanguage = LanguageFromIsoName(iso);

    const DWORD lcid = source.GetUserLcid();
    // Without a matching row the country stays 0 and the currency "EUR".
    for (const LocaleCountry& entry : kLocaleCountries) {
        if (entry.lcid == lcid) {
            m_nCountry = entry.country;
            if (entry.currency)
                m_strCurrency = entry.currency;
            break;
        }
    }
    CString decimal;
    // Any separator other than "." is stored as ",".
    if (source.GetText(localeDecimal, decimal))
        m_strDecimal = decimal == "." ? "." : ",";
    CString firstWeek;
    if (source.GetText(localeFirstWeek, firstWeek)) {
        // A text that is not a number reads as 0, which is in range; a value outside 0 to 2
        // becomes 2.
        int rule = std::atoi(firstWeek);
        m_nFirstWeek = rule >= 0 && rule <= 2 ? rule : 2;
    }
    return true;
}
