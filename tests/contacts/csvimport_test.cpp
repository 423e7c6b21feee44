// The CSV import core: files as programs write them, the row rules, the
// duplicate check, cancelling and store failures.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "contacts/adress.h"
#include "contacts/csvimport.h"
#include "contacts/namestring.h"
#include "fw/osfile.h"
#include "tests/base/fake_baseservices.h"
#include "tests/contacts/contacts_fixture.h"
#include "ui/lists/listexport.h"
#include "ui/lists/listmodel.h"

namespace {

// Feeds CSV text built in memory through the importer, reads the stored contacts back and compares
// them, in store order, with expected rows and counters. The fixture's Import makes the calls in
// the order the importer needs: read the header, assign targets to the columns, then run.
// StoredRows turns the resulting records into Row values, which compare and print as a whole.
// Tests that loop over several files delete the store first in each pass, because rows left from
// the pass before would count as duplicates. The CsvImportRules tests call the key set,
// salutation, date and mapping code without the store fixture.
struct Row {
    std::string company, name, street, city, birthday;
    int anrede;
};

// Walks the store with a new CAdress until ReadNext reports the end, so the rows come back in
// reading order and an empty store gives an empty vector. An empty birthday becomes "" instead of
// being formatted, which lets tests write it as a plain empty string.
std::vector<Row> StoredRows()
{
    std::vector<Row> rows;
    CAdress a;
    while (a.ReadNext()) {
        rows.push_back({a.feld[1].GetString(), a.feld[3].GetString(), a.feld[4].GetString(), a.feld[5].GetString(),
                        a.gebdat.IsEmpty() ? "" : a.gebdat.FormatDMY().GetString(), a.anrede});
    }
    return rows;
}

// EXPECT_EQ on vectors of Row needs this. It has to list the fields by hand, so a field added to
// Row goes unchecked until it is added here too.
bool operator==(const Row& a, const Row& b)
{
    return a.company == b.company && a.name == b.name && a.street == b.street && a.city == b.city &&
           a.birthday == b.birthday && a.anrede == b.anrede;
}

// Lets a failed comparison print readable rows. The bars keep empty fields visible, so a value
// that landed in the neighbouring field can be spotted.
std::ostream& operator<<(std::ostream& os, const Row& r)
{
    return os << "{" << r.company << "|" << r.name << "|" << r.street << "|" << r.city << "|" << r.birthday << "|"
              << r.anrede << "}";
}

class CsvImportTest : public ContactStoreTest {
protected:
    // Reads the header, assigns by the German column names, imports.
    CCsvImport::Outcome Import(const std::string& bytes, CCsvImport& imp)
    {
        EXPECT_EQ(imp.ReadHeaderFromBytes(bytes), CCsvImport::kHeaderOk);
        CStringArray lines;
        // One line per target, empty by default. ApplyMapping takes the list by position, so it
        // must have its full length before single entries are filled.
        for (int t = 0; t < IMPORT_TARGET_COUNT; ++t) lines.Add(CString());
        // Pairs of column title and target number; the number is the index in lines. A title the
        // file lacks does no harm, so one table serves files with different columns.
        const char* names[][2] = {{"Firma", "2"}, {"Anrede", "3"}, {"Name", "4"}, {"Vorname", "5"}, {"Nachname", "6"}, {"Strasse", "7"}, {"Ort", "8"}, {"PLZ", "9"}, {"Stadt", "10"}, {"E-Mail", "16"}, {"Geburtstag", "18"}};
        for (auto& n : names) lines[std::atoi(n[1])] = n[0];
        imp.ApplyMapping(lines);
        std::atomic<bool> cancel(false);
        return imp.Run(cancel, nullptr);
    }
    // For tests that need only the outcome and the counters. The importer is local, so its
    // counters are copied to the fixture before it goes away.
    CCsvImport::Outcome Import(const std::string& bytes)
    {
        CCsvImport imp;
        const CCsvImport::Outcome o = Import(bytes, imp);
        m_Counts = imp.m_Counts;
        return o;
    }
    CImportCounts m_Counts;
};

// Holds for ASCII and for bytes from 0xA0 up, where Windows-1252 and Unicode share the same
// numbers; test texts must stay in that range. Example: 0xFC gives 0xC0 | 3 = 0xC3 and 0x80 | 0x3C
// = 0xBC.
std::string ToUtf8(const std::string& cp1252)
{
    std::string out;
    // The loop variable must be unsigned: with a signed char an umlaut would be negative, pass the
    // test below 0x80 and be copied unchanged.
    for (unsigned char c : cp1252) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back(static_cast<char>(0xC0 | c >> 6));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Writes the byte order mark, then each byte as the low half of a 16-bit unit with a zero high
// half. This has the same limit as ToUtf8: bytes 0x80 to 0x9F would become the wrong characters.
std::string ToUtf16Le(const std::string& cp1252)
{
    std::string out = "\xFF\xFE";
    for (unsigned char c : cp1252) {
        out.push_back(static_cast<char>(c));
        out.push_back('\0');
    }
    return out;
}

// A spreadsheet's ';' export: German header, CRLF, umlauts in Windows-1252,
// an empty cell, trailing empty rows.
const std::string kSheet =
    "Anrede;Vorname;Nachname;Firma;Strasse;PLZ;Stadt;Geburtstag\r\n"
    "Herr;J\xFCrgen;M\xFCller;;Hauptstra\xDF"
    "e 1;80331;M\xFCnchen;24.12.1970\r\n"
    "Frau;Anna;Schmidt;B\xE4"
    "ckerei Schmidt;Ringweg 2;;K\xF6ln;\r\n"
    "Herr & Frau; Eva ; Weiss ;;;10115;Berlin;1.2.85\r\n"
    ";;;;;;;\r\n"
    ";;;;;;;\r\n";

// What the sheet must turn into: first and last name joined and trimmed, postcode and town joined
// with a blank only if both are there, 1.2.85 widened to 01.02.1985. The literals are split after
// \xDF and \xE4 because the e or c that follows is a hex digit and would become part of the
// escape.
const std::vector<Row> kSheetRows = {
    {"", "J\xFCrgen M\xFCller", "Hauptstra\xDF"
                                "e 1",
     "80331 M\xFCnchen", "24.12.1970", 0},
    {"B\xE4"
     "ckerei Schmidt",
     "Anna Schmidt", "Ringweg 2", "K\xF6ln", "", 1},
    {"", "Eva Weiss", "", "10115 Berlin", "01.02.1985", 4},
};

TEST_F(CsvImportTest, SpreadsheetExportInEveryEncodingGivesTheSameContacts)
{
    std::string tabbed = kSheet;
    // The sheet's cells hold no semicolons or tabs of their own, so swapping the separator changes
    // nothing else.
    for (char& c : tabbed) c = c == ';' ? '\t' : c;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"1252", kSheet},
        {"UTF-8", ToUtf8(kSheet)},
        {"UTF-8 BOM", "\xEF\xBB\xBF" + ToUtf8(kSheet)},
        {"UTF-16 LE tabs", ToUtf16Le(tabbed)},
        {"sep= line", "sep=;\r\n" + kSheet},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without an empty store the second encoding would find its three contacts already there
        // and import none.
        GetVarBase().RemoveFile();
        ASSERT_EQ(Import(c.bytes), CCsvImport::kFinished);
        EXPECT_EQ(StoredRows(), kSheetRows);
        EXPECT_EQ(m_Counts.imported, 3);
        // The two rows of bare separators count as empty, not as skipped; skipped is for rows that
        // have content but neither name nor company.
        EXPECT_EQ(m_Counts.empty, 2);
        EXPECT_EQ(m_Counts.skipped, 0);
        EXPECT_EQ(m_Counts.lossy, 0);
    }
}

