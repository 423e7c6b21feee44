// The kit's combo boxes and bitmap list in a real dialog: completion while
// typing, the duplicate-free list, letter keys, item heights and drawing,
// and the mark-up engine's converters.
#include <gtest/gtest.h>

#include <functional>

#include "base/xfont.h"
#include "fw/dialog.h"
#include "tests/fw/dlgtemplate.h"
#include "tests/ui/kittest.h"
#include "ui/controls/combos.h"
#include "ui/markup/combosmarkup.h"
#include "ui/lists/grouplist.h"
#include "ui/core/theme.h"

namespace {

using namespace kittest;

enum {
    IDC_AUTO = 100,
    IDC_BITMAPCOMBO = 101,
    IDC_BITMAPLIST = 102,
    IDC_GROUP = 103,
    IDC_PLAINLIST = 104
};
const UINT kIconStrip = 24634;  // theme bitmap 3: 42 images of 16 x 16

// Builds a fresh dialog per test from a template that is kept as a member, since one test destroys
// the dialog and creates it again. Tests attach kit objects to its controls by hand or let the
// converters do it.
class ComboTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetThemeTables();
        DialogTemplateBuilder t("Kombis", WS_POPUP | WS_CAPTION | WS_VISIBLE, 260, 160);
        // The styles matter to the engine test: the bitmap combo and both lists are owner-drawn
        // with strings, the first combo is not. No control has a sort style, so items stay in the
        // order they are added and the tests can count on their indices.
        t.Add("COMBOBOX", "", IDC_AUTO, WS_TABSTOP | CBS_DROPDOWN | WS_VSCROLL, 5, 5, 120, 80)
            .Add("COMBOBOX", "", IDC_BITMAPCOMBO,
                 WS_TABSTOP | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL, 5, 25, 120, 100)
            .Add("LISTBOX", "", IDC_BITMAPLIST, WS_TABSTOP | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | WS_BORDER,
                 135, 5, 120, 90)
            .Add("BUTTON", "<group>", IDC_GROUP, WS_TABSTOP | BS_PUSHBUTTON, 5, 100, 60, 40)
            .Add("LISTBOX", "", IDC_PLAINLIST, LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_BORDER, 135, 100, 120, 50);
        m_template = t;
        ASSERT_TRUE(m_dlg.CreateIndirect(m_template.Get(), nullptr));
    }
    void TearDown() override
    {
        // The converter test destroys the dialog itself, so there may be no window left here.
        if (m_dlg.m_hWnd)
            m_dlg.DestroyWindow();
    }
    HWND Item(int id) const { return ::GetDlgItem(m_dlg.m_hWnd, id); }
    CMarkupItem MarkupItem(int id, MarkupKind kind) { return MarkupItemFor(&m_dlg, (UINT)id, kind); }

    // The builder is given its title and size when constructed, so this is a placeholder until
    // SetUp assigns the real template.
    DialogTemplateBuilder m_template{"", 0, 0, 0};
    CDialog m_dlg;
};

// ---- CAutoComboBox

