// The kit's message box on the screen: answers by keys, by its count-down
// and by a click on the count-down line; buttons, captions, icon, default
// and focus by style; growth to the text; the file error hook.
#include <gtest/gtest.h>

#include <string>

#include "base/dpi.h"
#include "base/basetexts.h"
#include "base/fileerror.h"
#include "base/language.h"
#include "ui/core/theme.h"
#include "ui/dialogs/unibox.h"
#include "tests/base/fake_baseservices.h"
#include "tests/ui/modal_driver.h"

namespace {

// Opens the real box and checks both what it shows and what it returns. The call blocks until the
// box closes, so each test first hands a ModalDriver a step, which receives the box's window,
// records it with Look and usually answers by a key. The recorded values are compared only after
// the box has closed and the driver is done. Theme tables are reset around each test by the
// fixture; a test that changes the language must restore it itself.
const char kCaption[] = "Hinweis";

// What a step saw of the box.
struct BoxView {
    std::string text;
    std::string captions[3];
    bool visible[3] = {};
    // In the box's client coordinates, so they compare directly with client; window is in screen
    // coordinates and serves for heights.
    RECT rects[3] = {};
    RECT client = {};
    RECT window = {};
    int focusId = 0;
    bool active = false;  // the box is its thread's active window (another program may hold the input)
    // Control id of the default button as the dialog reports it, kept apart from the focus because
    // the focus also depends on the box being active.
    int defId = 0;
    bool lineVisible = false;
    std::string line;
};

// In the order of the row from left to right; the index is shared by captions, visible and rects
// in BoxView.
const UINT kButtons[3] = {49159, 49160, 3};

// Copies everything out of the live box, because its windows are gone by the time the test
// compares.
BoxView Look(HWND box)
{
    BoxView v;
    v.text = ModalDriver::Text(::GetDlgItem(box, 49158));
    for (int i = 0; i < 3; ++i) {
        HWND button = ::GetDlgItem(box, kButtons[i]);
        v.captions[i] = ModalDriver::Text(button);
        v.visible[i] = ::IsWindowVisible(button) != FALSE;
        v.rects[i] = kittest::ChildRectIn(button, box);
    }
    ::GetClientRect(box, &v.client);
    ::GetWindowRect(box, &v.window);
    v.focusId = ::GetDlgCtrlID(ModalDriver::FocusOf(box));
    GUITHREADINFO info = {sizeof(info)};
    // Asks about the box's own thread; GetActiveWindow would only tell of the calling one.
    v.active = ::GetGUIThreadInfo(::GetWindowThreadProcessId(box, nullptr), &info) && info.hwndActive == box;
    // Stays 0, which is no button's id, if the box does not answer in time.
    DWORD_PTR defId = 0;
    ::SendMessageTimeoutA(box, DM_GETDEFID, 0, 0, SMTO_NORMAL, 60000, &defId);
    // DM_GETDEFID returns a marker in the high word and the id in the low word.
    v.defId = LOWORD(defId);
    HWND line = ::GetDlgItem(box, 49415);
    v.lineVisible = ::IsWindowVisible(line) != FALSE;
    v.line = ModalDriver::Text(line);
    return v;
}

class UniBoxTest : public ::testing::Test {
protected:
    // The reset before the test makes it independent of what ran earlier in the process, the one
    // in TearDown protects what comes after. The common control classes must be registered before
    // a dialog can create such controls.
    void SetUp() override
    {
        ResetThemeTables();
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
    }
    void TearDown() override { ResetThemeTables(); }
};

TEST_F(UniBoxTest, KeysAnswerByStyle)
{
    // Enter gives the result of the default button: 0x124 has the second one, so 7. Escape gives 2
    // whatever the buttons are, even with OK alone (0x30) or Yes and No (0x24).
    const struct {
        UINT style;
        UINT key;
        int result;
        const char* captions[3];
        bool visible[3];
        int focusId;  // also the default button
        const char* image;
    } cases[] = {
        {0x40, VK_RETURN, 1, {"OK", "", ""}, {true, false, false}, 49159, "<img2>"},
        {0x30, VK_ESCAPE, 2, {"OK", "", ""}, {true, false, false}, 49159, "<img30>"},
        {0x00, VK_RETURN, 1, {"OK", "", ""}, {true, false, false}, 49159, "<img30>"},
        {0x24, VK_RETURN, 6, {"Ja", "Nein", ""}, {true, true, false}, 49159, "<img28>"},
        {0x124, VK_RETURN, 7, {"Ja", "Nein", ""}, {true, true, false}, 49160, "<img28>"},
        {0x24, VK_ESCAPE, 2, {"Ja", "Nein", ""}, {true, true, false}, 49159, "<img28>"},
        {0x121, VK_RETURN, 2, {"OK", "Abbrechen", ""}, {true, true, false}, 49160, "<img28>"},
        {0x21, VK_RETURN, 1, {"OK", "Abbrechen", ""}, {true, true, false}, 49159, "<img28>"},
        {0x223, VK_RETURN, 2, {"Ja", "Nein", "Abbrechen"}, {true, true, true}, 3, "<img28>"},
        {0x13, VK_RETURN, 6, {"Ja", "Nein", "Abbrechen"}, {true, true, true}, 49159, "<img29>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style 0x" << std::hex << c.style << " key " << c.key);
        // Declared before the driver because the step writes to it by reference; it must live
        // longer than the driver.
        BoxView seen;
        ModalDriver driver(kCaption, [&](HWND box) {
            seen = Look(box);
            ModalDriver::PressKey(box, c.key);
        });
        const int result = UniMessageBox("Eine Frage<br>zweite Zeile", c.style, 0);
        // The step must be finished before seen is read.
        driver.Join();
        // Without a box, seen would hold only its initial values and the checks below would say
        // nothing useful.
        ASSERT_TRUE(driver.Found());
        EXPECT_FALSE(driver.TimedOut());
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(seen.defId, c.focusId);
        // Another program in the foreground can keep the box from becoming active, and then its
        // focus says nothing about the style. The default id above is checked in any case.
        if (seen.active) {
            EXPECT_EQ(seen.focusId, c.focusId);
        }
        // Position 0: the image tag must open the text, not merely occur in it.
        EXPECT_EQ(seen.text.find(c.image), 0u) << seen.text;
        EXPECT_NE(seen.text.find("<br><tab45>zweite Zeile<br>"), std::string::npos) << seen.text;
        int shown = 0, rightmost = 0;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(seen.visible[i], c.visible[i]) << i;
            if (c.visible[i]) {
                EXPECT_EQ(seen.captions[i], c.captions[i]) << i;
                ++shown;
                // Buttons run from left to right, so the last visible one leaves its right edge
                // here. Together with the gap of 10 checked below, this pins the whole row to the
                // right border.
                rightmost = seen.rects[i].right;
                if (i > 0) {
                    EXPECT_EQ(seen.rects[i].left, seen.rects[i - 1].right + 10) << i;
                }
            }
        }
        EXPECT_EQ(rightmost, seen.client.right - 10) << shown;
    }
}

