// The symbol and language pickers on the screen, answered by keys.
#include <gtest/gtest.h>

#include <string>

#include "base/appconfig.h"
#include "base/basetexts.h"
#include "base/date.h"
#include "base/language.h"
#include "ui/dialogs/pickers.h"
#include "ui/core/theme.h"
#include "tests/ui/modal_driver.h"

namespace {

// Runs the symbol and language pickers as real modal dialogs and answers them with keys and
// clicks. Because the modal call blocks, each test sets up a ModalDriver with the dialog's caption
// and a lambda first; the lambda reads the controls into a snapshot and then ends the dialog. Most
// checks wait until the driver is joined, since the lambda writes the locals they read. The theme
// tables are reset before and after each test, and tests that change the global language settings
// put them back themselves.
class PickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetThemeTables();
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
    }
    void TearDown() override { ResetThemeTables(); }
};

struct ListView {
    int count = 0;
    // -2 is neither an item index nor the -1 that means no selection, so a snapshot that was never
    // filled can be told apart.
    int selected = -2;
    int selectedCount = 0;
    bool selectedInView = false;
    std::string firstText;
    // Starts as true so that the check for a hidden link passes only after a real look at it.
    bool noneLinkVisible = true;
};

// Takes the snapshot by sent messages, which return only once the list has answered, so v is
// complete on return. The picker must still be open.
ListView LookAtList(HWND picker)
{
    ListView v;
    HWND list = ::GetDlgItem(picker, 49223);
    v.count = (int)::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
    // A start of -1 searches from the first item on. The answer is -1 if no item is selected.
    v.selected = (int)::SendMessageA(list, LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED);
    v.selectedCount = (int)::SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0);
    // With no selection there is no item rectangle to ask for, and selectedInView stays false.
    if (v.selected >= 0) {
        // LVM_GETITEMRECT needs the rectangle in this process: the list is ours.
        RECT item = {LVIR_BOUNDS, 0, 0, 0}, client;
        ::SendMessageA(list, LVM_GETITEMRECT, v.selected, (LPARAM)&item);
        ::GetClientRect(list, &client);
        // The whole height of the item must lie inside the client area; a line cut off at the top
        // or bottom counts as not in view.
        v.selectedInView = item.top >= client.top && item.bottom <= client.bottom;
    }
    char text[64] = "";
    // The message takes the item index, here 0, in its first parameter. The structure only names
    // the sub-item and the buffer to fill.
    LVITEMA lv = {};
    lv.iSubItem = 0;
    lv.pszText = text;
    lv.cchTextMax = sizeof(text);
    ::SendMessageA(list, LVM_GETITEMTEXTA, 0, (LPARAM)&lv);
    v.firstText = text;
    // This is false for a hidden link and also if the picker has no control 3.
    v.noneLinkVisible = ::IsWindowVisible(::GetDlgItem(picker, 3)) != FALSE;
    return v;
}

TEST_F(PickerTest, SymbolPickerSelectsAndReturnsTheChosenSymbol)
{
    const struct {
        int index;
        UINT key;
        bool result;
        int after;
        int selected;
    } cases[] = {
        {40, VK_RETURN, true, 40, 40},  // scrolled into view and selected
        {0, VK_RETURN, true, 0, 0},
        {63, VK_RETURN, true, 63, 63},
        {12, VK_ESCAPE, false, 12, 12},  // Cancel leaves the index alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        ListView seen;
        // The h after \xE4 is no hex digit, so the escape ends there and the literal needs no
        // split.
        ModalDriver driver("Symbol w\xE4hlen", [&](HWND picker) {
            seen = LookAtList(picker);
            ModalDriver::PressKey(picker, c.key);
        });
        int index = c.index;
        EXPECT_EQ(ChooseSymbol(index, nullptr), c.result);
        // Join comes before the first look at seen, which the lambda fills while the dialog runs.
        driver.Join();
        ASSERT_TRUE(driver.Found());
        EXPECT_FALSE(driver.TimedOut());
        // No row moves the selection, so after equals index in each: Enter hands back the
        // preselected symbol and Escape leaves it as it was.
        EXPECT_EQ(index, c.after);
        EXPECT_EQ(seen.count, 64);
        // The texts count from 1 but the indexes from 0, so item 0 reads "Symbol 1".
        EXPECT_EQ(seen.firstText, "Symbol 1");
        EXPECT_EQ(seen.selected, c.selected);
        EXPECT_EQ(seen.selectedCount, 1);
        EXPECT_TRUE(seen.selectedInView);
        EXPECT_FALSE(seen.noneLinkVisible);
    }
}

