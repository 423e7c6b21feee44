// The contacts page without its window: card lines under the display
// settings, the fill from the store under group filter and search, the
// card commands with their store writes, the printouts, the index tabs and
// the page's program-wide values.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "contacts/adress.h"
#include "contacts/cardfill.h"
#include "contacts/cardprint.h"
#include "contacts/contactcards.h"
#include "contacts/gruppen.h"
#include "contacts/pagestate.h"
#include "contacts/registertabs.h"
#include "store/varbase.h"
#include "tests/base/fake_baseservices.h"
#include "tests/contacts/contacts_fixture.h"
#include "tests/contacts/fake_contactos.h"

namespace {

// A standard vector lets a test compare all lines at once and print both lists when they differ.
std::vector<std::string> LinesOf(const CStringArray& lines)
{
    std::vector<std::string> out;
    for (int i = 0; i < lines.GetSize(); ++i)
        out.push_back(std::string(lines[i]));
    return out;
}

// Fixed captions keep the tests independent of stored settings. The first is too long for a card
// and appears shortened to "Kundennu.".
CCardLabels TestLabels()
{
    return CCardLabels::LoadWithCaptions("Kundennummer-Alt", "Hobby", "");
}

CCtrlFields AllFields()
{
    // Turns on every optional line. A CCtrlFields left as constructed shows less, which the test
    // of the default settings relies on.
    CCtrlFields f;
    f.m_bNumber = f.m_bPhone = f.m_bFax = f.m_bEmail = f.m_bInternet = f.m_bBirthday = 1;
    f.m_bCountry = f.m_bExtraFields = f.m_bSalutation = 1;
    return f;
}

TEST(CardLines, EveryFieldInOrderWithItsLabel)
{
    CAdress a;
    a.anrede = 0;
    // The customer's number is the first field but not the first line: the address block comes
    // before it. The expected list therefore also fixes an order that differs from the field
    // indices, and the empty fields feld[8], feld[13] and feld[16] must leave no line behind.
    a.feld[0] = "4711";
    a.feld[1] = "M\xFCller & S\xF6hne";
    a.feld[2] = "Abteilung A";
    // The last word moves to the front, giving "Mustermann, Erika", so that persons file under
    // their surname.
    a.feld[3] = "Erika Mustermann";
    a.feld[4] = "Hauptstr. 1";
    a.feld[5] = "50667 K\xF6ln";
    a.feld[6] = "Deutschland";
    a.feld[7] = "0221 1";
    a.feld[9] = "0171 2";
    a.feld[10] = "0221 3";
    a.feld[11] = "e@example.com";
    a.feld[12] = "www.example.com";
    a.feld[14] = "K-1";
    a.feld[15] = "Segeln";
    // The expected line formats this same date with Format(), so the test does not depend on how a
    // date is written.
    a.gebdat.Set(2, 3, 1970);
    CStringArray lines;
    BuildCardLines(a, AllFields(), TestLabels(), lines);
    const std::vector<std::string> want = {
        "M\xFCller & S\xF6hne",
        "Abteilung A",
        "Herr",
        "Mustermann, Erika",
        "Hauptstr. 1",
        "50667 K\xF6ln",
        "Deutschland",
        "Nummer:\t4711",
        "Telefon:\t0221 1",
        "Handy:\t0171 2",
        "Fax:\t0221 3",
        "E-Mail:\te@example.com",
        "Internet:\twww.example.com",
        std::string("Geb.Dat.:\t") + std::string(a.gebdat.Format()),
        "Kundennu.:\tK-1",
        "Hobby:\tSegeln",
    };
    EXPECT_EQ(want, LinesOf(lines));
}

TEST(CardLines, DefaultSettingsShowPhonesAndMailOnly)
{
    CAdress a;
    a.feld[3] = "Hans Meier";
    a.feld[0] = "1";
    a.feld[6] = "Schweiz";
    a.feld[7] = "01";
    a.feld[10] = "02";
    a.feld[11] = "h@example.com";
    a.anrede = 1;
    CStringArray lines;
    // Number, country, fax and salutation are filled in above but are switched off by default, so
    // just the name, phone and e-mail lines remain.
    BuildCardLines(a, CCtrlFields(), TestLabels(), lines);
    EXPECT_EQ((std::vector<std::string>{"Meier, Hans", "Telefon:\t01", "E-Mail:\th@example.com"}), LinesOf(lines));
}

TEST(CardLines, ContactTextsCannotFormLineTags)
{
    CAdress a;
    a.feld[1] = "<red>Firma";
    a.feld[7] = "<icon>999</icon>";
    CStringArray lines;
    BuildCardLines(a, CCtrlFields(), TestLabels(), lines);
    ASSERT_EQ(2, lines.GetSize());
    // The angle brackets of the contact's text are replaced by the single quotation marks 0x8B and
    // 0x9B. The parser then finds no tag, and the word "red" stays in the visible text. The
    // literal below is split because "F" would count as a hex digit.
    const CCardLineParts heading = ParseCardLine(lines[0], 42);
    EXPECT_EQ(1u, heading.colour);
    EXPECT_EQ(std::string("\x8Bred\x9B"
                          "Firma"),
              std::string(heading.text));
    EXPECT_EQ(std::string::npos, std::string(lines[1]).find('<'));
}

// A fill builds the lines of every contact into one array: each card's
// lines are those a fresh array gets, whatever the card before left there
// (more lines, longer lines, tags, none).
TEST(CardLines, OneArrayForManyContactsGivesEachTheLinesOfAFreshArray)
{
    // Mixed on purpose: a long record with tags, a name alone, a phone number alone, a company
    // with a web address, and the last one left entirely empty.
    std::vector<CAdress> records(5);
    records[0].feld[1] = "M\xFCller & S\xF6hne <GmbH>";
    records[0].feld[3] = "Erika Mustermann";
    records[0].feld[4] = "Hauptstra\xDF"
                         "e 100, Hinterhaus links";
    records[0].feld[7] = "0221 1234567 <privat>";
    records[0].feld[11] = "erika.mustermann@example.com";
    records[0].feld[14] = "K<1>";
    records[0].gebdat.Set(2, 3, 1970);
    records[1].feld[3] = "Hans";
    records[2].feld[7] = "1";
    records[3].feld[1] = "Firma mit einem recht langen Namen";
    records[3].feld[12] = "<www.example.com>";
    records[3].feld[16] = "x";
    CStringArray shared;
    // The second round lets the long first record follow the empty last one. A single round would
    // test the shared array only in the order from the first record to the last.
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < records.size(); ++i) {
            CStringArray fresh;
            BuildCardLines(records[i], AllFields(), TestLabels(), fresh);
            // The shared array is not cleared here, so BuildCardLines itself must remove whatever
            // the previous record left in it.
            BuildCardLines(records[i], AllFields(), TestLabels(), shared);
            EXPECT_EQ(LinesOf(fresh), LinesOf(shared)) << "record " << i << " round " << round;
        }
    }
    CStringArray fresh;
    BuildCardLines(records[0], AllFields(), TestLabels(), fresh);
    EXPECT_EQ(std::string("M\xFCller & S\xF6hne \x8BGmbH\x9B"), std::string(fresh[0]));
}

