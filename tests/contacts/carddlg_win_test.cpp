// The contact card and the dial dialog on the screen, driven from a second
// thread: the dial buttons by their position, the mail link, "Kopieren",
// the tabs with the editor page they choose, and the preselected number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contacts/adress.h"
#include "contacts/carddlg.h"
#include "contacts/contactos.h"
#include "contacts/gruppen.h"
#include "ui/controls/htmlctrl.h"
#include "ui/controls/tabctrls.h"
#include "ui/core/theme.h"
#include "ui/markup/dlgmarkup.h"
#include "ui/markup/markuplinks.h"
#include "tests/contacts/contacts_fixture.h"
#include "tests/contacts/fake_contactos.h"
#include "tests/ui/fake_uiservices.h"
#include "tests/ui/kittest.h"
#include "tests/ui/modal_driver.h"

namespace {

const char kCardCaption[] = "Kontaktdaten";
const char kDialCaption[] = "Anrufen";

std::vector<std::string> g_mails;
bool RecordMail(const CString& address)
{
    g_mails.push_back(std::string(address));
    return true;
}

// The card with its mark-up control and tab strip at hand for the driver.
class TestCard : public CAdressShowDlg {
public:
    using CAdressShowDlg::CAdressShowDlg;
    BOOL OnInitDialog() override
    {
        const BOOL result = CAdressShowDlg::OnInitDialog();
        html = dynamic_cast<CNewHtmlCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, IDC_CARD_TEXT)));
        tabs = dynamic_cast<CMyTabCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, IDC_CARD_TABS)));
        return result;
    }
    CNewHtmlCtrl* html = nullptr;
    CMyTabCtrl* tabs = nullptr;
};

class CardTest : public ContactStoreTest {
protected:
    void SetUp() override
    {
        ResetThemeTables();
        ApplyApplicationTheme(0);
        InstallKitMarkup();
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
        g_mails.clear();
        contact.anrede = 0;
        contact.feld[1] = "www.musterfirma.de";
        contact.feld[3] = "Manfred Mustermann";
        contact.feld[4] = "Musterweg 99";
        contact.feld[5] = "12345 Musterstadt";
        contact.feld[7] = "030 1";
        contact.feld[8] = "030 2";
        contact.feld[9] = "0171 3";
        contact.feld[11] = "manfred@example.org";
        contact.feld[17] = "Notiz <b>fett</b>";
    }
    void TearDown() override
    {
        services.mail = nullptr;
        ResetThemeTables();
    }

    FakeContactOs os;
    FakeUiServices services;
    CAdress contact;
};

void ClickAt(HWND wnd, const RECT& r, UINT message = WM_LBUTTONDOWN)
{
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    ::PostMessageA(wnd, message, MK_LBUTTON, at);
    ::PostMessageA(wnd, WM_LBUTTONUP, 0, at);
    ModalDriver::Sync(wnd);
}

// Clicks control at the rectangle rect() gives until done() holds. The tab
// strip and the text lay their tabs and links out when they are first
// painted, which a busy machine may do after the first sync, and may lay
// them out again before a click made in between arrives: such a click hits
// nothing. The control posts the click on to the card, hence the second
// sync.
template <typename Rect, typename Done>
bool ClickUntil(HWND card, HWND control, Rect rect, Done done)
{
    return ModalDriver::SyncUntil(card, [&] {
        const RECT r = rect();
        if (!done() && !::IsRectEmpty(&r)) {
            ClickAt(control, r);
            ModalDriver::Sync(card);
        }
        return done();
    });
}

// Clicks the tab until the card shows it.
bool ChooseTab(TestCard& card, HWND wnd, int tab)
{
    return ClickUntil(
        wnd, card.tabs->m_hWnd, [&] { return card.tabs->m_TabRects[tab]; }, [&] { return card.m_nTab == tab; });
}

// The link rectangle of the k-th button of the card's text.
RECT ButtonRect(const CNewHtmlCtrl& html, int k)
{
    for (int slot = 0; slot < kHtmlLinkSlots; ++slot) {
        if (html.m_nLinkType[slot] == HTML_LINK_BUTTON && k-- == 0)
            return html.m_rcLinks[slot];
    }
    return RECT{};
}

RECT MailRect(const CNewHtmlCtrl& html)
{
    for (int slot = 0; slot < kHtmlLinkSlots; ++slot) {
        if (html.m_nLinkType[slot] == HTML_LINK_MAIL)
            return html.m_rcLinks[slot];
    }
    return RECT{};
}

