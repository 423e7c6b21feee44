#pragma once
// The program language and the translation of German texts. The string
// table, dialogs and menus are German; a language file pairs German texts
// with their translations, and every string-table text is fetched through
// LoadTranslatedString / FormatTranslatedString. The language index and the
// date format code themselves live in base/basetexts.h.
//
// Language files (read line by line through CUniStdioFile; a line is split
// at its first "=", keys compared ignoring case, nothing trimmed):
//   utf8=<n>     n > 0 switches UTF-8 mode on for the following lines
//   item=<entry> one entry; fields split at a tab in UTF-8 mode, else at "#"
// Inside a field "\n" and "\t" are unescaped; in UTF-8 mode numeric character
// references are decoded and the field is converted from UTF-8 to ANSI.
// Per-language files ("..._de.ini", the code replaced by the current
// language's) are UTF-8 from the first line, German<tab>translation.
// Any other name is a multi-language file: up to seven fields in the order
// of the language indices.
//
// The table is written on the UI thread only (start-up, language change);
// the translation calls only read it and may run on worker threads.

#include "fw/array.h"
#include "fw/cstring.h"
#include "fw/platform.h"

enum {
    LANGUAGE_COUNT = 7
};
enum : UINT {
    IDS_LANGUAGE_NAME_FIRST = 29852
};  // 29852-29858 "Deutsch" .. "Polski"

class CLanguageTable {
public:
    static CLanguageTable& GetInstance();

    // Empties the columns and reads the file (below the program folder when
    // it is not found as given). FALSE when it is missing (no message) or
    // cannot be opened (file error box).
    bool Load(const CString& fileName);
    // The translation of text into language (1-6), or text itself.
    CString Lookup(const CString& text, int language) const;
    void Clear();

    int m_bLoaded = 0;                                       // set by every successful Load, never reset
    CStringArray m_Columns[LANGUAGE_COUNT];                  // column 0: the German keys
    int m_bOffered[LANGUAGE_COUNT] = {1, 1, 1, 1, 0, 0, 0};  // read by the language picker

private:
    void AddEntry(const CStringArray& fields, bool perLanguage, int language);
};

// "de", "nl", "com", "fr", "es", "it", "pl"; a negative index is the current
// language, an index above 6 gives "de".
CString GetLanguageCode(int index = -1);
// The index of the code between the last "_" and the last "." of the name
// (at least two characters, ignoring case), or -1.
int GetLanguageFromFileName(const CString& fileName);

// The German text of id, translated while a language other than German is
// active and a language file is loaded. FALSE (text unchanged) when the id
// has no string.
BOOL LoadTranslatedString(CString& text, UINT id);
// Empty for id 0 or an id without a string.
CString GetTranslatedString(UINT id);
// LoadTranslatedString, then printf-style formatting into out (FALSE, out
// unchanged, when the id has no string). A translation is used only when its
// conversion specifiers are those of the German text, so a language file
// cannot make the arguments be read as other types. Pass texts as const
// char*, never as CString.
BOOL FormatTranslatedString(CString& out, UINT id, ...);
// Translates text (language active, table loaded), then replaces every find
// by replace. Returns 1.
int TranslateAndReplace(CString& text, const char* find, const char* replace);

// Reads "Language" and "DateFormat" from the application profile (detected
// from the user locale and written back when missing), loads the language
// file when the language is not German (German when that fails). TRUE when
// the language or the date format changed.
BOOL InitLanguage(const CString& fileName);

// Whether translation's printf conversions (count, order, argument types,
// "*" widths) are those of german; FALSE as well for a translation with a
// conversion that cannot be checked ("%n", positional or unknown ones).
bool FormatSpecifiersMatch(const char* german, const char* translation);

// What detection reads of the user locale. The win build asks
// GetLocaleInfo (LOCALE_USER_DEFAULT); natively nothing is available.
enum LocaleField {
    localeShortDate,
    localeIsoLanguage,
    localeDecimal,
    localeFirstWeek
};
class CLocaleSource {
public:
    virtual ~CLocaleSource() = default;
    virtual bool GetText(LocaleField field, CString& text) = 0;
    virtual DWORD GetUserLcid() = 0;
};
CLocaleSource& GetSystemLocaleSource();
// Replaces the source for tests (not owned); null returns to the system.
void SetLocaleSource(CLocaleSource* source);

struct CLocaleDefaults {
    int m_nCountry;
    int m_nLanguage;
    int m_nDateFormat;
    CString m_strCurrency;
    CString m_strDecimal;
    int m_nFirstWeek;
    int m_nCountryValue1;
    int m_nCountryValue2;

    CLocaleDefaults() { Reset(); }
    void Reset();
    // FALSE when the short date pattern (fewer than 4 characters) or the
    // language name cannot be read; the date format code stays set in the
    // second case.
    bool ReadFromSystem();
};

// Date format code of a short date pattern by its first letter and
// separator (M/d/yyyy 3, yyyy-MM-dd 5, dd.MM.yyyy 0, d/M/yy 2).
int DateFormatFromPattern(const CString& pattern);
// Language index of an ISO 639 name ("nl" 1 ... "pl" 6, else 0).
int LanguageFromIsoName(const CString& isoName);