// Covers a comma as separator, doubled quotes inside a quoted cell, and a comma and a line break
// kept within quotes. "Meier, Hans" is turned round because it is a name, while the comma in the
// town stays. Single quotes are ordinary characters, and an empty salutation cell gives 2.
TEST_F(CsvImportTest, QuotedCommaFile)
{
    const std::string file =
        "Firma,Name,Strasse,Ort,Anrede\n"
        "\"Caf\xE9 \"\"Zur Post\"\"\",\"Meier, Hans\",\"Am Markt 3\nHinterhaus\",\"12345 Dorf, Ost\",\n"
        "'Quote',O'Neil,,,\n";
    ASSERT_EQ(Import(file), CCsvImport::kFinished);
    const std::vector<Row> want = {
        {"Caf\xE9 \"Zur Post\"", "Hans Meier", "Am Markt 3\nHinterhaus", "12345 Dorf, Ost", "", 2},
        {"'Quote'", "O'Neil", "", "", "", 2},
    };
    EXPECT_EQ(StoredRows(), want);
}

// Runs one data row at a time under a fixed header, so the counters belong to that row alone.
TEST_F(CsvImportTest, RowRules)
{
    const struct {
        const char* name;
        std::string row;  // Anrede;Vorname;Nachname;Name;Firma;Stadt;Geburtstag;E-Mail
        Row want;
        // An empty date cell is not a bad date; only text that gives no valid date counts, and the
        // contact is still stored. The cut counter goes by field, not by row: the row with an
        // overlong name and an overlong e-mail expects 2.
        int badDates, cut;
    } cases[] = {
        {"last, first swapped", ";;;Schmidt, Anna, Dr.;;;;", {"", "Anna Schmidt", "", "", "", 2}, 0, 0},
        {"full name stays", ";;;Anna Schmidt;;;;", {"", "Anna Schmidt", "", "", "", 2}, 0, 0},
        {"parts replace the full name", ";Max;Muster;Anna Schmidt;;;;", {"", "Max Muster", "", "", "", 2}, 0, 0},
        {"empty parts keep the full name", "; ; ;Anna Schmidt;;;;", {"", "Anna Schmidt", "", "", "", 2}, 0, 0},
        {"empty first name, no blank", "; ; Muster ;;;;;", {"", "Muster", "", "", "", 2}, 0, 0},
        {"31.02. stays empty", ";;;Otto;;;31.02.1980;", {"", "Otto", "", "", "", 2}, 1, 0},
        {"29.02. of a leap year", ";;;Otto;;;29.02.1984;", {"", "Otto", "", "", "29.02.1984", 2}, 0, 0},
        {"ISO date", ";;;Otto;;;1984-03-07;", {"", "Otto", "", "", "07.03.1984", 2}, 0, 0},
        {"text as date", ";;;Otto;;;bald;", {"", "Otto", "", "", "", 2}, 1, 0},
        {"salutation word wins", "Fr\xE4ulein;;;Otto;;;;", {"", "Otto", "", "", "", 5}, 0, 0},
        {"company only", ";;;;ACME;;;", {"ACME", "", "", "", "", 2}, 0, 0},
        {"long values cut", ";;;" + std::string(70, 'n') + ";;;;" + std::string(90, 'm'), {"", std::string(60, 'n'), "", "", "", 2}, 0, 2},
        {"control characters go", ";;;O\tt\x01to;;;;", {"", "Otto", "", "", "", 2}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GetVarBase().RemoveFile();
        ASSERT_EQ(Import("Anrede;Vorname;Nachname;Name;Firma;Stadt;Geburtstag;E-Mail\r\n" + c.row + "\r\n"),
                  CCsvImport::kFinished);
        const std::vector<Row> rows = StoredRows();
        // Has to be an ASSERT, since rows[0] is read next and would not exist if the row had been
        // refused. The counters in the message tell where the row went instead.
        ASSERT_EQ(rows.size(), 1u) << m_Counts.imported << " " << m_Counts.skipped << " " << m_Counts.empty << " "
                                   << m_Counts.duplicates;
        EXPECT_EQ(rows[0], c.want);
        EXPECT_EQ(m_Counts.badDates, c.badDates);
        EXPECT_EQ(m_Counts.cut, c.cut);
    }
}

// One contact is stored beforehand, so duplicates are tested both against the store and within the
// file. Of six rows, three are imported, two are duplicates and one is skipped; with the earlier
// contact that leaves four. The pairs ab/c and a/bc both read "abc" when company and name are put
// together without a separator, yet must count as different contacts.
TEST_F(CsvImportTest, SkippedRowsDuplicatesAndTheKeySeparator)
{
    CAdress stored;
    stored.Reset();
    stored.feld[3] = "Anna Schmidt";
    stored.feld[5] = "K\xF6ln";
    ASSERT_TRUE(stored.Insert());
    const std::string file =
        "Name;Firma;Strasse;Ort\r\n"
        "ANNA  schmidt;;;k\xD6ln\r\n"  // stored already: case and blanks differ
        ";;Weg 1;Bonn\r\n"             // neither name nor company
        "c;ab;;\r\n"
        "bc;a;;\r\n"  // another key, though the same letters
        "c;ab;;\r\n"  // twice in the file
        "Neu;;;\r\n";
    ASSERT_EQ(Import(file), CCsvImport::kFinished);
    EXPECT_EQ(m_Counts.imported, 3);
    EXPECT_EQ(m_Counts.duplicates, 2);
    EXPECT_EQ(m_Counts.skipped, 1);
    EXPECT_EQ(StoredRows().size(), 4u);
    const CString text = FormatImportResult(CCsvImport::kFinished, m_Counts);
    EXPECT_NE(text.Find("3 Kontakt(e) erfolgreich importiert"), -1) << text.GetString();
    EXPECT_NE(text.Find("2 doppelte"), -1) << text.GetString();
    EXPECT_NE(text.Find("1 Zeile(n) ohne Name und Firma"), -1) << text.GetString();
}

// The key set grows by rehashing: every key is found again after many
// growths, prefixes and keys of equal length stay apart.
TEST(CsvImportRules, KeySetFindsEveryKeyOnceAcrossGrowth)
{
    CImportKeys keys;
    const int n = 20000;
    // The first round must accept each key and the second must refuse it, after all the growth has
    // happened. Each number gives two keys, with and without the final \x1F, so 20000 numbers make
    // 40000 entries.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < n; ++i) {
            const std::string key = "k" + std::to_string(i) + "\x1F";
            EXPECT_EQ(keys.Insert(key), round == 0) << key;
            EXPECT_EQ(keys.Insert(key.substr(0, key.size() - 1)), round == 0) << "prefix of " << key;
        }
    }
    EXPECT_EQ(keys.GetCount(), size_t(2 * n));
    // The empty key is a real key: accepted once, then refused, so it must not be confused with a
    // free place in the table.
    EXPECT_TRUE(keys.Insert(""));
    EXPECT_FALSE(keys.Insert(""));
    keys.Clear();
    EXPECT_EQ(keys.GetCount(), 0u);
    // This key went in during the first round; being accepted again shows that Clear forgets the
    // contents and leaves the set usable.
    EXPECT_TRUE(keys.Insert("k1\x1F"));
}

