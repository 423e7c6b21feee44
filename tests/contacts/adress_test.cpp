// The contact record: its stored bytes in both layouts, its rows and
// columns, and the texts derived from it.
#include <gtest/gtest.h>

#include <string>

#include "contacts/adress.h"
#include "contacts/namestring.h"
#include "contacts/photoname.h"
#include "store/sqlapi.h"
#include "tests/contacts/contacts_fixture.h"
#include "tests/contacts/fake_contactservices.h"

namespace {

// The day sits in the lowest byte, the month in the next and the year in the upper half, so 3
// April 2021 is 0x07E50403. FillContact has to use these same two dates, because the byte tests
// compare its contact with them.
const unsigned kCreated = 3 | 4 << 8 | 2021 << 16;
const unsigned kBirthday = 29 | 2 << 8 | 1984 << 16;

// Keys count from 1, so key 4 reads feld[3]. Each text is closed by one zero byte and has no
// length in front, which makes an empty text a single zero byte.
std::string Texts(const CAdress& a, std::initializer_list<int> keys)
{
    std::string s;
    for (int key : keys) {
        s += a.feld[key - 1].GetString();
        s += '\0';
    }
    return s;
}

// Group bits of 0, 5 and 99.
std::string FullGroupBits()
{
    // Group n is bit n % 8 of byte n / 8. Groups 0 and 5 give 0x01 | 0x20 = 0x21 in byte 0, and 99
    // = 12 * 8 + 3 gives 0x08 in byte 12.
    std::string bits(13, '\0');
    bits[0] = static_cast<char>(0x21);
    bits[12] = static_cast<char>(0x08);
    return bits;
}

// Switches the layout global for as long as the object lives, so a test that stops at a failed
// ASSERT still leaves the current layout to the next one. The destructor sets 0 and not the former
// value, so these objects must not be nested.
class Version2Layout {
public:
    Version2Layout() { g_bVersion2Layout = 1; }
    ~Version2Layout() { g_bVersion2Layout = 0; }
};

TEST(AdressBytes, ResetRecordInTheCurrentLayout)
{
    CAdress a;
    // A reset contact carries today's date; a fixed one keeps the expected bytes independent of
    // the day the test runs.
    a.created.Set(3, 4, 2021);
    // After the 18 empty texts come symbol, blackstatus, home, posx and posy. The unset symbol -1
    // is stored as 0, while posx keeps its -1 as 0xFFFFFFFF.
    const std::string expected = Le32(kCreated) + Le32(0) + Le32(0) + std::string(13, '\0') + Le32(18) +
                                 std::string(18, '\0') + Le32(0) + Le32(0) + Le32(0) + Le32(0xFFFFFFFF) + Le32(0);
    EXPECT_EQ(PayloadOf(a), expected);
}

TEST(AdressBytes, FullRecordInTheCurrentLayout)
{
    CAdress a;
    FillContact(a);
    const std::string expected = Le32(kCreated) + Le32(1) + Le32(kBirthday) + FullGroupBits() + Le32(18) +
                                 Texts(a, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}) + Le32(5) +
                                 Le32(7) + Le32(1) + Le32(0xFFFFFFFF) + Le32(3);
    EXPECT_EQ(PayloadOf(a), expected);
}

TEST(AdressBytes, ResetRecordInTheVersion2Layout)
{
    Version2Layout old;
    CAdress a;
    a.created.Set(3, 4, 2021);
    // The count still says 18 although 17 texts follow, and the record ends after symbol and
    // blackstatus. A reader of this layout cannot take the number of texts from the count alone.
    const std::string expected = Le32(kCreated) + Le32(0) + Le32(0) + std::string(13, '\0') + Le32(18) +
                                 std::string(17, '\0') + Le32(0) + Le32(0);
    EXPECT_EQ(PayloadOf(a), expected);
}

