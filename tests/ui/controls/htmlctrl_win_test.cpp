// The mark-up text view as a window: button regions reported to the parent,
// mail links through the hook, scrolling by bar and wheel, word selection
// and copying, text height, the dark swap and a picture of a rich text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/basetexts.h"
#include "base/language.h"
#include "tests/common/clipboard_lock_win.h"
#include "ui/controls/htmlctrl.h"
#include "ui/markup/markuplinks.h"
#include "ui/core/theme.h"
#include "tests/ui/fake_uiservices.h"
#include "tests/ui/kittest.h"

namespace {

const UINT kViewId = 301;

class Host : public CWnd {
public:
    std::vector<WPARAM> commands;
    bool Make()
    {
        RECT r = {0, 0, 420, 320};
        return CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, r, nullptr, 0) != FALSE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.push_back(wParam);
        return TRUE;
    }
};

void Pump()
{
    kittest::PumpMessages(1);
}

std::vector<std::string> g_mails;
bool RecordMail(const CString& address)
{
    g_mails.push_back(address.GetString());
    return true;
}

class HtmlViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetThemeTables();
        CNewHtmlCtrl::s_nWheelSum = 0;
        g_mails.clear();
        ASSERT_TRUE(host.Make());
    }
    void TearDown() override
    {
        services.mail = nullptr;
        if (view.m_hWnd)
            view.DestroyWindow();
        host.DestroyWindow();
        ResetThemeTables();
    }
    void Make(const char* text, int width = 300, int height = 120)
    {
        RECT r = {10, 10, 10 + width, 10 + height};
        ASSERT_TRUE(view.Create(text, BS_OWNERDRAW | WS_VISIBLE, r, &host, kViewId));
        view.ModifyStyle(0, WS_VSCROLL);
        Paint();
    }
    void Paint()
    {
        view.Invalidate(FALSE);
        view.UpdateWindow();
        Pump();
    }
    void Click(const RECT& r, UINT message = WM_LBUTTONDOWN)
    {
        LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2 - view.m_nScrollPos);
        view.SendMessage(message, MK_LBUTTON, at);
        view.SendMessage(WM_LBUTTONUP, 0, at);
        Pump();
    }
    FakeUiServices services;
    Host host;
    CNewHtmlCtrl view;
};

TEST_F(HtmlViewTest, ButtonRegionsReachTheParent)
{
    Make("Telefon: <button>0221 123</button> oder <button>0170 999</button> Ende");
    ASSERT_EQ(view.m_nLinkType[0], HTML_LINK_BUTTON);
    ASSERT_EQ(view.m_nLinkType[1], HTML_LINK_BUTTON);
    RECT outside = {250, 90, 252, 92};
    struct {
        RECT where;
        int slot;
    } cases[] = {
        {view.m_rcLinks[1], 1},
        {view.m_rcLinks[0], 0},
        {outside, -1},  // default handling: BN_CLICKED, no region
    };
    for (const auto& c : cases) {
        host.commands.clear();
        Click(c.where);
        ASSERT_EQ(host.commands.size(), 1u) << c.slot;
        EXPECT_EQ(host.commands[0], MAKEWPARAM(kViewId, BN_CLICKED)) << c.slot;
        EXPECT_EQ(view.m_nClickedButton, c.slot);
    }

    // A double click on a region: the first click, then the button's
    // double-click notice; the clicked region stays readable.
    host.commands.clear();
    Click(view.m_rcLinks[1]);
    Click(view.m_rcLinks[1], WM_LBUTTONDBLCLK);
    EXPECT_EQ(host.commands, (std::vector<WPARAM>{MAKEWPARAM(kViewId, BN_CLICKED), MAKEWPARAM(kViewId, BN_DOUBLECLICKED)}));
    EXPECT_EQ(view.m_nClickedButton, 1);
}

TEST_F(HtmlViewTest, AButtonIsReportedByItsPositionAmongTheButtons)
{
    // Links before and between the buttons take link slots of their own.
    Make("www.example.de <button>0221 123</button> mailto:a@b.de <button>0170 999</button>");
    ASSERT_EQ(view.m_nLinkType[1], HTML_LINK_BUTTON);
    ASSERT_EQ(view.m_nLinkType[3], HTML_LINK_BUTTON);
    struct {
        int slot;
        int button;
    } cases[] = {{3, 1}, {1, 0}};
    for (const auto& c : cases) {
        Click(view.m_rcLinks[c.slot]);
        EXPECT_EQ(view.m_nClickedButton, c.button) << c.slot;
    }
}

TEST_F(HtmlViewTest, MailLinksGoThroughTheHookOnly)
{
    Make("Schreiben Sie an mailto:info@example.de oder anrufen");
    ASSERT_EQ(view.m_nLinkType[0], HTML_LINK_MAIL);
    EXPECT_STREQ(view.m_strLinks[0].GetString(), "info@example.de ");
    // Without a hook nothing happens, with it the address arrives; the
    // parent is not told of either.
    Click(view.m_rcLinks[0]);
    EXPECT_TRUE(g_mails.empty());
    services.mail = RecordMail;
    Click(view.m_rcLinks[0]);
    EXPECT_EQ(g_mails, (std::vector<std::string>{"info@example.de"}));
    EXPECT_TRUE(host.commands.empty());
    EXPECT_EQ(view.m_nClickedButton, -1);
}