TEST_F(ComboTest, AddUniqueStringRefusesEmptyTextsAndDuplicatesInAnyCase)
{
    CAutoComboBox combo;
    ASSERT_TRUE(combo.SubclassDlgItem(IDC_AUTO, &m_dlg));
    // Accepted texts get the next free index and refused ones use none up, so "Bern" is 1 after
    // four refusals. Case is ignored for umlauts as well (\xC4 and \xE4 are the same letter), but
    // a trailing blank makes a different text.
    struct {
        const char* text;
        int index;
    } cases[] = {
        {"Berlin", 0},
        {"Berlin", -1},
        {"berlin", -1},
        {"BERLIN", -1},
        {"", -1},
        {"Bern", 1},
        {"Zwickau", 2},
        {"zwickau", -1},
        {"1. Etage", 3},
        {"1. etage", -1},
        {"\xC4rzte", 4},
        {"\xE4rzte", -1},
        {"Berlin ", 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.index, combo.AddUniqueString(c.text)) << c.text;
    EXPECT_EQ(6, combo.GetCount());
}

TEST_F(ComboTest, TypingCompletesFromTheListAndBackspaceKeepsTheTypedText)
{
    CAutoComboBox combo;
    ASSERT_TRUE(combo.SubclassDlgItem(IDC_AUTO, &m_dlg));
    // "Bernau" stands before "Bern" on purpose: a plain first-prefix search for "Bern" would stop
    // at "Bernau".
    for (const char* t : {"Bernau", "Berlin", "Bern", "Hamburg"})
        combo.AddUniqueString(t);
    // The first child of a CBS_DROPDOWN combo is its edit field. Typed characters go there, not to
    // the combo.
    HWND edit = ::GetWindow(combo.m_hWnd, GW_CHILD);
    ASSERT_NE(edit, nullptr);
    ::SetFocus(edit);

    // The steps build on each other. After 'B' the box shows "Bernau" with 1 to 6 selected, so 'e'
    // replaces that selection, making "Be", which completes to "Bernau" again with 2 to 6
    // selected. A backspace removes the selection or a character and doesn't complete, or the text
    // could not be shortened.
    struct Step {
        char ch;
        const char* text;
        int selStart, selEnd;
    } steps[] = {
        {'h', "Hamburg", 1, 7},  // prefix, ignoring case
        {'\b', "H", 1, 1},       // the completion goes, the typed length stays (in the item's case)
        {'\b', "", 0, 0},
        {'B', "Bernau", 1, 6},  // the first item starting with it
        {'e', "Bernau", 2, 6},  // typing on replaces the completed rest
        {'r', "Bernau", 3, 6},
        {'n', "Bern", 4, 4},  // the exact item comes before the prefix match
        {'\b', "Ber", 3, 3},
        {'l', "Berlin", 4, 6},
        {'x', "Berlx", 5, 5},  // nothing starts with it
    };
    for (const Step& s : steps) {
        ::SendMessageA(edit, WM_CHAR, (WPARAM)(BYTE)s.ch, 1);
        EXPECT_EQ(CString(s.text), combo.GetWindowText()) << "after '" << s.ch << "' expecting " << s.text;
        DWORD start = 0, end = 0;
        // The selection is read through pointers, because the packed return value holds just 16
        // bits for each end.
        combo.SendMessage(CB_GETEDITSEL, (WPARAM)&start, (LPARAM)&end);
        EXPECT_EQ(s.selStart, (int)start) << s.text;
        EXPECT_EQ(s.selEnd, (int)end) << s.text;
    }
}

TEST_F(ComboTest, ADeferredFillRunsOnceWhenTheListIsFirstNeeded)
{
    // How the list is first needed: the focus, the drop-down, a typed letter.
    const struct {
        const char* need;
        // A std::function, because the focus case captures the fixture while the others capture
        // nothing.
        std::function<void(CAutoComboBox&)> act;
        const char* text;  // the box's text afterwards
    } cases[] = {
        {"focus",
         [this](CAutoComboBox& c) {
             ::SetFocus(Item(IDC_BITMAPLIST));  // the dialog gave the box the focus at its start
             ::SetFocus(::GetWindow(c.m_hWnd, GW_CHILD));
         },
         ""},
        {"drop-down", [](CAutoComboBox& c) { c.SendMessage(CB_SHOWDROPDOWN, TRUE); }, ""},
        {"typing", [](CAutoComboBox& c) { ::SendMessageA(::GetWindow(c.m_hWnd, GW_CHILD), WM_CHAR, 'h', 1); },
         "Hamburg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.need);
        // Each pass puts a new object on the same window, so the end of the loop has to leave that
        // window as empty as it was found.
        CAutoComboBox combo;
        ASSERT_TRUE(combo.SubclassDlgItem(IDC_AUTO, &m_dlg));
        int fills = 0;
        // The fill itself goes through AddUniqueString, so "hamburg" is refused and two items
        // remain.
        combo.SetDeferredFill([&] {
            ++fills;
            for (const char* t : {"Bernau", "Hamburg", "hamburg"})
                combo.AddUniqueString(t);
        });
        EXPECT_EQ(0, combo.GetCount()) << "nothing before the list is needed";
        c.act(combo);
        EXPECT_EQ(1, fills);
        EXPECT_EQ(2, combo.GetCount());
        // In the typing case the fill has to run before the completion, otherwise 'h' would find
        // an empty list and stay as typed.
        EXPECT_EQ(CString(c.text), combo.GetWindowText()) << "completed from the filled list";
        // From here on each trigger is repeated, followed by a direct RunDeferredFill. None of
        // them may fill again.
        combo.SendMessage(CB_SHOWDROPDOWN, FALSE);
        ::SetFocus(m_dlg.m_hWnd);
        ::SetFocus(::GetWindow(combo.m_hWnd, GW_CHILD));
        combo.SendMessage(CB_SHOWDROPDOWN, TRUE);
        combo.SendMessage(CB_SHOWDROPDOWN, FALSE);
        combo.RunDeferredFill();
        EXPECT_EQ(1, fills) << "filled once";
        EXPECT_EQ(2, combo.GetCount());
        // The text is cleared through the object, the list after detaching from it. Without this
        // the next pass would not start with a count of 0.
        combo.SetWindowText("");
        combo.UnsubclassWindow();
        ::SendMessageA(Item(IDC_AUTO), CB_RESETCONTENT, 0, 0);
    }
}

TEST_F(ComboTest, ClearingTheTextCompletesNothing)
{
    CAutoComboBox combo;
    ASSERT_TRUE(combo.SubclassDlgItem(IDC_AUTO, &m_dlg));
    for (const char* t : {"Bernau", "Hamburg"})
        combo.AddUniqueString(t);
    combo.SetWindowText("Hamburg");  // the owner's text: no change of the user's
    HWND edit = ::GetWindow(combo.m_hWnd, GW_CHILD);
    ::SetFocus(edit);
    ::SendMessageA(edit, EM_SETSEL, 0, -1);
    ::SendMessageA(edit, WM_CHAR, '\b', 1);
    // The empty text is a prefix of every item, so completing it would bring back "Bernau" and the
    // box could not be emptied.
    EXPECT_EQ(CString(""), combo.GetWindowText());
}

TEST_F(ComboTest, EditIsPreparedAtItsFirstPaint)
{
    CAutoComboBox combo;
    ASSERT_TRUE(combo.SubclassDlgItem(IDC_AUTO, &m_dlg));
    HWND edit = ::GetWindow(combo.m_hWnd, GW_CHILD);
    ::RedrawWindow(edit, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    // The combo was made without CBS_AUTOHSCROLL, so its edit field gets this style from the kit
    // and not from the template.
    EXPECT_TRUE(::GetWindowLongPtrA(edit, GWL_STYLE) & ES_AUTOHSCROLL);
    EXPECT_EQ(2000, (int)::SendMessageA(edit, EM_GETLIMITTEXT, 0, 0));
    // A longer limit the owner sets later stays.
    ::SendMessageA(edit, EM_LIMITTEXT, 50, 0);
    ::RedrawWindow(edit, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    // The value survives a second paint, so the limit of 2000 is not set again at each one.
    EXPECT_EQ(50, (int)::SendMessageA(edit, EM_GETLIMITTEXT, 0, 0));
}

// ---- CBitmapCombo

TEST_F(ComboTest, BitmapComboCellsAndItemHeightFollowTheUiFont)
{
    // The sizes are checked before the object has a window: the constructor already works them out
    // from the font. The item height is one and a half icons in whole numbers, so an icon of 15
    // gives 45 / 2 = 22.
    CBitmapCombo combo;
    TEXTMETRICA tm;
    GetFontTextMetrics(&tm, 90, "");
    EXPECT_EQ(tm.tmHeight, combo.m_nIconSize);
    EXPECT_EQ(combo.m_nIconSize * 3 / 2, combo.m_nItemHeight);
    ASSERT_TRUE(combo.SubclassDlgItem(IDC_BITMAPCOMBO, &m_dlg));
    ASSERT_TRUE(combo.SetBitmap(kIconStrip));
    EXPECT_EQ(42, combo.m_ImageList.GetImageCount());
    int cx = 0, cy = 0;
    ImageList_GetIconSize(combo.m_ImageList, &cx, &cy);
    // The strip holds 16-pixel images, so loading has to bring them to the icon size the font asks
    // for.
    EXPECT_EQ(combo.m_nIconSize, cx);
    EXPECT_EQ(combo.m_nIconSize, cy);
    EXPECT_EQ(combo.m_nItemHeight, combo.GetItemHeight(0));

    // The handle is kept to show that a bitmap that can't be loaded leaves the old image list in
    // use, rather than an empty or rebuilt one.
    HIMAGELIST before = combo.m_ImageList.GetSafeHandle();
    EXPECT_FALSE(combo.SetBitmap(65001));
    EXPECT_EQ(before, combo.m_ImageList.GetSafeHandle());
    EXPECT_EQ(42, combo.m_ImageList.GetImageCount());
}

TEST_F(ComboTest, LetterKeysSearchOnAndWrapAround)
{
    CBitmapCombo combo;
    ASSERT_TRUE(combo.SubclassDlgItem(IDC_BITMAPCOMBO, &m_dlg));
    for (const char* t : {"Anna", "<b>Berta", "Carl", "<tab>Bernd", "Dora"})
        combo.AddString(t);
    combo.SetCurSel(0);
    ::SetFocus(combo.m_hWnd);
    // The selection carries over from step to step: B goes 0, 1, 3 and wraps to 1. 'Q' finds
    // nothing and leaves 1 selected. The second 'A' finds no other item and stays at 0.
    struct {
        UINT key;
        int selection;
    } steps[] = {
        {'B', 1},
        {'B', 3},
        {'B', 1},
        {'Q', 1},
        {'D', 4},
        {'A', 0},
        {'A', 0},
    };
    for (const auto& s : steps) {
        // Sent straight to the window, so no WM_CHAR follows. The next test covers the way through
        // the message loop.
        combo.SendMessage(WM_KEYDOWN, s.key, 1);
        EXPECT_EQ(s.selection, combo.GetCurSel()) << (char)s.key;
    }
    // Other keys take the standard way.
    combo.SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(1, combo.GetCurSel());
}

// In a message loop the key press also produces a WM_CHAR, which a standard combo would use for a
// search of its own. Three items match B, so a second move would show as a selection other than 1.
TEST_F(ComboTest, LetterKeyThroughTheMessageLoopMovesOnce)
{
    CBitmapCombo combo;
    ASSERT_TRUE(combo.SubclassDlgItem(IDC_BITMAPCOMBO, &m_dlg));
    for (const char* t : {"Anna", "<b>Berta", "Bodo", "<tab>Bernd"})
        combo.AddString(t);
    combo.SetCurSel(0);
    ::SetFocus(combo.m_hWnd);
    ::PostMessageA(combo.m_hWnd, WM_KEYDOWN, 'B', 1);
    ::PostMessageA(combo.m_hWnd, WM_KEYUP, 'B', 0xC0000001);
    PumpMessages();
    EXPECT_EQ(1, combo.GetCurSel());
}

// Draws item index of the combo (or list) into a canvas of the given size.
template <typename Control>
void DrawInto(Control& control, Canvas& canvas, int index, UINT state)
{
    // Calls DrawItem directly with a hand-made structure, so no window needs to be painted. The
    // type stays ODT_COMBOBOX even when a list is drawn.
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_COMBOBOX;
    dis.itemID = (UINT)index;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = state;
    dis.hwndItem = control.m_hWnd;
    dis.hDC = canvas.DC().m_hDC;
    // The item fills the canvas from 0,0, so pixel positions in the tests are positions within the
    // item.
    dis.rcItem = {0, 0, canvas.Width(), canvas.Height()};
    // Taken from the control as Windows would pass it. The image number travels in it, so item
    // data must be set before drawing.
    dis.itemData = (ULONG_PTR)control.GetItemData(index);
    control.DrawItem(&dis);
}

TEST_F(ComboTest, BitmapComboItemColoursIndentBoldAndSeparator)
{
    CBitmapCombo combo;
    ASSERT_TRUE(combo.SubclassDlgItem(IDC_BITMAPCOMBO, &m_dlg));
    ASSERT_TRUE(combo.SetBitmap(kIconStrip));
    // The values index texts and are also the item numbers in the combo, so both must keep the
    // same order.
    enum {
        PLAIN,
        TAB_BOLD,
        BOLD_TAB,
        LINE,
        GRAY,
        NOIMAGE
    };
    const char* texts[] = {"Kontakt", "<tab><b>Kontakt", "<b><tab>Kontakt", "<line>", "<gray>Kontakt", "Kontakt"};
    // The low byte is the image number and 255 means no image. The 7 above it shows that the rest
    // is masked off: 7 * 256 + 2 = 1794 would be far beyond the 42 images.
    for (int i = 0; i < 6; ++i)
        combo.SetItemData(combo.AddString(texts[i]), i == NOIMAGE ? (7u << 8) | 255u : (7u << 8) | 2u);
    const int w = 200, h = combo.m_nItemHeight, icon = combo.m_nIconSize;
    // The text column starts after a quarter icon of margin, the icon and another quarter. With an
    // icon of 16 the image covers columns 4 to 19 and the text starts at 24.
    const int textLeft = icon * 3 / 2;
    auto notBackground = [](COLORREF back) { return [back](COLORREF c) { return c != back; }; };

    // The odd ground colour is none of the expected ones, so a pixel that DrawItem leaves
    // unpainted fails the checks for white.
    Canvas plain(w, h, 0x123456);
    DrawInto(combo, plain, PLAIN, 0);
    EXPECT_EQ(0xFFFFFFu, plain.Pixel(w - 2, 1));
    auto plainText = plain.Columns(textLeft, 0, w, h, IsDarkPixel);
    // A few columns are allowed because a glyph may begin slightly right of where its text is
    // placed.
    EXPECT_GE(plainText.first, textLeft);
    EXPECT_LT(plainText.first, textLeft + 4);
    // The image sits a quarter icon in, centred.
    auto image = plain.Columns(0, 0, textLeft, h, notBackground(0xFFFFFF));
    EXPECT_GE(image.first, icon / 4);
    EXPECT_LE(image.second, icon / 4 + icon - 1);

    Canvas tabBold(w, h, 0x123456);
    DrawInto(combo, tabBold, TAB_BOLD, 0);
    // Saved before the comparisons that follow, so the pictures exist even when those fail.
    plain.Save("combo_plain.png");
    tabBold.Save("combo_tabbold.png");
    auto tabBoldText = tabBold.Columns(textLeft, 0, w, h, IsDarkPixel);
    // "<tab>" moves the text by about half an icon. The 1 allows for a bold glyph starting a pixel
    // earlier.
    EXPECT_GE(tabBoldText.first, plainText.first + icon / 2 - 1);
    // Bold: the same text runs wider.
    EXPECT_GT(tabBoldText.second - tabBoldText.first, plainText.second - plainText.first + 1);

    Canvas boldTab(w, h, 0x123456);
    DrawInto(combo, boldTab, BOLD_TAB, 0);
    auto boldTabText = boldTab.Columns(textLeft, 0, w, h, IsDarkPixel);
    EXPECT_LT(boldTabText.first, plainText.first + 3);       // not indented
    // With "<b>" first the "<tab>" is no longer a tag, so its five characters are drawn and make
    // the line clearly longer.
    EXPECT_GT(boldTabText.second, tabBoldText.second + 10);  // "<tab>" shown as text

    Canvas line(w, h, 0x123456);
    DrawInto(combo, line, LINE, 0);
    EXPECT_EQ(GetThemeColor(6), line.Pixel(textLeft + 5, h / 2));
    // The separator ends half an icon before the right edge. With a width of 200 and an icon of 16
    // column 191 is still line and 193 is background.
    EXPECT_EQ(GetThemeColor(6), line.Pixel(w - icon / 2 - 1, h / 2));
    EXPECT_EQ(0xFFFFFFu, line.Pixel(w - icon / 2 + 1, h / 2));
    EXPECT_EQ(0, line.Count(textLeft, 0, w, h / 2 - 1, IsDarkPixel));

    Canvas selected(w, h, 0x123456);
    DrawInto(combo, selected, PLAIN, ODS_SELECTED);
    EXPECT_EQ(GetThemeColor(51), selected.Pixel(w - 2, 1));

    Canvas noImage(w, h, 0x123456);
    DrawInto(combo, noImage, NOIMAGE, 0);
    // The whole icon area must be background, so 255 may not fall back to some other image.
    EXPECT_EQ(0, noImage.Count(0, 0, textLeft, h, notBackground(0xFFFFFF)));

    // An exact colour match finds the fully covered pixels of a glyph. Blended edge pixels don't
    // count.
    auto hasGrey = [](COLORREF want) {
        return [want](COLORREF c) { return c == want; };
    };
    Canvas gray(w, h, 0x123456);
    DrawInto(combo, gray, GRAY, 0);
    EXPECT_GT(gray.Count(textLeft, 0, w, h, hasGrey(0x6E6E6E)), 0);
    // 0x141414 is the normal text colour, so not one pixel of it may be left in a gray item.
    EXPECT_EQ(0, gray.Count(textLeft, 0, w, h, hasGrey(0x141414)));

    // The window is disabled as well as the state passed in, so both sources agree. Disabled wins
    // over "<gray>": both items are drawn in 0x787878 and not in 0x6E6E6E.
    combo.EnableWindow(FALSE);
    for (int item : {GRAY, PLAIN}) {
        Canvas disabled(w, h, 0x123456);
        DrawInto(combo, disabled, item, ODS_DISABLED);
        EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), disabled.Pixel(w - 2, 1));
        EXPECT_GT(disabled.Count(textLeft, 0, w, h, hasGrey(0x787878)), 0) << item;
        EXPECT_EQ(0, disabled.Count(textLeft, 0, w, h, hasGrey(0x6E6E6E))) << item;
    }
}

// ---- CBitmapList

TEST_F(ComboTest, BitmapListHeightsImagesAndMarkedItem)
{
    CBitmapList list;
    // Without a marked item the value is -1, which matches no index, so the first drawing below is
    // the unmarked one.
    EXPECT_EQ(-1, list.m_nMarkedItem);
    ASSERT_TRUE(list.SubclassDlgItem(IDC_BITMAPLIST, &m_dlg));
    ASSERT_TRUE(list.SetBitmap(kIconStrip));
    EXPECT_EQ(42, list.m_ImageList.GetImageCount());
    int cx = 0, cy = 0;
    ImageList_GetIconSize(list.m_ImageList, &cx, &cy);
    EXPECT_EQ(16, cx);
    EXPECT_EQ(16, cy);
    // The row is the 16-pixel image plus 2 pixels.
    EXPECT_EQ(18, list.m_nItemHeight);
    // The list's item data is the plain image number here.
    for (int i = 0; i < 4; ++i)
        list.SetItemData(list.AddString("Kontakte"), (DWORD_PTR)i);
    // Asks the window itself, to show that the height reached Windows and is not just stored in
    // the object.
    EXPECT_EQ(18, (int)list.SendMessage(LB_GETITEMHEIGHT, 0));
    EXPECT_FALSE(list.SetBitmap(65001));
    EXPECT_EQ(42, list.m_ImageList.GetImageCount());

    const int w = 160, h = 18;
    Canvas normal(w, h, 0x123456);
    DrawInto(list, normal, 1, 0);
    // Column 17 is the last one of the icon column, row 0 its top edge. The text area starts at
    // 18.
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), normal.Pixel(17, 0));
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), normal.Pixel(w - 1, h - 1));
    auto text = normal.Columns(18, 0, w, h, IsDarkPixel);
    EXPECT_GE(text.first, 20);

    Canvas selected(w, h, 0x123456);
    DrawInto(list, selected, 1, ODS_SELECTED);
    EXPECT_EQ(GetThemeColor(51), selected.Pixel(w - 1, 0));
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), selected.Pixel(17, 0));  // the icon column stays

    // The mark is a field apart from the selection, so the item is drawn with state 0 and still
    // has to look different.
    list.m_nMarkedItem = 1;
    list.SetFont(CFont::FromHandle((HFONT)m_dlg.SendMessage(WM_GETFONT)));
    Canvas marked(w, h, 0x123456);
    DrawInto(list, marked, 1, 0);
    auto markedText = marked.Columns(18, 0, w, h, IsDarkPixel);
    // The mark may not shift the text: it begins in the same column and just runs further to the
    // right.
    EXPECT_EQ(text.first, markedText.first);
    EXPECT_GT(markedText.second, text.second + 2);  // bold and "*"
}