TEST(CardLines, CaptionsAndLabels)
{
    // A long caption is cut to eight characters plus a dot, while one of exactly eight characters
    // stays whole.
    EXPECT_EQ(std::string("Kundennu."), std::string(ShortenCardCaption("Kundennummer-Alt")));
    EXPECT_EQ(std::string("12345678"), std::string(ShortenCardCaption("12345678")));
    // The value goes in as text and is not read as a format, so its own percent sign survives. A
    // label without a placeholder is returned alone and the value is dropped.
    EXPECT_EQ(std::string("Tel:\t%d 5"), std::string(FormatCardLabel("Tel:\t%s", "%d 5")));
    EXPECT_EQ(std::string("ohne"), std::string(FormatCardLabel("ohne", "x")));
}

// Card by card: lines, key, photo, place, symbol and colours.
void ExpectSameCards(const CCardGallery& expected, const CCardGallery& actual)
{
    // The counts must match before cards are fetched by index. A fatal failure leaves only this
    // helper, so the calling test carries on after it.
    ASSERT_EQ(expected.GetCount(), actual.GetCount());
    for (int i = 0; i < expected.GetCount(); ++i) {
        // Note the names: a is the card under test, b the expected one.
        const CAdressCard& a = *actual.GetCard(i);
        const CAdressCard& b = *expected.GetCard(i);
        ASSERT_EQ(b.m_Lines.GetSize(), a.m_Lines.GetSize()) << i;
        for (int k = 0; k < b.m_Lines.GetSize(); ++k)
            EXPECT_EQ(std::string(b.m_Lines[k]), std::string(a.m_Lines[k])) << i << " " << k;
        EXPECT_EQ(std::string(b.m_strSortKey), std::string(a.m_strSortKey)) << i;
        EXPECT_EQ(std::string(b.m_strPhoto), std::string(a.m_strPhoto)) << i;
        EXPECT_EQ(std::make_tuple(b.m_bHasBitmap, b.m_nHeight, b.m_dwId, b.m_nColumn, b.m_nRow, b.m_nSymbol,
                                  b.m_crHeading, b.m_crText),
                  std::make_tuple(a.m_bHasBitmap, a.m_nHeight, a.m_dwId, a.m_nColumn, a.m_nRow, a.m_nSymbol,
                                  a.m_crHeading, a.m_crText))
            << i;
    }
}

