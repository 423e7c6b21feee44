// The dialog base and the mark-up engine on real windows: the gallery
// template converted, translation, widening, focus colours, panels and
// background painting, repaint requests and the help pane.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/basetexts.h"
#include "base/dpi.h"
#include "base/language.h"
#include "res/resource.h"
#include "tests/fw/dlgtemplate.h"
#include "tests/ui/kittest.h"
#include "ui/core/bitmapx.h"
#include "ui/markup/dlgmarkup.h"
#include "ui/core/kitmessages.h"
#include "ui/controls/newcheckbox.h"
#include "ui/dialogs/newdialog.h"
#include "ui/lists/newlistctrl5.h"
#include "ui/lists/newlistctrl6.h"
#include "ui/controls/textctrls.h"
#include "fw/winapp.h"
#include "ui/core/theme.h"

#include <commctrl.h>

namespace {

// Test dialog that records what the base asks of it. Its data exchange binds the two check boxes
// of the gallery, and its background override counts the paints and keeps the last clip, so tests
// can see whether and where the base painted. Pass id 0 when the window comes from a template
// built in memory through CreateIndirect.
class GalleryDlg : public CNewDialog {
public:
    explicit GalleryDlg(UINT id = IDD_KIT_GALLERY) : CNewDialog(id, nullptr) {}
    // The two start values differ, so a test can tell that each check box got its own member's
    // value and not the other's.
    int m_nTwoState = 1;
    int m_nThreeState = 2;
    int m_nBackgroundCalls = 0;
    RECT m_rcLastClip = {0, 0, 0, 0};

    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_NewCheck(dx, 30902, m_nTwoState);
        DDX_NewCheck(dx, 30903, m_nThreeState);
    }
    // Records first and then lets the base paint, so the pixel tests still see the real background
    // while the repaint tests read the counter.
    void DrawBackground(CDC* dc, RECT clip) override
    {
        m_nBackgroundCalls++;
        m_rcLastClip = clip;
        CNewDialog::DrawBackground(dc, clip);
    }
};

class KitDialogTest : public ::testing::Test {
protected:
    // The tests share global state: theme tables, language index and the help pane flag. All of it
    // is set to a known start here, with the tables reset before theme 0 is applied. The common
    // control classes must be registered before a template containing SysListView32 is created, or
    // dialog creation fails.
    void SetUp() override
    {
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES | ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
        ResetThemeTables();
        ApplyApplicationTheme(0);
        SetLanguageIndex(0);
        g_bHelpPaneShown = TRUE;
    }
    // The language table is a singleton that the translation test fills by hand. It is emptied and
    // marked as not loaded so that its made-up texts do not reach the next test, and the help pane
    // flag is put back because toggling the pane changes it for later dialogs too.
    void TearDown() override
    {
        CLanguageTable& table = CLanguageTable::GetInstance();
        table.Clear();
        table.m_bLoaded = 0;
        SetLanguageIndex(0);
        g_bHelpPaneShown = TRUE;
        ResetThemeTables();
    }
    static void Pump() { kittest::PumpMessages(1); }
};

// Works from the bare handle, so it also reads controls that no converter has attached an object
// to.
CString TextOf(HWND h)
{
    return CWnd::FromHandle(h)->GetWindowText();
}

// True for T and for classes derived from it, false for a null pointer. Being a plain function
// template, an instance of it can be stored in the gallery table as a function pointer.
template <class T>
bool Is(CWnd* w)
{
    return dynamic_cast<T*>(w) != nullptr;
}

// One expected conversion. A null class check does not mean that the control stays unconverted;
// that is decided at run time by whether a converter is installed for the kind.
struct GalleryRow {
    UINT id;
    MarkupKind kind;
    const char* caption;     // as in the template
    bool (*isClass)(CWnd*);  // for the kinds converted here; null otherwise
    const char* converted;   // window text after conversion; null: not checked
};

// A leading kind tag is consumed by the conversion, while formatting tags stay: the text row ends
// as plain Textfeld, the bold tag of the three-state box survives, and the head tag is replaced by
// a big tag. Line controls end with no text, since the 2 in their caption is a width. The umlaut
// literal is split because the following c is a hex digit and would be read as part of the escape.
const GalleryRow kGallery[] = {
    {30901, MK_HEAD, "<head>Galerie der Steuerelemente", Is<CNewTextCtrl>, "<big>Galerie der Steuerelemente"},
    {30902, MK_CHECKBOX, "Zweistufig", Is<CNewCheckBox>, "Zweistufig"},
    {30903, MK_CHECKBOX, "<b>Dreistufig", Is<CNewCheckBox>, "<b>Dreistufig"},
    {30921, MK_CHECKBOX, "Im Rahmen", Is<CNewCheckBox>, "Im Rahmen"},
    {30904, MK_GROUP, "<group>Gruppen", nullptr, nullptr},
    {30905, MK_OPTIONCTRL, "<optionctrl>", nullptr, nullptr},
    {30906, MK_HTML, "<html><b>HTML</b>-Ansicht", nullptr, nullptr},
    {30907, MK_TEXT, "<text>Textfeld", Is<CNewTextCtrl>, "Textfeld"},
    {30908, MK_COLORED, "<colored><blue>Farbig", nullptr, nullptr},
    {30909, MK_HTMLTEXT, "<htext>sym:12Hinweistext", nullptr, nullptr},
    {30910, MK_TAB, "<tab>Eins|Zwei", nullptr, nullptr},
    {30911, MK_TEXTWND, "<textwnd>Textfenster", Is<CTextWnd>, "Textfenster"},
    {30912, MK_TEXTWND, "<bluewnd>Blaues Fenster", Is<CTextWnd>, "Blaues Fenster"},
    {30913, MK_HEADWND, "<headwnd><b>Kopfzeile", Is<CTextWnd>, "Kopfzeile"},
    {30914, MK_BUTTONBAR, "<buttonbar>", nullptr, nullptr},
    {30915, MK_LINE, "<line>2", Is<CLineCtrl>, ""},
    {30916, MK_GRAYLINE, "<grayline>", Is<CLineCtrl>, ""},
    {30917, MK_IMG, "<img>", nullptr, nullptr},
    {30918, MK_IMGBT, "<imgbt>", nullptr, nullptr},
    {30919, MK_SPIN, "<spin>", nullptr, nullptr},
    {30920, MK_GROUPBOX, "<b>Rahmen", Is<CGroupButtonCtrl>, "<b>Rahmen"},
    {30930, MK_PUSHBUTTON, "Schaltfl\xE4"
                           "che",
     nullptr, nullptr},
    {30926, MK_BITMAPLIST, "", nullptr, nullptr},
    {30927, MK_BITMAPCOMBO, "", nullptr, nullptr},
    {30928, MK_LISTVIEW, "", nullptr, nullptr},
    {30929, MK_COLWND, "<colwnd>", nullptr, nullptr},
};

