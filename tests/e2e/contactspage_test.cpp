// The contacts page end to end with 10,000 generated German contacts: the
// cards in the order of their sort keys, Home, End, the arrows and letter
// keys, the index tabs, the search popup (memo included, case and umlauts
// ignored), the group filter, the delete question with Cancel as default,
// and the bigger font kept over a restart. The gallery's window text names
// the selected card; geometry is checked from the windows, not from pixels.
#include "tools/e2e/driver.h"
#include "tools/e2e/popupmenu.h"
#include "tools/e2e/programdata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "contacts/adress.h"
#include "contacts/cardfill.h"
#include "contacts/cardgallery.h"

namespace {

const int kGallery = 1004;
const int kTabs = 1016;
const int kSearchEdit = 1029;
const WORD kSearch = 32903;
const WORD kDelete = 32790;
const WORD kFontBigger = 32874;
const int kCount = 10000;
const WORD kBoxSecondButton = 49160;

const char* const kCompanies[] = {
    "\xC4rztehaus am Markt",
    "\xD6zt\xFCrk Bau",
    "1. FC K\xF6ln e.V.",
    "M\xFCller & S\xF6hne GmbH",
    "",
    "",
    "",
    "",
};
const char* const kFirst[] = {"Erika", "J\xFCrgen", "Bj\xF6rn", "Anna", "Hans", "\xC4nne", "Uwe", "Maria"};
const char* const kLast[] = {"M\xFCller", "Schmidt", "\xD6zdemir", "Wei\xDF", "Zimmermann", "\xDC"
                                                                                            "bel",
                             "Becker", "Kr\xE4mer", "Yilmaz", "Nowak"};

void Generate(CAdress& a, int n)
{
    a.Reset();
    a.feld[1] = kCompanies[n % 8];
    CString name;
    name.Format("%s %s", kFirst[n % 8], kLast[(n / 8) % 10]);
    a.feld[3] = name;
    a.feld[4].Format("Hauptstra\xDF"
                     "e %d",
                     n % 300);
    a.feld[5].Format("%05d K\xF6ln", 50000 + n % 999);
    a.feld[7].Format("0221 %07d", n);
    a.feld[11].Format("kontakt%d@example.de", n);
    a.feld[17] = "Notiz zum Kontakt";
    a.gruppen[n % 5] = 1;
}

// Contact n of a store of count + 1 contacts: the last one is found by its
// memo only.
void GenerateOf(CAdress& a, int n, int count)
{
    Generate(a, n);
    if (n == count) {
        a.feld[1].Empty();
        a.feld[3] = "Zora Adler";
        a.feld[17] = "Termin im \xC4rztehaus";
        a.gruppen[1] = 1;
    }
}

void WriteContacts(const std::string& folder, int count)
{
    const e2e::ProgramRecords records(folder);
    for (int n = 0; n <= count; ++n) {
        CAdress a;
        GenerateOf(a, n, count);
        EXPECT_TRUE(a.Insert());
    }
}

// The headings of the cards the gallery shows under a group filter, in
// its order.
std::vector<std::string> ExpectedHeadings(int count, int group)
{
    CCardGallery expected;
    const CCtrlFields fields;
    const CCardLabels labels = CCardLabels::LoadWithCaptions("", "", "");
    for (int n = 0; n <= count; ++n) {
        CAdress a;
        GenerateOf(a, n, count);
        if (group < 0 || a.gruppen[group])
            AddOrUpdateCard(expected, a, fields, labels, -1);
    }
    expected.SortCards();
    std::vector<std::string> headings;
    for (int i = 0; i < expected.GetCount(); ++i)
        headings.push_back(std::string(expected.GetCard(i)->m_Lines[0]));
    return headings;
}

// The wait of these tests where they name none.
bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = e2e::kPatienceMs)
{
    return e2e::WaitFor(done, timeoutMs);
}