// Adds a gallery, its display settings and fixed labels to the scratch store. Store writes
// contacts, Fill turns the stored ones into cards, and Headings reads back what a user would see
// first on each card.
class ContactsPageTest : public ContactStoreTest {
protected:
    // The group filter is program-wide, and -1 stands for all contacts. Without the reset a filter
    // chosen in one test would thin out the cards of the next.
    ~ContactsPageTest() override { SetGroupFilter(-1); }

    // A store failure shows its file error box: recorded here, not shown.
    FakeBaseServices m_boxes;

    // Writes a minimal contact and returns its record id. A negative group leaves it in none, and
    // the memo goes to feld[17].
    DWORD Store(const char* company, const char* name, int group = -1, const char* memo = "")
    {
        CAdress a;
        a.feld[1] = company;
        a.feld[3] = name;
        a.feld[17] = memo;
        if (group >= 0)
            a.gruppen[group] = 1;
        // A non-fatal check, because a fatal one cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(a.Insert());
        return a.GetRecordId();
    }
    // Takes the first line of each card in gallery order, so it shows the sorting as well as the
    // texts. Each card must have at least one line.
    std::vector<std::string> Headings() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < gallery.GetCount(); ++i)
            out.push_back(std::string(gallery.GetCard(i)->m_Lines[0]));
        return out;
    }
    // Returns the number of cards, and replaces those of the previous fill.
    int Fill(int filter, const char* search) { return FillGallery(gallery, fields, labels, filter, search); }

    CCardGallery gallery;
    CCtrlFields fields;
    CCardLabels labels = TestLabels();
};

TEST_F(ContactsPageTest, FillSortsUnderTheGroupFilterAndSearch)
{
    // Umlauts file with their base letters: the expected order puts "\xC4rztehaus" right after
    // "Adler" and "\xD6zt\xFCrk" last, and the name with a digit comes first. Sorting by byte
    // value would put both umlauts behind Z.
    Store("\xD6zt\xFCrk Bau", "", 3);
    Store("", "Zoe Adler", 3, "Termin im \xC4rztehaus");
    Store("1. FC K\xF6ln e.V.", "");
    Store("\xC4rztehaus am Markt", "");
    EXPECT_EQ(4, Fill(-1, ""));
    EXPECT_EQ((std::vector<std::string>{"1. FC K\xF6ln e.V.", "Adler, Zoe", "\xC4rztehaus am Markt",
                                        "\xD6zt\xFCrk Bau"}),
              Headings());
    EXPECT_EQ(2, Fill(3, ""));
    EXPECT_EQ((std::vector<std::string>{"Adler, Zoe", "\xD6zt\xFCrk Bau"}), Headings());
    // The memo is searched too, ignoring case, umlauts included.
    EXPECT_EQ(2, Fill(-1, "\xE4RZTEHAUS"));
    EXPECT_EQ(1, Fill(3, "\xE4rztehaus"));
    EXPECT_EQ(0, Fill(5, ""));
}

// A refill takes over the storage of the last fill's cards: each card must
// come out as in a fresh gallery, whatever the card it reuses held (more
// lines, a photo, a symbol, a place, colours).
TEST_F(ContactsPageTest, RefillGivesTheCardsOfAFreshFill)
{
    fields.m_bPhone = fields.m_bEmail = fields.m_bNumber = 1;
    CAdress full;
    full.feld[0] = "4711";
    full.feld[1] = "M\xFCller & S\xF6hne Gro\xDFhandel GmbH";
    full.feld[3] = "Erika Mustermann-Langname";
    full.feld[7] = "0221 1234567";
    full.feld[11] = "erika.mustermann@example.de";
    full.feld[FIELD_PHOTO] = "erika.jpg";
    full.symbol = 5;
    ASSERT_TRUE(full.Insert());
    Store("Zander", "", -1, "suche mich");
    Store("", "Bo Adler", -1, "suche mich");

    // Fills a new gallery and the reused one from the same store with the same arguments and
    // compares them card by card. The fatal checks leave only the lambda.
    auto expectFresh = [&](int filter, const char* search) {
        CCardGallery fresh;
        ASSERT_EQ(FillGallery(fresh, fields, labels, filter, search), Fill(filter, search));
        ExpectSameCards(fresh, gallery);
    };
    expectFresh(-1, "");
    // The layout assigns places, and the loop adds a bitmap flag and a text colour. The next fill
    // must reset all of these, or the reused cards would differ from new ones.
    gallery.LayoutColumns();
    for (int i = 0; i < gallery.GetCount(); ++i) {
        gallery.GetCard(i)->m_bHasBitmap = true;
        gallery.GetCard(i)->m_crText = 0x123456;
    }
    // The matches shrink from three cards to two, grow again, fall to none and come back. Cards
    // are thus reused by other contacts, and the gallery also has to recover from being empty.
    expectFresh(-1, "suche mich");
    expectFresh(-1, "");
    expectFresh(-1, "niemand");
    expectFresh(-1, "");
}

