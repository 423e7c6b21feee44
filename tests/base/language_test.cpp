/*
 * Tests translated texts from the file on disk to the formatted string, and the detection of
 * language and date format on a first start. Most table tests write a small ini file, select a
 * language index and pass Load a path ending in "_de.ini", from which it finds the current
 * language's own file; the index must therefore be set before Load. The index and the table are
 * shared by the whole process, so tests without a fixture have to put back what they change. The
 * lookups then check that anything missing, empty or unusable falls back to the German text, which
 * is also the key of its row.
 */
#include "base/language.h"

#include <gtest/gtest.h>

#include <string>

#include "base/stringtable.h"
#include "tests/base/text_fixtures.h"

namespace {

// Windows-1252 and UTF-8 forms of the texts used below.
const char kGruesse1252[] = "Gr\xFC\xDF"
                            "e";
// The literal is split before the "e" because a hex escape takes in every hex digit that follows;
// "\x9Fe" would be read as one escape too large for a char.
const char kGruesseUtf8[] = "Gr\xC3\xBC\xC3\x9F"
                            "e";
// Serves as the key of a row, so it has to equal the text of string 29022 exactly; otherwise the
// lookup misses and every translation below would seem rejected.
const char kFileErrorGerman[] =
    "<h1>Dateifehler</h1><br><br>Beim Dateizugriff ist ein Fehler aufgetreten:<br>%s<br><br>%s";

TEST(LanguageCode, ByIndex)
{
    // Index -1 asks for the current language, so current 3 gives "fr". Any other index ignores the
    // current one, and 7 and 100, being out of range, give "de".
    struct Case {
        int current, index;
        const char* code;
    } cases[] = {
        {3, -1, "fr"},
        {0, 7, "de"},
        {0, 2, "com"},
        {0, 6, "pl"},
        {6, -1, "pl"},
        {0, 100, "de"},
    };
    for (const Case& c : cases) {
        SetLanguageIndex(c.current);
        EXPECT_EQ(GetLanguageCode(c.index), c.code) << c.current << " " << c.index;
    }
    // There is no fixture here to restore the shared index, and the last case leaves it at 0 only
    // by chance of its position.
    SetLanguageIndex(0);
}

TEST(LanguageCode, FromFileName)
{
    // The code has to stand between an underscore and the extension of the file name itself, in
    // either case of letters. An unknown code, a missing extension, a code in the directory part
    // or an underscore after the dot gives -1, which differs from 0 for German.
    struct Case {
        const char* name;
        int index;
    } cases[] = {
        {"lang_mylib.ini", -1},
        {"lang_tabulo3_com.ini", 2},
        {"lang_tabulo3_de.ini", 0},
        {"LANG_TABULO3_NL.INI", 1},
        {"lang_tabulo3_d.ini", -1},
        {"lang_de", -1},
        {"c:\\x_fr\\lang.ini", -1},
        {"a_pl.b_c", -1},
        {"x_it.ini", 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetLanguageFromFileName(c.name), c.index) << c.name;
}

class LanguageFile : public LanguageState {};

TEST_F(LanguageFile, PerLanguageFileReadsTheCurrentLanguagesFile)
{
    // Seven of these eleven lines become rows. Dropped are the line without an equals sign, "item
    // =" with its space, and the two entries with an empty German text. "Doppelt" and "doppelt"
    // both get a row although a lookup treats them as equal.
    std::string text = std::string("item=Datei\tBestand\r\n") +
                       "item=Nur Deutsch\n"
                       "no equals sign\n"
                       "item =Falsch\tfout\n"
                       "ITEM=Gross\tgroot\n"
                       "item=Zeile\\nzwei\tregel\\neen\\ttab\n"
                       "item=Gruss\t" +
                       kGruesseUtf8 + " &#233;\n"
                                      "item=Doppelt\t\n"
                                      "item=doppelt\ttweede\n"
                                      "item=\tohne Schluessel\n"
                                      "item=\n";
    CString nl = WriteFile("lang_t3_nl.ini", text);
    // A decoy: column 3 must stay empty below, which shows that only the file of the current
    // language is read.
    WriteFile("lang_t3_fr.ini", "item=Datei\tfichier\n");
    SetLanguageIndex(1);
    CLanguageTable& table = CLanguageTable::GetInstance();
    // No file of this name is written by the test, so Load succeeds only by replacing the language
    // code in the name.
    CString german = nl;
    german.Replace("_nl.ini", "_de.ini");
    ASSERT_TRUE(table.Load(german));
    EXPECT_EQ(table.m_bLoaded, 1);

    EXPECT_EQ(table.Lookup("Datei", 1), "Bestand");
    EXPECT_EQ(table.Lookup("DATEI", 1), "Bestand");
    EXPECT_EQ(table.Lookup("Datei", 3), "Datei");  // other columns stay empty
    EXPECT_EQ(table.Lookup("Datei", 0), "Datei");
    // An index beyond the last column returns the key instead of reading outside the array.
    EXPECT_EQ(table.Lookup("Datei", 7), "Datei");
    EXPECT_EQ(table.Lookup("Nur Deutsch", 1), "Nur Deutsch");
    EXPECT_EQ(table.Lookup("item ", 1), "item ");
    EXPECT_EQ(table.Lookup("Falsch", 1), "Falsch");
    EXPECT_EQ(table.Lookup("Gross", 1), "groot");
    // The two-character escapes in the file become real control characters on both sides, so
    // callers look up the text with a true line break.
    EXPECT_EQ(table.Lookup("Zeile\nzwei", 1), "regel\neen\ttab");
    // UTF-8 is converted to Windows-1252 and the numeric entity becomes the single byte E9.
    EXPECT_EQ(table.Lookup("Gruss", 1), CString(kGruesse1252) + " \xE9");
    EXPECT_EQ(table.Lookup("Doppelt", 1), "Doppelt");  // first row wins, even empty
    EXPECT_EQ(table.Lookup("Unbekannt", 1), "Unbekannt");
    // One row per accepted entry, the same in every column.
    for (const CStringArray& column : table.m_Columns)
        EXPECT_EQ(column.GetSize(), 7);
}

TEST_F(LanguageFile, ByteOrderMarkedPerLanguageFileIsDecodedOnce)
{
    // The mark precedes the first "item=", so the row is found only if those three bytes are
    // removed. A second decoding would meet the lone bytes FC and DF, which are not valid UTF-8,
    // and spoil the text.
    std::string text = std::string("\xEF\xBB\xBF") + "item=Gruss\t" + kGruesseUtf8 + " &#252;\n";
    CString path = WriteFile("lang_bom_es.ini", text);
    SetLanguageIndex(4);
    path.Replace("_es.ini", "_de.ini");
    ASSERT_TRUE(CLanguageTable::GetInstance().Load(path));
    EXPECT_EQ(CLanguageTable::GetInstance().Lookup("Gruss", 4), CString(kGruesse1252) + " \xFC");
}

TEST_F(LanguageFile, MultiLanguageFileSwitchesToUtf8)
{
    // Before "utf8=1" the columns are split at "#", in index order with German first: "jeden" is
    // field 6 and "extra" has no column left. Short rows leave the remaining columns empty. The
    // "utf8=" lines are switches and add no row, so six rows result.
    std::string text = std::string("item=Eins#een#one#un#uno#uno#jeden#extra\n") +
                       "item=Zwei\\n#twee\n"
                       "utf8=0\n"
                       "item=Drei#drie\n"
                       "utf8=1\n"
                       "item=Vier\tvier\tfour\tquatre\t" +
                       kGruesseUtf8 + "\n"
                                      "item=F#nf\tvijf\n"
                                      "utf8=0\n"
                                      "item=Sechs\tzes\n";
    // The name carries no language code, so this one file fills the columns of all languages and
    // the test needs no particular index.
    CString path = WriteFile("lang_multi.ini", text);
    CLanguageTable& table = CLanguageTable::GetInstance();
    ASSERT_TRUE(table.Load(path));
    EXPECT_EQ(table.Lookup("Eins", 6), "jeden");
    EXPECT_EQ(table.Lookup("Eins", 2), "one");
    EXPECT_EQ(table.Lookup("Zwei\n", 1), "twee");
    EXPECT_EQ(table.Lookup("Zwei\n", 2), "Zwei\n");
    EXPECT_EQ(table.Lookup("Drei", 1), "drie");  // utf8=0 changes nothing
    EXPECT_EQ(table.Lookup("Vier", 3), "quatre");
    EXPECT_EQ(table.Lookup("Vier", 4), kGruesse1252);
    EXPECT_EQ(table.Lookup("F#nf", 1), "vijf");  // "#" is text once tabs split
    EXPECT_EQ(table.Lookup("Sechs", 1), "zes");  // UTF-8 mode cannot be switched off
    for (const CStringArray& column : table.m_Columns)
        EXPECT_EQ(column.GetSize(), 6);
}

TEST_F(LanguageFile, LongLinesArriveWhole)
{
    // Long enough to overrun a line buffer of ordinary size. The umlauts at the end show that the
    // tail is converted too, and the entry after it that reading resumes at the right place.
    std::string longText(600000, 'x');
    longText += kGruesseUtf8;
    CString path = WriteFile("lang_long_fr.ini", "item=Lang\t" + longText + "\nitem=Danach\tapres\n");
    SetLanguageIndex(3);
    path.Replace("_fr.ini", "_de.ini");
    ASSERT_TRUE(CLanguageTable::GetInstance().Load(path));
    CString got = CLanguageTable::GetInstance().Lookup("Lang", 3);
    // The seven UTF-8 bytes at the end become five characters: 600000 + 5.
    EXPECT_EQ(got.GetLength(), 600005);
    EXPECT_EQ(got.Right(5), kGruesse1252);
    EXPECT_EQ(CLanguageTable::GetInstance().Lookup("Danach", 3), "apres");
}

TEST_F(LanguageFile, MissingFileFailsWithoutABox)
{
    CLanguageTable& table = CLanguageTable::GetInstance();
    // A file that does not exist is a normal case, reported by the return value alone, unlike one
    // that exists but cannot be opened.
    EXPECT_FALSE(table.Load(scratch.Dir() + "\\lang_none.ini"));
    EXPECT_EQ(table.m_bLoaded, 0);
    EXPECT_TRUE(box.boxes.empty());
}

TEST_F(LanguageFile, UnopenableFileShowsTheFileErrorBox)
{
    CString path = scratch.Path("lang_dir.ini");
    // A directory under the ini name exists but cannot be read as a file, which reaches the error
    // path without depending on access rights.
    ASSERT_TRUE(fw::CreateDir(path));
    EXPECT_FALSE(CLanguageTable::GetInstance().Load(path));
    ASSERT_EQ(box.boxes.size(), 1u);
    EXPECT_EQ(box.boxes[0].style, 48u);
    EXPECT_NE(box.boxes[0].text.find(path.GetString()), std::string::npos);
    // With start position 0, rfind can match only at the very front, so this is a test for the
    // prefix.
    EXPECT_EQ(box.boxes[0].text.rfind("<h1>Dateifehler</h1>", 0), 0u);
}

class Translation : public LanguageState {
protected:
    // A Dutch table with one translation per German text.
    void LoadDutch(const std::string& entries)
    {
        CString path = WriteFile("lang_tr_nl.ini", entries);
        path.Replace("_nl.ini", "_de.ini");
        SetLanguageIndex(1);
        // A failed ASSERT leaves only this helper, not the calling test, which goes on and then
        // reports wrong texts as well.
        ASSERT_TRUE(CLanguageTable::GetInstance().Load(path));
    }
};

TEST_F(Translation, LoadTranslatedStringFollowsTheLanguage)
{
    CString text = "unchanged";
    // An unknown id returns FALSE and leaves the caller's string alone, while GetTranslatedString
    // has only an empty string to signal the same.
    EXPECT_FALSE(LoadTranslatedString(text, 1));
    EXPECT_EQ(text, "unchanged");
    EXPECT_TRUE(GetTranslatedString(0).IsEmpty());
    EXPECT_TRUE(GetTranslatedString(1).IsEmpty());

    ASSERT_TRUE(LoadTranslatedString(text, 29001));
    EXPECT_EQ(text, "Januar");

    LoadDutch("item=Januar\tjanuari\nitem=Ja\t\n");
    EXPECT_EQ(GetTranslatedString(29001), "januari");
    EXPECT_EQ(GetTranslatedString(29027), "Ja");       // empty translation
    EXPECT_EQ(GetTranslatedString(29002), "Februar");  // no row
    SetLanguageIndex(0);
    EXPECT_EQ(GetTranslatedString(29001), "Januar");
    SetLanguageIndex(1);
    // The rows are still there and the index is still Dutch; the flag alone decides whether the
    // table is consulted.
    CLanguageTable::GetInstance().m_bLoaded = 0;
    EXPECT_EQ(GetTranslatedString(29001), "Januar");
}

TEST_F(Translation, FormatUsesATranslationOnlyWithTheSameConversions)
{
    CString out = "unchanged";
    EXPECT_FALSE(FormatTranslatedString(out, 1, 5));
    EXPECT_EQ(out, "unchanged");

    ASSERT_TRUE(FormatTranslatedString(out, 29022, "Zugriff verweigert", "c:\\a.txt"));
    EXPECT_EQ(out, "<h1>Dateifehler</h1><br><br>Beim Dateizugriff ist ein Fehler aufgetreten:"
                   "<br>Zugriff verweigert<br><br>c:\\a.txt");

    // The German text reads two strings. Width and precision may differ since they take no
    // argument, but another type, another number of conversions, "%n", positions, a length
    // modifier, a lone "%" or a "*" that takes an extra int rules the translation out.
    struct Case {
        const char* translation;
        bool used;
    } cases[] = {
        {"<h1>Bestandsfout</h1>%s - %s", true},
        {"%-20s|%.3s", true},
        {"%d %s", false},
        {"%s", false},
        {"%s %s %s", false},
        {"%s %n", false},
        {"%2$s %1$s", false},
        {"%s %ls", false},
        {"%s %s %", false},
        {"%s %*s", false},
    };
    for (const Case& c : cases) {
        // Each case starts from the reset state, so the row found is the one from its own file.
        LanguageState::Reset();
        LoadDutch(std::string("item=") + kFileErrorGerman + "\t" + c.translation + "\n");
        out.Empty();
        // A rejected translation is no failure: the call still returns TRUE, with the German text
        // formatted.
        ASSERT_TRUE(FormatTranslatedString(out, 29022, "A", "B"));
        CString expected;
        // The format is chosen before Format runs, because "%d %s" given two strings would read
        // its arguments wrongly.
        expected.Format(c.used ? c.translation : kFileErrorGerman, "A", "B");
        EXPECT_EQ(out, expected) << c.translation;
    }

    LanguageState::Reset();
    // Two ints on either side, so the row is used although the zero padding of the hour is gone: 9
    // and 5 give "9h05".
    LoadDutch("item=%02d:%02d Uhr\t%dh%02d\n");
    ASSERT_TRUE(FormatTranslatedString(out, 29020, 9, 5));
    EXPECT_EQ(out, "9h05");
}

TEST(FormatSpecifiers, CompareWhatTheArgumentsAreReadAs)
{
    // Conversions match when they read the same arguments: "%d" equals "%i", and "%x" equals "%u",
    // but signed and unsigned differ, as do "%d" and "%ld". "%%" reads nothing. "%.*f" reads an
    // int before its double, so "%.2f" is no match for it.
    struct Case {
        const char* a;
        const char* b;
        bool match;
    } cases[] = {
        {"%d von %d", "%i of %5d", true},
        {"%d", "%u", false},
        {"%d", "%ld", false},
        {"%x", "%u", true},
        {"100%%", "100 %%", true},
        {"%s", "%%s", false},
        {"%.*f", "%.*f", true},
        {"%.*f", "%.2f", false},
        {"%c", "%c", true},
        {"", "", true},
        {"%I64d", "%I64d", true},
        {"%s", "%S", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatSpecifiersMatch(c.a, c.b), c.match) << c.a << " | " << c.b;
}

TEST_F(Translation, TranslateAndReplace)
{
    CString text = "Automatisch in [SEKUNDEN]";
    EXPECT_EQ(TranslateAndReplace(text, "[SEKUNDEN]", "5 Sekunden"), 1);
    EXPECT_EQ(text, "Automatisch in 5 Sekunden");

    // The key contains the placeholder, so translation has to come before replacement;
    // "Automatisch in 5 Sekunden" would find no row.
    LoadDutch("item=Automatisch in [SEKUNDEN]\tAutomatisch over [SEKUNDEN]\n");
    text = "Automatisch in [SEKUNDEN]";
    TranslateAndReplace(text, "[SEKUNDEN]", "5 seconden");
    EXPECT_EQ(text, "Automatisch over 5 seconden");
}

class Detection : public LanguageState {
protected:
    void SetLocale(const char* pattern, const char* iso, DWORD lcid = 0)
    {
        // Clearing first makes a null argument mean a value the locale cannot supply. It also
        // drops further texts, so those must be set after this call.
        locale.texts.clear();
        if (pattern)
            locale.texts[localeShortDate] = pattern;
        if (iso)
            locale.texts[localeIsoLanguage] = iso;
        locale.lcid = lcid;
    }
};

TEST_F(Detection, ShortDatePatterns)
{
    // A year in front gives 5. Otherwise slashes give 3 with the month first and 2 with the day
    // first, dashes 4 and 1. Dots and spaces give 0 whatever the order, as "MM.dd.yyyy" shows.
    struct Case {
        const char* pattern;
        int code;
    } cases[] = {
        {"M/d/yyyy", 3},
        {"yyyy-MM-dd", 5},
        {"dd.MM.yyyy", 0},
        {"d/M/yy", 2},
        {"MM.dd.yyyy", 0},
        {"d-M-yyyy", 1},
        {"MM-dd-yy", 4},
        {"Y/M/d", 5},
        {"d.MM.yyyy", 0},
        {"dd MMM yyyy", 0},
    };
    for (const Case& c : cases) {
        SetLocale(c.pattern, "de");
        CLocaleDefaults d;
        EXPECT_TRUE(d.ReadFromSystem()) << c.pattern;
        EXPECT_EQ(d.m_nDateFormat, c.code) << c.pattern;
        EXPECT_EQ(DateFormatFromPattern(c.pattern), c.code) << c.pattern;
    }
}

TEST_F(Detection, LanguageCountryAndFailures)
{
    struct Case {
        const char* iso;
        int language;
    } cases[] = {{"nl", 1}, {"EN", 2}, {"fr", 3}, {"es", 4}, {"it", 5}, {"pl", 6}, {"de", 0}, {"sv", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(LanguageFromIsoName(c.iso), c.language) << c.iso;

    SetLocale("dd/MM/yyyy", "en", 0x0809);
    locale.texts[localeDecimal] = ".";
    // The locale's text "5" is expected as 2 below: the value is mapped, not copied.
    locale.texts[localeFirstWeek] = "5";
    CLocaleDefaults d;
    ASSERT_TRUE(d.ReadFromSystem());
    EXPECT_EQ(d.m_nLanguage, 2);
    EXPECT_EQ(d.m_nDateFormat, 2);
    EXPECT_EQ(d.m_strCurrency, "GBP");
    EXPECT_NE(d.m_nCountry, 0);
    EXPECT_EQ(d.m_strDecimal, ".");
    EXPECT_EQ(d.m_nFirstWeek, 2);

    // The same object is used again, so the English values read before must be replaced by the
    // defaults and not survive the failure.
    SetLocale("d.M", "nl", 0x0413);  // too short: nothing read
    EXPECT_FALSE(d.ReadFromSystem());
    EXPECT_EQ(d.m_nLanguage, 0);
    EXPECT_EQ(d.m_nCountry, 0);
    EXPECT_EQ(d.m_strCurrency, "EUR");

    // The date format is settled before the language is asked for, so it stays at 5 although the
    // call returns FALSE.
    SetLocale("yyyy-MM-dd", nullptr, 0x041D);  // language unreadable: date code kept
    EXPECT_FALSE(d.ReadFromSystem());
    EXPECT_EQ(d.m_nDateFormat, 5);
    EXPECT_EQ(d.m_nLanguage, 0);
}

TEST_F(Detection, InitLanguageDetectsAndStoresOnFirstRun)
{
    CString path = WriteFile("lang_init_nl.ini", "item=Januar\tjanuari\n");
    path.Replace("_nl.ini", "_de.ini");
    SetLocale("d-M-yyyy", "nl", 0x0413);
    // TRUE reports that values were newly stored; the second call below finds both in the profile
    // and returns FALSE.
    EXPECT_TRUE(InitLanguage(path));
    EXPECT_EQ(GetLanguageIndex(), 1);
    EXPECT_EQ(GetDateFormatCode(), 1);
    EXPECT_EQ(profile.GetProfileInt(Section(), "Language", -1), 1);
    EXPECT_EQ(profile.GetProfileInt(Section(), "DateFormat", -1), 1);
    EXPECT_EQ(GetTranslatedString(29001), "januari");
    EXPECT_EQ(LoadBaseText(29001), "januari");  // the value types' texts follow

    // Stored values win over the locale; nothing changed, so FALSE.
    SetLocale("yyyy-MM-dd", "fr");
    EXPECT_FALSE(InitLanguage(path));
    EXPECT_EQ(GetLanguageIndex(), 1);
    EXPECT_EQ(GetDateFormatCode(), 1);
}

TEST_F(Detection, DutchWithoutItsFileStaysGerman)
{
    SetLocale("d-M-yyyy", "nl", 0x0413);
    EXPECT_TRUE(InitLanguage(scratch.Dir() + "\\lang_absent_de.ini"));
    // The running index falls back to German, but the profile keeps the detected 1, so the two may
    // differ after a start.
    EXPECT_EQ(GetLanguageIndex(), 0);
    EXPECT_EQ(profile.GetProfileInt(Section(), "Language", -1), 1);
    EXPECT_TRUE(box.boxes.empty());
}

TEST_F(Detection, StoredValuesAndFailedDetection)
{
    // Language 9 leaves the index as it was (French, whose file exists).
    CString path = WriteFile("lang_keep_fr.ini", "item=Januar\tjanvier\n");
    path.Replace("_fr.ini", "_de.ini");
    SetLanguageIndex(3);
    profile.WriteProfileInt(Section(), "Language", 9);
    profile.WriteProfileInt(Section(), "DateFormat", 4);
    InitLanguage(path);
    // The index kept also decides which file is loaded, hence the French text below.
    EXPECT_EQ(GetLanguageIndex(), 3);
    EXPECT_EQ(GetDateFormatCode(), 4);
    EXPECT_EQ(GetTranslatedString(29001), "janvier");

    // Nothing stored and no locale: German and date format 0, both written.
    profile.RemoveValue(Section(), "Language");
    profile.RemoveValue(Section(), "DateFormat");
    SetLocale(nullptr, nullptr);
    EXPECT_TRUE(InitLanguage(path));
    EXPECT_EQ(GetLanguageIndex(), 0);
    EXPECT_EQ(GetDateFormatCode(), 0);
    EXPECT_EQ(profile.GetProfileInt(Section(), "Language", -1), 0);
    EXPECT_EQ(profile.GetProfileInt(Section(), "DateFormat", -1), 0);
    // The first half left French selected; falling back to 0 has to stop its texts from being
    // used.
    EXPECT_EQ(GetTranslatedString(29001), "Januar");
}

TEST(LanguageTable, OfferedLanguagesAtConstruction)
{
    // Being offered is separate from being loadable: Spanish is 0 here although a test above loads
    // its file. The values hold as long as no earlier code in the process changes them.
    const int* offered = CLanguageTable::GetInstance().m_bOffered;
    const int expected[LANGUAGE_COUNT] = {1, 1, 1, 1, 0, 0, 0};
    for (int i = 0; i < LANGUAGE_COUNT; ++i)
        EXPECT_EQ(offered[i], expected[i]) << i;
}

}  // namespace