// Duplicates among thousands of rows, against the stored contacts too.
TEST_F(CsvImportTest, DuplicatesAmongManyRows)
{
    CAdress stored;
    stored.Reset();
    stored.feld[3] = "Person 7";
    ASSERT_TRUE(stored.Insert());
    std::string file = "Name;Ort\r\n";
    for (int round = 0; round < 2; ++round) {
        // The town is a blank in the first round and empty in the second, and both must lead to
        // the same key. Of 6000 rows, Person 7 is refused once because of the stored contact and
        // the whole second round is refused: 1 + 3000 = 3001 duplicates, 2999 imported.
        for (int i = 0; i < 3000; ++i) file += "Person " + std::to_string(i) + ";" + (round ? "" : " ") + "\r\n";
    }
    ASSERT_EQ(Import(file), CCsvImport::kFinished);
    EXPECT_EQ(m_Counts.imported, 2999);
    EXPECT_EQ(m_Counts.duplicates, 3001);
    EXPECT_EQ(StoredRows().size(), 3000u);
}

// The file has no salutation column, so the expected value is worked out from the name: gender 1
// gives 0, gender 2 gives 1, anything else 2. The group is set before the run, and the
// neighbouring entry is checked to show that only the chosen one is marked.
TEST_F(CsvImportTest, GroupAndGuessedSalutation)
{
    CCsvImport imp;
    imp.m_nGroup = 7;
    ASSERT_EQ(Import("Name;Firma\r\nAnna Schmidt;\r\nOtto Meier;\r\n", imp), CCsvImport::kFinished);
    CAdress a;
    int n = 0;
    while (a.ReadNext()) {
        ++n;
        EXPECT_EQ(a.gruppen[7], 1);
        EXPECT_EQ(a.gruppen[6], 0);
        const int gender = CNameString(a.feld[3]).GetGender();
        EXPECT_EQ(a.anrede, gender == 1 ? 0 : gender == 2 ? 1
                                                          : 2)
            << a.feld[3].GetString();
    }
    EXPECT_EQ(n, 2);
}

