// The contact editor sheet on the screen, driven from a second thread as a
// user would: the proposed number, the completions, the salutation guess,
// the questions of the "Adresse" page (each at most once), the second
// company line, the edit limits and the group states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/folders.h"
#include "base/personname.h"
#include "contacts/adress.h"
#include "contacts/contactos.h"
#include "contacts/editorpages.h"
#include "contacts/gruppen.h"
#include "fw/file.h"
#include "ui/core/theme.h"
#include "ui/markup/dlgmarkup.h"
#include "tests/common/foreground_win.h"
#include "tests/common/scratch_dir.h"
#include "tests/contacts/contacts_fixture.h"
#include "tests/contacts/fake_contactos.h"
#include "tests/ui/modal_driver.h"

namespace {

// Opens the real sheet on the test's thread while a ModalDriver step, which finds it by this
// caption, works its controls through window messages. Run joins the two: it creates the driver,
// blocks until the sheet closes and waits for the step to end before anything the step wrote is
// read. Within a step, commands are mostly posted and then synced, so the next line sees their
// effect. The editor's questions go to the fixture's FakeContactOs, which records their texts and
// gives the answers a test has queued.
const char kSheetCaption[] = "Adresse";

class EditorSheetTest : public ContactStoreTest {
protected:
    // Theme, markup and control classes have to be in place before a test opens the sheet. The
    // name lists are reset before their files are written, so the salutation guess works from
    // these names only.
    void SetUp() override
    {
        ResetThemeTables();
        ApplyApplicationTheme(0);
        InstallKitMarkup();
        // The first member must hold the structure's size, or InitCommonControlsEx rejects the
        // call. The Win95 set includes the list view used by the group page.
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
        ResetFirstNameListsForTest();
        ASSERT_TRUE(WriteFileBytes(GetProgramPath("w.csv"), "Petra\r\n"));
        // The \xFC puts a name with an umlaut in the list; the new-contact test types this name
        // and expects salutation 0.
        ASSERT_TRUE(WriteFileBytes(GetProgramPath("m.csv"), "Manfred\r\nJ\xFCrgen\r\n"));
    }
    void TearDown() override
    {
        CFile::Remove(GetProgramPath("w.csv"));
        CFile::Remove(GetProgramPath("m.csv"));
        ResetFirstNameListsForTest();
        ResetThemeTables();
    }
    DWORD Add(const char* number, const char* name, const char* city = "")
    {
        CAdress a;
        a.feld[0] = number;
        a.feld[3] = name;
        a.feld[5] = city;
        EXPECT_TRUE(a.Insert());
        return a.GetRecordId();
    }
    // Runs the sheet on record with the driver's step; the sheet's result.
    BOOL Run(CAdress& record, const ModalDriver::Step& step, int startPage = 0)
    {
        // The driver has to exist before the sheet opens, since RunContactEditorSheet does not
        // return until the sheet is closed.
        ContactSheetValues values;
        ModalDriver driver(kSheetCaption, step);
        const BOOL result = RunContactEditorSheet(record, values, startPage, nullptr);
        // The steps write to the caller's locals by reference. Joining first makes sure they have
        // finished before those values are compared or go out of scope.
        driver.Join();
        EXPECT_TRUE(driver.Found());
        EXPECT_FALSE(driver.TimedOut());
        return result;
    }