TEST_F(HtmlViewTest, ScrollsByBarAndWheel)
{
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "Zeile " + std::to_string(i) + "<br>";
    Make(text.c_str(), 300, 100);
    RECT client;
    view.GetClientRect(&client);
    ASSERT_GT(view.m_nScrollMax, 0);
    EXPECT_EQ(view.m_rcLayout.bottom - view.m_rcLayout.top, client.bottom + view.m_nScrollMax);
    SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_POS};
    view.GetScrollInfo(SB_VERT, &si);
    EXPECT_EQ(si.nMax, view.m_nScrollMax);
    EXPECT_LT(client.right, 300);  // the bar takes room

    int line = view.m_nLineHeight;
    int max = view.m_nScrollMax;
    struct {
        UINT message;
        WPARAM wParam;
        int pos;
    } steps[] = {
        {WM_VSCROLL, SB_LINEDOWN, 1},
        {WM_VSCROLL, SB_PAGEDOWN, 1 + line},
        {WM_VSCROLL, SB_LINEUP, line},
        {WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 10000), max},  // clipped
        {WM_VSCROLL, SB_PAGEDOWN, max},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 60), max},         // half a notch does nothing
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 60), max - line},  // the sum reaches a notch
        {WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0},  // at the top already
        {WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)-120), line},
    };
    for (const auto& s : steps) {
        view.SendMessage(s.message, s.wParam, 0);
        EXPECT_EQ(view.m_nScrollPos, s.pos) << s.message << " " << LOWORD(s.wParam);
        EXPECT_EQ(view.GetScrollPos(SB_VERT), s.pos);
    }

    // A text that fits: no scroll range, the bar is gone.
    view.SetWindowText("kurz");
    Paint();
    EXPECT_EQ(view.m_nScrollMax, 0);
    EXPECT_EQ(view.m_nScrollPos, 0);
    view.GetClientRect(&client);
    EXPECT_EQ(client.right, 300);
    // And long again: the bar comes back.
    view.SetWindowText(text.c_str());
    Paint();
    EXPECT_GT(view.m_nScrollMax, 0);
    view.GetClientRect(&client);
    EXPECT_LT(client.right, 300);
}

TEST_F(HtmlViewTest, DragSelectsWordsAndCopies)
{
    const clipboard::TestLock clipboardLock;
    ASSERT_TRUE(clipboardLock.Held());
    Make("eins zwei drei vier");
    view.m_bSelectable = TRUE;
    RECT first = view.m_wordRects.GetAt(1), last = view.m_wordRects.GetAt(3);
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.left + 2, first.top + 2));
    view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(last.left + 2, last.top + 3));
    view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(last.left + 2, last.top + 3));
    Paint();
    EXPECT_EQ(view.m_selectedWords.GetSize(), 3);
    EXPECT_STREQ(view.m_strSelection.GetString(), "zwei  drei  vier");
    EXPECT_EQ(::GetFocus(), view.m_hWnd);
    EXPECT_TRUE(host.commands.empty());  // selection clicks are the view's own

    auto clipboard = []() {
        std::string text;
        if (::OpenClipboard(nullptr)) {
            HANDLE h = ::GetClipboardData(CF_TEXT);
            if (h) {
                text = (const char*)::GlobalLock(h);
                ::GlobalUnlock(h);
            }
            ::CloseClipboard();
        }
        return text;
    };
    // The context menu's command, and Ctrl+C while the view has the keys.
    view.SendMessage(WM_COMMAND, kHtmlCopyTextCommand, 0);
    EXPECT_EQ(clipboard(), "zwei  drei  vier");
    view.m_strSelection = "nur C";
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    MSG key = {view.m_hWnd, WM_KEYDOWN, 'C', 0};
    EXPECT_TRUE(view.PreTranslateMessage(&key));
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
    EXPECT_EQ(clipboard(), "nur C");
    EXPECT_FALSE(view.PreTranslateMessage(&key));  // without Ctrl the key is not taken

    // A click beside the words empties the selection.
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(280, 100));
    view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(280, 100));
    Paint();
    EXPECT_EQ(view.m_selectedWords.GetSize(), 0);
    EXPECT_TRUE(view.m_strSelection.IsEmpty());
}