// Index 70 matches none of the 64 items, so the list opens with nothing selected. Enter must then
// bring up the message box instead of ending the picker, and Escape afterwards ends it with false
// and the index unchanged.
TEST_F(PickerTest, OkWithoutASelectionAsksAndKeepsThePickerOpen)
{
    ListView seen;
    bool askedAndStayed = false;
    ModalDriver driver("Symbol w\xE4hlen", [&](HWND picker) {
        seen = LookAtList(picker);
        ModalDriver::PressKey(picker, VK_RETURN);
        // The box is looked for by the picker's thread and its own title, so a box of the same
        // name in another thread is not taken for it.
        HWND box = ModalDriver::WaitForWindow(::GetWindowThreadProcessId(picker, nullptr), "Hinweis");
        // Without a box askedAndStayed keeps its false, which the check after the join reports.
        if (!box)
            return;
        // The text has to be read before Enter closes the box and destroys its controls.
        const std::string text = ModalDriver::Text(::GetDlgItem(box, 49158));
        ModalDriver::PressKey(box, VK_RETURN);
        // The picker is judged only once the box is gone or hidden; the short sleep keeps the wait
        // from spinning.
        while (::IsWindow(box) && ::IsWindowVisible(box))
            ::Sleep(10);
        ModalDriver::Sync(picker);
        // A find result of 0 means that the text begins with the image tag, while the sentence may
        // stand anywhere after it.
        askedAndStayed = text.find("<img2>") == 0 && text.find("Bitte w\xE4hlen Sie ein Symbol") != std::string::npos &&
                         ::IsWindowVisible(picker);
        ModalDriver::PressKey(picker, VK_ESCAPE);
    });
    int index = 70;  // beyond the 64 symbols
    EXPECT_FALSE(ChooseSymbol(index, nullptr));
    driver.Join();
    ASSERT_TRUE(driver.Found());
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_EQ(seen.selected, -1);
    EXPECT_TRUE(askedAndStayed);
    EXPECT_EQ(index, 70);
}

// Sets up the dialog object itself, because the plain ChooseSymbol call in the first test shows no
// link. The lambda presses no key: the click alone has to end the dialog with IDOK.
TEST_F(PickerTest, NoSymbolLinkWhenOfferedChoosesNone)
{
    ListView seen;
    ModalDriver driver("Symbol w\xE4hlen", [&](HWND picker) {
        seen = LookAtList(picker);
        // A click on the link line, as the user gives it.
        HWND link = ::GetDlgItem(picker, 3);
        RECT r;
        ::GetClientRect(link, &r);
        // Mouse messages carry client coordinates, x in the low word and y in the high word. The
        // point is 12 pixels from the left edge at half the link's height.
        const LPARAM at = MAKELPARAM(12, (r.bottom - r.top) / 2);
        ::PostMessageA(link, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::PostMessageA(link, WM_LBUTTONUP, 0, at);
    });
    CUniSymbolWaehlenDlg picker(nullptr);
    picker.m_nSymbol = 4;
    picker.m_bOfferNone = 1;
    EXPECT_EQ(picker.DoModal(), IDOK);
    driver.Join();
    ASSERT_TRUE(driver.Found());
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_TRUE(seen.noneLinkVisible);
    // -1 means that no symbol was chosen; the 4 set before must not survive.
    EXPECT_EQ(picker.m_nSymbol, -1);
}

// The two vectors run in parallel: lines[i] and data[i] belong to the same combo item.
struct ComboView {
    std::vector<std::string> lines;
    std::vector<DWORD> data;
    int selected = -2;
};

ComboView LookAtCombo(HWND picker, UINT id)
{
    ComboView v;
    HWND combo = ::GetDlgItem(picker, id);
    const int count = (int)::SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        // CB_GETLBTEXT takes no buffer size, so the array must hold the longest line and its
        // ending null.
        char text[128] = "";
        ::SendMessageA(combo, CB_GETLBTEXT, i, (LPARAM)text);
        v.lines.push_back(text);
        v.data.push_back((DWORD)::SendMessageA(combo, CB_GETITEMDATA, i, 0));
    }
    // The result is -1 if nothing is selected, which the test with the language not offered relies
    // on.
    v.selected = (int)::SendMessageA(combo, CB_GETCURSEL, 0, 0);
    return v;
}

TEST_F(PickerTest, LanguagePickerListsTheOfferAndTodaysDateFormats)
{
    ComboView languages, formats;
    ModalDriver driver("Sprache w\xE4hlen", [&](HWND picker) {
        languages = LookAtCombo(picker, 20483);
        formats = LookAtCombo(picker, 20484);
        ::SendMessageA(::GetDlgItem(picker, 20483), CB_SETCURSEL, 1, 0);  // "English"
        ::SendMessageA(::GetDlgItem(picker, 20484), CB_SETCURSEL, 5, 0);
        // CB_SETCURSEL sends the dialog no CBN_SELCHANGE, so the picker has to read both combos
        // when OK comes.
        ModalDriver::PressKey(picker, VK_RETURN);
    });
    CUniSpracheWaehlenDlg picker(nullptr);
    const int offered[7] = {0, 0, 1, 1, 0, 0, 0};
    for (int i = 0; i < 7; ++i)
        picker.m_bOffered[i] = offered[i];
    picker.m_nLanguage = 3;
    picker.m_nDateFormat = 2;
    EXPECT_EQ(picker.DoModal(), IDOK);
    driver.Join();
    ASSERT_TRUE(driver.Found());
    EXPECT_FALSE(driver.TimedOut());

    // The size is asserted first because the lines below index the vectors.
    ASSERT_EQ(languages.lines.size(), 3u);
    EXPECT_EQ(languages.lines[0], "Deutsch");
    EXPECT_EQ(languages.lines[1], "English");
    // The literal is split because the a after \xE7 would otherwise be read as a further hex
    // digit.
    EXPECT_EQ(languages.lines[2], "Fran\xE7"
                                  "ais");
    EXPECT_EQ(languages.data[1], 2u + 512u);
    EXPECT_EQ(languages.selected, 2);  // French, the current language

    CDate today;
    today.SetToday();
    char first[32], last[32];
    snprintf(first, sizeof(first), "%02d.%02d.%04d (dd.mm.yyyy)", today.GetDay(), today.GetMonth(), today.GetYear());
    snprintf(last, sizeof(last), "%04d-%02d-%02d (yyyy-mm-dd)", today.GetYear(), today.GetMonth(), today.GetDay());
    ASSERT_EQ(formats.lines.size(), 6u);
    EXPECT_EQ(formats.lines[0], first);
    EXPECT_EQ(formats.lines[5], last);
    EXPECT_EQ(formats.data[3], 255u);
    EXPECT_EQ(formats.selected, 2);

    EXPECT_EQ(picker.m_nLanguage, 2);
    EXPECT_EQ(picker.m_nDateFormat, 5);
}