TEST(AdressBytes, FullRecordInTheVersion2LayoutSkipsTheSecondCompanyLineAndTheHomeFields)
{
    Version2Layout old;
    CAdress a;
    FillContact(a);
    const std::string expected = Le32(kCreated) + Le32(1) + Le32(kBirthday) + FullGroupBits() + Le32(18) +
                                 Texts(a, {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}) + Le32(5) +
                                 Le32(7);
    EXPECT_EQ(PayloadOf(a), expected);
}

// Text k goes to feld[k - 1] for k = 1 and 2 and to feld[k] from 3 on, so text 13 reaches the
// photo and text 17 the memo. feld[2] has no source in the old record and must be emptied, or it
// would keep the text of the contact held before.
TEST(AdressBytes, Version2RecordLoadsItsTextsOneFurtherFromTheThird)
{
    // Old texts: number, company, name, street, ..., photo (13), memo (17).
    std::string old;
    for (int k = 1; k <= 17; ++k) {
        old += "old" + std::to_string(k);
        old += '\0';
    }
    const std::string bytes = Le32(kCreated) + Le32(3) + Le32(0) + std::string(13, '\0') + Le32(17) + old + Le32(2) +
                              Le32(0);
    CAdress a;
    a.feld[2] = "left over";
    a.home = 1;
    {
        Version2Layout layout;
        LoadPayload(a, bytes);
    }
    EXPECT_EQ(a.feld[0], "old1");
    EXPECT_EQ(a.feld[1], "old2");
    EXPECT_EQ(a.feld[2], "");
    EXPECT_EQ(a.feld[3], "old3");
    EXPECT_EQ(a.feld[FIELD_PHOTO], "old13");
    EXPECT_EQ(a.feld[17], "old17");
    EXPECT_EQ(a.anrede, 3);
    EXPECT_EQ(a.symbol, 1);
    EXPECT_EQ(a.home, 1);  // not part of the old record
}

TEST(AdressBytes, AStoredCountOf17LeavesNoMemoOfTheContactHeldBefore)
{
    CAdress source;
    source.feld[0] = "7";
    std::string bytes = PayloadOf(source);
    // count 18 -> 17 and the last (empty) text dropped.
    const size_t countAt = 4 + 4 + 4 + 13;
    // The count sits at offset 25, behind created, anrede, birthday and the 13 group bytes.
    bytes.replace(countAt, 4, Le32(17));
    // The texts are "7" and 17 empty ones, so from offset 31 to their end there are only zero
    // bytes. Taking out any one of them leaves the same 17 texts.
    bytes.erase(countAt + 4 + 17, 1);

    CAdress other;
    FillContact(other);
    LoadPayload(other, bytes);
    EXPECT_EQ(other.feld[0], "7");
    EXPECT_EQ(other.feld[16], "");
    EXPECT_EQ(other.feld[17], "");
    // Shows that the numbers behind the texts are still read from the right place. With one text
    // too many the reader would swallow a zero byte of symbol, and posx would come out as
    // 0x00FFFFFF.
    EXPECT_EQ(other.posx, -1);
}

TEST(AdressBytes, ACountOutOfRangeReadsAtMost18Texts)
{
    CAdress source;
    FillContact(source);
    std::string bytes = PayloadOf(source);
    // Only the count is changed; the bytes still hold 18 texts. Without the limit the reader would
    // go on and take the numbers at the end for texts.
    bytes.replace(4 + 4 + 4 + 13, 4, Le32(1000));
    CAdress back;
    LoadPayload(back, bytes);
    ExpectSameContact(source, back);
}

TEST(AdressBytes, SymbolIsStoredPlusOne)
{
    CAdress a;
    a.symbol = -1;
    CAdress back;
    // Differs from the expected -1, so the check proves that loading writes the symbol.
    back.symbol = 9;
    LoadPayload(back, PayloadOf(a));
    EXPECT_EQ(back.symbol, -1);

    a.symbol = 4;
    const std::string bytes = PayloadOf(a);
    // Five numbers of 4 bytes follow the texts with symbol as the first, so it starts 20 bytes
    // before the end.
    EXPECT_EQ(bytes.substr(bytes.size() - 20, 4), Le32(5));
}