TEST_F(CardTest, EachPhoneButtonDialsItsOwnNumberAndTheMailLinkGoesToTheHandOver)
{
    services.mail = RecordMail;
    TestCard card(contact, nullptr);
    int webSlot = -1;
    ModalDriver driver(kCardCaption, [&](HWND wnd) {
        // The text lays its links out when it is first painted, which a slow
        // machine may do after the first sync, and anew at the card's final
        // size: the links count once two syncs in a row find them in place.
        RECT lastButton = {}, lastMail = {};
        auto laidOut = [&]() {
            const RECT button = ButtonRect(*card.html, 2);
            const RECT mail = MailRect(*card.html);
            const bool same = ::EqualRect(&button, &lastButton) && ::EqualRect(&mail, &lastMail);
            lastButton = button;
            lastMail = mail;
            return same && !::IsRectEmpty(&button) && !::IsRectEmpty(&mail);
        };
        ModalDriver::SyncUntil(wnd, laidOut);
        webSlot = card.html->m_nLinkType[0];
        // Each link is clicked until what it does is there.
        const HWND text = card.html->m_hWnd;
        for (int k : {1, 2, 0}) {
            const size_t dialled = os.dialPresets.size();
            EXPECT_TRUE(ClickUntil(
                wnd, text, [&] { return ButtonRect(*card.html, k); }, [&] { return os.dialPresets.size() > dialled; }));
        }
        EXPECT_TRUE(ClickUntil(
            wnd, text, [&] { return MailRect(*card.html); }, [&] { return !g_mails.empty(); }));
        ModalDriver::Screenshot(wnd, "contact_card.png");
        ::PostMessageA(wnd, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(IDCANCEL, card.DoModal());
    driver.Join();
    ASSERT_TRUE(driver.Found());
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_EQ(HTML_LINK_BUTTON, webSlot);  // the company's web word is no link
    EXPECT_EQ((std::vector<std::string>{"030 2", "0171 3", "030 1"}), os.dialPresets);
    EXPECT_EQ((std::vector<std::string>{"manfred@example.org"}), g_mails);
}

TEST_F(CardTest, CopyPutsTheAddressLinesOnTheClipboardAndCloses)
{
    TestCard card(contact, nullptr);
    ModalDriver driver(kCardCaption, [&](HWND wnd) { ::PostMessageA(wnd, WM_COMMAND, ID_CARD_COPY, 0); });
    EXPECT_EQ(IDCANCEL, card.DoModal());
    driver.Join();
    EXPECT_EQ(CString("www.musterfirma.de\r\nHerrn Manfred Mustermann\r\nMusterweg 99\r\n12345 Musterstadt\r\n"),
              os.clipboard);
}

TEST_F(CardTest, TabsChooseTheEditorPage)
{
    const struct {
        int tab;       // clicked tab, -1 none
        UINT command;  // what ends the card
        int control;   // double-clicked control, 0 none
        int code;      // its double-click notice
        int page;
        const char* text;  // the mark-up control's text afterwards, null: not read
    } cases[] = {
        {-1, ID_CARD_EDIT, 0, 0, 0, nullptr},
        {1, ID_CARD_EDIT, 0, 0, 4, "Notiz b>fett/b>"},
        {2, ID_CARD_EDIT, 0, 0, 2, nullptr},
        {1, 0, IDC_CARD_TEXT, BN_DOUBLECLICKED, 4, nullptr},
        {0, 0, IDC_CARD_PLACEHOLDER, STN_DBLCLK, 3, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        TestCard card(contact, nullptr);
        std::string text;
        ModalDriver driver(kCardCaption, [&](HWND wnd) {
            ModalDriver::Sync(wnd);
            if (c.tab >= 0) {
                // The tab posts its click to the card: the command below
                // must not overtake it.
                ASSERT_TRUE(ChooseTab(card, wnd, c.tab));
                text = ModalDriver::Text(card.html->m_hWnd);
            }
            if (c.command)
                ::PostMessageA(wnd, WM_COMMAND, c.command, 0);
            else
                ::PostMessageA(wnd, WM_COMMAND, MAKEWPARAM(c.control, c.code),
                               (LPARAM)::GetDlgItem(wnd, c.control));
        });
        EXPECT_EQ(IDOK, card.DoModal());
        driver.Join();
        EXPECT_FALSE(driver.TimedOut());
        EXPECT_EQ(c.page, card.m_nEditorPage);
        if (c.text) {
            EXPECT_EQ(c.text, text);
        }
    }
}

// On the groups tab a group without a symbol starts its name where the
// groups with one do (the list view moves the text of a row without an
// image further right).
TEST_F(CardTest, GroupsTabStartsEveryGroupNameAtOneEdge)
{
    CKundengruppen& groups = CKundengruppen::GetInstance();
    groups.Reset();
    groups.SetName(3, "Verein");
    groups.SetSymbol(3, -1);
    contact.gruppen[0] = 1;
    contact.gruppen[1] = 1;
    contact.gruppen[3] = 1;
    TestCard card(contact, nullptr);
    std::vector<int> starts;
    ModalDriver driver(kCardCaption, [&](HWND wnd) {
        ModalDriver::Sync(wnd);
        EXPECT_TRUE(ChooseTab(card, wnd, CARD_TAB_GROUPS));
        starts = kittest::ListTextStarts(::GetDlgItem(wnd, IDC_CARD_GROUPS));
        ::PostMessageA(wnd, WM_COMMAND, IDCANCEL, 0);
    });
    card.DoModal();
    driver.Join();
    EXPECT_FALSE(driver.TimedOut());
    groups.Reset();
    ASSERT_EQ(starts.size(), 3u);
    for (size_t i = 0; i < starts.size(); ++i) {
        EXPECT_GE(starts[i], 0) << "row " << i;
        // One pixel for the letters' own side bearings.
        EXPECT_NEAR(starts[i], starts[0], 1) << "row " << i;
    }
}

TEST_F(CardTest, ContactTextsAddNoButtonsToTheCard)
{
    contact.feld[1] = "<button>110</button>";
    contact.feld[10] = "</button><button>112";
    TestCard card(contact, nullptr);
    int buttons = 0;
    ModalDriver driver(kCardCaption, [&](HWND wnd) {
        ModalDriver::Sync(wnd);
        for (int slot = 0; slot < kHtmlLinkSlots; ++slot)
            buttons += card.html->m_nLinkType[slot] == HTML_LINK_BUTTON ? 1 : 0;
        ::PostMessageA(wnd, WM_COMMAND, IDCANCEL, 0);
    });
    card.DoModal();
    driver.Join();
    EXPECT_EQ(3, buttons);
}

TEST_F(CardTest, TheDialDialogPreselectsTheClickedNumberAndDialsItCleaned)
{
    contact.feld[7] = "030/123-45";
    contact.feld[8] = "(030) 2";
    contact.feld[9] = "030/123-45";
    const struct {
        const char* preset;
        int selected;
    } cases[] = {{"", 0}, {"(030) 2", 1}, {"030/123-45", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        os.calls.clear();
        CAnrufenDlg dial(contact, nullptr);
        dial.m_strPreset = c.preset;
        int selected = -1, entries = 0;
        bool stayedOpen = false;
        ModalDriver driver(kDialCaption, [&](HWND wnd) {
            HWND combo = ::GetDlgItem(wnd, IDC_DIAL_NUMBERS);
            selected = (int)::SendMessageA(combo, CB_GETCURSEL, 0, 0);
            entries = (int)::SendMessageA(combo, CB_GETCOUNT, 0, 0);
            ::PostMessageA(wnd, WM_COMMAND, IDOK, 0);
            ModalDriver::Sync(wnd);
            stayedOpen = ::IsWindowVisible(wnd) != FALSE;
            if (c.selected == 1)
                ModalDriver::Screenshot(wnd, "dial_dialog.png");
            ::PostMessageA(wnd, WM_COMMAND, IDCANCEL, 0);
        });
        dial.DoModal();
        driver.Join();
        EXPECT_FALSE(driver.TimedOut());
        EXPECT_EQ(3, entries);
        EXPECT_EQ(c.selected, selected);
        EXPECT_TRUE(stayedOpen);
        const std::string dialled = c.selected == 1 ? "(030) 2" : "03012345";
        ASSERT_EQ(1u, os.calls.size());
        EXPECT_EQ((std::vector<std::string>{dialled, dialled, "Manfred Mustermann", ""}), os.calls[0]);
    }
}

TEST(Telephony, TheLibraryComesFromTheSystemFolder)
{
    char system[MAX_PATH] = "";
    ::GetSystemDirectoryA(system, MAX_PATH);
    EXPECT_EQ(0, lstrcmpiA((std::string(system) + "\\tapi32.dll").c_str(), GetTapiLibraryPath()));
    // Wine's telephony answers without dialling; the call must not fail the program.
    CallTapiRequestMakeCall("0301234", "0301234", "Test", "");
}

}  // namespace