// Goes through ChooseLanguage, which works on the global language table and the app profile. Both
// are therefore set up here and put back before the checks.
TEST_F(PickerTest, OkKeepsACurrentLanguageThatIsNotOffered)
{
    CMemoryProfile profile;
    SetAppProfile(&profile);
    CLanguageTable& table = CLanguageTable::GetInstance();
    int saved[7];
    for (int i = 0; i < 7; ++i)
        saved[i] = table.m_bOffered[i];
    const int offered[7] = {1, 0, 1, 1, 0, 0, 0};
    for (int i = 0; i < 7; ++i)
        table.m_bOffered[i] = offered[i];
    SetLanguageIndex(5);  // Italian, not offered
    SetDateFormatCode(1);

    ComboView languages;
    ModalDriver driver("Sprache w\xE4hlen", [&](HWND picker) {
        languages = LookAtCombo(picker, 20483);
        ModalDriver::PressKey(picker, VK_RETURN);
    });
    EXPECT_TRUE(ChooseLanguage("lang_none_de.ini", nullptr));
    driver.Join();
    const CString section = GetAppProfileSection();
    const int storedLanguage = profile.GetProfileInt(section, "Language", -1);
    const int storedFormat = profile.GetProfileInt(section, "DateFormat", -1);

    // The globals are restored before the first ASSERT, since a failing one returns at once and
    // would leave them changed for later tests.
    for (int i = 0; i < 7; ++i)
        table.m_bOffered[i] = saved[i];
    SetLanguageIndex(0);
    SetDateFormatCode(0);
    table.Clear();
    // The profile is a local object, so the global pointer to it must be cleared before it is
    // destroyed.
    SetAppProfile(nullptr);

    ASSERT_TRUE(driver.Found());
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_EQ(languages.lines.size(), 3u);
    EXPECT_EQ(languages.selected, -1);
    EXPECT_EQ(storedLanguage, 5);  // not 0 ("Deutsch")
    EXPECT_EQ(storedFormat, 1);
}

TEST_F(PickerTest, CancelChangesNothing)
{
    CMemoryProfile profile;
    SetAppProfile(&profile);
    SetLanguageIndex(2);
    ModalDriver driver("Sprache w\xE4hlen", [&](HWND picker) { ModalDriver::PressKey(picker, VK_ESCAPE); });
    EXPECT_FALSE(ChooseLanguage("lang_none_de.ini", nullptr));
    driver.Join();
    const int stored = profile.GetProfileInt(GetAppProfileSection(), "Language", -1);
    const int language = GetLanguageIndex();
    SetLanguageIndex(0);
    SetAppProfile(nullptr);
    EXPECT_FALSE(driver.TimedOut());
    // -1 is the default passed to GetProfileInt, so it shows that no language was stored.
    EXPECT_EQ(stored, -1);
    EXPECT_EQ(language, 2);
}

// The inner blocks end each driver before the next dialog opens and before saved is read.
TEST_F(PickerTest, Screenshots)
{
    bool saved[2] = {};
    {
        ModalDriver driver("Symbol w\xE4hlen", [&](HWND picker) {
            saved[0] = ModalDriver::Screenshot(picker, "symbol_picker.png");
            ModalDriver::PressKey(picker, VK_ESCAPE);
        });
        int index = 5;
        ChooseSymbol(index, nullptr);
    }
    {
        ModalDriver driver("Sprache w\xE4hlen", [&](HWND picker) {
            saved[1] = ModalDriver::Screenshot(picker, "language_picker.png");
            ModalDriver::PressKey(picker, VK_ESCAPE);
        });
        CUniSpracheWaehlenDlg picker(nullptr);
        picker.DoModal();
    }
    EXPECT_TRUE(saved[0]);
    EXPECT_TRUE(saved[1]);
}

}  // namespace