TEST_F(ContactStoreTest, FullRecordRoundTripsThroughTheStore)
{
    CAdress a;
    FillContact(a);
    ASSERT_TRUE(a.Insert());
    CAdress back;
    ASSERT_TRUE(back.Read(a.m_dwId));
    ExpectSameContact(a, back);
    EXPECT_EQ(PayloadOf(back), PayloadOf(a));
}

TEST(AdressRow, FullRecordRoundTripsThroughARow)
{
    CAdress a;
    FillContact(a);
    a.m_dwId = 42;
    CSqlItem row;
    a.StoreToRow(row);
    // Each hex digit holds four groups, the first of them in its lowest bit: group 0 gives "1",
    // group 5 is bit 1 of the second digit and gives "2", group 99 is bit 3 of the 25th and gives
    // "8". The two digits of a byte thus stand the other way round than in 0x21.
    EXPECT_EQ(row.GetText("gruppen"), CString(("12" + std::string(22, '0') + "8").c_str()));
    // Rows hold the symbol plus one just as the bytes do, but posx unchanged.
    EXPECT_EQ(row.GetText("symbol"), "5");
    EXPECT_EQ(row.GetText("posx"), "-1");
    EXPECT_EQ(row.GetText("count"), "18");
    EXPECT_EQ(row.GetText("feld4"), "T4 \xE4\xF6\xFC");
    EXPECT_EQ(row.GetText("id"), "42");

    CAdress back;
    back.LoadFromRow(row);
    ExpectSameContact(a, back);
    EXPECT_EQ(back.m_dwId, 42u);
}

TEST(AdressRow, LowerCaseGroupDigitsAreRead)
{
    CSqlItem row;
    CAdress a;
    a.StoreToRow(row);
    // One digit covers groups 0 to 3. A text shorter than the full 25 digits leaves the remaining
    // groups off.
    row.SetText("gruppen", "f");
    CAdress back;
    back.LoadFromRow(row);
    for (int i = 0; i < ADRESS_GROUP_COUNT; ++i)
        EXPECT_EQ(back.gruppen[i], i < 4 ? 1 : 0) << i;
}

TEST(AdressRow, SchemaListsEveryColumnInStoredOrder)
{
    CSqlTable table;
    CAdress().BuildSchema(table);
    std::string names;
    for (const CSqlColumn& c : table.m_Columns)
        names += std::string(c.m_strName.GetString()) + " ";
    // From created on, the columns follow the order of the record bytes; id and stamp exist only
    // in the row.
    std::string expected = "id stamp created anrede gebdat gruppen count ";
    for (int i = 1; i <= 18; ++i)
        expected += "feld" + std::to_string(i) + " ";
    expected += "symbol blackstatus home posx posy ";
    EXPECT_EQ(names, expected);
    EXPECT_EQ(table.GetName(), "t3_adressen");
    const CSqlColumn& memo = table.m_Columns[static_cast<size_t>(table.FindColumn("feld18"))];
    EXPECT_EQ(memo.m_nType, 1);
    EXPECT_EQ(memo.m_nWidth, 500);
    EXPECT_EQ(table.m_Columns[static_cast<size_t>(table.FindColumn("feld1"))].m_nWidth, 30);
    EXPECT_EQ(table.m_Columns[static_cast<size_t>(table.FindColumn("gruppen"))].m_nWidth, 26);
    EXPECT_EQ(table.m_Columns[static_cast<size_t>(table.FindColumn("gebdat"))].m_strDefault, "0000-00-00");
}

TEST(AdressReset, NewRecordCarriesTodayAndTheDefaults)
{
    CAdress a;
    CDate today;
    today.SetToday();
    EXPECT_EQ(a.GetCreated(), today);
    EXPECT_EQ(a.symbol, -1);
    EXPECT_EQ(a.posx, -1);
    FillContact(a);
    // The id is checked on its own at the end: Reset must take it back to 0, or the emptied
    // contact would still point to a stored record.
    a.m_dwId = 5;
    a.Reset();
    CAdress fresh;
    ExpectSameContact(a, fresh);
    EXPECT_EQ(a.m_dwId, 0u);
}