// The selected card's heading after a key, polled. The frame takes the
// page's keys only while it is active: the key goes again when another
// program took the foreground before it got through.
std::string AfterKey(HWND main, HWND gallery, UINT vk, const std::string& expected)
{
    e2e::InputUntil(
        main,
        [&] {
            e2e::PostKey(gallery, vk);
            e2e::Sync(main);
        },
        [&] { return e2e::GetText(gallery) == expected; });
    return e2e::GetText(gallery);
}

// A gallery window other than the one given (pages are built anew).
HWND WaitForNewGallery(HWND main, HWND old)
{
    HWND found = nullptr;
    WaitFor([&] {
        HWND g = e2e::WaitForControl(main, kGallery, 100);
        if (g && g != old)
            found = g;
        return found != nullptr;
    });
    return found;
}

// The frame takes its final size a moment after it shows: waits until its
// client size holds over a few polls.
bool WaitForFinalSize(HWND main)
{
    RECT last = {0, 0, 0, 0};
    int same = 0;
    return WaitFor([&] {
        e2e::Sync(main);
        RECT now;
        GetClientRect(main, &now);
        same = EqualRect(&now, &last) ? same + 1 : 0;
        last = now;
        return same >= 4;
    },
                   e2e::kPatienceMs);
}

struct ContactsPage {
    e2e::Program prog;
    std::vector<std::string> headings;
    HWND main = nullptr;
    HWND gallery = nullptr;
    int count = 0;

    bool Start(const std::string& name, int count)
    {
        headings = ExpectedHeadings(count, -1);
        this->count = count;
        main = prog.StartMain(name, [&](const std::string& folder) { WriteContacts(folder, count); });
        gallery = main ? e2e::WaitForControl(main, kGallery, e2e::kPatienceMs) : nullptr;
        return gallery != nullptr && WaitForFinalSize(main);
    }
};

std::string FirstAtOrAfter(const std::vector<std::string>& headings, char letter)
{
    for (const std::string& h : headings) {
        const CString key = MakeCardSortKey(h.c_str());
        if (!key.IsEmpty() && (signed char)key[0] >= (signed char)letter)
            return h;
    }
    return headings.back();
}