// The start-up's first page takes the cards a worker read for its
// settings: the cards its own fill makes, the heights after its display
// settings, its old cards gone. Other settings, a search text or nothing
// pending leave the page to fill itself.
TEST_F(ContactsPageTest, PrefillGivesThePageTheCardsOfItsOwnFill)
{
    Store("Zander", "", 2);
    Store("", "Bo Adler");
    Store("", "Erika Mustermann", 2);
    CAdress photo;
    photo.feld[3] = "Anna Bild";
    photo.feld[FIELD_PHOTO] = "anna.jpg";
    photo.symbol = 3;
    ASSERT_TRUE(photo.Insert());
    CCardGallery fresh;
    // Card heights depend on these display settings, so both galleries need the same ones before
    // they can be compared.
    for (CCardGallery* g : {&fresh, &gallery}) {
        g->m_bShowPhotos = 1;
        g->m_bFlat = 1;
    }
    ASSERT_EQ(4, FillGallery(fresh, fields, labels, -1, ""));
    // Gives the page two old cards and a selection, so that taking the prefill has something to
    // replace. Neither may survive.
    ASSERT_EQ(2, Fill(2, ""));
    gallery.SetSelection(1);
    EXPECT_FALSE(HasGalleryPrefill());
    // The settings are given at the start and again when the cards are taken; the page gets the
    // cards only if both agree.
    StartGalleryPrefill(fields, labels, -1);
    EXPECT_TRUE(HasGalleryPrefill());
    ASSERT_TRUE(TakeGalleryPrefill(gallery, fields, labels, -1, ""));
    EXPECT_FALSE(HasGalleryPrefill());
    ExpectSameCards(fresh, gallery);
    EXPECT_EQ(-1, gallery.m_nSelected);
    // A prefill can be taken once. The second attempt finds nothing pending although its settings
    // match.
    EXPECT_FALSE(TakeGalleryPrefill(gallery, fields, labels, -1, ""));

    CCtrlFields fax = fields;
    fax.m_bFax = 1;
    CCardLabels phone = labels;
    phone.phone = "Tel. %s";
    // Each case differs from the started prefill in exactly one point, so a failure names the
    // setting that was not compared.
    const struct {
        const char* what;
        CCtrlFields fields;
        CCardLabels labels;
        int filter;
        const char* search;
    } others[] = {
        {"fields", fax, labels, -1, ""},
        {"labels", fields, phone, -1, ""},
        {"group", fields, labels, 2, ""},
        {"search", fields, labels, -1, "adler"},
    };
    for (const auto& other : others) {
        ASSERT_EQ(2, Fill(2, ""));
        StartGalleryPrefill(fields, labels, -1);
        EXPECT_FALSE(TakeGalleryPrefill(gallery, other.fields, other.labels, other.filter, other.search))
            << other.what;
        // A refused prefill leaves the page's own two cards untouched, so the page can still fill
        // itself.
        EXPECT_EQ(2, gallery.GetCount()) << other.what;
        // The refusal also used up the pending cards: even the right settings get nothing
        // afterwards, so outdated cards cannot turn up later.
        EXPECT_FALSE(TakeGalleryPrefill(gallery, fields, labels, -1, "")) << other.what;
    }
    StartGalleryPrefill(fields, labels, -1);
    DiscardGalleryPrefill();
    EXPECT_FALSE(TakeGalleryPrefill(gallery, fields, labels, -1, ""));
}