TEST_F(ComboTest, BitmapListAtALargeDpi)
{
    // Must come before the list is constructed, because the constructor already works out the item
    // height, as the next check shows before there is a window.
    ScopedTestDpi dpi(144);
    CBitmapList list;
    EXPECT_EQ(27, list.m_nItemHeight);
    ASSERT_TRUE(list.SubclassDlgItem(IDC_BITMAPLIST, &m_dlg));
    ASSERT_TRUE(list.SetBitmap(kIconStrip));
    int cx = 0, cy = 0;
    ImageList_GetIconSize(list.m_ImageList, &cx, &cy);
    // All measures grow by 144 / 96 = 1.5: the image from 16 to 24, the row from 18 to 27 and the
    // earliest text column from 20 to 30.
    EXPECT_EQ(24, cx);
    EXPECT_EQ(24, cy);
    EXPECT_EQ(42, list.m_ImageList.GetImageCount());
    list.SetItemData(list.AddString("Kontakte"), 0);
    EXPECT_EQ(27, (int)list.SendMessage(LB_GETITEMHEIGHT, 0));
    Canvas canvas(160, 27, 0x123456);
    DrawInto(list, canvas, 0, 0);
    EXPECT_GE(canvas.Columns(27, 0, 160, 27, IsDarkPixel).first, 30);
    // Column 26 is the last one of the icon column, which is as wide as the row is high.
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), canvas.Pixel(26, 0));
}