// Texts

void SetPerson(CAdress& a, int anrede, const char* name)
{
    a.anrede = anrede;
    a.feld[3] = name;
}

TEST(AdressTexts, FieldsByIndexAndOutOfRange)
{
    CAdress a;
    FillContact(a);
    EXPECT_EQ(a.GetField(0), "T1 \xE4\xF6\xFC");
    EXPECT_EQ(a.GetField(17), "T18 \xE4\xF6\xFC");
    EXPECT_EQ(a.GetField(18), "");
    // The index is unsigned, so -1 arrives as the largest UINT and an upper limit alone can catch
    // it.
    EXPECT_EQ(a.GetField(static_cast<UINT>(-1)), "");
}

TEST(AdressTexts, NameForms)
{
    // A name may be stored with the first name in front or as "last, first", and both forms come
    // from either. Salutation 2 keeps the word order, so a company name is not turned round. An
    // index below 0, such as -4, is treated like a person.
    const struct {
        int anrede;
        const char* name;
        const char* firstLast;
        const char* lastFirst;
    } cases[] = {
        {0, "  Hans M\xFCller ", "Hans M\xFCller", "M\xFCller, Hans"},
        {0, "M\xFCller, Hans", "Hans M\xFCller", "M\xFCller, Hans"},
        {2, "  Hans M\xFCller ", "Hans M\xFCller", "Hans M\xFCller"},
        {2, "M\xFCller GmbH & Co", "M\xFCller GmbH & Co", "M\xFCller GmbH & Co"},
        {-4, "Anna Schmidt", "Anna Schmidt", "Schmidt, Anna"},
    };
    for (const auto& c : cases) {
        CAdress a;
        SetPerson(a, c.anrede, c.name);
        EXPECT_EQ(a.GetNameFirstLast(), c.firstLast) << c.name;
        EXPECT_EQ(a.GetNameLastFirst(), c.lastFirst) << c.name;
    }
    CNameString name("M\xFCller, Hans");
    EXPECT_EQ(name.GetFirstLast(), "Hans M\xFCller");
    EXPECT_EQ(name.GetLastFirst(), "M\xFCller, Hans");
    EXPECT_EQ(name.GetFirstName(), "Hans");
}

TEST(AdressTexts, ColumnTextsOfEveryColumn)
{
    CAdress a;
    FillContact(a);
    a.feld[3] = "J\xFCrgen B\xE4r";
    // Columns and fields run apart: column 3 is the salutation word, column 8 the birthday and
    // column 18 the KIX code, which is empty here as no barcode service is set. Fields 8 to 13 are
    // therefore columns 9 to 14, while fields 14 (photo) and 18 (memo) have no column. The nullptr
    // entry is compared with the formatted date below.
    const char* expected[ADRESS_COLUMN_COUNT] = {
        "T1 \xE4\xF6\xFC",
        "T2 \xE4\xF6\xFC",
        "T3 \xE4\xF6\xFC",
        "Frau",
        "B\xE4r, J\xFCrgen",
        "T5 \xE4\xF6\xFC",
        "T6 \xE4\xF6\xFC",
        "T7 \xE4\xF6\xFC",
        nullptr,
        "T8 \xE4\xF6\xFC",
        "T9 \xE4\xF6\xFC",
        "T10 \xE4\xF6\xFC",
        "T11 \xE4\xF6\xFC",
        "T12 \xE4\xF6\xFC",
        "T13 \xE4\xF6\xFC",
        "T15 \xE4\xF6\xFC",
        "T16 \xE4\xF6\xFC",
        "T17 \xE4\xF6\xFC",
        "",
    };
    for (int c = 0; c < ADRESS_COLUMN_COUNT; ++c) {
        if (expected[c]) {
            EXPECT_EQ(a.GetColumnText(c, TRUE), expected[c]) << c;
        }
    }
    EXPECT_EQ(a.GetColumnText(8, TRUE), a.gebdat.Format());
    EXPECT_FALSE(a.GetColumnText(8, TRUE).IsEmpty());
    // With FALSE the name column puts the first name in front.
    EXPECT_EQ(a.GetColumnText(4, FALSE), "J\xFCrgen B\xE4r");
    EXPECT_EQ(a.GetColumnText(19, FALSE), "");
    EXPECT_EQ(a.GetColumnText(-1, FALSE), "");
    // A cleared birthday must show as an empty text and not as a date of zeros.
    a.gebdat.Clear();
    EXPECT_EQ(a.GetColumnText(8, FALSE), "");
}