// A store the worker cannot open: its file error box waits for the thread
// that takes the cards, and shows once.
TEST_F(ContactsPageTest, PrefillShowsItsFileErrorWhenTaken)
{
    // The folder "fehlt" is never created, so opening the store file must fail.
    GetVarBase().SetPath(dir.Path("fehlt\\kontakte3.vdt"));
    StartGalleryPrefill(fields, labels, -1);
    // Taking still succeeds, with no cards. The page would otherwise fill itself and run into the
    // same file error a second time.
    ASSERT_TRUE(TakeGalleryPrefill(gallery, fields, labels, -1, ""));
    EXPECT_EQ(0, gallery.GetCount());
    ASSERT_EQ(1u, m_boxes.boxes.size());
    EXPECT_NE(std::string::npos, m_boxes.boxes[0].text.find("kontakte3.vdt"));
    // The read runs on a worker, but the box has to appear on the thread that takes the cards,
    // which is the one running this test.
    EXPECT_EQ(std::this_thread::get_id(), m_boxes.boxes[0].thread);
    // The fixture's destructor removes the file the store points at, so the path must lead back to
    // the scratch file.
    GetVarBase().SetPath(path);
}

TEST_F(ContactsPageTest, SalutationShownFilesPersonsUnderTheWord)
{
    // With the salutation on, its word is the first line of the card and decides the order. Dora
    // has salutation 2, which has no word, so her card is headed by her name and comes before
    // "Frau".
    fields.m_bSalutation = 1;
    for (const auto& c : {std::make_pair(1, "Anna Zorn"), std::make_pair(0, "Bernd Abel"),
                          std::make_pair(1, "Clara Abel"), std::make_pair(2, "Dora Bach")}) {
        CAdress a;
        a.anrede = c.first;
        a.feld[3] = c.second;
        ASSERT_TRUE(a.Insert());
    }
    Fill(-1, "");
    EXPECT_EQ((std::vector<std::string>{"Dora Bach", "Frau", "Frau", "Herr"}), Headings());
}

// A sheet that sets the name; the editor stores through CAdress::Edit.
class SheetOs : public FakeContactOs {
public:
    int ShowMessage(const CString& text, UINT style) override
    {
        FakeContactOs::ShowMessage(text, style);
        if (onMessage)
            onMessage();
        return answer;
    }
    int answer = 1;
    // Lets a test change the surroundings between the question and the action that follows it, for
    // example make the store unreachable.
    std::function<void()> onMessage;
};

TEST_F(ContactsPageTest, NewContactUnderAFilterJoinsTheGroupAndIsSelected)
{
    SheetOs os;
    Store("Alpha", "");
    Fill(-1, "");
    // Stands for one run of the editor: it changes the record and returns TRUE, as a user who
    // confirms the sheet does.
    os.sheetRuns.push_back([](CAdress& r, ContactSheetValues&) {
        r.feld[3] = "Neu Kontakt";
        return TRUE;
    });
    CContactCards cards{gallery, fields, labels};
    gallery.LayoutColumns();
    CAdress fresh;
    // The second argument is the active group. "Kontakt, Neu" files behind "Alpha", so the new
    // card gets index 1 and becomes the selection.
    const int index = cards.AddContact(fresh, 7);
    ASSERT_EQ(1, index);
    EXPECT_EQ(1, gallery.m_nSelected);
    // Reading the record back by the card's id proves that the group membership reached the store
    // and not just the object in memory.
    CAdress stored;
    ASSERT_TRUE(stored.Read(gallery.GetCard(1)->m_dwId));
    EXPECT_EQ(1, stored.gruppen[7]);
    EXPECT_EQ(std::string("Kontakt, Neu"), std::string(gallery.GetCard(1)->m_Lines[0]));

    // Cancelled editor: nothing stored, no card.
    CAdress other;
    // The single scripted editor run is used up, so this sheet counts as cancelled.
    EXPECT_EQ(-1, cards.AddContact(other, -1));
    EXPECT_EQ(2, gallery.GetCount());
}

TEST_F(ContactsPageTest, DeleteAsksWithCancelAsDefaultAndRemovesOnlyWhatWasDeleted)
{
    SheetOs os;
    const DWORD first = Store("Alpha", "");
    Store("Beta", "");
    Fill(-1, "");
    gallery.LayoutColumns();
    CContactCards cards{gallery, fields, labels};

    gallery.m_nSelected = 0;
    // 2 is the Windows result for Cancel, 1 the one for OK.
    os.answer = 2;
    EXPECT_FALSE(cards.DeleteSelected());
    ASSERT_EQ(1u, os.styles.size());
    // The style carries the default button, so this check keeps Cancel the choice of a hasty Enter
    // key.
    EXPECT_EQ((UINT)DELETE_CONTACT_STYLE, os.styles[0]);
    EXPECT_EQ(2, gallery.GetCount());

    // The store fails the delete: the card stays.
    os.answer = 1;
    const CString good = path;
    // The path turns bad while the question is open. The fill and the question still work, and the
    // delete itself is the step that fails.
    os.onMessage = [&] { GetVarBase().SetPath(dir.Path("missing/kontakte3.vdt")); };
    EXPECT_FALSE(cards.DeleteSelected());
    // Restored before reading, since the next lines check in the real file that the record is
    // still there.
    GetVarBase().SetPath(good);
    EXPECT_EQ(2, gallery.GetCount());
    CAdress still;
    EXPECT_TRUE(still.Read(first));

    os.onMessage = nullptr;
    EXPECT_TRUE(cards.DeleteSelected());
    EXPECT_EQ(1, gallery.GetCount());
    // The selection is cleared and does not pass to the card that moved up. A second delete
    // therefore has no target and returns FALSE.
    EXPECT_EQ(-1, gallery.m_nSelected);
    EXPECT_FALSE(still.Read(first));
    EXPECT_FALSE(cards.DeleteSelected()) << "no selection";
}