TEST_F(KitDialogTest, GalleryConvertsInstalledKindsOnly)
{
    InstallKitMarkup();
    // The kinds built beside the dialog base are installed.
    for (MarkupKind k : {MK_CHECKBOX, MK_TEXT, MK_HEAD, MK_TEXTWND, MK_HEADWND, MK_LINE, MK_GRAYLINE, MK_GROUPBOX})
        EXPECT_NE(GetMarkupConverter(k), nullptr) << k;

    GalleryDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_KIT_GALLERY));
    // Walks each row through one of two paths. Without a converter the control must have no
    // permanent object and must still carry its raw caption, tag included. With one it must have
    // an object, and the class and text are compared where the row gives them.
    for (const GalleryRow& row : kGallery) {
        SCOPED_TRACE(row.id);
        HWND h = ::GetDlgItem(dlg.m_hWnd, row.id);
        ASSERT_NE(h, nullptr);
        CWnd* object = CWnd::FromHandlePermanent(h);
        if (!GetMarkupConverter(row.kind)) {
            EXPECT_EQ(object, nullptr);
            if (row.caption[0]) {
                EXPECT_STREQ(TextOf(h).GetString(), row.caption);
            }
            continue;
        }
        ASSERT_NE(object, nullptr);
        if (row.isClass) {
            EXPECT_TRUE(row.isClass(object));
        }
        if (row.converted) {
            EXPECT_STREQ(TextOf(h).GetString(), row.converted);
        }
        char cls[32] = "";
        ::GetClassNameA(h, cls, sizeof(cls));
        // The low four bits of a button's style hold its type. Converted buttons must have become
        // owner-drawn whatever type the template gave them, otherwise the system would paint over
        // the kit's look. Unconverted rows have already left the loop.
        if (lstrcmpiA(cls, "Button") == 0) {
            EXPECT_EQ(::GetWindowLongPtrA(h, GWL_STYLE) & 0xF, BS_OWNERDRAW);
        }
    }
    dlg.DestroyWindow();
}

TEST_F(KitDialogTest, ConvertedControlsTakeTheirSettings)
{
    GalleryDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_KIT_GALLERY));
    // Returns null for a control without an attached object. The casts below pass null on, so an
    // unconverted control ends at the ASSERT instead of being dereferenced.
    auto get = [&](UINT id) { return CWnd::FromHandlePermanent(::GetDlgItem(dlg.m_hWnd, id)); };

    auto* two = dynamic_cast<CNewCheckBox*>(get(30902));
    auto* three = dynamic_cast<CNewCheckBox*>(get(30903));
    ASSERT_TRUE(two && three);
    EXPECT_FALSE(two->m_bThreeState);
    EXPECT_TRUE(three->m_bThreeState);
    // The second exchange reached the converted boxes.
    EXPECT_EQ(two->m_nState, 1);
    EXPECT_EQ(three->m_nState, 2);
    // Inside the panel: the panel colours, never transparent.
    EXPECT_EQ(two->m_crBack, dlg.m_crPanelBack);
    EXPECT_EQ(two->m_crText, dlg.m_crPanelText);

    auto* head = dynamic_cast<CNewTextCtrl*>(get(30901));
    ASSERT_TRUE(head);
    EXPECT_EQ(head->m_crBack, dlg.m_crHeadBack);
    EXPECT_EQ(head->m_nIndent, 10);

    auto* blue = dynamic_cast<CTextWnd*>(get(30912));
    auto* headWnd = dynamic_cast<CTextWnd*>(get(30913));
    ASSERT_TRUE(blue && headWnd);
    // Colours are COLORREF values with blue in the high byte, so 0xFFDCC0 is red C0, green DC,
    // blue FF, a light blue. The blue window has a fixed colour and a border, whereas the head
    // window takes its background from the theme and has no border.
    EXPECT_EQ(blue->m_crBack, 0xFFDCC0u);
    EXPECT_EQ(blue->m_crText, 0u);
    EXPECT_TRUE(blue->GetStyle() & WS_BORDER);
    EXPECT_TRUE(headWnd->m_bBold);
    EXPECT_EQ(headWnd->m_crBack, GetThemeColor(50));
    EXPECT_FALSE(headWnd->GetStyle() & WS_BORDER);

    auto* line = dynamic_cast<CLineCtrl*>(get(30915));
    auto* gray = dynamic_cast<CLineCtrl*>(get(30916));
    ASSERT_TRUE(line && gray);
    // The number after the line tag is the width, so the caption with 2 gives 2. The gray line has
    // no number and falls back to 1.
    EXPECT_EQ(line->m_nWidth, 2);
    EXPECT_EQ(gray->m_nWidth, 1);
    EXPECT_EQ(gray->m_crLine, 0xDCDCDCu);

    auto* frame = dynamic_cast<CGroupButtonCtrl*>(get(30920));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->m_crBack, GetThemeColor(69));
    EXPECT_NE(frame->m_Font.lfFaceName[0], 0);
    dlg.DestroyWindow();
}