TEST_F(ComboTest, ScreenshotOfTheDrawnControls)
{
    CAutoComboBox autoCombo;
    CBitmapCombo combo;
    CBitmapList list;
    ASSERT_TRUE(autoCombo.SubclassDlgItem(IDC_AUTO, &m_dlg));
    ASSERT_TRUE(combo.SubclassDlgItem(IDC_BITMAPCOMBO, &m_dlg));
    ASSERT_TRUE(list.SubclassDlgItem(IDC_BITMAPLIST, &m_dlg));
    combo.SetBitmap(kIconStrip);
    list.SetBitmap(kIconStrip);
    const char* items[] = {"Kontakt", "<tab><b>Gruppe", "<line>", "<gray>Archiv", "<b>Favoriten"};
    for (int i = 0; i < 5; ++i) {
        // The low byte picks the image, so item 2 has 2 * 256 + 5 = 517 and shows image 5. The
        // combo gets the raw tags and parses them when drawing.
        combo.SetItemData(combo.AddString(items[i]), (DWORD_PTR)(i * 256 + i + 3));
        // The list gets its text with the tags already taken out, and the image number without a
        // higher part.
        list.SetItemData(list.AddString(ParseComboItemMarkup(items[i]).m_Text), (DWORD_PTR)(i + 3));
    }
    combo.SetCurSel(1);
    list.SetCurSel(0);
    list.m_nMarkedItem = 2;
    autoCombo.AddUniqueString("Hamburg");
    autoCombo.SetWindowText("Hamburg");
    EXPECT_TRUE(SaveWindowShot(m_dlg.m_hWnd, "combos.png"));
    combo.ShowDropDown(TRUE);
    // The dropped list is a window of its own that isn't clipped to the dialog, so the whole
    // desktop is captured.
    EXPECT_TRUE(SaveWindowShot(::GetDesktopWindow(), "combos_dropped.png"));
    combo.ShowDropDown(FALSE);
}