// The list's CSV export of contacts imports back to the same contacts: every
// salutation, quotes and separators in texts, birthdays.
TEST_F(CsvImportTest, OwnListExportImportsToTheSameContacts)
{
    // The three arrays run in parallel: the contact's list column, the import target it goes back
    // to, and the title. The column titled "Stadt" goes to target 8, not 10, because its text
    // already holds postcode and town together.
    const int columns[] = {1, 3, 4, 5, 6, 8, 13};
    const int targets[] = {2, 3, 4, 7, 8, 18, 16};
    const char* titles[] = {"Firma", "Anrede", "Name", "Strasse", "Stadt", "Geburtstag", "E-Mail"};
    std::vector<Row> want;
    CListModel model;
    model.SetColumnCount(7);
    for (int c = 0; c < 7; ++c) model.DefineColumn(c, titles[c], 0, 0);
    for (int a = 0; a <= 5; ++a) {
        CAdress rec;
        rec.Reset();
        rec.anrede = a;
        // The quotes and the semicolon force the export to quote this cell and double the quotes
        // inside. The number keeps the six contacts from being duplicates of one another.
        rec.feld[1].Format("Caf\xE9 \"Zur Post\"; Nr. %d", a);
        rec.feld[3].Format("Anna Schmidt-%d", a);
        rec.feld[4] = "Weg 1, Hinterhaus";
        rec.feld[5] = "12345 K\xF6ln";
        rec.feld[11] = "anna@example.com";
        // Odd salutations get 29.02.1984, a leap day, and even ones have no birthday, so both
        // cases make the round trip.
        if (a % 2) rec.gebdat.SetOrClear(28 + a % 2, 2, 1984);
        const int row = model.AddItem(rec.GetColumnText(columns[0], FALSE));
        for (int c = 1; c < 7; ++c) model.SetCellText(row, c, rec.GetColumnText(columns[c], FALSE));
        want.push_back({rec.feld[1].GetString(), rec.feld[3].GetString(), rec.feld[4].GetString(),
                        rec.feld[5].GetString(), rec.gebdat.IsEmpty() ? "" : rec.gebdat.FormatDMY().GetString(), a});
    }
    const CString csv = BuildListCsv(model);
    CCsvImport imp;
    // Passing the length hands over the whole export, even if it contained a zero byte.
    ASSERT_EQ(imp.ReadHeaderFromBytes(std::string(csv.GetString(), static_cast<size_t>(csv.GetLength()))),
              CCsvImport::kHeaderOk);
    ASSERT_EQ(imp.m_Columns.GetSize(), 7);
    // Targets go by column position, which is why the column count is checked just before.
    imp.m_Targets.assign(std::begin(targets), std::end(targets));
    std::atomic<bool> cancel(false);
    ASSERT_EQ(imp.Run(cancel, nullptr), CCsvImport::kFinished);
    EXPECT_EQ(StoredRows(), want) << csv.GetString();
    // Row has no e-mail field, so the address is checked separately.
    CAdress back;
    while (back.ReadNext()) EXPECT_EQ(back.feld[11], "anna@example.com");
}