TEST_F(KitDialogTest, EngineWorkOnPlainControlsAndMarkers)
{
    GalleryDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_KIT_GALLERY));
    HWND d = dlg.m_hWnd;

    // These statics are switched to owner drawing, which is what lets the dialog paint them itself
    // through WM_DRAWITEM on the right background.
    for (UINT id : {30922u, 30923u, 30924u})
        EXPECT_EQ(::GetWindowLongPtrA(::GetDlgItem(d, id), GWL_STYLE) & 0xF, SS_OWNERDRAW) << id;

    // Single-line edits take the row height, multi-line ones keep theirs.
    LOGFONT lf{};
    ::GetObjectA((HFONT)dlg.SendMessage(WM_GETFONT), sizeof(lf), &lf);
    // The expected row height is measured with a copy of the dialog's font on a screen DC. The old
    // font is selected back before the copy is deleted, because a font must not be deleted while a
    // DC still uses it, and the dialog's own font is never touched.
    HDC screen = ::GetDC(nullptr);
    HFONT f = ::CreateFontIndirectA(&lf);
    HGDIOBJ old = ::SelectObject(screen, f);
    TEXTMETRICA tm{};
    ::GetTextMetricsA(screen, &tm);
    ::SelectObject(screen, old);
    ::DeleteObject(f);
    ::ReleaseDC(nullptr, screen);
    RECT r;
    ::GetWindowRect(::GetDlgItem(d, 1044), &r);
    // Multiplication comes before the integer division. With a text height of 13 the row is 13 * 4
    // / 3 = 17 pixels plus the edge height, while 13 / 3 * 4 would give only 16.
    EXPECT_EQ(r.bottom - r.top, ::GetSystemMetrics(SM_CYEDGE) + tm.tmHeight * 4 / 3);
    // The multi-line edit is 24 dialog units high in the template. MapDialogRect turns that into
    // pixels for the dialog's font, so the check holds at any font size.
    RECT multi = {0, 0, 10, 24};
    ::MapDialogRect(d, &multi);
    ::GetWindowRect(::GetDlgItem(d, 30925), &r);
    EXPECT_EQ(r.bottom - r.top, multi.bottom);

    // List boxes and list views are flattened to a plain border.
    HWND list = ::GetDlgItem(d, 30926);
    EXPECT_FALSE(::GetWindowLongPtrA(list, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_TRUE(::GetWindowLongPtrA(list, GWL_STYLE) & WS_BORDER);

    // Markers hidden and read.
    HWND panel = ::GetDlgItem(d, IDC_PANEL_MARKER);
    // The markers only carry positions from the template to the dialog. They must be hidden after
    // being read, or their frames would show over the painted panels.
    EXPECT_FALSE(::IsWindowVisible(panel));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(d, IDC_BOTTOM_MARKER)));
    RECT pr;
    ::GetWindowRect(panel, &pr);
    ::MapWindowPoints(nullptr, d, (POINT*)&pr, 2);
    // The marker's rectangle is mapped from screen to client coordinates as two points, since the
    // dialog keeps its panel in client coordinates.
    EXPECT_TRUE(::EqualRect(&pr, &dlg.m_rcPanel));
    RECT client;
    dlg.GetClientRect(&client);
    EXPECT_EQ(dlg.m_rcBottom.bottom, client.bottom);
    // Equivalent to top >= pr.bottom: the bottom strip may touch the panel but not overlap it, and
    // it runs down to the client edge.
    EXPECT_GT(dlg.m_rcBottom.top, pr.bottom - 1);

    // "<help>" alone: an empty pane that focus changes fill.
    EXPECT_TRUE(dlg.m_bHasHelp);
    EXPECT_FALSE(dlg.m_bHelpFixed);
    // The pane window is attached to the dialog's own member rather than to a separately created
    // object, so its lifetime is that of the dialog object.
    EXPECT_EQ(CWnd::FromHandlePermanent(::GetDlgItem(d, IDC_HELP_PANE)), &dlg.m_HelpCtrl);
    EXPECT_STREQ(dlg.m_HelpCtrl.GetWindowText().GetString(), "");
    EXPECT_TRUE(dlg.m_bInitialized);
    dlg.DestroyWindow();
}

