// The medium dialogs: the sheet options with the catalogue, the label
// design with its font box, the Dymo and the envelope options and the
// envelope format; and CDruckMedium's calls, which change the medium only
// on OK.
#include <gtest/gtest.h>

#include <string>

#include "base/xfont.h"
#include "print/druckmedium.h"
#include "print/mediumdlgs.h"
#include "tests/ui/kittest.h"
#include "tests/ui/modal_driver.h"
#include "ui/cmdbar/metromenu.h"
#include "ui/core/theme.h"
#include "ui/lists/newlistctrl2.h"

#include <commctrl.h>

namespace {

using kittest::PumpMessages;

// The driver finds each dialog by its exact caption, so these must match the dialogs' titles. The
// Dymo options share the caption of the sheet options. The umlauts are single Windows-1252 bytes,
// as the ANSI window calls expect under that code page.
const char kSheetCaption[] = "Etiketten";
const char kCatalogueCaption[] = "Standardetikett w\xe4hlen";
const char kDesignCaption[] = "Etikett";
const char kEnvelopeCaption[] = "Umschl\xe4ge";
const char kChooseCaption[] = "Umschlag w\xe4hlen";

std::string Text(HWND wnd)
{
    char buffer[512] = "";
    ::GetWindowTextA(wnd, buffer, sizeof buffer);
    return buffer;
}

// Reads the control's own style bit. IsWindowVisible would also ask whether the parent is visible,
// and so could report a shown control as hidden in a dialog that is not on screen itself.
bool IsShown(HWND wnd)
{
    return (::GetWindowLongA(wnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

// The texts of a print document, each followed by "|".
std::string TextsOf(const CPrintDocument& doc)
{
    std::string all;
    for (int i = 0; i < doc.GetItemCount(); ++i)
        if (doc.GetItem(i).m_nKind == kItemText)
            all += std::string(doc.GetItem(i).m_strText) + "|";
    return all;
}

// All six slots in order: the box or the margins first, then the grid or the size. One string
// compares the whole geometry of a medium at once.
std::string Layout(const CDruckMedium& m)
{
    std::string s;
    for (int i = 0; i < 6; ++i)
        s += (i ? "," : "") + std::to_string(m.m_nLayout[i]);
    return s;
}

// The links' menus answer with the item the test sets.
int g_menuAnswer = -1;
int g_menuShown = 0;
// Stands in for the popup menu, which would otherwise wait for a user. A negative answer acts as a
// menu closed without a choice: it returns false and leaves chosen untouched. The call is counted
// either way.
bool AnswerMenu(CMyPopupMenu&, CWnd*, int, int, int& chosen)
{
    ++g_menuShown;
    if (g_menuAnswer < 0)
        return false;
    chosen = g_menuAnswer;
    return true;
}

// An edit typed into and left, as from another thread of the test.
void TypeAndLeave(HWND dialog, UINT id, const char* text)
{
    // WM_SETTEXT moves no focus, so the EN_KILLFOCUS that makes the dialog take the text over is
    // sent by hand. Both messages are sent, not posted: on return the dialog has handled them, and
    // the caller can read the result. The timeout of 60 seconds keeps a stuck dialog from blocking
    // the test for good.
    HWND edit = ::GetDlgItem(dialog, id);
    ::SendMessageTimeoutA(edit, WM_SETTEXT, 0, (LPARAM)text, SMTO_NORMAL, 60000, nullptr);
    ::SendMessageTimeoutA(dialog, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), (LPARAM)edit, SMTO_NORMAL, 60000,
                          nullptr);
}

// Posted, because the handler may open a menu or another modal dialog. A sent click would return
// only after that had closed, and the driver could not operate it in the meantime.
void Click(HWND dialog, UINT id)
{
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(dialog, id));
}

// The list row whose item data is value; -1 when none.
int RowOfData(HWND list, LPARAM value)
{
    // The list sorts its rows, so a test cannot rely on a fixed row for a sheet or a field; the
    // item data identifies it instead.
    const int rows = (int)::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
    for (int row = 0; row < rows; ++row) {
        LVITEMA item = {};
        item.mask = LVIF_PARAM;
        item.iItem = row;
        ::SendMessageA(list, LVM_GETITEMA, 0, (LPARAM)&item);
        if (item.lParam == value)
            return row;
    }
    return -1;
}

void SelectRow(HWND list, int row)
{
    LVITEMA item = {};
    // stateMask names the bits that may change and state gives their new values, so other state
    // bits of the row, such as its check box, are kept.
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageA(list, LVM_SETITEMSTATE, row, (LPARAM)&item);
}

class MediumDialogsTest : public ::testing::Test {
protected:
    // The menu hook and its two globals are shared by the tests in this file. They are set afresh
    // here, so that neither an answer nor a count is left over from the test before.
    void SetUp() override
    {
        ResetThemeTables();
        ApplyApplicationTheme(0);
        SetMediumMenuHook(&AnswerMenu);
        g_menuAnswer = -1;
        g_menuShown = 0;
    }
    void TearDown() override
    {
        SetMediumMenuHook(nullptr);
        ResetThemeTables();
    }
};

// ---- sheet options and catalogue -----------------------------------------

TEST_F(MediumDialogsTest, SheetEditsAreTakenWhenLeftWithAGridOfAtLeastOneCell)
{
    CDruckMedium medium;
    medium.SetMedium(CDruckMedium::kSheetLabels);
    // The dialog edits the medium it is given directly, which is why the test can read each
    // accepted value from medium without pressing OK. The medium therefore has to outlive the
    // dialog.
    CEtikettenOptionDlg dlg(medium, nullptr);
    ASSERT_TRUE(dlg.Create(IDD_ETIKETTEN_OPTION, nullptr));
    HWND wnd = dlg.m_hWnd;
    EXPECT_EQ("<link>Manuell einstellen...</link>", Text(::GetDlgItem(wnd, IDC_MEDIUM_SHEET_TITLE)));
    EXPECT_EQ("3", Text(::GetDlgItem(wnd, IDC_MEDIUM_COLUMNS)));
    EXPECT_EQ("5 mm", Text(::GetDlgItem(wnd, IDC_MEDIUM_BOX1)));
    EXPECT_EQ(-1, dlg.m_SheetPreview.m_nSelected);
    EXPECT_FALSE(dlg.m_SheetPreview.m_bSelectable);
    // The label preview's page is one cell in tenths of a millimetre: the default 3 x 8 grid with
    // 5 mm above and below gives 700 x 358.
    EXPECT_EQ(700, dlg.m_Document.m_rcPage.right);
    EXPECT_EQ(358, dlg.m_Document.m_rcPage.bottom);

    // The cases build on each other in this order, as each edit keeps what the earlier ones left.
    // A count of 0, a negative one and a word all end as 1. The width is 2100 / 1, then 2100 / 2 =
    // 1050, and with a left margin of 10 mm (2100 - 100) / 2 = 1000.
    const struct {
        UINT edit;
        const char* typed;
        const char* shown;
        int columns, rows;
        long cellWidth;
    } cases[] = {
        {IDC_MEDIUM_COLUMNS, "0", "1", 1, 8, 2100},
        {IDC_MEDIUM_COLUMNS, "viele", "1", 1, 8, 2100},
        {IDC_MEDIUM_COLUMNS, "2", "2", 2, 8, 1050},
        {IDC_MEDIUM_ROWS, "-3", "1", 2, 1, 1050},
        {IDC_MEDIUM_BOX0, "10 mm", "10 mm", 2, 1, 1000},
    };
    for (const auto& c : cases) {
        TypeAndLeave(wnd, c.edit, c.typed);
        EXPECT_EQ(c.shown, Text(::GetDlgItem(wnd, c.edit))) << c.typed;
        EXPECT_EQ(c.columns, medium.m_nLayout[CDruckMedium::layoutColumns]) << c.typed;
        EXPECT_EQ(c.rows, medium.m_nLayout[CDruckMedium::layoutRows]) << c.typed;
        EXPECT_EQ(c.columns, dlg.m_SheetPreview.m_nColumns) << c.typed;
        EXPECT_EQ(c.rows, dlg.m_SheetPreview.m_nRows) << c.typed;
        EXPECT_EQ(c.cellWidth, dlg.m_Document.m_rcPage.right) << c.typed;
    }
    dlg.DestroyWindow();
}

TEST_F(MediumDialogsTest, TheCatalogueShowsThePresetSheetAndComputesItsMargins)
{
    // Margins are what the labels leave over, halved and cut to whole millimetres. Herma 4472 has
    // 2 x 2 labels of 78.7 x 139.7 mm: (2100 - 2 x 787) / 2 = 263 tenths gives 26, and (2970 - 2 x
    // 1397) / 2 = 88 gives 8.
    const struct {
        int maker, preset, rows;
        int result[6];
    } cases[] = {
        {IDS_MAKER_HERMA, 40, 16, {26, 8, 26, 8, 2, 2}},  // Herma 4472
        {IDS_MAKER_AVERY, 8, 33, {0, 0, 0, 0, 2, 4}},     // Avery/Zweckform 3427
        {IDS_MAKER_HERMA, 0, 16, {0, 0, 0, 0, 0, 0}},     // nothing chosen: OK does nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        CSelectEtikettenDlg dlg(c.maker, nullptr);
        // Set before Create, so that the dialog can select the sheet's row while it builds its
        // list.
        dlg.m_nSheet = c.preset;
        ASSERT_TRUE(dlg.Create(IDD_SELECT_ETIKETTEN, nullptr));
        PumpMessages();
        HWND list = ::GetDlgItem(dlg.m_hWnd, IDC_MEDIUM_LIST);
        EXPECT_EQ(c.rows, ::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
        EXPECT_EQ(c.preset, dlg.GetSelectedSheet());
        EXPECT_EQ(c.preset != 0, ::IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, IDOK)) != FALSE);
        // The command goes to the dialog itself, so it arrives even while the OK button is
        // disabled. That is how the case without a selection reaches the handler, which has to
        // leave the result at zero.
        dlg.SendMessage(WM_COMMAND, IDOK, 0);
        // The result lives in the dialog object, not in its window, and can be read after OK has
        // closed the window.
        const int got[6] = {dlg.m_Result.left, dlg.m_Result.top, dlg.m_Result.right, dlg.m_Result.bottom,
                            dlg.m_Result.columns, dlg.m_Result.rows};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(c.result[i], got[i]) << i;
        if (::IsWindow(dlg.m_hWnd))
            dlg.DestroyWindow();
    }
    // Rows are sorted by article, each with its maker, article, count and size.
    CSelectEtikettenDlg dlg(IDS_MAKER_HERMA, nullptr);
    ASSERT_TRUE(dlg.Create(IDD_SELECT_ETIKETTEN, nullptr));
    // The permanent map holds only objects attached to a window, so this finds the dialog's own
    // list object and no temporary wrapper. The cast then proves its class before GetCellText is
    // used.
    auto* list = dynamic_cast<CNewListCtrl2*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg.m_hWnd, IDC_MEDIUM_LIST)));
    ASSERT_NE(nullptr, list);
    EXPECT_EQ("Herma", std::string(list->GetCellText(0, 0)));
    EXPECT_EQ("4265", std::string(list->GetCellText(0, 1)));
    EXPECT_EQ("3 x 6", std::string(list->GetCellText(0, 2)));
    EXPECT_EQ(" (63.5 x 46.6 mm)", std::string(list->GetCellText(0, 3)));
    // Row 15 is the last of the 16 Herma rows, so together with row 0 this checks both ends of the
    // sort order.
    EXPECT_EQ("8644", std::string(list->GetCellText(15, 1)));
    dlg.DestroyWindow();
}