TEST(AdressTexts, SalutationWordsAreClampedAndIndexTwoIsNeverShown)
{
    // The word is the column text, the letter form is the one used in addresses, as in "Herr" and
    // "Herrn". Indexes are clamped to 0 to 5, so 7 gives the last entry and -3 the first.
    const struct {
        int anrede;
        const char* word;
        const char* letter;
    } cases[] = {
        {0, "Herr", "Herrn"},
        {1, "Frau", "Frau"},
        {2, "", ""},
        {3, "Familie", "Familie"},
        {4, "Herr & Frau", "Herrn und Frau"},
        {5, "Fr\xE4ulein", "Fr\xE4ulein"},
        {7, "Fr\xE4ulein", "Fr\xE4ulein"},
        {-3, "Herr", "Herrn"},
    };
    for (const auto& c : cases) {
        CAdress a;
        SetPerson(a, c.anrede, "X");
        EXPECT_EQ(a.GetColumnText(3, FALSE), c.word) << c.anrede;
        EXPECT_EQ(GetAnredeLetterForm(c.anrede), c.letter) << c.anrede;
    }
}

CString FakeKix(const CString& street, const CString& city)
{
    // The first letter of the street ends the code, so the result shows which street was passed
    // in.
    return street.IsEmpty() || city.IsEmpty() ? CString() : CString("2521CA") + street.Left(1);
}

TEST(AdressTexts, PrintTextsUpperCaseCityAndCountryAndWrapTheKixCode)
{
    CAdress a;
    SetPerson(a, 0, "Hans M\xFCller");
    // The literal is split because "e" is a hex digit and would otherwise be read as part of the
    // \xDF escape.
    a.feld[4] = "Stra\xDF"
                "e 1";
    a.feld[5] = "50667 K\xF6ln";
    a.feld[6] = "\xD6sterreich";
    // Capitals touch only the city and the country, umlauts included; the street and the name
    // below stay as stored.
    EXPECT_EQ(a.GetPrintText(6, TRUE), "50667 K\xD6LN");
    EXPECT_EQ(a.GetPrintText(7, TRUE), "\xD6STERREICH");
    EXPECT_EQ(a.GetPrintText(6, FALSE), "50667 K\xF6ln");
    EXPECT_EQ(a.GetPrintText(5, TRUE), "Stra\xDF"
                                       "e 1");
    EXPECT_EQ(a.GetPrintText(4, TRUE), "Hans M\xFCller");

    // Without the barcode's service there is no code.
    EXPECT_EQ(a.MakeKixCode(), "");
    EXPECT_EQ(a.GetPrintText(18, FALSE), "");
    FakeContactServices services;
    services.kix = FakeKix;
    // The column text is the bare code, and only the print text puts the marker round it. Without
    // a code the marker is left out too, as the emptied city shows below.
    EXPECT_EQ(a.GetColumnText(18, FALSE), "2521CAS");
    EXPECT_EQ(a.GetPrintText(18, FALSE), "[KIXCODE:2521CAS]");
    a.feld[5].Empty();
    EXPECT_EQ(a.GetPrintText(18, FALSE), "");
}