// A caption is looked up with its tag still in front and only then converted, so the tagged head
// becomes Control gallery behind a big tag. The untagged entry is a trap that shows up in the text
// if the tag is removed too early.
TEST_F(KitDialogTest, TranslationUsesTheWholeGermanText)
{
    CLanguageTable& table = CLanguageTable::GetInstance();
    const char* pairs[][2] = {
        {"Steuerelemente", "Controls"},
        {"<head>Galerie der Steuerelemente", "<head>Control gallery"},
        {"Galerie der Steuerelemente", "wrong: the key is the text with its tag"},
        {"Zweistufig", "Two-state option with a caption far longer than the template allowed for it"},
    };
    // Column 0 holds the German key and the other columns hold its translation at the same index,
    // so each pair must be added to all columns or later entries would no longer line up.
    for (auto& p : pairs) {
        table.m_Columns[0].Add(p[0]);
        for (int l = 1; l < LANGUAGE_COUNT; l++)
            table.m_Columns[l].Add(p[1]);
    }
    table.m_bLoaded = 1;

    struct Case {
        int language;
        const char* title;
        const char* head;
        bool widened;
    } cases[] = {
        {0, "Steuerelemente", "<big>Galerie der Steuerelemente", false},
        {2, "Controls", "<big>Control gallery", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        SetLanguageIndex(c.language);
        GalleryDlg dlg;
        ASSERT_TRUE(dlg.Create(IDD_KIT_GALLERY));
        EXPECT_STREQ(dlg.GetWindowText().GetString(), c.title);
        EXPECT_STREQ(TextOf(::GetDlgItem(dlg.m_hWnd, 30901)).GetString(), c.head);
        // The check box is 150 dialog units wide in the template. That width in pixels is the
        // limit: the German caption must stay within it, and the long translated one must push the
        // control beyond it.
        RECT r, t = {0, 0, 150, 10};
        ::MapDialogRect(dlg.m_hWnd, &t);
        ::GetWindowRect(::GetDlgItem(dlg.m_hWnd, 30902), &r);
        // Comparing the two booleans tests both directions at once, so needless widening in German
        // fails just as missing widening in the translation does.
        EXPECT_EQ(r.right - r.left > t.right, c.widened);
        dlg.DestroyWindow();
    }
}

TEST_F(KitDialogTest, PolishGetsTheOwnUIFont)
{
    // Language 0 is the counter-check: it must leave the dialog without a font of its own, while
    // language 6 must create one.
    for (int language : {0, 6}) {
        SCOPED_TRACE(language);
        SetLanguageIndex(language);
        GalleryDlg dlg;
        ASSERT_TRUE(dlg.Create(IDD_KIT_GALLERY));
        HFONT own = dlg.m_UIFont.GetSafeHandle();
        HFONT childFont = (HFONT)::SendMessageA(::GetDlgItem(dlg.m_hWnd, 1044), WM_GETFONT, 0, 0);
        if (language == 6) {
            ASSERT_NE(own, nullptr);
            // Comparing handles proves that the font was passed on to the children. A dialog's
            // children do not pick up a new font by themselves; each one has to be sent it.
            EXPECT_EQ(childFont, own);
            LOGFONT lf{};
            ::GetObjectA(own, sizeof(lf), &lf);
            // 238 is EASTEUROPE_CHARSET, the character set that contains the Polish letters.
            EXPECT_EQ(lf.lfCharSet, 238);
        } else {
            // From Vista on the template font stays.
            EXPECT_EQ(own, nullptr);
        }
        dlg.DestroyWindow();
    }
}

// A template of controls that may or may not be widened.
DialogTemplateBuilder MakeWideningTemplate()
{
    // Each row stands for one widening rule: a check box with text, one without text that is only
    // one unit wide, linked HTML text, a static 40 units high, a combo box, a static with a
    // formatting tag, and a static already wider than its text. Most start far too narrow, so a
    // control that stays at its template width was left alone on purpose.
    DialogTemplateBuilder t("W", WS_POPUP | WS_CAPTION, 300, 160);
    t.Add("BUTTON", "Ein recht langer Text", 101, BS_AUTOCHECKBOX, 5, 5, 10, 10)
        .Add("BUTTON", "", 102, BS_AUTOCHECKBOX, 5, 20, 1, 10)
        .Add("STATIC", "<htext><link>Gruppen \xE4ndern...</link>", 103, SS_LEFT, 5, 35, 10, 8)
        .Add("STATIC", "Hoher Text der nicht breiter wird", 104, SS_LEFT, 5, 50, 10, 40)
        .Add("COMBOBOX", "", 105, CBS_DROPDOWN, 5, 95, 10, 40)
        .Add("STATIC", "<b>Fett", 106, SS_LEFT, 5, 110, 10, 8)
        .Add("STATIC", "Breit genug", 107, SS_LEFT, 5, 125, 280, 8);
    return t;
}

TEST_F(KitDialogTest, WideningNeverNarrowsAndSkipsPages)
{
    DialogTemplateBuilder t = MakeWideningTemplate();
    for (BOOL page : {FALSE, TRUE}) {
        SCOPED_TRACE(page);
        GalleryDlg dlg(0);
        // Must be set before CreateIndirect, since the widths are settled while the dialog is
        // being created.
        dlg.m_bPage = page;
        ASSERT_TRUE(dlg.CreateIndirect(t.Get()));
        HWND d = dlg.m_hWnd;
        auto width = [&](UINT id) {
            RECT r;
            ::GetWindowRect(::GetDlgItem(d, id), &r);
            return (int)(r.right - r.left);
        };
        auto templateWidth = [&](int dlu) {
            RECT r = {0, 0, dlu, 8};
            ::MapDialogRect(d, &r);
            return (int)r.right;
        };
        CClientDC dc(&dlg);
        // The expected widths are measured with the dialog's own font. With the DC's default font
        // the extents would not match those the controls were sized for.
        CDCSelect sel(dc.m_hDC, (HGDIOBJ)dlg.SendMessage(WM_GETFONT));
        TEXTMETRICA tm{};
        dc.GetTextMetrics(&tm);
        // The width of one zero is added to each measured text as slack.
        const int zero = dc.GetTextExtent("0", 1).cx;

        if (page) {
            EXPECT_EQ(width(101), templateWidth(10));
            EXPECT_EQ(width(103), templateWidth(10));
        } else {
            // A check box also needs room for its box, taken as one text height, and a gap of two
            // average characters. For a text of 100 pixels, a zero of 6, a height of 13 and an
            // average width of 5, that is 100 + 6 + 13 + 10 = 129.
            EXPECT_EQ(width(101), dc.GetTextExtent(CString("Ein recht langer Text")).cx + zero + tm.tmHeight + 2 * tm.tmAveCharWidth);
            // Without text there is nothing to measure, but the box itself must stay visible, so
            // one text height is the minimum.
            EXPECT_EQ(width(102), std::max<int>(templateWidth(1), tm.tmHeight));
            // HTML text is measured without its tags, as the link tags take no space on screen.
            // The bold static below is measured with its tag counted as text and so comes out
            // somewhat wider.
            EXPECT_EQ(width(103), dc.GetTextExtent(CString("Gruppen \xE4ndern...")).cx + zero);
            EXPECT_EQ(width(106), dc.GetTextExtent(CString("<b>Fett")).cx + zero);
        }
        // These three keep their template width on pages and dialogs alike: the tall static is
        // taken as text that wraps, the combo box is not widened, and the last static is already
        // wide enough and must not shrink to its text.
        EXPECT_EQ(width(104), templateWidth(10));
        EXPECT_EQ(width(105), templateWidth(10));
        EXPECT_EQ(width(107), templateWidth(280));
        dlg.DestroyWindow();
    }
}

TEST_F(KitDialogTest, FocusedControlGetsTheFocusBrush)
{
    GalleryDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_KIT_GALLERY));
    dlg.ShowWindow(SW_SHOW);
    HWND edit = ::GetDlgItem(dlg.m_hWnd, 1044);
    HWND multi = ::GetDlgItem(dlg.m_hWnd, 30925);
    HDC dc = ::GetDC(edit);
    // The DC gets an unrelated background colour before each message, so a colour left over from
    // the previous case cannot pass for one set by the handler.
    auto color = [&](HWND control) {
        ::SetBkColor(dc, 0x123456);
        return (HBRUSH)dlg.SendMessage(WM_CTLCOLOREDIT, (WPARAM)dc, (LPARAM)control);
    };

    // The rules in order: a focused single-line edit gets the focus brush, a marked one gets the
    // marked brush instead, and a white palette entry 63 turns the focus brush off but not the
    // marked one. The multi-line edit gets neither even when focused and marked, and an edit
    // without the focus gets neither.
    const struct {
        HWND focus;
        HWND colored;
        COLORREF palette63;
        int marked;
        int expectBrush;  // 0 not ours, 1 focus, 2 marked
        COLORREF bk;      // checked for our brushes only
    } cases[] = {
        {edit, edit, 0xE0FFFF, 0, 1, 0xE0FFFF},
        {edit, edit, 0xE0FFFF, 1044, 2, 0xD6D6FF},
        {edit, edit, 0xFFFFFF, 0, 0, 0},
        {edit, edit, 0xFFFFFF, 1044, 2, 0xD6D6FF},
        {multi, multi, 0xE0FFFF, 30925, 0, 0},
        {multi, edit, 0xE0FFFF, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << ::GetDlgCtrlID(c.focus) << " " << c.marked);
        ::SetFocus(c.focus);
        // Palette entry and marked id are changed while the dialog is open, so the handler has to
        // read them at each message and not once at creation.
        ThemePalette[63] = c.palette63;
        dlg.m_nMarkedId = c.marked;
        HBRUSH b = color(c.colored);
        if (c.expectBrush == 1)
            EXPECT_EQ(b, (HBRUSH)dlg.m_FocusBrush);
        else if (c.expectBrush == 2)
            EXPECT_EQ(b, (HBRUSH)dlg.m_MarkedBrush);
        else
            EXPECT_TRUE(b != (HBRUSH)dlg.m_FocusBrush && b != (HBRUSH)dlg.m_MarkedBrush);
        if (c.expectBrush) {
            EXPECT_EQ(::GetBkColor(dc), c.bk);
        }
    }
    ::ReleaseDC(edit, dc);
    dlg.DestroyWindow();
}