// The user's path: the title link's menu, a sheet picked in the catalogue,
// and the options dialog showing it; OK hands it to the medium.
TEST_F(MediumDialogsTest, TheCatalogueSetsTheSheetsSizesAndTitle)
{
    CDruckMedium medium;
    medium.SetMedium(CDruckMedium::kSheetLabels);
    g_menuAnswer = IDS_MAKER_HERMA;
    // Filled by the driver's callback while the dialog is open and compared only after Join, so
    // the two threads do not touch them at the same time.
    std::string title, columns, left, catalogueRowCount;
    bool catalogueFound = false;
    // The driver has to exist before EditSettings is called: that call runs the modal loop and
    // returns only when something closes the dialog, which is the callback's task.
    ModalDriver driver(
        kSheetCaption, [&](HWND wnd) {
            ModalDriver::Sync(wnd);
            ModalDriver::Screenshot(wnd, "sheet_options.png");
            Click(wnd, IDC_MEDIUM_SHEET_TITLE);
            // The catalogue is looked up among the windows of the options dialog's thread, as it
            // opens there some time after the posted click.
            HWND catalogue = ModalDriver::WaitForWindow(::GetWindowThreadProcessId(wnd, nullptr), kCatalogueCaption);
            catalogueFound = catalogue != nullptr;
            if (catalogue) {
                ModalDriver::Sync(catalogue);
                HWND list = ::GetDlgItem(catalogue, IDC_MEDIUM_LIST);
                // 49 is the catalogue number kept as item data, here Herma 4267, and not a row
                // index.
                SelectRow(list, RowOfData(list, 49));
                ModalDriver::Sync(catalogue);
                ModalDriver::Screenshot(catalogue, "sheet_catalogue.png");
                ::PostMessageA(catalogue, WM_COMMAND, IDOK, 0);
                // The options dialog takes the sheet over only once the catalogue has ended. A
                // modal dialog may be hidden before it is destroyed, so either state ends the
                // wait; reading the title earlier could still find the old text.
                while (::IsWindow(catalogue) && ::IsWindowVisible(catalogue))
                    ::Sleep(20);
            }
            ModalDriver::Sync(wnd);
            title = ModalDriver::Text(::GetDlgItem(wnd, IDC_MEDIUM_SHEET_TITLE));
            columns = ModalDriver::Text(::GetDlgItem(wnd, IDC_MEDIUM_COLUMNS));
            left = ModalDriver::Text(::GetDlgItem(wnd, IDC_MEDIUM_BOX0));
            ModalDriver::Screenshot(wnd, "sheet_options_herma.png");
            ::PostMessageA(wnd, WM_COMMAND, IDOK, 0);
        },
        30000);
    EXPECT_TRUE(medium.EditSettings(nullptr));
    driver.Join();
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_TRUE(catalogueFound);
    EXPECT_EQ(1, g_menuShown);
    EXPECT_EQ("<link>Herma 4267  - 99.1 x 33.8 mm</link>", title);
    EXPECT_EQ("2", columns);
    EXPECT_EQ("5 mm", left);  // (2100 - 2 x 991) / 2 = 59 tenths
    EXPECT_EQ(49, medium.m_nSubType);
    // The top margin follows the same sum as the left one: (2970 - 8 x 338) / 2 = 133 tenths, cut
    // to 13 mm.
    EXPECT_EQ("5,13,5,13,2,8", Layout(medium));
}