TEST(ContactsPage, TenThousandCardsInOrderWithKeysAndIndexTabs)
{
    ContactsPage page;
    ASSERT_TRUE(page.Start("contacts_keys", kCount));
    const std::vector<std::string>& h = page.headings;
    ASSERT_EQ((size_t)kCount + 1, h.size());
    HWND main = page.main;
    HWND gallery = page.gallery;
    HWND tabs = e2e::WaitForControl(main, kTabs);
    ASSERT_NE(tabs, nullptr);

    // Geometry, once the page has its final size: the tabs stand right of
    // the gallery over its height.
    EXPECT_TRUE(e2e::WaitForPaint(gallery));
    ASSERT_TRUE(e2e::Sync(main));
    RECT g, t;
    GetWindowRect(gallery, &g);
    GetWindowRect(tabs, &t);
    EXPECT_GT(g.right - g.left, 800) << "at 1280 x 1024 the gallery takes most of the width";
    EXPECT_GE(t.left, g.right);
    EXPECT_GT(t.bottom - t.top, (g.bottom - g.top) * 9 / 10);
    EXPECT_TRUE(e2e::Screenshot(main, e2e::OutPath("contacts_page.png")));

    // Clicking into the gallery gives it the keys.
    e2e::PostClick(gallery, 2, 2);
    ASSERT_TRUE(e2e::Sync(main));
    EXPECT_EQ(h.front(), AfterKey(main, gallery, VK_HOME, h.front()));
    EXPECT_EQ(std::string("1. FC K\xF6ln e.V."), h.front()) << "a digit sorts before the letters";
    EXPECT_EQ(h[1], AfterKey(main, gallery, VK_DOWN, h[1]));
    EXPECT_EQ(h[0], AfterKey(main, gallery, VK_UP, h[0]));
    EXPECT_EQ(h.back(), AfterKey(main, gallery, VK_END, h.back()));
    EXPECT_EQ(h.back(), AfterKey(main, gallery, VK_DOWN, h.back())) << "nothing after the last card";
    EXPECT_TRUE(e2e::Screenshot(main, e2e::OutPath("contacts_end.png")));

    // Letter keys and tabs file umlauts under their spelling: "\xD6" as "oe".
    const std::string o = FirstAtOrAfter(h, 'o');
    EXPECT_EQ(0u, o.rfind("\xD6z", 0)) << o;
    EXPECT_EQ(o, AfterKey(main, gallery, 'O', o));
    const std::string a = FirstAtOrAfter(h, 'a');
    GetWindowRect(tabs, &t);
    const int tabHeight = (t.bottom - t.top) / 27;
    e2e::PostClick(tabs, (t.right - t.left) / 2, tabHeight + tabHeight / 2);
    ASSERT_TRUE(e2e::Sync(main));
    EXPECT_TRUE(WaitFor([&] { return e2e::GetText(gallery) == a; }, e2e::kPatienceMs))
        << "tab A shows " << e2e::GetText(gallery) << ", not " << a;
    const std::string z = FirstAtOrAfter(h, 'z');
    e2e::PostClick(tabs, (t.right - t.left) / 2, 26 * tabHeight + tabHeight / 2);
    ASSERT_TRUE(e2e::Sync(main));
    EXPECT_TRUE(WaitFor([&] { return e2e::GetText(gallery) == z; }, e2e::kPatienceMs)) << e2e::GetText(gallery);
    EXPECT_TRUE(e2e::Screenshot(main, e2e::OutPath("contacts_tab_z.png")));

    // Delete asks, with Cancel as the default; Cancel keeps the card.
    e2e::PostCommand(main, kDelete);
    HWND box = page.prog.WaitForWindow("#32770", nullptr, e2e::kPatienceMs);
    ASSERT_NE(box, nullptr) << "no question before deleting";
    // The kit's box: its second button, "Abbrechen", is the default.
    const LRESULT def = SendMessageA(box, DM_GETDEFID, 0, 0);
    EXPECT_EQ(kBoxSecondButton, LOWORD(def));
    HWND cancel = GetDlgItem(box, kBoxSecondButton);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ("Abbrechen", e2e::GetText(cancel));
    EXPECT_TRUE(IsWindowVisible(cancel));
    EXPECT_TRUE(e2e::Screenshot(box, e2e::OutPath("contacts_delete.png")));
    e2e::PostCommand(box, kBoxSecondButton);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); }));
    ASSERT_TRUE(e2e::Sync(main));
    EXPECT_EQ(z, e2e::GetText(gallery));
    EXPECT_TRUE(page.prog.CloseCleanly(main));
}

TEST(ContactsPage, SearchPopupFindsMemoTextIgnoringCaseAndUmlauts)
{
    ContactsPage page;
    ASSERT_TRUE(page.Start("contacts_search", 2000));
    HWND main = page.main;
    e2e::PostCommand(main, kSearch);
    HWND popup = page.prog.WaitForWindowWithControl(kSearchEdit, 8000, "#32770");
    ASSERT_NE(popup, nullptr) << "no search popup";
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(popup, IDOK))) << "nothing typed, nothing to search";
    e2e::SetText(GetDlgItem(popup, kSearchEdit), "\xC4RZTEHAUS");
    EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(popup, IDOK)) != FALSE; }));
    EXPECT_TRUE(e2e::Screenshot(popup, e2e::OutPath("contacts_search_popup.png")));
    e2e::ClickButton(GetDlgItem(popup, IDOK));
    HWND gallery = WaitForNewGallery(main, page.gallery);
    ASSERT_NE(gallery, nullptr) << "the contacts page was not shown again";
    e2e::PostClick(gallery, 2, 2);
    ASSERT_TRUE(e2e::Sync(main));
    EXPECT_EQ("Adler, Zora", AfterKey(main, gallery, VK_HOME, "Adler, Zora")) << "found by its memo";
    EXPECT_EQ("\xC4rztehaus am Markt", AfterKey(main, gallery, VK_END, "\xC4rztehaus am Markt"));
    EXPECT_EQ("\xC4rztehaus am Markt", AfterKey(main, gallery, 'Z', "\xC4rztehaus am Markt"))
        << "no card under Z among the results";
    EXPECT_TRUE(e2e::Screenshot(main, e2e::OutPath("contacts_search_result.png")));
    EXPECT_TRUE(page.prog.CloseCleanly(main));
}