TEST_F(KitDialogTest, OutsidePanels)
{
    // No window is created: the answer depends only on the rectangles set below.
    GalleryDlg dlg;
    // Left and top edges belong to a panel, right and bottom do not, so for 10 to 50 the point
    // 10,10 is inside and x = 50 is outside. Regions count only while the panel rectangle is
    // empty, and a point in one of them is inside. With neither panel nor regions no point counts
    // as outside.
    const struct {
        RECT panel;
        bool regions;
        int x, y;
        BOOL outside;
    } cases[] = {
        {{0, 0, 0, 0}, false, 5, 5, FALSE},
        {{10, 10, 50, 50}, false, 5, 5, TRUE},
        {{10, 10, 50, 50}, false, 10, 10, FALSE},
        {{10, 10, 50, 50}, false, 50, 20, TRUE},
        // The panel rectangle decides even when regions exist.
        {{10, 10, 50, 50}, true, 100, 100, TRUE},
        {{0, 0, 0, 0}, true, 100, 100, FALSE},
        {{0, 0, 0, 0}, true, 5, 5, TRUE},
        {{0, 0, 0, 0}, true, 205, 105, FALSE},
    };
    for (const auto& c : cases) {
        dlg.m_rcPanel = c.panel;
        dlg.m_PanelRegions.RemoveAll();
        if (c.regions) {
            dlg.m_PanelRegions.Add(RECT{90, 90, 120, 120});
            dlg.m_PanelRegions.Add(RECT{200, 100, 220, 110});
        }
        EXPECT_EQ(dlg.IsOutsidePanels(c.x, c.y), c.outside) << c.x << "," << c.y;
    }
}

// Paints the background of a plain dialog into a memory bitmap.
class BackgroundTest : public KitDialogTest {
protected:
    // The base set-up runs first because creating the dialog depends on the theme it resets. The
    // three colours each use a different channel, which makes a wrong area easy to recognise from
    // the pixel value. If the ASSERT fails, the test body is skipped but TearDown still runs.
    void SetUp() override
    {
        KitDialogTest::SetUp();
        ASSERT_TRUE(dlg.CreateIndirect(tmpl.Get()));
        dlg.GetClientRect(&client);
        dlg.m_crPanelBack = 0x00C000;
        dlg.m_crSurroundBack = 0x800000;
        dlg.m_crLine = 0x0000FF;
    }
    void TearDown() override
    {
        dlg.DestroyWindow();
        KitDialogTest::TearDown();
    }
    // Paints the whole background into a memory bitmap and returns one pixel, so the dialog never
    // has to be visible. The grey fill shows up wherever nothing was painted. The empty clip
    // rectangle means no limit, not an empty paint.
    COLORREF Paint(int x, int y)
    {
        CClientDC screen(&dlg);
        CBitmapDC memory(&screen, client.right, client.bottom);
        RECT all = {0, 0, client.right, client.bottom};
        memory.FillSolidRect(&all, 0x777777);
        dlg.DrawBackground(&memory, RECT{0, 0, 0, 0});
        return memory.GetPixel(x, y);
    }
    DialogTemplateBuilder tmpl{"B", WS_POPUP, 200, 120};
    GalleryDlg dlg{0};
    RECT client{};
};

TEST_F(BackgroundTest, Variants)
{
    const int w = client.right, h = client.bottom;
    const RECT none = {0, 0, 0, 0};
    const RECT panel = {20, 20, w - 20, h - 40};
    const RECT bottom = {0, h - 20, w, h};
    // Style 0 works with the panel rectangle: surround outside, panel colour inside, a line on its
    // first row (y = 20), and a bottom strip in fixed greys. Style 1 works with the regions and
    // draws the bottom strip as a line on its first row with the panel colour below. If a style
    // has no panel areas, the whole client area counts as panel.
    const struct {
        int style6;
        RECT panel, bottom;
        bool regions;
        BOOL gradient;
        int x, y;
        COLORREF expected;
    } cases[] = {
        {0, none, none, false, FALSE, 5, 5, 0x00C000},
        {0, none, bottom, false, FALSE, 5, 5, 0x00C000},
        {0, none, bottom, false, FALSE, 5, h - 5, 0xF0F0F0},
        {0, none, bottom, false, FALSE, 5, h - 20, 0xDFDFDF},
        {0, panel, none, false, FALSE, 2, 2, 0x800000},
        {0, panel, none, false, FALSE, w / 2, h / 2, 0x00C000},
        {0, panel, none, false, FALSE, w / 2, 20, 0x0000FF},
        {0, panel, none, false, TRUE, 2, 0, 0x800000},
        {0, panel, none, false, TRUE, 2, h - 1, 0xFFFFFF},
        {1, none, none, true, FALSE, 2, 2, 0x800000},
        {1, none, none, true, FALSE, 40, 40, 0x00C000},
        {1, none, none, true, FALSE, 40, 30, 0x0000FF},
        {1, none, none, false, FALSE, 2, 2, 0x00C000},
        {1, none, bottom, false, FALSE, 5, h - 20, 0x0000FF},
        {1, none, bottom, false, FALSE, 5, h - 5, 0x00C000},
    };
    // All cases share one dialog, so each sets every input the painting reads. Leaving one out
    // would let the previous case leak into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style6 << " at " << c.x << "," << c.y);
        ThemeStyleTable[6] = c.style6;
        dlg.m_rcPanel = c.panel;
        dlg.m_rcBottom = c.bottom;
        dlg.m_bGradient = c.gradient;
        dlg.m_PanelRegions.RemoveAll();
        if (c.regions)
            dlg.m_PanelRegions.Add(RECT{30, 30, 80, 80});
        COLORREF got = Paint(c.x, c.y);
        // The last gradient row need not reach pure white exactly because of rounding, so only its
        // luminance is checked there. The first row must be the exact surround colour.
        if (c.gradient && c.y == h - 1)
            EXPECT_GE(GetColorLuminance(got), 250);
        else
            EXPECT_EQ(got, c.expected);
    }
}