TEST(AdressTexts, ListSymbolFromTheSymbolOrTheSalutation)
{
    // Symbol -1 means that the salutation decides, after the same clamping: 9 counts as 5 and
    // gives 1, -2 counts as 0 and gives 0. Symbol 0 is a real choice and wins over salutation 3,
    // which alone would give 7.
    const struct {
        int symbol;
        int anrede;
        int shown;
    } cases[] = {
        {-1, 0, 0},
        {-1, 1, 1},
        {-1, 2, 6},
        {-1, 3, 7},
        {-1, 4, 6},
        {-1, 5, 1},
        {-1, 9, 1},
        {-1, -2, 0},
        {0, 3, 0},
        {12, 1, 12},
    };
    for (const auto& c : cases) {
        CAdress a;
        SetPerson(a, c.anrede, "X");
        a.symbol = c.symbol;
        EXPECT_EQ(a.GetListSymbol(), c.shown) << c.symbol << " " << c.anrede;
    }
}

TEST(AdressTexts, SearchFindsLowerCasedTextInAnyField)
{
    CAdress a;
    // The field is lower-cased for the comparison, umlauts included, while the search text has to
    // arrive in lower case. An empty search text matches.
    a.feld[5] = "80331 M\xDCNCHEN";
    a.feld[17] = "Notiz: Gr\xFC\xDF"
                 "e";
    EXPECT_TRUE(a.ContainsText("m\xFCnchen"));
    EXPECT_TRUE(a.ContainsText("gr\xFC\xDF"));
    EXPECT_FALSE(a.ContainsText("berlin"));
    EXPECT_TRUE(a.ContainsText(""));
}

// Photo names

TEST(PhotoName, OnlyPlainFileNamesOfTheColumnWidth)
{
    const struct {
        const char* name;
        bool plain;
    } cases[] = {
        {"bild.jpg", true},
        {"M\xFCller Hans.png", true},
        {"", false},
        {"..\\daten\\kontakte3.vdt", false},
        {"../x.jpg", false},
        {"c:x.jpg", false},
        {"a/b.jpg", false},
        {"a\\b.jpg", false},
        {"a..b.jpg", false},
        {"tab\there.jpg", false},
        {"CON", false},
        {"x.jpg\x7F", false},
        {"bild.jpg.", false},  // the system would open "bild.jpg"
        {"bild.jpg ", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPlainPhotoName(c.name) != FALSE, c.plain) << c.name;
    // The limit is 40 characters with the extension: 36 + 4 fits, 37 + 4 does not.
    EXPECT_TRUE(IsPlainPhotoName(CString('a', 36) + ".jpg"));
    EXPECT_FALSE(IsPlainPhotoName(CString('a', 37) + ".jpg"));
}

TEST(PhotoName, AnUnsafeNameFromARowOrTheFileLeavesTheContactWithoutPhoto)
{
    CAdress a;
    a.feld[FIELD_PHOTO] = "..\\..\\boot.ini";
    // The getter refuses the name although the field still holds it. After loading from a row or
    // from bytes the field itself is empty.
    EXPECT_EQ(a.GetPhotoName(), "");
    CSqlItem row;
    a.StoreToRow(row);
    CAdress fromRow;
    fromRow.LoadFromRow(row);
    EXPECT_EQ(fromRow.feld[FIELD_PHOTO], "");

    CAdress fromBytes;
    LoadPayload(fromBytes, PayloadOf(a));
    EXPECT_EQ(fromBytes.feld[FIELD_PHOTO], "");

    CMyStringArray photos;
    CVarBuffer buffer(TRUE);
    CVarExchange ex = CVarExchange::ForBuffer(buffer);
    // With m_pDistinct set, Exchange collects photo names. The refused name adds nothing, "ok.jpg"
    // is added once and its second run is a duplicate, which leaves one entry.
    ex.m_pDistinct = &photos;
    a.Exchange(ex);
    a.feld[FIELD_PHOTO] = "ok.jpg";
    a.Exchange(ex);
    a.Exchange(ex);
    ASSERT_EQ(photos.GetSize(), 1);
    EXPECT_EQ(photos[0], "ok.jpg");
}

}  // namespace
