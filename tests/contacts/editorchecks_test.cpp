// The contact editor's checks without windows: the next number, the number
// and duplicate walk, the messages built from contact texts, the salutation
// guess, the edit limits and the size check, the group states.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "base/date.h"
#include "base/folders.h"
#include "base/personname.h"
#include "fw/file.h"
#include "contacts/adress.h"
#include "contacts/editorchecks.h"
#include "tests/common/scratch_dir.h"
#include "tests/contacts/contacts_fixture.h"
#include "tests/contacts/fake_contactos.h"

namespace {

// Exercises the editor's rules mostly as plain calls whose return values are compared with small
// tables of inputs and results. Tests that need stored contacts use the store fixture and its Add,
// whose record id is then passed as the contact being edited or expected as the duplicate found.
// Others work on records in memory, or on two name files that exist only while the test runs. The
// last two tests go through Edit, Call and ShowDetails of CAdress, where FakeContactOs replaces
// the dialogs: queued callbacks play the user, and recorded messages, presets and start pages are
// checked afterwards.
class EditorChecks : public ContactStoreTest {
protected:
    // Insert is checked with EXPECT because gtest's ASSERT returns without a value and so cannot
    // stand in a function that hands back the id.
    DWORD Add(const char* number, const char* company = "", const char* name = "", const char* city = "")
    {
        CAdress a;
        a.feld[0] = number;
        a.feld[1] = company;
        a.feld[3] = name;
        a.feld[5] = city;
        EXPECT_TRUE(a.Insert());
        return a.GetRecordId();
    }
};

TEST(EditorNumbers, LeadingNumberSaturatesAndTheNextNumberNeverOverflows)
{
    // Text without a leading number reads as 0, leading blanks are skipped and a sign is honoured.
    // Numbers beyond int stop at INT_MAX or INT_MIN instead of wrapping.
    const struct {
        const char* text;
        int value;
    } reads[] = {
        {"12a", 12},
        {"  7", 7},
        {"x", 0},
        {"-5", -5},
        {"+9", 9},
        {"2147483647", INT_MAX},
        {"99999999999999", INT_MAX},
        {"-99999999999999", INT_MIN},
        {"", 0},
    };
    for (const auto& r : reads)
        EXPECT_EQ(r.value, ReadLeadingNumber(r.text)) << r.text;

    // The counter ends one above the number read, but never lower than it started: 7 against 1
    // gives 8, 12 against 13 leaves 13. At INT_MAX there is nothing above, so it stays there
    // instead of turning negative.
    const struct {
        int next;
        const char* number;
        int after;
    } raises[] = {
        {1, "7", 8},
        {13, "12a", 13},
        {1, "-3", 1},
        {1, "x", 1},
        {5, "5", 6},
        {1, "2147483646", INT_MAX},
        {1, "2147483647", INT_MAX},
        {1, "99999999999999", INT_MAX},
        {INT_MAX, "5", INT_MAX},
    };
    for (const auto& r : raises) {
        // RaiseNextNumber changes its argument in place, so each row works on a copy of the
        // constant table value.
        int next = r.next;
        RaiseNextNumber(next, r.number);
        EXPECT_EQ(r.after, next) << r.number;
        EXPECT_GT(next, 0);
    }
}

TEST_F(EditorChecks, TheOpeningWalkProposesOneAboveTheLargestNumber)
{
    CEditorScan scan;
    ScanContactsForEditor(scan, TRUE);
    EXPECT_EQ(1, scan.nextNumber);

    // The leading numbers are 7, 12 and none, so the largest is 12 and the proposal 13. The order
    // of the contacts puts the largest in the middle, so taking the last one would not pass.
    Add("7", "", "A", "12345 M\xFCnchen");
    Add("12a", "", "B", "");
    Add("x", "", "C", "12345 M\xFCnchen");
    ScanContactsForEditor(scan, TRUE);
    EXPECT_EQ(13, scan.nextNumber);
    ASSERT_EQ(2, scan.cities.GetSize());
    EXPECT_EQ(CString("12345 M\xFCnchen"), scan.cities[0]);

    // The scan still holds 13 from the walk before. The expected 1 shows that a walk does not
    // carry the old number on, and that with FALSE the stored numbers do not raise it.
    ScanContactsForEditor(scan, FALSE);
    EXPECT_EQ(1, scan.nextNumber);
}

TEST(EditorLists, RepeatsAreDroppedIgnoringCaseKeepingTheFirstInOrder)
{
    // The empty text is treated like any other value: its first copy stays in third place and the
    // later one goes. The K\xD6LN entry differs from the first one in the umlaut's case too, so
    // folding only A to Z would leave five texts.
    CMyStringArray texts;
    for (const char* t : {"50667 K\xF6ln", "10115 Berlin", "50667 K\xD6LN", "", "10115 berlin", "80331 M\xFCnchen",
                          "50667 K\xF6ln", ""})
        texts.Add(t);
    RemoveRepeatsNoCase(texts);
    const char* const expected[] = {"50667 K\xF6ln", "10115 Berlin", "", "80331 M\xFCnchen"};
    ASSERT_EQ(4, texts.GetSize());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(CString(expected[i]), texts[i]) << i;
    // Compares every remaining pair with CompareNoCase itself. Removal that folds case by a
    // different rule could leave the right count and still fail here.
    for (int i = 0; i < texts.GetSize(); ++i)
        for (int j = i + 1; j < texts.GetSize(); ++j)
            EXPECT_NE(0, texts[i].CompareNoCase(texts[j])) << "as the list's own check sees them";
}

TEST_F(EditorChecks, ANumberOfAnotherContactCountsAsUsedInAnyCase)
{
    const DWORD a1 = Add("a1", "Musterfirma", "Manfred Mustermann");
    const DWORD other = Add("B7", "", "Erika Musterfrau");
    // The id matters only for an existing contact, whose own record must not block its own number.
    // With isNew TRUE the id is 0 and no stored contact is left out.
    const struct {
        const char* number;
        DWORD id;
        BOOL isNew;
        BOOL used;
    } cases[] = {
        {"A1", other, FALSE, TRUE},  // another contact's number, other case
        {"a1", a1, FALSE, FALSE},    // the contact's own number
        {"a1", 0, TRUE, TRUE},       // a new contact: every contact is another
        {"c3", other, FALSE, FALSE},
    };
    for (const auto& c : cases) {
        // The duplicate side stays idle in these calls, with FALSE and two empty texts, so
        // candidateId has to remain 0 even where the number is found to be used.
        const CNumberCheck check = CheckContactNumber(c.number, c.id, c.isNew, FALSE, "", "");
        EXPECT_EQ(c.used, check.used) << c.number;
        EXPECT_EQ(1, check.nextNumber);  // "a1" and "B7" lead with no number
        EXPECT_EQ(0u, check.candidateId);
    }
}

TEST_F(EditorChecks, ANewContactFindsItsDuplicateByCompanyFirstThenByName)
{
    Add("1", "", "Erika Musterfrau");
    const DWORD company = Add("2", "Musterfirma", "");
    const DWORD name = Add("3", "", "Manfred Mustermann");
    // An empty text matches nobody. The store holds contacts with an empty company and one with an
    // empty name, yet two empty inputs give 0. A company that is not found does not end the
    // search: "Andere Firma" still leads to the contact with the matching name.
    const struct {
        const char* company;
        const char* name;
        DWORD candidate;
    } cases[] = {
        {"MUSTERFIRMA", "", company},
        {"", "manfred mustermann", name},
        {"Andere Firma", "Manfred Mustermann", name},
        {"", "", 0},
        {"Andere Firma", "Niemand", 0},
    };
    for (const auto& c : cases) {
        // Number 9 is free, so the outcome depends on company and name alone.
        const CNumberCheck check = CheckContactNumber("9", 0, TRUE, TRUE, c.company, c.name);
        EXPECT_EQ(c.candidate, check.candidateId) << c.company << "/" << c.name;
    }
}

TEST(EditorMessages, ContactTextsCannotAddMarkupToTheDuplicateQuestion)
{
    CAdress candidate;
    candidate.feld[0] = "<b>7";
    candidate.feld[1] = "<button>Firma</button>";
    candidate.feld[3] = "M\xFCller <link>x</link>";
    candidate.feld[5] = "12345 Musterstadt";
    const std::string text(MakeDuplicateMessage(candidate));
    // The message may carry markup of its own ahead of the contact's texts, so only the part after
    // the last blank line is searched. The 8 is the length of "<br><br>".
    const std::string contactPart = text.substr(text.rfind("<br><br>") + 8);
    EXPECT_EQ(std::string::npos, contactPart.find("<b>")) << contactPart;
    EXPECT_EQ(std::string::npos, contactPart.find("<button>")) << contactPart;
    EXPECT_EQ(std::string::npos, contactPart.find("<link>")) << contactPart;
    EXPECT_NE(std::string::npos, contactPart.find("M\xFCller")) << contactPart;
    // Empty texts add no line; the number always has one.
    EXPECT_EQ(4u, [&] {
        // Number, company, name and city are filled and account for the four breaks; feld[2] is
        // empty and must not add a fifth.
        size_t n = 0;
        for (size_t at = contactPart.find("<br>"); at != std::string::npos; at = contactPart.find("<br>", at + 1))
            ++n;
        return n;
    }());
}

TEST(EditorMessages, NumberMessageNamesTheNextFreeNumber)
{
    // The largest int is the highest number the walk can propose, and its ten digits have to
    // appear uncut.
    EXPECT_NE(std::string::npos, std::string(MakeNumberUsedMessage(2147483647)).find("2147483647"));
}

// The first-name lists in the program folder, as the guess reads them.
class EditorGuesses : public ::testing::Test {
protected:
    // The lists are reset before the files are written and again after they are removed, so names
    // read by another test are not used here and these do not outlive their files. A failed ASSERT
    // in SetUp keeps gtest from running the test body.
    void SetUp() override
    {
        ResetFirstNameListsForTest();
        ASSERT_TRUE(WriteFileBytes(GetProgramPath("w.csv"), "Petra\r\n"));
        ASSERT_TRUE(WriteFileBytes(GetProgramPath("m.csv"), "Manfred\r\n"));
    }
    void TearDown() override
    {
        CFile::Remove(GetProgramPath("w.csv"));
        CFile::Remove(GetProgramPath("m.csv"));
        ResetFirstNameListsForTest();
    }
};

TEST_F(EditorGuesses, BirthYearAndSalutation)
{
    // A fixed day keeps the birth table true in whatever year the test runs. 1 January 2026 shares
    // the year and asks, while 31 December 2025, one day earlier, does not; a cleared date does
    // not ask either.
    CDate today;
    today.Set(15, 6, 2026);
    const struct {
        int day, month, year;
        BOOL asks;
    } births[] = {{1, 1, 2026, TRUE}, {31, 12, 2025, FALSE}, {0, 0, 0, FALSE}};
    for (const auto& b : births) {
        CDate birth;
        birth.SetOrClear(b.day, b.month, b.year);
        EXPECT_EQ(b.asks, IsBirthDateInYear(birth, today)) << b.year;
    }

    // The result is 1 for a first name from w.csv, 0 for one from m.csv and -1 for no guess. A
    // salutation of 0 or 1 is guessed again only if the name changed by more than case, 3 to 5 are
    // left alone, and a choice made by hand blocks the guess. "Xqzv" is in neither list.
    const struct {
        int salutation;
        const char* oldName;
        const char* newName;
        BOOL byHand;
        int guess;
    } guesses[] = {
        {2, "", "Petra Schmidt", FALSE, 1},
        {2, "Petra Schmidt", "Petra Schmidt", FALSE, 1},  // "-" guesses even unchanged
        {0, "", "Petra Schmidt", FALSE, 1},
        {0, "petra schmidt", "Petra Schmidt", FALSE, -1},
        {1, "", "Manfred Mustermann", FALSE, 0},
        {2, "", "Manfred Mustermann", TRUE, -1},
        {3, "", "Manfred Mustermann", FALSE, -1},
        {4, "", "Petra Schmidt", FALSE, -1},
        {5, "", "Manfred Mustermann", FALSE, -1},
        {2, "", "Xqzv Unbekannt", FALSE, -1},
    };
    for (const auto& g : guesses)
        EXPECT_EQ(g.guess, GuessSalutation(g.salutation, g.oldName, g.newName, g.byHand))
            << g.salutation << " " << g.newName;
}

TEST(EditorLimits, EditsFollowTheColumnsAndTheMemoKeepsTheRecordWhole)
{
    EXPECT_EQ(30, GetEditLimit(0, FALSE));
    EXPECT_EQ(80, GetEditLimit(12, FALSE));
    EXPECT_EQ(500, GetEditLimit(17, TRUE));
    EXPECT_EQ(0, GetEditLimit(18, FALSE));
    // The memo has no fixed width to compare with. Its limit is what a record has left when the
    // other texts are at full width, which the lines below confirm from both sides.
    const int memo = GetEditLimit(17, FALSE);
    EXPECT_GT(memo, 50000);

    CAdress widest;
    FillContact(widest);
    for (int i = 0; i < ADRESS_TEXT_COUNT - 1; ++i)
        widest.feld[i] = CString('x', GetAdressFieldWidth(i));
    widest.feld[17] = CString('m', memo);
    EXPECT_TRUE(RecordFitsStore(widest, FALSE));
    // One character above the limit must no longer fit. Together with the check before it this
    // pins the limit exactly: a value one too low would still pass here and fail the test.
    widest.feld[17] += "m";
    EXPECT_FALSE(RecordFitsStore(widest, FALSE));

    CAdress small;
    small.feld[3] = "Manfred";
    EXPECT_TRUE(RecordFitsStore(small, TRUE));
    // With TRUE the 31 characters break the 30 of the number's column, though the record is tiny.
    // With FALSE the same record passes, as only its total size counts.
    small.feld[0] = CString('1', 31);
    EXPECT_FALSE(RecordFitsStore(small, TRUE));
    EXPECT_TRUE(RecordFitsStore(small, FALSE));
}

TEST(EditorGroups, MixedStatesStayUntouchedUnlessChanged)
{
    CAdress a, b;
    // The two contacts share group 2 only. So group 0 reads 0 for nobody, group 2 reads 1 for
    // everybody, and groups 1 and 3 read 2 for mixed.
    a.gruppen[1] = a.gruppen[2] = 1;
    b.gruppen[2] = b.gruppen[3] = 1;
    CGroupStates states;
    states.AddRecord(a);
    states.AddRecord(b);
    EXPECT_EQ(2, states.m_nRecordCount);
    EXPECT_EQ(0, states.m_nStates[0]);
    EXPECT_EQ(2, states.m_nStates[1]);
    EXPECT_EQ(1, states.m_nStates[2]);
    EXPECT_EQ(2, states.m_nStates[3]);

    states.m_nStates[3] = 1;  // the user ticked group 3 for everybody
    // The result tells whether the record changed: a gains group 3 and gives TRUE, while b already
    // had it and gives FALSE.
    EXPECT_TRUE(states.ApplyToRecord(a));
    EXPECT_EQ(1, a.gruppen[1]);  // mixed: kept
    EXPECT_EQ(1, a.gruppen[3]);
    EXPECT_FALSE(states.ApplyToRecord(b));
    EXPECT_EQ(0, b.gruppen[1]);

    // The state 2 means "keep" only for several records. With a count of one it is applied as not
    // ticked, so a, which is in group 1, loses it and the change is reported.
    CGroupStates one;
    one.AddRecord(a);
    one.m_nStates[1] = 2;  // a single contact has no mixed state
    EXPECT_TRUE(one.ApplyToRecord(a));
    EXPECT_EQ(0, a.gruppen[1]);
}

}  // namespace