TEST_F(BackgroundTest, ClipLimitsThePaint)
{
    CClientDC screen(&dlg);
    CBitmapDC memory(&screen, client.right, client.bottom);
    RECT all = {0, 0, client.right, client.bottom};
    memory.FillSolidRect(&all, 0x777777);
    // The right and bottom edges lie at 20, so 12,12 is painted while 25,25 must keep the grey
    // fill.
    dlg.DrawBackground(&memory, RECT{10, 10, 20, 20});
    EXPECT_EQ(memory.GetPixel(12, 12), 0x00C000u);
    EXPECT_EQ(memory.GetPixel(25, 25), 0x777777u);
}

TEST_F(KitDialogTest, StaticsTakeTheColoursOfTheirPosition)
{
    DialogTemplateBuilder t("S", WS_POPUP, 200, 120);
    // The marker spans x from 50 to 190 units. The first static starts at 60 and lies inside it;
    // the second ends at 42 and lies to its left, on the surround.
    t.Add("STATIC", "", IDC_PANEL_MARKER, SS_BLACKFRAME, 50, 10, 140, 100)
        .Add("STATIC", "Innen", 201, SS_LEFT, 60, 20, 60, 10)
        .Add("STATIC", "Aussen", 202, SS_LEFT, 2, 20, 40, 10);
    for (BOOL gradient : {FALSE, TRUE}) {
        SCOPED_TRACE(gradient);
        ThemeStyleTable[0] = gradient;
        GalleryDlg dlg(0);
        dlg.m_crPanelBack = 0x00C000;
        dlg.m_crSurroundBack = 0x800000;
        ASSERT_TRUE(dlg.CreateIndirect(t.Get()));
        for (UINT id : {201u, 202u}) {
            HWND s = ::GetDlgItem(dlg.m_hWnd, id);
            ASSERT_EQ(::GetWindowLongPtrA(s, GWL_STYLE) & 0xF, SS_OWNERDRAW);
            RECT r;
            ::GetClientRect(s, &r);
            // The draw request is built by hand and aimed at a memory DC, so the result can be
            // read without showing the dialog. Filling with grey first makes an unpainted corner
            // detectable.
            CClientDC screen(&dlg);
            CBitmapDC memory(&screen, r.right, r.bottom);
            memory.FillSolidRect(&r, 0x777777);
            DRAWITEMSTRUCT dis{};
            dis.CtlType = ODT_STATIC;
            dis.CtlID = id;
            dis.hwndItem = s;
            dis.hDC = memory.m_hDC;
            dis.rcItem = r;
            dlg.SendMessage(WM_DRAWITEM, id, (LPARAM)&dis);
            // The text starts at the left and is much shorter than the control, so the bottom
            // right pixel shows only background.
            const COLORREF corner = memory.GetPixel(r.right - 1, r.bottom - 1);
            if (id == 201)
                EXPECT_EQ(corner, 0x00C000u);
            else if (!gradient)
                EXPECT_EQ(corner, 0x800000u);
            else
                // Transparent: the dialog's gradient shows under the text.
                EXPECT_NE(corner, 0x777777u);
        }
        dlg.DestroyWindow();
    }
}

TEST_F(KitDialogTest, RepaintRequestsOnlyFromOwnChildren)
{
    GalleryDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_KIT_GALLERY));
    // A top-level window unrelated to the dialog. Together with the window nested in one of the
    // children, it covers the two kinds of sender that must be refused.
    CWnd stranger;
    RECT sr = {0, 0, 20, 20};
    ASSERT_TRUE(stranger.CreateEx(0, nullptr, "x", WS_POPUP, sr, nullptr, 0));
    HWND child = ::GetDlgItem(dlg.m_hWnd, 30907);
    HWND grandChild = nullptr;
    CWnd inner;
    ASSERT_TRUE(inner.Create(nullptr, "", WS_CHILD, sr, CWnd::FromHandle(child), 5));
    grandChild = inner.m_hWnd;

    // The second rectangle has equal left and right edges, so it has height but no area. The
    // addresses travel in the LPARAM, which works because SendMessage returns only after the
    // message has been handled.
    RECT r = {3, 4, 30, 40}, empty = {3, 4, 3, 40};
    const struct {
        WPARAM sender;
        LPARAM rect;
        bool drawn;
    } cases[] = {
        {(WPARAM)child, (LPARAM)&r, true},
        {0, (LPARAM)&r, false},
        {(WPARAM)stranger.m_hWnd, (LPARAM)&r, false},
        {(WPARAM)grandChild, (LPARAM)&r, false},
        {(WPARAM)child, 0, false},
        {(WPARAM)child, (LPARAM)&empty, false},
    };
    for (const auto& c : cases) {
        // Cleared for each case because the counter also runs for paints outside this message.
        dlg.m_nBackgroundCalls = 0;
        dlg.SendMessage(WM_KIT_REPAINT_RECT, c.sender, c.rect);
        EXPECT_EQ(dlg.m_nBackgroundCalls, c.drawn ? 1 : 0);
        if (c.drawn) {
            // The sender's rectangle must arrive as the clip unchanged; a larger one would paint
            // over neighbouring areas.
            EXPECT_TRUE(::EqualRect(&dlg.m_rcLastClip, &r));
        }
    }
    // The kit's own request carries the sender.
    dlg.m_nBackgroundCalls = 0;
    AskParentToRepaint(CWnd::FromHandle(child));
    EXPECT_EQ(dlg.m_nBackgroundCalls, 1);
    inner.DestroyWindow();
    stranger.DestroyWindow();
    dlg.DestroyWindow();
}

// A dialog whose two SS_BITMAP statics show a picture with key-coloured
// columns when the base's initialisation runs.
class PictureDlg : public CNewDialog {
public:
    PictureDlg() : CNewDialog(0, nullptr) {}
    // Belongs to the test, which creates it before the dialog and deletes it only after the window
    // is gone.
    HBITMAP m_hPicture = nullptr;
    BOOL OnInitDialog() override
    {
        // The pictures are set before the base runs, because its initialisation treats the bitmaps
        // it finds in the statics at that moment.
        for (int id : {3001, 3002})
            ::SendDlgItemMessageA(m_hWnd, id, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)m_hPicture);
        return CNewDialog::OnInitDialog();
    }
};