// ---- converters

TEST_F(ComboTest, ConvertersMakeSelfDeletingKitControls)
{
    CMarkupItem comboItem = MarkupItem(IDC_BITMAPCOMBO, MK_BITMAPCOMBO);
    // The converter returns a general window pointer. The dynamic_cast proves the real class and
    // gives null for a wrong one, which the next line catches.
    auto* combo = dynamic_cast<CBitmapCombo*>(ConvertBitmapCombo(comboItem));
    ASSERT_NE(combo, nullptr);
    // The permanent map must lead from the handle to this very object, otherwise later messages
    // would not reach it.
    EXPECT_EQ(combo, CWnd::FromHandlePermanent(Item(IDC_BITMAPCOMBO)));
    EXPECT_TRUE(combo->m_bAutoDelete);
    EXPECT_EQ(42, combo->m_ImageList.GetImageCount());
    EXPECT_EQ(combo->m_nItemHeight, combo->GetItemHeight(0));

    CMarkupItem listItem = MarkupItem(IDC_BITMAPLIST, MK_BITMAPLIST);
    auto* list = dynamic_cast<CBitmapList*>(ConvertBitmapList(listItem));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->m_bAutoDelete);
    EXPECT_EQ(42, list->m_ImageList.GetImageCount());

    CMarkupItem groupItem = MarkupItem(IDC_GROUP, MK_GROUP);
    // The tag is filled in by hand for this item, as the converter is called without the engine.
    groupItem.m_Tag = "<group>";
    auto* group = dynamic_cast<CNewGroupList*>(ConvertGroupList(groupItem));
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->m_bAutoDelete);
    // The template made this an ordinary push-button, so the converter has to change the type. The
    // caption keeps its tag.
    EXPECT_EQ((DWORD)BS_OWNERDRAW, group->GetStyle() & 0xF);
    EXPECT_EQ(CString("<group>"), group->GetWindowText());

    // A window that already has an object is not taken over.
    CMarkupItem again = MarkupItem(IDC_BITMAPCOMBO, MK_BITMAPCOMBO);
    // A second object on the same window is refused with null, and the first one stays in charge.
    EXPECT_EQ(nullptr, ConvertBitmapCombo(again));
    EXPECT_EQ(combo, CWnd::FromHandlePermanent(Item(IDC_BITMAPCOMBO)));

    // The objects go with their windows.
    m_dlg.DestroyWindow();
    // Uses the handle stored in the item, since the control can't be looked up by id once the
    // dialog is gone.
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(comboItem.m_hWnd));
}