// Hostile files: a clear outcome and counts, never a crash or a cut-off
// record.
TEST_F(CsvImportTest, HostileFilesGiveCountsNotCrashes)
{
    const struct {
        const char* name;
        std::string bytes;
        // Expected counters. Lossy counts single losses: two NULs give 2, two broken UTF-8
        // sequences give 2, and a header with 3001 separators has 3002 columns, of which 1024 are
        // kept and 1978 are lost. The unbalanced quote must not swallow the line after it, so both
        // rows arrive. The NUL case passes its length because a plain literal would end at the
        // first NUL.
        int imported, lossy, cut;
    } cases[] = {
        {"huge field", "Name;Firma\r\n" + std::string(2000000, 'x') + ";y\r\n", 1, 0, 1},
        {"NULs", std::string("Name;Firma\r\nO\0tto;\0\r\n", 19), 1, 2, 0},
        {"broken UTF-8 after a BOM", "\xEF\xBB\xBFName;Firma\r\n\xC3(;\xFF\r\n", 1, 2, 0},
        {"many columns", "Name;" + std::string(3000, ';') + "\r\nOtto\r\n", 1, 3002 - 1024, 0},
        {"unbalanced quote", "Name;Firma\r\n\"Otto;A\r\nEva;B\r\n", 2, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GetVarBase().RemoveFile();
        CCsvImport imp;
        ASSERT_EQ(imp.ReadHeaderFromBytes(c.bytes), CCsvImport::kHeaderOk);
        // Set by position instead of by title; this relies on the header read having given
        // m_Targets an entry for both columns.
        imp.m_Targets[0] = IMPORT_NAME;
        imp.m_Targets[1] = 2;
        std::atomic<bool> cancel(false);
        EXPECT_EQ(imp.Run(cancel, nullptr), CCsvImport::kFinished);
        EXPECT_EQ(imp.m_Counts.imported, c.imported);
        EXPECT_EQ(imp.m_Counts.lossy, c.lossy);
        EXPECT_EQ(imp.m_Counts.cut, c.cut);
        EXPECT_EQ(static_cast<int>(StoredRows().size()), c.imported);
    }
}

// The longest match has to win, or "Herr & Frau" would stop at "Herr" and give 0 instead of 4.
// Only whole words count, so "Herrmann", "Frauke" and "Herrnhut" fall back to 2, as does empty
// text.
TEST(CsvImportRules, SalutationFromWholeWordsLongestFirst)
{
    const struct {
        const char* text;
        int want;
    } cases[] = {
        {"Herr", 0},
        {"Herr Dr.", 0},
        {"Frau und Herr", 0},
        {"Herr & Frau", 4},
        {"herr & frau", 4},
        {"Fr\xE4ulein", 5},
        {"Familie Meier", 3},
        {"Hr.", 0},
        {"Fr. Dr.", 1},
        {"Firma", 2},
        {"Herrmann", 2},
        {"Frauke", 2},
        {"", 2},
        {"Frau", 1},
        // The letter forms, as the program's own copies write them.
        {"Herrn", 0},
        {"Herrn Dr.", 0},
        {"Herrn Dr. Klaus Weber", 0},
        {"Herrn und Frau", 4},
        {"herrn und frau Klein", 4},
        {"Herrnhut", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(GuessSalutation(c.text), c.want) << c.text;
}

// Two-digit years are widened (85 to 1985, 05 to 2005), a year in front is accepted, and a time
// after the date is ignored. Both separators must be the same, so 1.2-2000 fails. 29.02. passes in
// 2000 but not in 1900, which was no leap year.
TEST(CsvImportRules, Dates)
{
    const struct {
        const char* text;
        bool ok;
        int d, m, y;
    } cases[] = {
        {"24.12.1970", true, 24, 12, 1970},
        {"1.2.85", true, 1, 2, 1985},
        {"1.2.05", true, 1, 2, 2005},
        {"31.02.1980", false, 0, 0, 0},
        {"29.02.1900", false, 0, 0, 0},
        {"29.02.2000", true, 29, 2, 2000},
        {"31.04.2001", false, 0, 0, 0},
        {"2001-04-30", true, 30, 4, 2001},
        {"30/04/2001", true, 30, 4, 2001},
        {"0.1.2000", false, 0, 0, 0},
        {"1.13.2000", false, 0, 0, 0},
        {"1.2", false, 0, 0, 0},
        {"1.2.2000 10:00", true, 1, 2, 2000},
        {"12345.1.2000", false, 0, 0, 0},
        {"1.2-2000", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        int d = 0, m = 0, y = 0;
        EXPECT_EQ(ParseImportDate(c.text, &d, &m, &y) != FALSE, c.ok) << c.text;
        if (c.ok) {
            // Packs the date into one number so that a single check covers all three parts:
            // 24.12.1970 becomes 24121970. The outputs are looked at only after success.
            EXPECT_EQ(d * 1000000 + m * 10000 + y, c.d * 1000000 + c.m * 10000 + c.y) << c.text;
        }
    }
}

// The words fetched once for an import guess as a call of their own does.
TEST(CsvImportRules, SalutationWordsFetchedOnceGuessTheSame)
{
    const CSalutationWords words;
    for (const char* text : {"Herr & Frau", "Fr. Dr.", "Frauke", "Familie Meier", "Fr\xE4ulein", "FRAU", ""}) {
        EXPECT_EQ(words.Guess(text), GuessSalutation(text)) << text;
    }
}

TEST(CsvImportRules, MappingLinesRoundTrip)
{
    CCsvImport imp;
    ASSERT_EQ(imp.ReadHeaderFromBytes("Name;ORT;Mail;Name2;Frei\r\n"), CCsvImport::kHeaderOk);
    // Name and Name2 share target 4 on purpose, and Frei has target 0, which means the column is
    // not imported and leaves no line behind.
    imp.m_Targets = {4, 8, 16, 4, 0};
    CStringArray lines;
    imp.MakeMappingLines(lines);
    ASSERT_EQ(lines.GetSize(), IMPORT_TARGET_COUNT);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[4], "Name2");  // the later column wins
    EXPECT_EQ(lines[8], "ORT");
    EXPECT_EQ(lines[16], "Mail");

    CCsvImport again;
    ASSERT_EQ(again.ReadHeaderFromBytes("ort;Name2;Neu;mail\r\n"), CCsvImport::kHeaderOk);
    // The saved lines meet a file with another column order and other capitals. Columns are found
    // by title without regard to case, and the unknown "Neu" gets 0.
    again.ApplyMapping(lines);
    EXPECT_EQ(again.m_Targets, (std::vector<int>{8, 4, 0, 16}));
    EXPECT_TRUE(again.HasNameColumn());
    again.m_Targets = {8, 0, 0, 16};
    EXPECT_FALSE(again.HasNameColumn());

    // Nothing at all, blank lines only, and a single column without any separator: none of these
    // gives a usable header.
    for (const char* bad : {"", "\r\n\r\n", "Name\r\nOtto\r\n"}) {
        CCsvImport one;
        EXPECT_EQ(one.ReadHeaderFromBytes(bad), CCsvImport::kHeaderUnknownFormat) << bad;
    }
}

// Cancelling stores the rows read so far, each whole; progress comes at the
// throttle's pace with a 32-bit range.
TEST_F(CsvImportTest, CancelKeepsWholeRecordsAndProgressIsThrottled)
{
    std::string file = "Name;Stadt\r\n";
    for (int i = 0; i < 2000; ++i) file += "Kontakt " + std::to_string(i) + ";Stadt " + std::to_string(i) + "\r\n";
    CCsvImport imp;
    ASSERT_EQ(imp.ReadHeaderFromBytes(file), CCsvImport::kHeaderOk);
    imp.m_Targets = {4, 10};
    DWORD now = 0;
    // A made-up clock that moves on by 10 at each call, so the throttle depends on the rows
    // handled and not on the speed of the machine.
    imp.m_Ticks = [&now]() { return now += 10; };  // 10 ms a row
    std::atomic<bool> cancel(false);
    std::vector<UINT> seen;
    UINT range = 0;
    const CCsvImport::Outcome o = imp.Run(cancel, [&](UINT done, UINT total) {
        seen.push_back(done);
        range = total;
        // The twentieth call comes after the one at the start and 19 steps of five rows, at about
        // row 95; hence the bounds of 80 and 120 below. The closing call makes 21.
        if (seen.size() == 20) cancel = true;
    });
    EXPECT_EQ(o, CCsvImport::kCancelled);
    // Progress is measured in bytes of the file, not in rows.
    EXPECT_EQ(range, file.size());
    // One call at the start, then every fifth row (50 ms), then the end.
    EXPECT_EQ(seen.size(), 21u);
    const std::vector<Row> rows = StoredRows();
    EXPECT_EQ(static_cast<int>(rows.size()), imp.m_Counts.imported);
    EXPECT_GT(rows.size(), 80u);
    EXPECT_LT(rows.size(), 120u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].name, "Kontakt " + std::to_string(i));
        EXPECT_EQ(rows[i].city, "Stadt " + std::to_string(i));
    }

    GetVarBase().RemoveFile();
    // With the flag set beforehand nothing may be stored. Using the same importer again also shows
    // that Run starts its counters afresh, and that it works without a progress callback.
    cancel = true;
    EXPECT_EQ(imp.Run(cancel, nullptr), CCsvImport::kCancelled);
    EXPECT_EQ(imp.m_Counts.imported, 0);
    EXPECT_TRUE(StoredRows().empty());
}

// Fails every write (sequential or positioned) from a given byte budget on.
class BudgetFs : public fw::OsFileSystem {
public:
    explicit BudgetFs(DWORD budget) : m_budget(budget) {}
    // A write that does not fit is refused whole: nothing reaches the file, done stays 0 and the
    // budget is left as it was, so a smaller write may still succeed later.
    DWORD Write(fw::OsHandle h, const void* p, DWORD n, DWORD* done) override
    {
        *done = 0;
        if (n > m_budget) return fw::kOsErrDiskFull;
        m_budget -= n;
        return fw::OsFileSystem::Write(h, p, n, done);
    }
    DWORD WriteAt(fw::OsHandle h, ULONGLONG at, const void* p, DWORD n, DWORD* done) override
    {
        *done = 0;
        if (n > m_budget) return fw::kOsErrDiskFull;
        m_budget -= n;
        return fw::OsFileSystem::WriteAt(h, at, p, n, done);
    }
    // Bytes still allowed, shared by both kinds of write.
    DWORD m_budget;
};

TEST_F(CsvImportTest, StoreFailureCountsOnlyStoredRowsAndSaysSo)
{
    std::string file = "Name;Stadt\r\n";
    // Three full batches and a part of one, so the run has several points at which storing can
    // fail.
    const int kRows = IMPORT_BATCH_RECORDS * 3 + 10;
    for (int i = 0; i < kRows; ++i) file += "K" + std::to_string(i) + ";S\r\n";
    FakeBaseServices boxes;  // the store's file errors
    for (DWORD budget : {0u, 300u, 256u * (IMPORT_BATCH_RECORDS + 2), 256u * (2 * IMPORT_BATCH_RECORDS + 2)}) {
        SCOPED_TRACE(budget);
        GetVarBase().RemoveFile();
        CCsvImport imp;
        CCsvImport::Outcome o;
        {
            // The inner block ends the limited file system before the results are read. The
            // override holds a pointer to fs and is declared after it, so it is removed first.
            BudgetFs fs(budget);
            fw::ScopedOsFileSystem use(&fs);
            o = Import(file, imp);
        }
        EXPECT_EQ(o, CCsvImport::kStoreFailed);
        // Closes the store left over from the failed run before counting, so that the number
        // compared is what can be read back from the file.
        GetVarBase().Close();
        EXPECT_EQ(static_cast<int>(StoredRows().size()), imp.m_Counts.imported);
        // Rows are counted by whole batches: a batch that failed must not add a part of itself to
        // the counter. Zero is allowed, for a failure in the first batch.
        EXPECT_EQ(imp.m_Counts.imported % IMPORT_BATCH_RECORDS, 0);
        const CString text = FormatImportResult(o, imp.m_Counts);
        // After a failure the message must not speak of success, but must still name the number of
        // contacts that were kept.
        EXPECT_EQ(text.Find("erfolgreich"), -1) << text.GetString();
        CString count;
        count.Format("Gespeichert wurden %d Kontakt(e)", imp.m_Counts.imported);
        EXPECT_NE(text.Find(count), -1) << text.GetString();
    }
}

}  // namespace