namespace {

TEST_F(EditorChecks, ARecordThatWouldBeCutIsRefusedAndTheEditorComesBack)
{
    FakeContactOs os;
    const int memoLimit = GetEditLimit(17, FALSE);
    // The memo limit allows for the other texts at full width, so they are filled as well; an
    // overlong memo beside empty fields might still fit and the refusal would not come.
    os.sheetRuns.push_back([&](CAdress& record, ContactSheetValues&) {
        record.feld[3] = "Manfred Mustermann";
        for (int i = 0; i < ADRESS_TEXT_COUNT - 1; ++i)
            if (i != 3 && i != FIELD_PHOTO)
                record.feld[i] = CString('x', GetAdressFieldWidth(i));
        record.feld[17] = CString('m', memoLimit + 100);
        return TRUE;
    });
    os.sheetRuns.push_back([&](CAdress& record, ContactSheetValues&) {
        EXPECT_EQ(memoLimit + 100, record.feld[17].GetLength());  // the run's texts come back
        record.feld[17] = "kurz";
        return TRUE;
    });
    CAdress contact;
    // One Edit call uses both queued runs: the first record is refused with a message, the sheet
    // opens again on the same texts, and the shortened memo is then stored.
    EXPECT_TRUE(contact.Edit(nullptr, 0));
    ASSERT_EQ(1u, os.messages.size());
    EXPECT_NE(std::string::npos, os.messages[0].find("zu gross"));
    CAdress stored;
    ASSERT_TRUE(stored.Read(contact.GetRecordId()));
    EXPECT_EQ(CString("kurz"), stored.feld[17]);

    // Cancelled after the refusal: nothing is stored.
    os.messages.clear();
    // Only one run is queued this time. After the refusal the fake has nothing left to play and
    // the reopened sheet ends as cancelled, so Edit gives FALSE. The contact is read back from the
    // store, because the object in memory may still hold the long memo.
    os.sheetRuns.push_back([&](CAdress& record, ContactSheetValues&) {
        record.feld[17] = CString('m', memoLimit + 100);
        return TRUE;
    });
    EXPECT_FALSE(contact.Edit(nullptr, 0));
    EXPECT_EQ(1u, os.messages.size());
    ASSERT_TRUE(stored.Read(contact.GetRecordId()));
    EXPECT_EQ(CString("kurz"), stored.feld[17]);
}

TEST_F(EditorChecks, CardAndDialRunThroughTheirDialogs)
{
    FakeContactOs os;
    CAdress contact;
    contact.feld[3] = "Erika";
    // Without a number the call ends in a message before the dial dialog is reached, which is why
    // dialPresets stays empty.
    EXPECT_FALSE(contact.Call("", nullptr));
    ASSERT_EQ(1u, os.messages.size());
    EXPECT_EQ(std::string("Keine Telefonnummer angegeben"), os.messages[0]);
    EXPECT_TRUE(os.dialPresets.empty());

    contact.feld[8] = "030 2";
    EXPECT_TRUE(contact.Call("030 2", nullptr));
    EXPECT_EQ(std::vector<std::string>{"030 2"}, os.dialPresets);

    // The card's choice of page reaches the editor; Cancel on the card
    // opens nothing.
    EXPECT_FALSE(contact.ShowDetails(nullptr));
    EXPECT_TRUE(os.sheetStartPages.empty());
    // The page is handed over by reference. The 3 written here has to come out as the sheet's
    // start page, which shows that the card's result is passed on.
    os.cardRun = [](CAdress&, int& page) {
        page = 3;
        return TRUE;
    };
    EXPECT_FALSE(contact.ShowDetails(nullptr));  // the editor was cancelled
    EXPECT_EQ(std::vector<int>{3}, os.sheetStartPages);
}

}  // namespace