TEST(ContactsPage, BiggerFontIsKeptOverARestart)
{
    ContactsPage page;
    ASSERT_TRUE(page.Start("contacts_font", 200));
    e2e::PostCommand(page.main, kFontBigger);
    ASSERT_TRUE(e2e::Sync(page.main));
    EXPECT_TRUE(e2e::Screenshot(page.main, e2e::OutPath("contacts_bigger_font.png")));
    EXPECT_TRUE(page.prog.CloseCleanly(page.main));
    EXPECT_EQ(std::string("1"), std::string(e2e::SettingsOf(page.prog).GetPerComputer("SchriftGroesser", "").GetString()));
    HWND main = page.prog.LaunchMain();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(e2e::WaitForControl(main, kGallery, e2e::kPatienceMs), nullptr);
    EXPECT_TRUE(page.prog.CloseCleanly(main));
    EXPECT_EQ(std::string("1"), std::string(e2e::SettingsOf(page.prog).GetPerComputer("SchriftGroesser", "").GetString()));
}

// The options drop-down (second from the right, before "Info") as it is
// drawn: the PNG bytes of the menu window, empty when none opened.
std::string OptionsMenuPicture(e2e::Program& prog, HWND main, const std::string& name)
{
    HWND bar = e2e::WaitForControl(main, 49353);
    if (!bar)
        return std::string();
    return e2e::MenuPicture(
        main, [&] { return e2e::PressForPopupMenu(prog.ProcessId(), bar, 50, 200, 1500); }, [&] { e2e::Sync(main); },
        name);
}

// "Normale Schriftgrösse" and "Grössere Schriftgrösse" carry the check mark
// of the size in use: the menu looks different after the change.
TEST(ContactsPage, OptionsMenuChecksTheFontSizeInUse)
{
    ContactsPage page;
    ASSERT_TRUE(page.Start("contacts_font_menu", 200));
    const std::string normal = OptionsMenuPicture(page.prog, page.main, "contacts_options_normal.png");
    ASSERT_FALSE(normal.empty()) << "no options menu";
    e2e::PostCommand(page.main, kFontBigger);
    ASSERT_TRUE(e2e::Sync(page.main));
    const std::string bigger = OptionsMenuPicture(page.prog, page.main, "contacts_options_bigger.png");
    ASSERT_FALSE(bigger.empty()) << "no options menu";
    EXPECT_NE(normal, bigger) << "the check mark did not move";
    EXPECT_TRUE(page.prog.CloseCleanly(page.main));
}

// Opens the group drop-down: the first drop-down of the bar left of the
// print, options and info buttons. The menu window or null. (Wine keeps
// menus per process, so the test cannot count the menu's items.)
HWND OpenGroupMenu(e2e::Program& prog, HWND main)
{
    HWND bar = e2e::WaitForControl(main, 49353);
    return bar ? e2e::PressForPopupMenu(prog.ProcessId(), bar, 130, 500, 1500) : nullptr;
}