TEST_F(ContactsPageTest, AFailedUpdateLeavesTheCardAsStored)
{
    SheetOs os;
    const DWORD id = Store("Alpha", "");
    Fill(-1, "");
    gallery.LayoutColumns();
    gallery.m_nSelected = 0;
    CContactCards cards{gallery, fields, labels};
    const CString good = path;
    const CString bad = dir.Path("missing/kontakte3.vdt");
    // The edit itself succeeds and the path breaks just before the record is written. The card
    // must go on showing "Alpha", because that is what the store holds.
    os.sheetRuns.push_back([&](CAdress& r, ContactSheetValues&) {
        r.feld[1] = "Gamma";
        GetVarBase().SetPath(bad);
        return TRUE;
    });
    EXPECT_FALSE(cards.ChangeSelected(RunContactEditor));
    GetVarBase().SetPath(good);
    EXPECT_EQ(std::string("Alpha"), std::string(gallery.GetCard(0)->m_Lines[0]));

    os.sheetRuns.push_back([](CAdress& r, ContactSheetValues&) {
        r.feld[1] = "Gamma";
        return TRUE;
    });
    // The same edit with a working store: the card shows the new text, stays selected and keeps
    // its record id, so it was updated and not added anew.
    EXPECT_TRUE(cards.ChangeSelected(RunContactEditor));
    EXPECT_EQ(std::string("Gamma"), std::string(gallery.GetCard(0)->m_Lines[0]));
    EXPECT_EQ(0, gallery.m_nSelected);
    EXPECT_EQ(id, gallery.GetSelectedId());
}

// ---- printouts ----

CCardPrintMeasure FixedMeasure(int line)
{
    CCardPrintMeasure m;
    // Captured by value, because the function is called long after this helper has returned.
    m.lineHeight = [line](int) { return line; };
    return m;
}

// The pointers lead into out.items, so the printout must outlive them and must not be filled again
// meanwhile.
std::vector<const CCardPrintItem*> ItemsOfKind(const CCardPrintout& out, int kind)
{
    std::vector<const CCardPrintItem*> items;
    for (const auto& item : out.items)
        if (item.kind == kind)
            items.push_back(&item);
    return items;
}

// A gallery without a store: one card per heading, ids from 1, each with as many lines as asked
// for. Further lines after the heading are phone lines.
struct PrintGalleryFixture {
    PrintGalleryFixture(std::initializer_list<const char*> headings, int lines = 3)
    {
        gallery.m_bFlat = 1;
        DWORD id = 1;
        for (const char* h : headings) {
            CStringArray l;
            l.Add(h);
            for (int i = 1; i < lines; ++i)
                l.Add("Telefon:\t0221");
            gallery.AddCard(l, id++, "", -1);
        }
        // Set before the layout, which needs it. A limit this high keeps the cards of a test in
        // few columns.
        gallery.m_nLinesPerColumn = 1000;
        gallery.LayoutColumns();
    }
    CCardGallery gallery;
};

TEST(CardPrint, EmptyGalleryStillHasItsFirstPage)
{
    PrintGalleryFixture f({});
    CCardPrintSettings s;
    s.columns = 3;
    CCardPrintout out;
    PrintGallery(f.gallery, s, FixedMeasure(40), out);
    EXPECT_EQ(1, out.pages);
    const auto texts = ItemsOfKind(out, CARD_PRINT_TEXT);
    // The two texts are the title and the page number. Three columns need two separators, and with
    // the line under the header that makes three lines.
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ(std::string("Kontaktdaten"), std::string(texts[0]->text));
    EXPECT_EQ(std::string("Seite 1"), std::string(texts[1]->text));
    EXPECT_EQ(3u, ItemsOfKind(out, CARD_PRINT_LINE).size()) << "header line and two column lines";
    EXPECT_EQ(2100, out.pageLayout.right);
}