TEST_F(ComboTest, TheEngineConvertsOwnerDrawnListsAndCombosOnlyWhenAsked)
{
    {
        // First run with the options as Reset leaves them: combos and lists are not converted, and
        // their windows have no permanent object.
        CMarkupOptions options;
        options.Reset();
        ASSERT_TRUE(ApplyDialogMarkup(&m_dlg, &options));
        EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(Item(IDC_BITMAPCOMBO)));
        EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(Item(IDC_BITMAPLIST)));
        // "<group>" does not wait for a flag.
        EXPECT_NE(nullptr, dynamic_cast<CNewGroupList*>(CWnd::FromHandlePermanent(Item(IDC_GROUP))));
    }
    // Controls stay converted once they are, so the second run needs a new dialog from the same
    // template.
    ASSERT_TRUE(m_dlg.DestroyWindow());
    ASSERT_TRUE(m_dlg.CreateIndirect(m_template.Get(), nullptr));
    CMarkupOptions options;
    options.Reset();
    // Both flags have to be set before ApplyDialogMarkup, which does the converting during the
    // call.
    options.m_bConvertCombos = TRUE;
    options.m_bConvertLists = TRUE;
    ASSERT_TRUE(ApplyDialogMarkup(&m_dlg, &options));
    auto* combo = dynamic_cast<CBitmapCombo*>(CWnd::FromHandlePermanent(Item(IDC_BITMAPCOMBO)));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(42, combo->m_ImageList.GetImageCount());
    EXPECT_EQ(combo->m_nItemHeight, combo->GetItemHeight(0));
    LOGFONT font;
    // Measures the UI font the way the engine's row height is expected to follow from it. The font
    // has to be selected into the DC before the metrics are read.
    GetPointFontLogFont(&font, 90, GetUIFontName());
    CFont f;
    f.CreateFontIndirect(&font);
    CClientDC dc(&m_dlg);
    CDCSelect sel(&dc, &f);
    TEXTMETRICA tm;
    dc.GetTextMetrics(&tm);
    // The selection field keeps the row height the engine gave it (read
    // back as the system reports a field set to it).
    HWND probe = ::GetDlgItem(m_dlg.m_hWnd, IDC_AUTO);
    ::SendMessageA(probe, CB_SETITEMHEIGHT, (WPARAM)-1, ::GetSystemMetrics(SM_CYEDGE) + tm.tmHeight * 4 / 3);
    // Index -1 stands for the selection field. The height is four thirds of the text plus an edge,
    // so a text height of 15 gives 20 plus SM_CYEDGE. Both sides are read back from the system, so
    // an adjustment it makes affects them alike.
    EXPECT_EQ((int)::SendMessageA(probe, CB_GETITEMHEIGHT, (WPARAM)-1, 0), combo->GetItemHeight(-1));
    // Neither list has a tag in its caption, so the flag together with the owner-drawn style
    // decides the conversion.
    for (int id : {IDC_BITMAPLIST, IDC_PLAINLIST}) {
        auto* list = dynamic_cast<CBitmapList*>(CWnd::FromHandlePermanent(Item(id)));
        ASSERT_NE(list, nullptr) << id;
        EXPECT_EQ(42, list->m_ImageList.GetImageCount());
        EXPECT_EQ(18, (int)list->SendMessage(LB_GETITEMHEIGHT, 0));
    }
    auto* group = dynamic_cast<CNewGroupList*>(CWnd::FromHandlePermanent(Item(IDC_GROUP)));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ((DWORD)BS_OWNERDRAW, group->GetStyle() & 0xF);
    // This combo isn't owner-drawn, so it stays a plain window even with the flag set. That is
    // also why it could serve as the probe above.
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(Item(IDC_AUTO)));
}

}  // namespace