TEST(ContactsPage, GroupFilterShowsOnlyTheMembers)
{
    ContactsPage page;
    ASSERT_TRUE(page.Start("contacts_group", 2000));
    HWND main = page.main;
    // "Alle Kontakte", then the two groups by name: "Gesch\xE4ftlich" (1)
    // and "Private Adressen" (0).
    bool filtered = false;
    const std::vector<std::string> members = ExpectedHeadings(page.count, 1);
    for (int attempt = 0; attempt < 3 && !filtered; ++attempt) {
        HWND menu = OpenGroupMenu(page.prog, main);
        ASSERT_NE(menu, nullptr) << "no group menu";
        if (attempt == 0) {
            EXPECT_TRUE(e2e::Screenshot(nullptr, e2e::OutPath("contacts_group_menu.png")));
        }
        e2e::PostKey(menu, VK_DOWN);
        e2e::PostKey(menu, VK_DOWN);
        e2e::PostKey(menu, VK_RETURN);
        WaitFor([&] { return !IsWindow(menu) || !IsWindowVisible(menu); }, e2e::kPatienceMs);
        ASSERT_TRUE(e2e::Sync(main));
        e2e::PostClick(page.gallery, 2, 2);
        filtered = AfterKey(main, page.gallery, VK_END, members.back()) == members.back();
    }
    ASSERT_TRUE(filtered) << "the group filter did not apply";
    EXPECT_EQ(members.front(), AfterKey(main, page.gallery, VK_HOME, members.front()));
    EXPECT_NE(std::find(members.begin(), members.end(), "Adler, Zora"), members.end());
    EXPECT_LT(members.size(), page.headings.size() / 4) << "a fifth of the contacts are members";
    EXPECT_TRUE(e2e::Screenshot(main, e2e::OutPath("contacts_group.png")));
    EXPECT_TRUE(page.prog.CloseCleanly(main));
}

// With a few hundred cards the gallery has its scroll bar from the first
// paint, and the very first tab click shows the card it selects (its
// selection band is on the screen), as does the next one.
TEST(ContactsPage, ScrollBarFromTheFirstPaintAndTabsShowTheirCard)
{
    const COLORREF kSelection = 0xFFE6DC;
    ContactsPage page;
    ASSERT_TRUE(page.Start("contacts_first_tab", 400));
    HWND main = page.main;
    HWND gallery = page.gallery;
    HWND tabs = e2e::WaitForControl(main, kTabs);
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(e2e::WaitForPaint(gallery));
    EXPECT_TRUE(GetWindowLongA(gallery, GWL_STYLE) & WS_HSCROLL) << "no scroll bar at the first paint";
    EXPECT_TRUE(e2e::Screenshot(main, e2e::OutPath("contacts_first_paint.png")));

    RECT t;
    GetWindowRect(tabs, &t);
    const int tabHeight = (t.bottom - t.top) / 27;
    const struct {
        char letter;
        int tab;
        const char* shot;
    } clicks[] = {{'z', 26, "contacts_first_tab_z.png"}, {'m', 13, "contacts_first_tab_m.png"}};
    for (const auto& c : clicks) {
        const std::string expected = FirstAtOrAfter(page.headings, c.letter);
        e2e::PostClick(tabs, (t.right - t.left) / 2, c.tab * tabHeight + tabHeight / 2);
        ASSERT_TRUE(e2e::Sync(main));
        EXPECT_TRUE(WaitFor([&] { return e2e::GetText(gallery) == expected; }, e2e::kPatienceMs))
            << "tab " << c.letter << " selects " << e2e::GetText(gallery) << ", not " << expected;
        EXPECT_TRUE(WaitFor([&] { return e2e::CountPixels(gallery, kSelection) > 400; }, e2e::kPatienceMs))
            << "the selected card of tab " << c.letter << " is not shown";
        EXPECT_TRUE(GetWindowLongA(gallery, GWL_STYLE) & WS_HSCROLL);
        EXPECT_TRUE(e2e::Screenshot(main, e2e::OutPath(c.shot)));
    }
    EXPECT_TRUE(page.prog.CloseCleanly(main));
}

}  // namespace