// The key colour of kit bitmaps shows the background under the static, on
// a panel region and around it.
TEST_F(KitDialogTest, StaticBitmapsShowTheBackgroundForTheKey)
{
    DialogTemplateBuilder t("Bilder", WS_POPUP | WS_CAPTION, 200, 80);
    // The white frame covers the right half, x from 100 to 200 units. The static at 20 therefore
    // stands on the surround and the one at 140 on the region.
    t.Add("STATIC", "", 0xFFFF, SS_WHITEFRAME, 100, 0, 100, 80);  // a panel region
    t.Add("STATIC", "", 3001, SS_BITMAP, 20, 20, 10, 10);
    t.Add("STATIC", "", 3002, SS_BITMAP, 140, 30, 10, 10);
    PictureDlg dlg;
    dlg.m_crSurroundBack = 0xC08040;
    dlg.m_crPanelBack = 0x40A0E0;
    dlg.m_hPicture = kittest::MakeKeyedPicture(16, 8, 8, kKitMaskColor, 0x00C000);
    ASSERT_TRUE(dlg.CreateIndirect(t.Get(), nullptr));
    RECT client;
    dlg.GetClientRect(&client);
    // The dialog's background is painted alone into a canvas first. Its pixels are then the
    // expected values wherever a picture has the key colour.
    kittest::Canvas background(client.right, client.bottom, 0x000000);
    dlg.DrawBackground(&background.DC(), RECT{0, 0, 0, 0});
    auto under = [&](int x, int y) { return background.Pixel(x, y); };
    for (int id : {3001, 3002})
        EXPECT_EQ(kittest::WrongStaticPixels(::GetDlgItem(dlg.m_hWnd, id), 8, 16, 0x00C000, under), 0) << id;
    // The two statics stand on different backgrounds.
    RECT a = kittest::ChildRectIn(::GetDlgItem(dlg.m_hWnd, 3001), dlg.m_hWnd);
    RECT b = kittest::ChildRectIn(::GetDlgItem(dlg.m_hWnd, 3002), dlg.m_hWnd);
    // Guards the loop above: if both statics stood on the same colour, a picture filled from the
    // wrong place could still pass.
    EXPECT_EQ(under(a.left, a.top), 0xC08040u);
    EXPECT_EQ(under(b.left, b.top), 0x40A0E0u);
    dlg.DestroyWindow();
    ::DeleteObject(dlg.m_hPicture);
}

TEST_F(KitDialogTest, HelpPaneFollowsFocusAndToggles)
{
    GalleryDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_KIT_GALLERY));
    dlg.ShowWindow(SW_SHOW);
    ::SetFocus(::GetDlgItem(dlg.m_hWnd, 1044));
    // Runs queued messages before the text is read, so anything the focus change has posted is
    // done by then.
    Pump();
    EXPECT_STREQ(dlg.m_HelpCtrl.GetWindowText().GetString(), GetTranslatedString(1044).GetString());
    // Without this, an empty pane and a missing help text would compare as equal.
    EXPECT_FALSE(dlg.m_HelpCtrl.GetWindowText().IsEmpty());

    RECT shown;
    dlg.GetWindowRect(&shown);
    // Sends the command a click on the pane would send. The toggle changes the global flag as well
    // as this dialog.
    dlg.SendMessage(WM_COMMAND, IDC_HELP_PANE, 0);
    EXPECT_FALSE(g_bHelpPaneShown);
    EXPECT_TRUE(dlg.m_HelpCtrl.m_bCollapsed);
    RECT collapsed, pane;
    dlg.GetWindowRect(&collapsed);
    dlg.m_HelpCtrl.GetWindowRect(&pane);
    // A collapsed pane leaves a strip of 20 pixels, scaled for the screen's DPI so that it can
    // still be clicked.
    const int strip = ScaleSizeForDpi(20, 20).cx;
    EXPECT_EQ(pane.right - pane.left, strip);
    // The dialog shrinks by exactly what the pane gives up. With a width of 500, a help width of
    // 120 and a strip of 20 it becomes 400.
    EXPECT_EQ(collapsed.right - collapsed.left, (shown.right - shown.left) - dlg.m_nHelpWidth + strip);

    // The next dialog starts collapsed too.
    GalleryDlg second;
    ASSERT_TRUE(second.Create(IDD_KIT_GALLERY));
    RECT secondRect;
    second.GetWindowRect(&secondRect);
    EXPECT_EQ(secondRect.right - secondRect.left, collapsed.right - collapsed.left);
    second.DestroyWindow();

    dlg.SendMessage(WM_COMMAND, IDC_HELP_PANE, 0);
    EXPECT_TRUE(g_bHelpPaneShown);
    dlg.GetWindowRect(&collapsed);
    // Expanding must restore the original width exactly; any rounding difference would add up with
    // each toggle.
    EXPECT_EQ(collapsed.right - collapsed.left, shown.right - shown.left);
    dlg.DestroyWindow();
}

// Counts through the reference data given to SetWindowSubclass, so the counter must outlive the
// subclass. Each message is passed on, which keeps the dialog's behaviour unchanged.
LRESULT CALLBACK CountFramePaints(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR count)
{
    if (message == WM_NCPAINT)
        ++*(int*)count;
    return ::DefSubclassProc(wnd, message, wParam, lParam);
}

TEST_F(KitDialogTest, TogglingTheHelpPaneRedrawsTheFrame)
{
    GalleryDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_KIT_GALLERY));
    dlg.ShowWindow(SW_SHOW);
    // The first frame paints are done before the subclass is set and so are not counted.
    Pump();
    int framePaints = 0;
    ASSERT_TRUE(::SetWindowSubclass(dlg.m_hWnd, CountFramePaints, 1, (DWORD_PTR)&framePaints));
    // The values are the flag expected after each toggle: collapsed first, then shown again. The
    // counter restarts each time, so both directions must redraw the frame.
    for (int shown : {0, 1}) {
        framePaints = 0;
        dlg.SendMessage(WM_COMMAND, IDC_HELP_PANE, 0);
        EXPECT_EQ(g_bHelpPaneShown, shown);
        EXPECT_GT(framePaints, 0) << "close button and right border are drawn at the new width";
    }
    ::RemoveWindowSubclass(dlg.m_hWnd, CountFramePaints, 1);
    dlg.DestroyWindow();
}