// Cancel leaves the medium as it was, even after edits that the dialog
// took over when they lost the focus.
TEST_F(MediumDialogsTest, CancelChangesNoMedium)
{
    // One case for each kind of medium that has an options dialog. The typed texts are already in
    // the form the dialog shows, so the edit must read the same after it is left.
    const struct {
        int type;
        const char* caption;
        UINT edit;
        const char* typed;
        const char* shot;
    } cases[] = {
        {CDruckMedium::kSheetLabels, kSheetCaption, IDC_MEDIUM_COLUMNS, "5", nullptr},
        {CDruckMedium::kEnvelope, kEnvelopeCaption, IDC_MEDIUM_BOX0, "33 mm", "envelope_options.png"},
        {CDruckMedium::kDymo, kSheetCaption, IDC_MEDIUM_BOX0, "9 mm", "dymo_options.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        CDruckMedium medium;
        medium.SetMedium(c.type);
        const std::string before = Layout(medium);
        std::string after;
        ModalDriver driver(c.caption, [&](HWND wnd) {
            ModalDriver::Sync(wnd);
            if (c.shot)
                ModalDriver::Screenshot(wnd, c.shot);
            TypeAndLeave(wnd, c.edit, c.typed);
            // Read before Cancel is posted. It proves that the dialog really accepted the edit;
            // without that, an unchanged medium would say nothing about Cancel.
            after = ModalDriver::Text(::GetDlgItem(wnd, c.edit));
            ::PostMessageA(wnd, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_FALSE(medium.EditSettings(nullptr));
        driver.Join();
        EXPECT_FALSE(driver.TimedOut());
        EXPECT_EQ(c.typed, after) << "taken by the dialog";
        EXPECT_EQ(before, Layout(medium));
    }
    CDruckMedium other;
    // A type without an options dialog returns false at once. No driver runs here, so a dialog
    // opened by this call would have nobody to close it.
    other.m_nType = 5;
    EXPECT_FALSE(other.EditSettings(nullptr));
}

// ---- label design --------------------------------------------------------

class DesignDialogTest : public MediumDialogsTest {
protected:
    void Open()
    {
        // The size is in tenths of a millimetre and has to be in place before Create, which
        // already draws the preview and writes the size line from it.
        m_dlg.m_Design.width = 700;
        m_dlg.m_Design.height = 358;
        ASSERT_TRUE(m_dlg.Create(IDD_ETIKETT_DESIGN, nullptr));
    }
    void TearDown() override
    {
        // The window goes first, while the theme tables and the menu hook are still in place; the
        // base class resets both afterwards. The test on m_hWnd covers a dialog that was not
        // created.
        if (m_dlg.m_hWnd)
            m_dlg.DestroyWindow();
        MediumDialogsTest::TearDown();
    }
    HWND Item(UINT id) { return ::GetDlgItem(m_dlg.m_hWnd, id); }
    // Built with the fixture but without a window, so a test can fill m_Design before it calls
    // Open.
    CEtikettDesignDlg m_dlg{nullptr};
};

TEST_F(DesignDialogTest, UntickingAFieldRemovesItsLineFromThePreviewAtOnce)
{
    Open();
    EXPECT_EQ("Firma\nAnrede\nName\nStrasse\nStadt\nLand|", TextsOf(m_dlg.m_Document));
    HWND list = Item(IDC_MEDIUM_LIST);
    ASSERT_EQ(19, ::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    const int nameRow = RowOfData(list, 4);
    ASSERT_GE(nameRow, 0);
    // Changes the check box through the control, as a click would, so the dialog learns of it by
    // the list's notification and not by a direct call.
    ListView_SetCheckState(list, nameRow, FALSE);
    PumpMessages();
    EXPECT_EQ(0, m_dlg.m_Design.fields[4]);
    EXPECT_EQ("Firma\nAnrede\nStrasse\nStadt\nLand|", TextsOf(m_dlg.m_Document));
    // Ticked last but printed first: the lines follow the order of the fields, not the order in
    // which they were chosen.
    ListView_SetCheckState(list, RowOfData(list, 0), TRUE);
    PumpMessages();
    EXPECT_EQ("Nummer\nFirma\nAnrede\nStrasse\nStadt\nLand|", TextsOf(m_dlg.m_Document));
    // The height of 358 tenths is shown as 35, cut and not rounded.
    EXPECT_EQ("Etikettengr\xf6sse: 70 x 35 mm", Text(Item(IDC_MEDIUM_SIZE_LINE)));
}

TEST_F(DesignDialogTest, TheSenderLineAndItsFieldsFollowTheCheckBox)
{
    m_dlg.m_Design.sender = "Muster, Weg 1";
    Open();
    for (UINT id : {IDC_MEDIUM_SENDER, IDC_MEDIUM_SIZE_COMBO, IDC_MEDIUM_SENDER_SIZE_TEXT})
        EXPECT_FALSE(::IsWindowEnabled(Item(id))) << id;
    // The sender text stays in the design while the box is off; it is only left out of the
    // preview.
    EXPECT_EQ(std::string::npos, TextsOf(m_dlg.m_Document).find("Muster"));
    ::SendMessageA(Item(IDC_MEDIUM_PRINT_SENDER), BM_CLICK, 0, 0);
    PumpMessages();
    EXPECT_EQ(1, m_dlg.m_Design.printSender);
    for (UINT id : {IDC_MEDIUM_SENDER, IDC_MEDIUM_SIZE_COMBO, IDC_MEDIUM_SENDER_SIZE_TEXT})
        EXPECT_TRUE(::IsWindowEnabled(Item(id))) << id;
    // Position 0 means that the sender is the first text item, and the bar that it is an item
    // separate from the address.
    EXPECT_EQ(0u, TextsOf(m_dlg.m_Document).find("Muster, Weg 1|"));
}

TEST_F(DesignDialogTest, TheBoxesOfferTheSizesAndTheInstalledFacesWithoutVerticalOnes)
{
    m_dlg.m_Design.fontSize = 14;
    Open();
    for (UINT id : {IDC_MEDIUM_SIZE_COMBO, IDC_MEDIUM_FONT_SIZE}) {
        HWND combo = Item(id);
        // Asserted, because index 16 below is the last of exactly 17 entries.
        ASSERT_EQ(17, ::SendMessageA(combo, CB_GETCOUNT, 0, 0));
        char first[16] = "", last[16] = "";
        ::SendMessageA(combo, CB_GETLBTEXT, 0, (LPARAM)first);
        ::SendMessageA(combo, CB_GETLBTEXT, 16, (LPARAM)last);
        EXPECT_EQ("6", std::string(first));
        EXPECT_EQ("36", std::string(last));
    }
    char chosen[16] = "";
    ::SendMessageA(Item(IDC_MEDIUM_FONT_SIZE), CB_GETLBTEXT,
                   ::SendMessageA(Item(IDC_MEDIUM_FONT_SIZE), CB_GETCURSEL, 0, 0), (LPARAM)chosen);
    EXPECT_EQ("14", std::string(chosen));

    HWND faces = Item(IDC_MEDIUM_FONT_FACE);
    EXPECT_EQ(&m_dlg.m_FontBox, CWnd::FromHandlePermanent(faces));
    const int count = (int)::SendMessageA(faces, CB_GETCOUNT, 0, 0);
    EXPECT_GT(count, 0);
    // Windows lists the faces for vertical writing under names that begin with '@'. The loop
    // checks the installed fonts of the machine at hand, and the AddFace call below covers the
    // rule even where no such font exists.
    for (int i = 0; i < count; ++i) {
        char face[LF_FACESIZE] = "";
        ::SendMessageA(faces, CB_GETLBTEXT, i, (LPARAM)face);
        EXPECT_NE('@', face[0]) << face;
    }
    EXPECT_FALSE(m_dlg.m_FontBox.AddFace("@Vertical Face"));
    EXPECT_EQ(count, ::SendMessageA(faces, CB_GETCOUNT, 0, 0));
    TEXTMETRICA tm = {};
    GetFontTextMetrics(&tm, 90, GetUIFontName());
    // The multiplication comes before the integer division: a text height of 16 gives 64 / 3 = 21,
    // whereas 4 / 3 taken first would leave it at 16.
    EXPECT_EQ(::GetSystemMetrics(SM_CYEDGE) + 4 * tm.tmHeight / 3, m_dlg.m_FontBox.m_nFontItemHeight);
}

// EditDesign copies the design in and, only on OK, back.
TEST_F(MediumDialogsTest, TheDesignReachesTheMediumOnlyOnOk)
{
    for (UINT end : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(end);
        CDruckMedium medium;
        medium.SetMedium(CDruckMedium::kSheetLabels);
        // Both fields are set by hand to have a known start. Only field 4 is unticked in the
        // dialog; field 5 shows that the others come back unchanged.
        medium.m_nFields[4] = 1;
        medium.m_nFields[5] = 1;
        std::string texts;
        ModalDriver driver(kDesignCaption, [&](HWND wnd) {
            ModalDriver::Sync(wnd);
            HWND list = ::GetDlgItem(wnd, IDC_MEDIUM_LIST);
            ListView_SetCheckState(list, RowOfData(list, 4), FALSE);
            ModalDriver::Sync(wnd);
            if (end == IDOK)
                ModalDriver::Screenshot(wnd, "label_design.png");
            ::PostMessageA(wnd, WM_COMMAND, end, 0);
        });
        EXPECT_EQ(end == IDOK, medium.EditDesign(nullptr, 700, 358));
        driver.Join();
        EXPECT_FALSE(driver.TimedOut());
        EXPECT_EQ(end == IDOK ? 0 : 1, medium.m_nFields[4]);
        EXPECT_EQ(1, medium.m_nFields[5]);
        EXPECT_EQ(CDruckMedium::kSheetLabels, medium.m_nType);
        // The cell size handed to EditDesign serves the dialog alone; the sheet's margins and grid
        // stay at their defaults after either ending.
        EXPECT_EQ("0,5,0,5,3,8", Layout(medium));
    }
}

// ---- Dymo ----------------------------------------------------------------

TEST_F(MediumDialogsTest, ADymoTypeFromTheMenuSetsTheLabelAndLocksItsEdits)
{
    CDruckMedium medium;
    medium.SetMedium(CDruckMedium::kDymo);
    CDymoOptionDlg dlg(medium, nullptr);
    ASSERT_TRUE(dlg.Create(IDD_DYMO_OPTION, nullptr));
    HWND wnd = dlg.m_hWnd;
    EXPECT_EQ("<link>Dymo 99012</link> - 89 x 36 mm", Text(::GetDlgItem(wnd, IDC_MEDIUM_DYMO_TYPE)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(wnd, IDC_MEDIUM_WIDTH)));
    // The order matters: the manual type has no size of its own, so its case expects the values
    // that type 3 has just set, now with the edits unlocked.
    const struct {
        int type;
        const char* link;
        const char* layout;
        bool editable;
    } cases[] = {
        {3, "<link>Dymo 99014</link> - 101 x 54 mm", "6,5,6,5,101,54", false},
        {0, "<link>Manuell einstellen...</link>", "6,5,6,5,101,54", true},
    };
    for (const auto& c : cases) {
        // The hook answers while the click is being handled, so the message can be sent here and
        // the result read straight after it.
        g_menuAnswer = c.type;
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MEDIUM_DYMO_TYPE, BN_CLICKED), 0);
        EXPECT_EQ(c.type, medium.m_nSubType);
        EXPECT_EQ(c.link, Text(::GetDlgItem(wnd, IDC_MEDIUM_DYMO_TYPE)));
        EXPECT_EQ(c.layout, Layout(medium));
        for (UINT id : {IDC_MEDIUM_WIDTH, IDC_MEDIUM_HEIGHT, IDC_MEDIUM_BOX0, IDC_MEDIUM_BOX3})
            EXPECT_EQ(c.editable, ::IsWindowEnabled(::GetDlgItem(wnd, id)) != FALSE) << c.type << " " << id;
        EXPECT_EQ(1010, dlg.m_Document.m_rcPage.right);
        EXPECT_EQ(540, dlg.m_Document.m_rcPage.bottom);
    }
    // The width can be typed because the last case left the dialog on the manual type.
    TypeAndLeave(wnd, IDC_MEDIUM_WIDTH, "0");
    EXPECT_EQ("1 mm", Text(::GetDlgItem(wnd, IDC_MEDIUM_WIDTH))) << "a label is at least 1 mm";
    dlg.DestroyWindow();
}

// ---- envelopes -----------------------------------------------------------

TEST_F(MediumDialogsTest, TheAddressPositionShowsItsFieldsAndSetsTheDefaultBox)
{
    CDruckMedium medium;
    medium.SetMedium(CDruckMedium::kEnvelope);
    // The left-hand default box of the 220 x 110 mm envelope. It is written before the dialog
    // exists, since the dialog works out its position from the box when it opens.
    const int left[4] = {20, 50, 80, 45};
    for (int i = 0; i < 4; ++i)
        medium.m_nLayout[i] = left[i];
    CUmschlagOptionDlg dlg(medium, nullptr);
    ASSERT_TRUE(dlg.Create(IDD_UMSCHLAG_OPTION, nullptr));
    HWND wnd = dlg.m_hWnd;
    HWND combo = ::GetDlgItem(wnd, IDC_MEDIUM_SIZE_COMBO);
    EXPECT_EQ(kAddressLeft, dlg.m_nPosition);
    EXPECT_EQ(3, ::SendMessageA(combo, CB_GETCOUNT, 0, 0));
    EXPECT_EQ(0, ::SendMessageA(combo, CB_GETCURSEL, 0, 0));
    EXPECT_EQ("<link>DIN lang - 220 x 110 mm</link>", Text(::GetDlgItem(wnd, IDC_MEDIUM_ENVELOPE_LINK)));
    // The address sample is as wide as the box: 80 mm are 800 tenths.
    EXPECT_EQ(800, dlg.m_AddressDocument.m_rcPage.right);

    // Choosing the manual position only brings up the fields and keeps the box, so its layout
    // equals that of the case before. The right-hand box then moves x to 220 - 80 - 20 = 120.
    const struct {
        int choice;
        bool fields;
        const char* layout;
    } cases[] = {
        {kAddressLeft, false, "20,50,80,45,220,110"},
        {kAddressManual, true, "20,50,80,45,220,110"},
        {kAddressRight, false, "120,50,80,45,220,110"},
    };
    for (const auto& c : cases) {
        ::SendMessageA(combo, CB_SETCURSEL, c.choice, 0);
        // CB_SETCURSEL changes the selection without notifying the parent, so the CBN_SELCHANGE of
        // a real choice is sent separately.
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MEDIUM_SIZE_COMBO, CBN_SELCHANGE), (LPARAM)combo);
        EXPECT_EQ(c.layout, Layout(medium)) << c.choice;
        for (UINT id : {IDC_MEDIUM_BOX0, IDC_MEDIUM_HEIGHT, IDC_MEDIUM_HINT, IDC_MEDIUM_POSITION_PICTURE})
            EXPECT_EQ(c.fields, IsShown(::GetDlgItem(wnd, id))) << c.choice << " " << id;
    }
    dlg.DestroyWindow();
}

// A box edit left is taken clamped to the envelope, shown again with the
// fields it moved, and the address sample takes the box's new width.
TEST_F(MediumDialogsTest, EnvelopeBoxEditsAreTakenWhenLeftWithinTheEnvelope)
{
    CDruckMedium medium;
    medium.SetMedium(CDruckMedium::kEnvelope);
    // x = 33 fits neither default, 20 on the left nor 120 on the right, so the dialog opens with
    // the manual position and its edits in use.
    medium.m_nLayout[0] = 33;
    CUmschlagOptionDlg dlg(medium, nullptr);
    ASSERT_TRUE(dlg.Create(IDD_UMSCHLAG_OPTION, nullptr));
    HWND wnd = dlg.m_hWnd;
    ASSERT_EQ(kAddressManual, dlg.m_nPosition);
    // The cases build on each other. A width of 500 is cut to what is left beside x: 220 - 33 =
    // 187. An x of 200 is accepted as typed and the width gives way instead, to 220 - 200 = 20.
    const struct {
        UINT edit;
        const char* typed;
        const char* shownX;
        const char* shownWidth;
        const char* layout;
        long sampleWidth;
    } cases[] = {
        {IDC_MEDIUM_WIDTH, "90 mm", "33 mm", "90 mm", "33,50,90,45,220,110", 900},
        {IDC_MEDIUM_WIDTH, "500", "33 mm", "187 mm", "33,50,187,45,220,110", 1870},
        {IDC_MEDIUM_BOX0, "200", "200 mm", "20 mm", "200,50,20,45,220,110", 200},
    };
    for (const auto& c : cases) {
        TypeAndLeave(wnd, c.edit, c.typed);
        EXPECT_EQ(c.shownX, Text(::GetDlgItem(wnd, IDC_MEDIUM_BOX0))) << c.typed;
        EXPECT_EQ(c.shownWidth, Text(::GetDlgItem(wnd, IDC_MEDIUM_WIDTH))) << c.typed;
        EXPECT_EQ(c.layout, Layout(medium)) << c.typed;
        EXPECT_EQ(c.sampleWidth, dlg.m_AddressDocument.m_rcPage.right) << c.typed;
    }
    EXPECT_EQ(kAddressManual, dlg.m_nPosition) << "typing keeps the manual position";
    dlg.DestroyWindow();
}

// Another envelope while the position is set by hand: the typed position
// gives way to the new format's right-hand box.
TEST_F(MediumDialogsTest, AnEnvelopeChosenByItsLinkGetsItsSizeAndDefaultBox)
{
    CDruckMedium medium;
    medium.SetMedium(CDruckMedium::kEnvelope);
    medium.m_nLayout[0] = 33;
    CUmschlagOptionDlg dlg(medium, nullptr);
    ASSERT_TRUE(dlg.Create(IDD_UMSCHLAG_OPTION, nullptr));
    EXPECT_EQ(kAddressManual, dlg.m_nPosition);
    // The right-hand box depends on the format: 73 on the C6 envelope, 120 on DIN lang, and for
    // the typed 100 x 60 mm a box of 50 x 30 at 100 - 50 - 20 = 30.
    const struct {
        UINT click;  // in the format dialog; 0: typed size and OK
        const char* layout;
        int format;
    } cases[] = {
        {IDC_MEDIUM_C6_LINK, "73,54,70,45,162,114", CDruckMedium::kEnvelopeC6},
        {IDC_MEDIUM_DINLANG_PICTURE, "120,50,80,45,220,110", CDruckMedium::kEnvelopeDinLang},
        {0, "30,20,50,30,100,60", CDruckMedium::kEnvelopeUser},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        ModalDriver driver(kChooseCaption, [&](HWND wnd) {
            ModalDriver::Sync(wnd);
            // A click on a format's link or picture chooses it and closes the dialog, so only the
            // typed size needs OK.
            if (c.click) {
                Click(wnd, c.click);
                return;
            }
            ModalDriver::Screenshot(wnd, "envelope_choose.png");
            TypeAndLeave(wnd, IDC_MEDIUM_WIDTH, "100");
            TypeAndLeave(wnd, IDC_MEDIUM_HEIGHT, "60 mm");
            ::PostMessageA(wnd, WM_COMMAND, IDOK, 0);
        });
        // Blocks until the format dialog has closed, which is why the driver is started first.
        // After it returns, the new format and box are already in the medium.
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MEDIUM_ENVELOPE_LINK, BN_CLICKED), 0);
        driver.Join();
        EXPECT_FALSE(driver.TimedOut());
        EXPECT_EQ(c.format, medium.m_nSubType);
        EXPECT_EQ(c.layout, Layout(medium));
    }
    EXPECT_EQ("<link>Benutzerdefiniert - 100 x 60 mm</link>",
              Text(::GetDlgItem(dlg.m_hWnd, IDC_MEDIUM_ENVELOPE_LINK)));
    dlg.DestroyWindow();
}

}  // namespace