TEST_F(HtmlViewTest, TextHeightAndDarkBackground)
{
    Make("eins<br>zwei<br>drei");
    int line = view.m_nLineHeight;
    EXPECT_GT(line, 10);
    EXPECT_EQ(view.GetTextHeight(), 2 + 3 * line);
    // The height of a text wider than the view grows with the wrapping.
    EXPECT_GT(view.MeasureText("sehr langer Text der umbrechen muss und noch mehr Text dazu", 0, 0, 100, 50), 2 + line);
    EXPECT_EQ(view.MeasureText("", 0, 0, 100, 50), 2 + line);
    // An empty text: a buffer of the client size, no scroll bar.
    view.SetWindowText("");
    Paint();
    RECT client;
    view.GetClientRect(&client);
    EXPECT_EQ(view.m_rcLayout.bottom - view.m_rcLayout.top, client.bottom);
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(view.m_nScrollMax, 0);
    view.DestroyWindow();

    ThemeStyleTable[6] = 1;
    struct {
        COLORREF back;
        COLORREF red;
    } cases[] = {{0x202020, 0xC8C8FF}, {0xFFFFFF, 0x000AC8}};
    for (const auto& c : cases) {
        CNewHtmlCtrl dark;
        dark.m_clrBack = c.back;
        RECT r = {0, 0, 200, 60};
        ASSERT_TRUE(dark.Create("<red>rot</red>", BS_OWNERDRAW | WS_VISIBLE, r, &host, 302));
        dark.UpdateWindow();
        Pump();
        EXPECT_EQ(dark.m_clrRed, c.red) << c.back;
        EXPECT_FALSE(dark.m_bCheckDark);
        dark.DestroyWindow();
    }
}

TEST_F(HtmlViewTest, PictureOfARichText)
{
    Make("<h1>Max Mustermann</h1><br><b>Firma:</b><tab80>Muster GmbH<br>"
         "<b>Telefon:</b><tab80><button>0221 123456</button><br>"
         "<b>E-Mail:</b><tab80>mailto:max@example.de<br><hr>"
         "<red>Wichtig:</red> ein langer Absatz, der <blue>umbrechen</blue> muss, weil er nicht in eine Zeile "
         "passt<br><yellowline>markierte Zeile<rtab250>rechts<br><smallhr><green>Ende</green> www.example.de",
         360, 220);
    RECT client;
    view.GetClientRect(&client);
    kittest::Canvas canvas(client.right, client.bottom, 0);
    kittest::DrawOnCanvas(view, canvas);
    // The rule and the yellow band are where the layout put them.
    const COLORREF yellow = 0xC0FFFF;
    EXPECT_GT(canvas.Count(client.right - 3, 0, client.right - 2, client.bottom,
                           [yellow](COLORREF c) { return c == yellow; }),
              5);
    EXPECT_TRUE(canvas.Save("htmlview.png"));
    EXPECT_EQ(view.m_nLinkType[0], HTML_LINK_BUTTON);
    EXPECT_EQ(view.m_nLinkType[1], HTML_LINK_MAIL);
    EXPECT_EQ(view.m_nLinkType[2], HTML_LINK_WEB);
}

TEST_F(HtmlViewTest, ContextMenuCopies)
{
    const clipboard::TestLock clipboardLock;
    ASSERT_TRUE(clipboardLock.Held());
    Make("eins zwei");
    view.m_bSelectable = TRUE;
    CLanguageTable& table = CLanguageTable::GetInstance();
    table.Clear();
    table.m_Columns[0].Add("Text kopieren");
    table.m_Columns[2].Add("Copy text");
    // German, and English with the item translated: the command stays.
    for (int language : {0, 2}) {
        SetLanguageIndex(language);
        view.m_strSelection = language ? "two" : "zwei";
        view.m_nClickedButton = 5;
        ::SetForegroundWindow(host.m_hWnd);
        ::OpenClipboard(nullptr);
        ::EmptyClipboard();
        ::CloseClipboard();
        // The menu's one item, chosen by keys waiting in the queue.
        view.PostMessage(WM_KEYDOWN, VK_DOWN, 1);
        view.PostMessage(WM_KEYDOWN, VK_RETURN, 1);
        view.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
        Pump();
        EXPECT_EQ(view.m_nClickedButton, -1);
        std::string text;
        if (::OpenClipboard(nullptr)) {
            HANDLE h = ::GetClipboardData(CF_TEXT);
            if (h) {
                text = (const char*)::GlobalLock(h);
                ::GlobalUnlock(h);
            }
            ::CloseClipboard();
        }
        EXPECT_EQ(text, view.m_strSelection.GetString()) << language;
    }
    SetLanguageIndex(0);
    table.Clear();
}

TEST_F(HtmlViewTest, ImageStrips)
{
    Make("<img0><img41><img42>");
    struct {
        bool create;
        UINT id;
        int size;
        int count;
    } cases[] = {
        {false, 137, 16, 42},  // cut into squares as high as the bitmap
        {false, 138, 32, 42},
        {true, 24695, 32, 42},  // recoloured at the icon size 32
        {false, 1, 32, 0},      // no such bitmap: no strip
    };
    for (const auto& c : cases) {
        view.m_nImageSize = 32;
        BOOL ok = c.create ? view.CreateImageStrip(c.id) : view.LoadImageStrip(c.id);
        EXPECT_EQ(ok != FALSE, c.count > 0) << c.id;
        EXPECT_EQ(view.m_nImageSize, c.size) << c.id;
        EXPECT_EQ(view.m_imageList.GetImageCount(), c.count) << c.id;
        Paint();  // image 42 lies outside the strip and is left out
    }
}

}  // namespace