TEST_F(UniBoxTest, OwnCaptionsReplaceTheFirstThreeAndWidenTheirButtons)
{
    BoxView seen;
    ModalDriver driver(kCaption, [&](HWND box) {
        seen = Look(box);
        ModalDriver::PressKey(box, VK_ESCAPE);
    });
    // A hex escape swallows all hex digits that follow it; it ends here because "n" is not one.
    // The fourth piece has no button and is dropped.
    const char* captions = "Eins|Ein l\xE4ngerer zweiter Knopf|Drei|Vier";
    EXPECT_EQ(UniMessageBoxEx("<strong>Titel</strong><br>Text", captions, 0x23, 0), 2);
    driver.Join();
    ASSERT_TRUE(driver.Found());
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_EQ(seen.captions[0], "Eins");
    EXPECT_EQ(seen.captions[1], "Ein l\xE4ngerer zweiter Knopf");
    EXPECT_EQ(seen.captions[2], "Drei");
    const int first = seen.rects[0].right - seen.rects[0].left;
    const int second = seen.rects[1].right - seen.rects[1].left;
    // Measured against the first button instead of a pixel number, since the width of the text
    // depends on font and DPI.
    EXPECT_GT(second, first * 3 / 2);  // widened to its text
    EXPECT_EQ(seen.rects[0].bottom - seen.rects[0].top, seen.rects[1].bottom - seen.rects[1].top);
    // Widening must push the row to the left, not the last button out of its place.
    EXPECT_EQ(seen.rects[2].right, seen.client.right - 10);
    // UniMessageBoxEx leaves "<strong>" alone.
    EXPECT_NE(seen.text.find("<strong>Titel</strong>"), std::string::npos) << seen.text;
}