TEST(CardPrint, CardsFlowThroughColumnsAndPages)
{
    // 10 mm margins upright: area 1900 x 2770; line 100 -> rows (2770 - 200) / 100 = 25.
    PrintGalleryFixture f({});
    // Twenty cards of height 7 in columns of 25 rows: three fit into a column, with one free row
    // between them, and six onto a page with two columns. That gives pages of 6, 6, 6 and 2 cards,
    // with a break between each two.
    for (int i = 0; i < 20; ++i) {
        CStringArray l;
        for (int k = 0; k < 6; ++k)
            l.Add(k == 0 ? "Karte" : "x");
        f.gallery.AddCard(l, (DWORD)i + 1, "", -1);  // height 7: rows 0, 8 and 16 of a column
    }
    // These cards were added after the constructor ran its layout, so it must run again.
    f.gallery.LayoutColumns();
    CCardPrintSettings s;
    s.columns = 2;
    CCardPrintout out;
    PrintGallery(f.gallery, s, FixedMeasure(100), out);
    EXPECT_EQ(4, out.pages);  // 6 cards a page
    EXPECT_EQ(3u, ItemsOfKind(out, CARD_PRINT_PAGE_BREAK).size());
    for (const auto& item : out.items) {
        if (item.kind == CARD_PRINT_TEXT) {
            EXPECT_LE(item.rect.bottom, 2970 - 100) << item.text;
        }
    }
}

TEST(CardPrint, ACardTallerThanAColumnIsCutAtItsBottom)
{
    // Sixty lines of 100 are 6000 high, more than twice the page. The card is cut and not
    // continued, so there is one page and nothing reaches below 2870.
    PrintGalleryFixture f({"Lang"}, 60);
    CCardPrintSettings s;
    CCardPrintout out;
    PrintGallery(f.gallery, s, FixedMeasure(100), out);
    EXPECT_EQ(1, out.pages);
    for (const auto& item : out.items)
        EXPECT_LE(item.rect.bottom, 2870);
}

TEST(CardPrint, MarginsAreClampedToLeaveRoomForLines)
{
    // Impossible margins give a smallest area around the middle of the page. Left and right of 150
    // mm would cross at 1500 and 600, so a width of 200 is centred on 1050. Top and bottom of 200
    // mm leave ten lines of 40, centred on 1485. Negative margins count as 0.
    const struct {
        int margins[4];
        int lineHeight;
        RECT want;
    } cases[] = {
        {{10, 10, 10, 10}, 40, {100, 100, 2000, 2870}},
        {{0, 0, 0, 0}, 40, {0, 0, 2100, 2970}},
        {{150, 10, 150, 10}, 40, {950, 100, 1150, 2870}},   // 300 mm of 210: centred minimum
        {{10, 200, 10, 200}, 40, {100, 1285, 2000, 1685}},  // (2 + 8) lines high
        {{-5, -5, 10, 10}, 40, {0, 0, 2000, 2870}},
    };
    for (const auto& c : cases) {
        const RECT r = ComputeCardPrintArea(2100, 2970, c.margins, c.lineHeight, 0);
        EXPECT_EQ(c.want.left, r.left) << c.margins[0];
        EXPECT_EQ(c.want.top, r.top) << c.margins[1];
        EXPECT_EQ(c.want.right, r.right) << c.margins[2];
        EXPECT_EQ(c.want.bottom, r.bottom) << c.margins[3];
    }
}

TEST(CardPrint, IndexPrintoutOpensAPagePerInitial)
{
    PrintGalleryFixture f({"1. FC K\xF6ln e.V.", "Adler", "Zander"});
    CCardPrintSettings s;
    CCardPrintout out;
    PrintIndex(f.gallery, s, FixedMeasure(40), out);
    EXPECT_EQ(3, out.pages);
    const auto frames = ItemsOfKind(out, CARD_PRINT_FRAME);
    ASSERT_EQ(3u, frames.size());
    std::vector<std::string> marked;
    std::vector<std::string> pages;
    std::set<long> headerWidths;
    // A frame is followed directly by the text of the tab it marks, so the next item names the
    // initial. This relies on the order in which the items are written.
    for (size_t i = 0; i < out.items.size(); ++i) {
        const CCardPrintItem& item = out.items[i];
        if (item.kind == CARD_PRINT_FRAME)
            marked.push_back(std::string(out.items[i + 1].text));
        // A search limited to position 0 is a test for the beginning of the text.
        if (item.kind == CARD_PRINT_TEXT && std::string(item.text).rfind("Seite ", 0) == 0)
            pages.push_back(std::string(item.text));
        // Equal top and bottom pick out the horizontal lines. Collected in a set, their widths
        // must leave one value, which shows that the header is as wide on the later pages as on
        // the first.
        if (item.kind == CARD_PRINT_LINE && item.rect.top == item.rect.bottom)
            headerWidths.insert(item.rect.right - item.rect.left);
    }
    EXPECT_EQ((std::vector<std::string>{"123", "A", "Z"}), marked);
    EXPECT_EQ((std::vector<std::string>{"Seite 1", "Seite 2", "Seite 3"}), pages);
    EXPECT_EQ(1u, headerWidths.size());
    EXPECT_EQ(15, frames[0]->penWidth);
    // The tab strip lies right of the print area.
    EXPECT_EQ(2000 - 180 + 40, frames[0]->rect.left);
}