    // One fake serves the whole test, so messages pile up over several runs. Tests that loop over
    // cases clear them and set new answers each time.
    FakeContactOs os;
};

// Gives the page showing at the moment of the call. After a change of page it has to be asked
// again, as an earlier handle still means the old page.
HWND Page(HWND sheet)
{
    return (HWND)::SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
}

// The message is sent, so the text is in the control on return. Setting text moves no focus; a
// test that needs the reaction to leaving a field must raise it with Notify.
void SetText(HWND page, int id, const char* text)
{
    ::SendMessageA(::GetDlgItem(page, id), WM_SETTEXT, 0, (LPARAM)text);
}

std::string Text(HWND page, int id)
{
    return ModalDriver::Text(::GetDlgItem(page, id));
}

// Builds the command as the control itself would, with id and code in wParam and the control's
// handle in lParam. The sync lets the page's thread handle it before the caller reads the outcome.
void Notify(HWND page, int id, int code)
{
    ::PostMessageA(page, WM_COMMAND, MAKEWPARAM(id, code), (LPARAM)::GetDlgItem(page, id));
    ModalDriver::Sync(page);
}

// The sheet may be closed or still open afterwards, depending on the page's checks, so callers
// that go on test the window first.
void PressOk(HWND sheet)
{
    ::PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    ModalDriver::Sync(sheet);
}

// There is no sync here, because the sheet is about to close and the one caller does nothing after
// it.
void PressCancel(HWND sheet)
{
    ::PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
}

// The position is taken relative to the page, so it does not depend on where the sheet stands on
// the screen.
int TopOf(HWND page, int id)
{
    RECT r;
    ::GetWindowRect(::GetDlgItem(page, id), &r);
    POINT p = {r.left, r.top};
    ::ScreenToClient(page, &p);
    return p.y;
}

size_t CountMessages(const FakeContactOs& os, const char* part)
{
    size_t n = 0;
    for (const std::string& m : os.messages)
        n += m.find(part) != std::string::npos ? 1 : 0;
    return n;
}

TEST_F(EditorSheetTest, ANewContactGetsTheNextNumberTheCitiesAndAGuessedSalutation)
{
    // The largest leading number is 12, which makes the proposal 13. Two of the three contacts
    // have a city, so the list must end up with two entries and no empty one.
    Add("7", "Erika Musterfrau", "50667 K\xF6ln");
    Add("12a", "Petra Schmidt", "");
    Add("x", "Hans Meier", "80331 M\xFCnchen");
    CAdress record;
    // The salutation starts as not chosen, which leaves the guess free to set it.
    record.anrede = ANREDE_NONE;
    std::string number;
    int focusAtOpening = 0;
    int citiesAtOpening = -1, cities = 0, numberLimit = 0, salutation = -1;
    int cityBoxHeight = 0, numberBoxHeight = 0;
    bool otherProgramInFront = false;
    ASSERT_TRUE(Run(record, [&](HWND sheet) {
        HWND page = Page(sheet);
        number = Text(page, IDC_NAME_NUMBER);
        // The page posts its focus move; the sheet may show before it ran.
        ModalDriver::Sync(sheet);
        // hwndFocus is null while the sheet's thread has no focused window. That can last if
        // another program is in front, so the loop also ends in that case, and the check of the
        // focus is then skipped instead of failing.
        ModalDriver::SyncUntil(sheet, [&] {
            GUITHREADINFO gui = {sizeof(gui)};
            ::GetGUIThreadInfo(::GetWindowThreadProcessId(sheet, nullptr), &gui);
            focusAtOpening = gui.hwndFocus ? ::GetDlgCtrlID(gui.hwndFocus) : 0;
            otherProgramInFront = foreground::OtherProgramInFront();
            return focusAtOpening != 0 || otherProgramInFront;
        });
        // The city box is as tall as an edit field of the page, not cut.
        HWND city = ::GetDlgItem(page, IDC_NAME_CITY);
        RECT rc = {};
        ::GetWindowRect(city, &rc);
        cityBoxHeight = rc.bottom - rc.top;
        ::GetWindowRect(::GetDlgItem(page, IDC_NAME_NUMBER), &rc);
        numberBoxHeight = rc.bottom - rc.top;
        // The city list is filled when the box is first reached.
        citiesAtOpening = (int)::SendMessageA(city, CB_GETCOUNT, 0, 0);
        ::PostMessageA(page, WM_NEXTDLGCTL, (WPARAM)city, TRUE);
        // With TRUE, WM_NEXTDLGCTL takes the control's handle and moves the focus to it. That is
        // the arrival that fills the list, so the count before it must be 0 and the count after it
        // 2.
        ModalDriver::Sync(sheet);
        cities = (int)::SendMessageA(city, CB_GETCOUNT, 0, 0);
        numberLimit = (int)::SendMessageA(::GetDlgItem(page, IDC_NAME_NUMBER), EM_GETLIMITTEXT, 0, 0);
        SetText(page, IDC_NAME_NAME, "J\xFCrgen M\xFCller");
        // The name was set by message and the focus never left the field, so the notification is
        // raised by hand; it triggers the guess. J\xFCrgen stands in m.csv, which gives 0.
        Notify(page, IDC_NAME_NAME, EN_KILLFOCUS);
        salutation = (int)::SendMessageA(::GetDlgItem(page, IDC_NAME_SALUTATION), CB_GETCURSEL, 0, 0);
        SetText(page, IDC_NAME_CITY, "50667 K\xF6ln");
        PressOk(sheet);
    }));
    EXPECT_EQ("13", number);
    if (!otherProgramInFront) {
        EXPECT_EQ(IDC_NAME_COMPANY, focusAtOpening) << "a new contact starts at the company";
    }
    EXPECT_GE(cityBoxHeight, numberBoxHeight);
    EXPECT_EQ(0, citiesAtOpening);
    EXPECT_EQ(2, cities);
    EXPECT_EQ(30, numberLimit);
    EXPECT_EQ(0, salutation);
    EXPECT_EQ(CString("13"), record.feld[0]);
    EXPECT_EQ(CString("J\xFCrgen M\xFCller"), record.feld[3]);
    EXPECT_EQ(CString("50667 K\xF6ln"), record.feld[5]);
    // The guessed entry must also reach the record, not just the box on the page.
    EXPECT_EQ(0, record.anrede);
    EXPECT_TRUE(os.messages.empty());
}

TEST_F(EditorSheetTest, TheDuplicateQuestionComesOnceAndNoCancelsTheEditor)
{
    Add("1", "Manfred Mustermann");
    // The answer decides whether the editor survives: No closes the sheet without a result, Yes
    // lets the same contact be saved.
    const struct {
        int answer;
        BOOL result;
    } cases[] = {{IDNO, FALSE}, {IDYES, TRUE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        os.messages.clear();
        os.answers = {c.answer};
        CAdress record;
        const BOOL result = Run(record, [&](HWND sheet) {
            HWND page = Page(sheet);
            // Number 20 is not taken, so the question about a used number stays out and the
            // duplicate question is the only one to come. The name in lower case still has to
            // match.
            SetText(page, IDC_NAME_NUMBER, "20");
            SetText(page, IDC_NAME_NAME, "manfred mustermann");
            // Leaving the page asks; coming back and leaving again does not.
            ::PostMessageA(sheet, PSM_SETCURSEL, EDITOR_PAGE_KONTAKT, 0);
            ModalDriver::Sync(sheet);
            // After No the sheet is already gone and there is nothing to drive. After Yes the step
            // goes back and leaves the page once more through OK, and the count of 1 below shows
            // that the answer was remembered.
            if (c.answer == IDYES) {
                ::PostMessageA(sheet, PSM_SETCURSEL, EDITOR_PAGE_ADRESSE, 0);
                ModalDriver::Sync(sheet);
                PressOk(sheet);
            }
        });
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(1u, CountMessages(os, "Kontakt bereits vorhanden"));
        EXPECT_EQ(1u, os.messages.size());
        if (result) {
            EXPECT_EQ(CString("manfred mustermann"), record.feld[3]);
        }
    }
}

TEST_F(EditorSheetTest, AUsedNumberOffersTheNextFreeOne)
{
    Add("A1", "Erika Musterfrau");
    const DWORD own = Add("5", "Hans Meier");
    // The stored numbers are A1 and 5, so the next free one is 6. Yes puts it in place of the
    // typed number and the sheet closes with it; No ends with the record still at its old 5.
    const struct {
        int answer;
        BOOL result;
        const char* number;
    } cases[] = {{IDYES, TRUE, "6"}, {IDNO, FALSE, "5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        os.messages.clear();
        os.answers = {c.answer};
        CAdress record;
        ASSERT_TRUE(record.Read(own));
        std::string shown;
        const BOOL result = Run(record, [&](HWND sheet) {
            HWND page = Page(sheet);
            // The typed number differs from the stored A1 only in case and counts as taken all the
            // same.
            SetText(page, IDC_NAME_NUMBER, "a1");
            PressOk(sheet);
            // Only the value after No is checked. After Yes the sheet may already have closed, and
            // the field with it.
            shown = Text(page, IDC_NAME_NUMBER);
            // After Yes the OK went through. After No the sheet is still open and has to be
            // cancelled, or Run would wait in it until the driver's time-out.
            if (::IsWindow(sheet) && ::IsWindowVisible(sheet))
                PressCancel(sheet);
        });
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(1u, CountMessages(os, "Nummer schon vergeben"));
        EXPECT_EQ(CString(c.number), record.feld[0]);
        if (c.answer == IDNO) {
            EXPECT_EQ("a1", shown);  // the page stayed with the typed number
        }
    }
}

TEST_F(EditorSheetTest, TheBirthYearQuestionComesAtMostOnce)
{
    CDate today;
    today.SetToday();
    // The table below keeps plain pointers into these two strings, so they must stay alive and
    // unchanged until the loop is done.
    CString thisYear, lastYear;
    thisYear.Format("01.03.%d", today.GetYear());
    lastYear.Format("01.03.%d", today.GetYear() - 1);
    const struct {
        const char* date;
        std::vector<int> answers;
        size_t asked;
    } cases[] = {
        {thisYear.GetString(), {IDYES}, 1},  // Yes keeps the page; the second OK asks no more
        {thisYear.GetString(), {IDNO}, 1},
        {lastYear.GetString(), {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        os.messages.clear();
        os.answers = c.answers;
        CAdress record;
        record.feld[3] = "Petra Schmidt";
        record.feld[0] = "1";
        // The contact is stored first, so the sheet edits an existing one and its own number 1 is
        // not reported as used.
        ASSERT_TRUE(record.Insert());
        EXPECT_TRUE(Run(record, [&](HWND sheet) {
            HWND page = Page(sheet);
            SetText(page, IDC_NAME_BIRTHDAY, c.date);
            PressOk(sheet);
            // After No, or with last year's date, the first OK closes the sheet and no second one
            // is sent. After Yes a further question would raise the count to 2 and fail the test.
            if (::IsWindow(sheet) && ::IsWindowVisible(sheet))
                PressOk(sheet);
        }));
        EXPECT_EQ(c.asked, CountMessages(os, "Jahrgang"));
        // The total equals the count of birth-year questions, so no other question slipped in.
        EXPECT_EQ(c.asked, os.messages.size());
        EXPECT_FALSE(record.gebdat.IsEmpty());
    }
}

TEST_F(EditorSheetTest, TheSecondCompanyLineMovesTheRowsByOneStepAndKeepsItsText)
{
    CAdress record;
    ASSERT_TRUE(record.Insert());
    int hidden = 0, shown = 0, hiddenAgain = 0;
    BOOL lineVisible = FALSE;
    EXPECT_TRUE(Run(record, [&](HWND sheet) {
        HWND page = Page(sheet);
        // The street row is measured three times: with the line hidden, shown and hidden again.
        // The last value must equal the first exactly, so showing and hiding cannot leave the rows
        // displaced.
        hidden = TopOf(page, IDC_NAME_STREET);
        Notify(page, IDC_NAME_SHOW_LINE2, BN_CLICKED);
        shown = TopOf(page, IDC_NAME_STREET);
        lineVisible = ::IsWindowVisible(::GetDlgItem(page, IDC_NAME_COMPANY2));
        SetText(page, IDC_NAME_COMPANY2, "Abteilung A");
        // The second line is hidden while it holds text. The record must still receive "Abteilung
        // A", so hiding is a matter of layout and does not empty the field.
        Notify(page, IDC_NAME_HIDE_LINE2, BN_CLICKED);
        hiddenAgain = TopOf(page, IDC_NAME_STREET);
        SetText(page, IDC_NAME_NAME, "Hans Meier");
        PressOk(sheet);
    }));
    EXPECT_TRUE(lineVisible);
    EXPECT_GT(shown, hidden);
    EXPECT_EQ(hidden, hiddenAgain);
    EXPECT_EQ(CString("Abteilung A"), record.feld[2]);
}

TEST_F(EditorSheetTest, EditsAreLimitedToTheirColumns)
{
    CAdress record;
    ASSERT_TRUE(record.Insert());
    int web = 0, memo = 0;
    EXPECT_TRUE(Run(record, [&](HWND sheet) {
        ::SendMessageA(sheet, PSM_SETCURSEL, EDITOR_PAGE_KONTAKT, 0);
        // The page change before this was sent, not posted, so it is complete here and Page gives
        // the new page rather than the first one.
        web = (int)::SendMessageA(::GetDlgItem(Page(sheet), IDC_KONTAKT_WEB), EM_GETLIMITTEXT, 0, 0);
        ::SendMessageA(sheet, PSM_SETCURSEL, EDITOR_PAGE_MEMO, 0);
        memo = (int)::SendMessageA(::GetDlgItem(Page(sheet), IDC_MEMO_TEXT), EM_GETLIMITTEXT, 0, 0);
        PressOk(sheet);
    }));
    EXPECT_EQ(80, web);
    // The memo's limit follows from the record's size, so it is compared with the function instead
    // of a number written here.
    EXPECT_EQ(GetEditLimit(17, FALSE), memo);
}

TEST_F(EditorSheetTest, TheGroupEditOfSeveralContactsKeepsMixedStates)
{
    CKundengruppen& groups = CKundengruppen::GetInstance();
    groups.SetName(0, "Familie");
    groups.SetName(1, "Arbeit");
    // The array is both input and result, indexed by group: 2 is mixed, 1 is everybody, 0 is
    // nobody. OK without a change must hand back the same values.
    int states[ADRESS_GROUP_COUNT] = {};
    states[0] = 2;
    states[1] = 1;
    std::vector<std::string> rows;
    // The driver is set up directly, as Run opens the contact editor and this test needs the group
    // sheet.
    ModalDriver driver(kSheetCaption, [&](HWND sheet) {
        HWND list = ::GetDlgItem(Page(sheet), IDC_GRUPPEN_LIST);
        const int count = (int)::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
        for (int i = 0; i < count; ++i) {
            char text[64] = "";
            LVITEMA item = {};
            item.iSubItem = 0;
            // The list view copies the text into this buffer, and cchTextMax keeps it within the
            // 64 bytes.
            item.pszText = text;
            item.cchTextMax = sizeof text;
            ::SendMessageA(list, LVM_GETITEMTEXTA, i, (LPARAM)&item);
            rows.push_back(text);
        }
        PressOk(sheet);
    });
    EXPECT_TRUE(RunGroupEditSheet(3, states, nullptr));
    driver.Join();
    // Rows are sorted by name, so "Arbeit", group 1, comes before "Familie", group 0. The states
    // checked next go by group and not by row, so mixing up the two orders would swap the 2 and
    // the 1.
    EXPECT_EQ((std::vector<std::string>{"Arbeit", "Familie"}), rows);
    EXPECT_EQ(2, states[0]);
    EXPECT_EQ(1, states[1]);
    EXPECT_EQ(0, states[2]);
    // The groups are one shared instance; without the reset these names would still be there for
    // the next test.
    groups.Reset();
}

// A group without a symbol starts its name where the others do (the list
// view moves the text of a row without an image further right), and the
// others show their symbols.
TEST_F(EditorSheetTest, GroupNamesStartAtOneEdgeWithAndWithoutASymbol)
{
    CKundengruppen& groups = CKundengruppen::GetInstance();
    // The three groups are set up out of name order, with the one that has no symbol, -1, between
    // two that have one. In the list it comes second as well.
    groups.SetName(0, "Kunden");
    groups.SetSymbol(0, 3);
    groups.SetName(1, "Kollegen");
    groups.SetSymbol(1, -1);
    groups.SetName(2, "Kegelclub");
    groups.SetSymbol(2, 7);
    std::vector<int> starts;
    std::vector<int> images;
    std::vector<int> symbolPixels;
    ModalDriver driver(kSheetCaption, [&](HWND sheet) {
        HWND list = ::GetDlgItem(Page(sheet), IDC_GRUPPEN_LIST);
        RECT client;
        ::GetClientRect(list, &client);
        HDC screen = ::GetDC(nullptr);
        HDC dc = ::CreateCompatibleDC(screen);
        // The bitmap is made to match the screen and not the memory DC, which starts out
        // monochrome and would lose the colours counted below. Drawing the list into it also keeps
        // windows lying over the sheet out of the picture.
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
        ::ReleaseDC(nullptr, screen);
        // The previous bitmap is kept so it can be selected back before cleaning up; a bitmap
        // still selected into a DC cannot be deleted.
        HGDIOBJ old = ::SelectObject(dc, bitmap);
        ::SendMessageA(list, WM_PRINTCLIENT, (WPARAM)dc, PRF_CLIENT | PRF_ERASEBKGND);
        const int count = (int)::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
        for (int i = 0; i < count; ++i) {
            LVITEMA item = {};
            item.mask = LVIF_IMAGE;
            item.iItem = i;
            ::SendMessageA(list, LVM_GETITEMA, 0, (LPARAM)&item);
            images.push_back(item.iImage);
            RECT label = {};
            // LVM_GETITEMRECT reads the wanted part of the row from left and then overwrites it
            // with the result, so the code must be set anew for each call.
            label.left = LVIR_LABEL;
            ::SendMessageA(list, LVM_GETITEMRECT, i, (LPARAM)&label);
            // The first dark pixel of the row's text.
            int first = -1;
            // Goes column by column from the left, so the first hit is the leftmost dark pixel.
            // The break leaves only the inner loop; first being no longer negative ends the outer
            // one. A row without dark pixels keeps -1.
            for (int x = label.left; x < label.right && first < 0; ++x) {
                for (int y = label.top; y < label.bottom; ++y) {
                    const COLORREF c = ::GetPixel(dc, x, y);
                    // The three channels are added up: black text gives 0, white gives 765, and a
                    // middle grey of 128 each gives 384 and is not taken for text.
                    if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 300) {
                        first = x;
                        break;
                    }
                }
            }
            starts.push_back(first);
            // Coloured pixels where the row's symbol goes.
            RECT icon = {};
            icon.left = LVIR_ICON;
            ::SendMessageA(list, LVM_GETITEMRECT, i, (LPARAM)&icon);
            int coloured = 0;
            for (int x = icon.left; x < icon.right; ++x) {
                for (int y = icon.top; y < icon.bottom; ++y) {
                    const COLORREF c = ::GetPixel(dc, x, y);
                    // In black, white and grey the three channels are equal and add nothing. A
                    // pixel counts as soon as two channels differ, so a plain background gives 0
                    // and a coloured symbol more.
                    coloured += GetRValue(c) != GetGValue(c) || GetGValue(c) != GetBValue(c);
                }
            }
            symbolPixels.push_back(coloured);
        }
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
        PressOk(sheet);
    });
    int states[ADRESS_GROUP_COUNT] = {};
    EXPECT_TRUE(RunGroupEditSheet(2, states, nullptr));
    driver.Join();
    // The count is asserted before the rows are indexed, since a missing row would otherwise be
    // read past the end of the vector.
    ASSERT_EQ(3u, starts.size());
    // Without this, three rows in which no text was found would all hold -1 and pass the
    // comparisons below.
    EXPECT_GE(starts[0], 0);
    EXPECT_EQ(starts[0], starts[1]) << "Kegelclub and Kollegen";
    EXPECT_EQ(starts[0], starts[2]) << "Kegelclub and Kunden";
    // The group without a symbol also needs a valid image index. The zero coloured pixels expected
    // of it below show that this image is blank.
    for (int image : images)
        EXPECT_GE(image, 0);
    // Rows by name: Kegelclub (7), Kollegen (none), Kunden (3).
    ASSERT_EQ(3u, symbolPixels.size());
    EXPECT_GT(symbolPixels[0], 0) << "Kegelclub shows its symbol";
    EXPECT_EQ(symbolPixels[1], 0) << "Kollegen has none";
    EXPECT_GT(symbolPixels[2], 0) << "Kunden shows its symbol";
    groups.Reset();
}

}  // namespace