TEST_F(UniBoxTest, StandardCaptionsAreTranslated)
{
    CLanguageTable& table = CLanguageTable::GetInstance();
    table.Clear();
    const char* rows[][2] = {{"Ja", "Yes"}, {"Nein", "No"}, {"Abbrechen", "Cancel"}};
    for (const auto& row : rows) {
        // Filling all columns keeps the entries aligned; only column 2 gets the English word.
        for (int i = 0; i < LANGUAGE_COUNT; ++i)
            table.m_Columns[i].Add(i == 2 ? row[1] : row[0]);
    }
    table.m_bLoaded = 1;
    SetLanguageIndex(2);
    BoxView seen;
    ModalDriver driver(kCaption, [&](HWND box) {
        seen = Look(box);
        ModalDriver::PressKey(box, VK_ESCAPE);
    });
    UniMessageBox("Frage", 0x23, 0);
    driver.Join();
    // The fixture's TearDown does not touch the language, so it is put back here, after the box
    // has closed and before the checks. The captions were already copied by Look.
    SetLanguageIndex(0);
    table.Clear();
    EXPECT_EQ(seen.captions[0], "Yes");
    EXPECT_EQ(seen.captions[1], "No");
    EXPECT_EQ(seen.captions[2], "Cancel");
}

TEST_F(UniBoxTest, TitleBeforeTheFirstBreakBecomesAHeading)
{
    BoxView seen;
    ModalDriver driver(kCaption, [&](HWND box) {
        seen = Look(box);
        ModalDriver::PressKey(box, VK_RETURN);
    });
    UniMessageBox("<strong>Titel</strong><br>Text", 0x40, 0);
    driver.Join();
    // The preparation yields "<h1>Titel</h1><br><br>Text". These are three lines, the middle one
    // empty, and each gets its "<tab45>" and a closing "<br>".
    EXPECT_EQ(seen.text, "<img2><tab45><h1>Titel</h1><br><tab45><br><tab45>Text<br>");
}