TEST(CardPrint, LineTagsAreNotPrinted)
{
    // The icon tag disappears together with the numbers inside it, while a colour tag takes only
    // itself away and leaves the text behind it.
    EXPECT_EQ(std::string("Text"), std::string(StripCardLineTags("<icon>1,2</icon>Text")));
    EXPECT_EQ(std::string("ab"), std::string(StripCardLineTags("<red>a<green>b")));
}

// ---- index tabs and page values ----

TEST(RegisterTabs, HitTestAndHeights)
{
    // A strip of 270 divided among 27 tabs gives 10 each, so a point's tab is its y divided by 10:
    // 269 lies in tab 26. The right and bottom edges no longer belong to the strip, so x = 20 and
    // y = 270 hit nothing.
    EXPECT_EQ(10, GetRegisterTabHeight(270, 27));
    const struct {
        int x, y;
        int tab;
    } cases[] = {{5, 0, 0}, {5, 269, 26}, {5, 10, 1}, {-1, 5, -1}, {5, 270, -1}, {20, 5, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(c.tab, RegisterHitTest(c.x, c.y, 20, 270, 10, 27, nullptr)) << c.y;
    int flags[27] = {};
    // A set flag takes a tab out of the hit test. y = 35 lies in tab 3, which would be returned
    // without the flags.
    flags[3] = 1;
    EXPECT_EQ(-1, RegisterHitTest(5, 35, 20, 270, 10, 27, flags));
    // A strip without height has no tabs to hit, and dividing by the tab height must not be
    // attempted.
    EXPECT_EQ(-1, RegisterHitTest(5, 35, 20, 270, 0, 27, nullptr));
    EXPECT_EQ(std::string("123"), std::string(GetRegisterTabText(0)));
    EXPECT_EQ(std::string("Z"), std::string(GetRegisterTabText(26)));
    // Tab 0 stands for headings that start with a digit and has no letter. The other tabs show
    // capitals but return lower-case letters.
    EXPECT_EQ(0, RegisterTabLetter(0));
    EXPECT_EQ('z', RegisterTabLetter(26));
}

TEST(RegisterTabs, FontSizeTriesTenNineThenTakesEight)
{
    // Text is twice as high as its points. At 22, ten points would need 20 and are still refused,
    // while nine points with 18 are taken: some room beyond the text is required.
    auto height = [](int points) { return points * 2; };
    EXPECT_EQ(10, ChooseRegisterFontSize(24, height));
    EXPECT_EQ(9, ChooseRegisterFontSize(22, height));
    EXPECT_EQ(8, ChooseRegisterFontSize(5, height)) << "8 points even when it does not fit";
}

TEST(ContactsPageValues, DpiFactorAndGalleryFont)
{
    // The factor is the resolution divided by 96, so 144 gives 1.5. At 1.25 and above the gallery
    // font drops to 90, and below 1 it stays at 100 and does not grow.
    const struct {
        int dpi;
        int font;
    } cases[] = {{96, 100}, {144, 90}, {120, 90}, {72, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(c.font, GalleryFontSizeForFactor(ComputeDpiFactor(c.dpi))) << c.dpi;
    EXPECT_DOUBLE_EQ(1.5, ComputeDpiFactor(144));
}

TEST(ContactsPageValues, GroupCaption)
{
    EXPECT_EQ(std::string("Alle Kontakte"), std::string(MakeGroupCaption(-1)));
    CKundengruppen& groups = CKundengruppen::GetInstance();
    // The groups are one shared instance, so the name is saved here and put back at the end. The
    // checks between are non-fatal, which lets the last line run even when one of them fails.
    const CString before = groups.GetName(4);
    groups.SetName(4, "Verein & Co");
    EXPECT_EQ(std::string("Verein & Co"), std::string(MakeGroupCaption(4)));
    groups.SetName(4, before);
}

}  // namespace