// A dialog opens centred over its owner, or over the main window when it has
// none, and never beyond the screen's work area.
TEST_F(KitDialogTest, DialogOpensCentredOverItsOwner)
{
    // The main window is looked up through the application object, so one must exist for the case
    // without an owner.
    CWinApp app("centretest");
    struct Case {
        RECT owner;
        bool asParent;  // owner given at creation, else it is the main window
    } cases[] = {
        {{300, 200, 1100, 800}, true},
        {{100, 150, 700, 650}, false},
    };
    for (const Case& c : cases) {
        CWnd owner;
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE | WS_CAPTION, c.owner, nullptr, 0));
        // Only one source is available per case. When the owner is given as parent, the main
        // window is null, so the centre cannot have come from there by chance.
        app.m_pMainWnd = c.asParent ? nullptr : &owner;
        GalleryDlg dlg;
        ASSERT_TRUE(dlg.Create(IDD_KIT_GALLERY, c.asParent ? &owner : nullptr));
        RECT d;
        dlg.GetWindowRect(&d);
        // The first owner's centre is 700,500 and the second's 400,400. One pixel of tolerance
        // covers the halving of odd sizes.
        EXPECT_NEAR((d.left + d.right) / 2, (c.owner.left + c.owner.right) / 2, 1) << c.asParent;
        EXPECT_NEAR((d.top + d.bottom) / 2, (c.owner.top + c.owner.bottom) / 2, 1) << c.asParent;
        dlg.DestroyWindow();
        // Cleared before the window is destroyed, so the application does not keep a pointer to an
        // object that ends with this pass of the loop.
        app.m_pMainWnd = nullptr;
        owner.DestroyWindow();
    }

    // An owner at the screen's edge: the dialog stays on the work area.
    MONITORINFO mi = {sizeof(mi)};
    ::GetMonitorInfoA(::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &mi);
    CWnd owner;
    // This owner's centre lies 50 pixels left of and 20 above the work area's corner. A dialog
    // centred there would start outside, so it has to be moved to the corner itself. The work area
    // is used rather than 0,0 because a taskbar may take up the left or top edge.
    RECT corner = {mi.rcWork.left - 150, mi.rcWork.top - 100, mi.rcWork.left + 50, mi.rcWork.top + 60};
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, corner, nullptr, 0));
    GalleryDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_KIT_GALLERY, &owner));
    RECT d;
    dlg.GetWindowRect(&d);
    EXPECT_EQ(d.left, mi.rcWork.left);
    EXPECT_EQ(d.top, mi.rcWork.top);
    dlg.DestroyWindow();
    owner.DestroyWindow();
}

TEST_F(KitDialogTest, ListRowsMeasuredByTheListClass)
{
    DialogTemplateBuilder t("M", WS_POPUP, 100, 50);
    GalleryDlg dlg(0);
    ASSERT_TRUE(dlg.CreateIndirect(t.Get()));
    // List style 1 takes the row height of CNewListCtrl5 and style 2 that of CNewListCtrl6. Style
    // 0, or lists that are not converted, leave the height as it came in.
    const struct {
        int listStyle;
        BOOL convertLists;
        bool kitHeight;
    } cases[] = {{1, TRUE, true}, {0, TRUE, false}, {1, FALSE, false}, {2, TRUE, true}};
    for (const auto& c : cases) {
        ThemeStyleTable[1] = c.listStyle;
        dlg.m_bConvertLists = c.convertLists;
        MEASUREITEMSTRUCT mis{};
        mis.CtlType = ODT_LISTVIEW;
        mis.CtlID = 999;
        // A height of 7 serves as the mark for an unanswered request. No control has id 999, so
        // the answer depends on the control type alone.
        mis.itemHeight = 7;
        dlg.SendMessage(WM_MEASUREITEM, 999, (LPARAM)&mis);
        const int kit = c.listStyle == 2 ? CNewListCtrl6::GetRowHeight() : CNewListCtrl5::GetRowHeight();
        EXPECT_EQ((int)mis.itemHeight, c.kitHeight ? kit : 7) << c.listStyle;
    }
    dlg.DestroyWindow();
}

TEST_F(KitDialogTest, OwnerDataListsBecomeTheOwnerDataClassForListClass2)
{
    InstallKitMarkup();
    for (int listClass : {1, 2}) {
        SCOPED_TRACE(listClass);
        // Set before the dialog is created, because the converter chooses the class at that time.
        ThemeStyleTable[THEME_STYLE_LIST_CLASS] = listClass;
        DialogTemplateBuilder t("O", WS_POPUP, 200, 100);
        t.Add("SysListView32", "", 31, LVS_REPORT | LVS_OWNERDATA | LVS_OWNERDRAWFIXED | WS_BORDER, 5, 5, 150, 60)
            .Add("SysListView32", "", 32, LVS_REPORT | LVS_OWNERDRAWFIXED, 5, 70, 150, 20);
        GalleryDlg dlg(0);
        ASSERT_TRUE(dlg.CreateIndirect(t.Get()));
        CWnd* ownerData = CWnd::FromHandlePermanent(::GetDlgItem(dlg.m_hWnd, 31));
        CWnd* plain = CWnd::FromHandlePermanent(::GetDlgItem(dlg.m_hWnd, 32));
        // Both conditions are needed for the owner-data class: the LVS_OWNERDATA style and list
        // class 2. The plain list beside it stays a CNewListCtrl5 in both passes.
        EXPECT_EQ(Is<CNewListCtrl6>(ownerData), listClass == 2);
        EXPECT_TRUE(Is<CNewListCtrl5>(plain));
        if (CNewListCtrl6* list = dynamic_cast<CNewListCtrl6*>(ownerData)) {
            // The converted object frees itself along with its window, so the test must not delete
            // it.
            EXPECT_TRUE(list->m_bAutoDelete);
            EXPECT_EQ(list->GetStyle() & WS_BORDER, 0u);
            list->SetColumns(1);
            list->AddRow("Eins");
            // An owner-data list holds no items itself and only knows a count, so the count has to
            // be updated after rows are added to the object's own store.
            list->UpdateItemCount();
            EXPECT_STREQ(list->GetItemText(0, 0).GetString(), "Eins");
        }
        dlg.DestroyWindow();
    }
}

// Text after the help tag makes the pane fixed. The focus goes to control 1044, which has a help
// text of its own, so a pane that still followed the focus would lose the fixed text here.
TEST_F(KitDialogTest, FixedHelpTextStays)
{
    DialogTemplateBuilder t("H", WS_POPUP | WS_VISIBLE, 200, 100);
    t.Add("EDIT", "", 1044, WS_BORDER | WS_TABSTOP, 5, 5, 80, 12)
        .Add("BUTTON", "<help>Fester Text", IDC_HELP_PANE, BS_OWNERDRAW, 140, 0, 60, 100);
    GalleryDlg dlg(0);
    ASSERT_TRUE(dlg.CreateIndirect(t.Get()));
    EXPECT_TRUE(dlg.m_bHelpFixed);
    ::SetFocus(::GetDlgItem(dlg.m_hWnd, 1044));
    Pump();
    EXPECT_STREQ(dlg.m_HelpCtrl.GetWindowText().GetString(), "Fester Text");
    dlg.DestroyWindow();
}

}  // namespace