TEST_F(UniBoxTest, CountdownPressesTheDefaultButton)
{
    // The result belongs to the default button, not to the first: 0x121 ends with 2 and 0x124 with
    // 7.
    const struct {
        UINT style;
        int seconds;
        int result;
        const char* line;
    } cases[] = {
        {0x40, 1, 1, "<link>Automatisch in 1 Sekunde</link>"},
        {0x121, 2, 2, "<link>Automatisch in 2 Sekunden</link>"},
        {0x124, 1, 7, "<link>Automatisch in 1 Sekunde</link>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        BoxView seen;
        // Only looks and presses nothing, so the box has to close by itself.
        ModalDriver driver(kCaption, [&](HWND box) { seen = Look(box); });
        EXPECT_EQ(UniMessageBox("Gleich geht es weiter.", c.style, c.seconds), c.result);
        driver.Join();
        ASSERT_TRUE(driver.Found());
        EXPECT_FALSE(driver.TimedOut());
        EXPECT_TRUE(seen.lineVisible);
        EXPECT_EQ(seen.line, c.line);
        // Allows 400 ms less than the full time: one second must last at least 600 ms, two at
        // least 1600. There is no upper limit, as a busy machine may be late.
        EXPECT_GE(driver.ClosedAfterMs(), (DWORD)(c.seconds * 1000 - 400));
    }
}

TEST_F(UniBoxTest, CountdownLineTicksAndAClickOnItStopsIt)
{
    // Long enough that a busy machine clicks before the end.
    const int seconds = 6;
    BoxView before, ticked, after;
    // Taken before the box opens, so it lies somewhat ahead of the count-down's real start; the
    // extra second in end makes up for this.
    const DWORD started = ::GetTickCount();
    ModalDriver driver(kCaption, [&](HWND box) {
        before = Look(box);
        ticked = before;
        // Waits for a changed line instead of a fixed time, which also proves that the count-down
        // was running before the click.
        ModalDriver::SyncUntil(box, [&] {
            ticked = Look(box);
            return ticked.line != before.line;
        });
        // A click on the line's text, as the user gives it.
        HWND line = ::GetDlgItem(box, 49415);
        RECT r;
        ::GetClientRect(line, &r);
        // A little in from the left edge and at half height, to hit the link's text and not the
        // empty part of the line.
        const LPARAM at = MAKELPARAM(12, (r.bottom - r.top) / 2);
        ::PostMessageA(line, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::PostMessageA(line, WM_LBUTTONUP, 0, at);
        // The line disappearing is the sign that the click was handled; only then does the wait
        // for the old end make sense.
        ModalDriver::SyncUntil(box, [&] { return !::IsWindowVisible(line); });
        // Past the end of the stopped count-down.
        const DWORD end = started + seconds * 1000 + 1000;
        // The difference is taken as signed, so the comparison still holds when the tick count
        // wraps round to zero.
        if ((LONG)(end - ::GetTickCount()) > 0)
            ::Sleep(end - ::GetTickCount());
        ModalDriver::Sync(box);
        after = Look(box);
        ModalDriver::PressKey(box, VK_ESCAPE);
    });
    // The default button of 0x21 is OK with result 1. A 2 can therefore only come from the Escape
    // at the end, not from a count-down that ran on.
    EXPECT_EQ(UniMessageBox("Bitte warten.", 0x21, seconds), 2);
    driver.Join();
    ASSERT_TRUE(driver.Found());
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_EQ(before.line, "<link>Automatisch in 6 Sekunden</link>");
    EXPECT_EQ(ticked.line, "<link>Automatisch in 5 Sekunden</link>");
    EXPECT_FALSE(after.lineVisible);
    // Hiding the line leaves the box at the height it had with it.
    EXPECT_EQ(after.window.bottom - after.window.top, before.window.bottom - before.window.top);
}

TEST_F(UniBoxTest, CountdownLineSitsBelowTheFirstButton)
{
    BoxView plain, counting;
    RECT line = {};
    {
        // The block ends this driver before the second box opens, since both boxes carry the same
        // caption.
        ModalDriver driver(kCaption, [&](HWND box) {
            plain = Look(box);
            ModalDriver::PressKey(box, VK_ESCAPE);
        });
        UniMessageBox("Text", 0x40, 0);
    }
    {
        ModalDriver driver(kCaption, [&](HWND box) {
            counting = Look(box);
            // Must be measured inside the step, while the line's window still exists.
            line = kittest::ChildRectIn(::GetDlgItem(box, 49415), box);
            ModalDriver::PressKey(box, VK_ESCAPE);
        });
        UniMessageBox("Text", 0x40, 30);
    }
    EXPECT_EQ(line.top, counting.rects[0].bottom + 1);
    // The same text without a count-down gives the base height; the box may be taller only by the
    // line itself.
    EXPECT_EQ((counting.window.bottom - counting.window.top) - (plain.window.bottom - plain.window.top),
              line.bottom - line.top);
}

TEST_F(UniBoxTest, BoxGrowsToItsTextUpToTheCap)
{
    BoxView oneLine, longText;
    // Converted to pixels in the step, because MapDialogRect needs the open dialog and its font.
    RECT templateSize = {0, 0, 260, 78};  // the template's size in dialog units
    {
        ModalDriver driver(kCaption, [&](HWND box) {
            oneLine = Look(box);
            ::MapDialogRect(box, &templateSize);
            ModalDriver::PressKey(box, VK_RETURN);
        });
        UniMessageBox("Eine Zeile.", 0x40, 0);
    }
    CString text;
    // Eighty lines are far more than the cap lets the box grow for, so the growth measured below
    // is the cap itself.
    for (int i = 0; i < 80; ++i)
        text += "Zeile<br>";
    {
        ModalDriver driver(kCaption, [&](HWND box) {
            longText = Look(box);
            ModalDriver::PressKey(box, VK_RETURN);
        });
        UniMessageBox(text, 0x40, 0);
    }
    EXPECT_EQ(oneLine.client.bottom, templateSize.bottom);  // one line keeps the template height
    const int growth = (longText.window.bottom - longText.window.top) - (oneLine.window.bottom - oneLine.window.top);
    // The cap is 250 pixels at normal DPI and scales with the screen.
    EXPECT_EQ(growth, ScaleSizeForDpi(250, 250).cy);
    // The buttons move down by the full growth and so keep their distance from the lower edge.
    EXPECT_EQ(longText.rects[0].top - oneLine.rects[0].top, growth);
}

TEST_F(UniBoxTest, FileErrorsReachTheKitBox)
{
    // ShowFileError reaches the box through the installed base services, so these must be in place
    // before the call and stay until the box has closed.
    CKitBaseServices kit;
    ScopedBaseServices scoped(kit);
    BoxView seen;
    ModalDriver driver(kCaption, [&](HWND box) {
        seen = Look(box);
        ModalDriver::PressKey(box, VK_RETURN);
    });
    ::SetLastError(ERROR_FILE_NOT_FOUND);
    // The error code is set directly before this call and after the driver is made, because other
    // system calls in between could overwrite it.
    ShowFileError("C:\\daten\\fehlt.vdt");
    driver.Join();
    ASSERT_TRUE(driver.Found());
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_EQ(seen.text.find("<img30>"), 0u) << seen.text;  // style 48: warning
    EXPECT_NE(seen.text.find("C:\\daten\\fehlt.vdt"), std::string::npos) << seen.text;
    EXPECT_FALSE(seen.visible[1]);
}

TEST_F(UniBoxTest, Screenshots)
{
    // The pictures are for looking at: the test fails only when one cannot be saved, not when it
    // looks different. An empty captions string selects the standard buttons.
    const struct {
        const char* file;
        const char* text;
        const char* captions;
        UINT style;
        int seconds;
    } shots[] = {
        {"unibox_question.png", "<strong>Kontakt l\xF6schen</strong><br>Wollen Sie den Kontakt wirklich l\xF6schen?", "",
         0x24, 0},
        {"unibox_countdown.png", "<strong>Sicherung</strong><br>Die Sicherung startet gleich.", "", 0x121, 20},
        {"unibox_captions.png", "Senden oder sp\xE4ter?", "Jetzt senden|Sp\xE4ter|Nie", 0x23, 0},
    };
    for (const auto& s : shots) {
        bool saved = false;
        ModalDriver driver(kCaption, [&](HWND box) {
            // Taken before the key, which closes the box.
            saved = ModalDriver::Screenshot(box, s.file);
            ModalDriver::PressKey(box, VK_ESCAPE);
        });
        // UniMessageBox turns the title into a heading itself, while UniMessageBoxEx takes the
        // text as it stands, so it is prepared here for the shot with its own captions.
        if (*s.captions)
            UniMessageBoxEx(PrepareBoxText(s.text), s.captions, s.style, s.seconds);
        else
            UniMessageBox(s.text, s.style, s.seconds);
        driver.Join();
        EXPECT_TRUE(saved) << s.file;
    }
}

}  // namespace
