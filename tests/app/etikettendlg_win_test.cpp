// The labels page in process over a small store in two groups: which rows
// it shows and checks, what it remembers when left, the medium switch, and
// the three print paths into the print documents.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/etikettendlg.h"
#include "app/printhooks.h"
#include "app/services_win.h"
#include "app/uniapp.h"
#include "base/folders.h"
#include "fw/osenv.h"
#include "contacts/adress.h"
#include "contacts/gruppen.h"
#include "print/einzeletikettdlg.h"
#include "print/printdoc.h"
#include "store/stammdaten.h"
#include "store/varbase.h"
#include "tests/common/scratch_dir.h"
#include "tests/contacts/fake_contactos.h"
#include "tests/contacts/fake_contactservices.h"
#include "tests/ui/kittest.h"
#include "ui/core/theme.h"

namespace {

void Pump()
{
    kittest::PumpMessages(1);
}

// Set by the timer callback and read by the tests after the print command: not null means that a
// label dialog came up. By then the window is closed, so the handle serves for that comparison
// only.
HWND g_labelDialog = nullptr;
bool g_countShown = false;

BOOL CALLBACK FindLabelDialog(HWND wnd, LPARAM)
{
    // Both forms of the dialog have the count control, but the multi-label form hides it.
    // GetDlgItem finds hidden controls too, so this test matches either form, and visibility tells
    // them apart later. Returning FALSE ends the enumeration.
    if (::IsWindowVisible(wnd) && ::GetDlgItem(wnd, IDC_LABEL_COUNT) && ::GetDlgItem(wnd, IDC_LABEL_PREVIEW)) {
        g_labelDialog = wnd;
        return FALSE;
    }
    return TRUE;
}

// Answers the label dialog once it is up: OK, or Cancel for the one with
// its count field (the single label path).
void CALLBACK AnswerLabelDialog(HWND, UINT, UINT_PTR timer, DWORD)
{
    ::EnumThreadWindows(::GetCurrentThreadId(), FindLabelDialog, 0);
    // The timer keeps firing until the dialog is visible. It is then stopped, so that the answer
    // is given once, and the answer is posted, to be handled by the dialog's own message loop
    // after this callback returns.
    if (g_labelDialog) {
        ::KillTimer(nullptr, timer);
        g_countShown = ::IsWindowVisible(::GetDlgItem(g_labelDialog, IDC_LABEL_COUNT)) != FALSE;
        ::PostMessageA(g_labelDialog, WM_COMMAND, g_countShown ? IDCANCEL : IDOK, 0);
    }
}

int CountTexts(const CPrintDocument& doc)
{
    int texts = 0;
    for (int i = 0; i < doc.GetItemCount(); ++i)
        texts += doc.GetItem(i).m_nKind == kItemText;
    return texts;
}

// Gives each test a store of its own in a scratch folder and a main window as parent for the page.
// The remembered checks, the group filter and the stored medium outlive a page, so they are reset
// both before and after a test.
class LabelsPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings file's folder.
        const CString data = GetBasePath("daten");
        if (!fw::DirExists(data))
            fw::CreateDir(data);
        // Has to come before the inserts, which go to the file set here.
        GetVarBase().SetPath(m_path);
        // Twelve contacts; the even ones in group 0, the odd ones in group 1.
        for (int k = 0; k < 12; ++k) {
            CAdress contact;
            contact.Reset();
            contact.feld[0].Format("%d", 100 + k);
            contact.feld[3].Format("Vorname Name%02d", k);
            contact.feld[4].Format("Weg %d", k);
            contact.feld[5].Format("1234%d Ort", k % 10);
            // Contact 3, for example, gets "103", "Vorname Name03", "Weg 3" and group 1, so each
            // of the two groups holds six contacts.
            contact.gruppen[k % 2] = 1;
            ASSERT_TRUE(contact.Insert());
            m_ids.push_back(contact.GetRecordId());
        }
        RECT r = {0, 0, 1000, 700};
        ASSERT_TRUE(m_main.CreateEx(0, nullptr, "labels", WS_POPUP | WS_VISIBLE, r, nullptr, 0));
        m_app.m_pMainWnd = &m_main;
        RememberedLabelChecks().clear();
        SetGroupFilter(-1);
        SetMedium(0);
    }
    void TearDown() override
    {
        // Cleared before the window goes, so that the application never points to a destroyed one.
        m_app.m_pMainWnd = nullptr;
        m_main.DestroyWindow();
        RememberedLabelChecks().clear();
        SetGroupFilter(-1);
        SetMedium(0);
        ResetPrintDocuments();
        // Works on the current path, so it must run before SetPath goes back to "daten.vdt"; the
        // other way round it would be aimed at that file.
        GetVarBase().RemoveFile();
        GetVarBase().SetPath("daten.vdt");
    }
    // Stores the medium in the settings, where a page finds it when it is created; call it before
    // Open. For a page already open the tests use SwitchMedium.
    static void SetMedium(int medium)
    {
        CString value;
        value.Format("%d", medium);
        ASSERT_TRUE(CStammDaten().SetGlobal("PrintMedium", value));
    }
    void Open(CEtikettenDlg& page)
    {
        ASSERT_TRUE(page.Create(IDD_LABELS_PAGE, &m_main));
        page.SetWindowPos(nullptr, 0, 0, 1000, 700, SWP_NOZORDER | SWP_SHOWWINDOW);
        Pump();
    }
    static int Rows(const CEtikettenDlg& page) { return page.m_List.m_store.GetShownCount(); }
    static void Select(CEtikettenDlg& page, std::initializer_list<int> rows)
    {
        // Row -1 means all rows in a list view, so the old selection is cleared first and an empty
        // list just deselects.
        page.m_List.SetItemState(-1, 0, LVIS_SELECTED);
        for (int p : rows)
            page.m_List.SetItemState(p, LVIS_SELECTED, LVIS_SELECTED);
    }
    static void Command(CEtikettenDlg& page, UINT id)
    {
        // SendMessage returns when the handler is done. For a print command that opens a modal
        // dialog this is after the dialog has closed, so whatever answers it must be set up
        // before.
        page.SendMessage(WM_COMMAND, id, 0);
        Pump();
    }
    static CString ControlText(const CEtikettenDlg& page, UINT id)
    {
        char text[256] = "";
        ::GetDlgItemTextA(page.m_hWnd, id, text, sizeof text);
        return text;
    }

    CUniApp m_app;
    CWnd m_main;
    // Must stay declared before m_path, whose initialiser uses it.
    ScratchDir m_dir;
    CString m_path = m_dir.Path("kontakte3.vdt");
    std::vector<DWORD> m_ids;
};

TEST_F(LabelsPage, ShowsTheGroupsContactsAllCheckedAtFirst)
{
    // Filter -1 shows all contacts; 5 and 100 match none of them. Leaving a page with every row
    // checked remembers nothing, so each following page starts with all its rows checked again.
    struct Case {
        int filter;
        int rows;
    } cases[] = {{-1, 12}, {0, 6}, {1, 6}, {5, 0}, {100, 0}};
    for (const Case& c : cases) {
        SetGroupFilter(c.filter);
        CEtikettenDlg page;
        Open(page);
        EXPECT_EQ(c.rows, Rows(page)) << c.filter;
        EXPECT_EQ(static_cast<size_t>(c.rows), page.GetCheckedIds().size()) << c.filter;
        page.DestroyWindow();
    }
}

// The checks are remembered when the page is destroyed, and only while some but not all rows are
// checked. Twelve rows less three leave nine ids, which the next page applies to the rows it
// shows.
TEST_F(LabelsPage, LeavingRemembersTheChecksUntilAllOrNoneAreChecked)
{
    {
        CEtikettenDlg page;
        Open(page);
        ASSERT_EQ(12, Rows(page));
        Select(page, {0, 1, 2});
        Command(page, CMD_UNCHECK_SELECTED);
        EXPECT_EQ(9u, page.GetCheckedIds().size());
        page.DestroyWindow();
    }
    EXPECT_EQ(9u, RememberedLabelChecks().size());
    {
        // The group filter hides some checked rows: only shown rows count.
        SetGroupFilter(0);
        CEtikettenDlg page;
        Open(page);
        EXPECT_EQ(6, Rows(page));
        // In the order of the names, rows 0 to 2 above were contacts 0, 1 and 2, and two of those
        // are in group 0. The range accepts one to three, so the test does not depend on that
        // exact order.
        int unchecked = 0;
        for (int p = 0; p < Rows(page); ++p)
            unchecked += page.m_List.GetCheck(p) == 0;
        EXPECT_GE(unchecked, 1);
        EXPECT_LE(unchecked, 3);
        Command(page, CMD_UNCHECK_ALL);
        EXPECT_TRUE(page.GetCheckedIds().empty());
        page.DestroyWindow();
    }
    // The filter still hid group 1 here, yet its remembered checks are gone too: no checked row
    // among those shown empties the whole list.
    EXPECT_TRUE(RememberedLabelChecks().empty()) << "none checked: the next visit checks all";
    SetGroupFilter(-1);
    CEtikettenDlg page;
    Open(page);
    EXPECT_EQ(12u, page.GetCheckedIds().size());
}

// One open page goes from sheet labels to envelope to Dymo. The switch must reach the stored
// setting, the captions and the pictures of both label commands, and a number past the last medium
// ends at 2. The searched captions are cut short, so their endings do not matter.
TEST_F(LabelsPage, MediumSwitchChangesTextsCaptionsAndIsStored)
{
    CEtikettenDlg page;
    Open(page);
    EXPECT_NE(-1, ControlText(page, IDC_LABELS_MEDIUM).Find("Etiketten (A4 Bogen)"));
    page.SwitchMedium(1);
    EXPECT_EQ(1, CStammDaten().GetPrintMedium());
    EXPECT_EQ(CDruckMedium::kEnvelope, page.m_Medium.m_nType);
    EXPECT_NE(-1, ControlText(page, IDC_LABELS_MEDIUM).Find("Briefumschl"));
    EXPECT_NE(-1, ControlText(page, IDC_LABELS_PRINT).Find("jetzt bedrucken"));
    EXPECT_EQ(41, GetCommandImage(ID_PRINT_LABEL));
    EXPECT_EQ(41, GetCommandImage(ID_LABEL_SETTINGS));
    page.SwitchMedium(2);
    EXPECT_NE(-1, ControlText(page, IDC_LABELS_SETTINGS).Find("Etikettengr"));
    EXPECT_EQ(42, GetCommandImage(ID_PRINT_LABEL));
    EXPECT_EQ(CDruckMedium::kDymo, page.m_Medium.m_nType);
    // The preview shows the Dymo label's printable area.
    EXPECT_EQ(890, page.m_PreviewDoc.m_rcPage.right);
    page.SwitchMedium(7);
    EXPECT_EQ(2, page.m_nMedium) << "clamped";
}

TEST_F(LabelsPage, SheetLabelsOfTheCheckedRowsGoToThePreview)
{
    CEtikettenDlg page;
    Open(page);
    Command(page, CMD_UNCHECK_ALL);
    Select(page, {1, 2, 3, 4});
    Command(page, CMD_CHECK_SELECTED);
    ASSERT_EQ(4u, page.GetCheckedIds().size());
    // Must be null before the timer starts. With an old handle the callback would stop the timer
    // and post its answer to a closed window, and the new dialog would wait for an answer for
    // ever.
    g_labelDialog = nullptr;
    // Any value but 0 will do: it makes the reset checked at the end visible.
    g_nLabelStart = 5;
    // Set before the command, which does not return while the dialog is open. The KillTimer after
    // the command covers a run in which no dialog appeared and the callback never stopped the
    // timer.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 30, AnswerLabelDialog);
    Command(page, ID_PRINT_NORMAL);
    ::KillTimer(nullptr, timer);
    ASSERT_NE(nullptr, g_labelDialog);
    EXPECT_FALSE(g_countShown) << "the multi-label form has no count";
    EXPECT_EQ(4, CountTexts(g_PrintDocPortrait));
    EXPECT_EQ(1, g_PrintDocPortrait.GetPageCount());
    EXPECT_EQ(0, g_nLabelStart) << "the start is reset for the run";
}

TEST_F(LabelsPage, OneCheckedRowTakesTheSingleLabelPath)
{
    // Declared before the scope object that installs it, so it is destroyed after that object and
    // the installed services stay valid until the end.
    CWinContactServices services;
    ScopedContactServices installed(services);
    CEtikettenDlg page;
    Open(page);
    Command(page, CMD_UNCHECK_ALL);
    Select(page, {5});
    Command(page, CMD_CHECK_SELECTED);
    // With nothing selected beforehand, the selection of row 5 found at the end must come from the
    // print command.
    Select(page, {});
    g_labelDialog = nullptr;
    g_countShown = false;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 30, AnswerLabelDialog);
    Command(page, ID_PRINT_NORMAL);
    Pump();
    ::KillTimer(nullptr, timer);
    ASSERT_NE(nullptr, g_labelDialog);
    EXPECT_TRUE(g_countShown) << "the single label dialog asks the count";
    EXPECT_EQ(std::vector<int>{5}, page.GetSelectedRows()) << "the checked row is selected";
}

// No timer is set, because Dymo labels are printed without a dialog; if one opened, the command
// would not return. The medium is stored before Open, so the page starts with it.
TEST_F(LabelsPage, DymoLabelsOnePageEachInTheLandscapeDocument)
{
    SetMedium(2);
    CEtikettenDlg page;
    Open(page);
    ASSERT_EQ(CDruckMedium::kDymo, page.m_Medium.m_nType);
    Command(page, CMD_UNCHECK_ALL);
    Select(page, {0, 3, 6});
    Command(page, CMD_CHECK_SELECTED);
    Command(page, ID_PRINT_NORMAL);
    EXPECT_EQ(3, CountTexts(g_PrintDocLandscape));
    EXPECT_EQ(3, g_PrintDocLandscape.GetPageCount());
    EXPECT_EQ(0, g_PrintDocPortrait.GetItemCount());
    EXPECT_TRUE(g_LandscapeShown);
    EXPECT_EQ(890, g_PrintDocLandscape.m_rcPage.right);
    EXPECT_EQ(360, g_PrintDocLandscape.m_rcPage.bottom);
}

// With two rows selected, "check all" checks just those two; with one row selected, it checks all
// twelve.
TEST_F(LabelsPage, CheckAllWithSeveralSelectedChecksOnlyTheSelection)
{
    CEtikettenDlg page;
    Open(page);
    Command(page, CMD_UNCHECK_ALL);
    Select(page, {2, 7});
    Command(page, CMD_CHECK_ALL);
    EXPECT_EQ(2u, page.GetCheckedIds().size());
    Select(page, {7});
    Command(page, CMD_CHECK_ALL);
    EXPECT_EQ(12u, page.GetCheckedIds().size());
}

// The Delete key on the list asks once for the selected rows; on OK those
// contacts leave the store and their rows go, and the rows left keep their
// checks; Cancel changes nothing.
TEST_F(LabelsPage, DeleteKeyRemovesTheSelectedContactsAndKeepsTheOtherChecks)
{
    struct Case {
        int answer;
        int rowsLeft;
    } cases[] = {{IDCANCEL, 12}, {IDOK, 10}};
    // Cancel has to be the first case: both use the same store, and OK deletes two contacts, after
    // which a page no longer starts with twelve rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        FakeContactOs os;
        os.answers = {c.answer};
        CEtikettenDlg page;
        Open(page);
        ASSERT_EQ(12, Rows(page));
        Select(page, {3});
        Command(page, CMD_UNCHECK_SELECTED);
        // Ids are kept instead of row numbers because deleting rows 0 and 1 moves the rows below
        // them up.
        const DWORD unchecked = page.GetRowId(3);
        const std::vector<DWORD> doomed = {page.GetRowId(0), page.GetRowId(1)};
        Select(page, {0, 1});
        // Given straight to the list's PreTranslateMessage, whose result shows that the list takes
        // the key itself; this way the test needs no keyboard focus.
        MSG key = {page.m_List.m_hWnd, WM_KEYDOWN, VK_DELETE, 0};
        ASSERT_TRUE(page.m_List.PreTranslateMessage(&key));
        Pump();
        ASSERT_EQ(1u, os.messages.size()) << "one question for both rows";
        EXPECT_EQ(c.rowsLeft, Rows(page));
        for (DWORD id : doomed) {
            CAdress record;
            // After Cancel both lookups must still succeed, after OK both must fail: the contact
            // has to go from the store as well as from the page.
            EXPECT_EQ(c.answer != IDOK, record.Read(id) != FALSE) << id;
            EXPECT_EQ(c.answer != IDOK, page.FindRow(id) >= 0) << id;
        }
        // One row was unchecked before, which leaves 11 checked after Cancel and 9 after OK.
        EXPECT_EQ(static_cast<size_t>(c.rowsLeft - 1), page.GetCheckedIds().size());
        const int row = page.FindRow(unchecked);
        ASSERT_GE(row, 0);
        EXPECT_EQ(0, page.m_List.GetCheck(row)) << "the unchecked row stays unchecked";
        page.DestroyWindow();
        // Destroying the page remembered the checks without the unchecked row; cleared here so
        // that the next case starts with all rows checked.
        RememberedLabelChecks().clear();
    }
}

// Contact data is plain text on this page too: a name or company that looks
// like the kit's mark-up or a colour tag is shown as typed, neither bold nor
// coloured, and an ampersand stays a character.
TEST_F(LabelsPage, ContactDataLooksLikeMarkupAndIsShownAsTyped)
{
    CAdress contact;
    contact.Reset();
    contact.feld[1] = "<red>Rot & Co";
    contact.feld[3] = "<b>x";
    ASSERT_TRUE(contact.Insert());
    CEtikettenDlg page;
    Open(page);
    const int position = page.FindRow(contact.GetRecordId());
    ASSERT_GE(position, 0);
    // The position is where the list shows the contact, the row is its index in the list's store.
    // GetState and GetText take the row, while the window message below takes the position; mixing
    // them up would read another contact.
    const int row = page.m_List.m_store.RowAt(position);
    EXPECT_EQ(page.m_List.m_bColorTags, 0) << "colour tags are the kit's, not the user's";
    EXPECT_EQ(page.m_List.m_store.GetState(row) & LIST6_BOLD, 0u);
    struct Cell {
        int column;
        const char* shown;
    } cells[] = {{1, "<red>Rot & Co"}, {2, "<b>x"}};
    for (const Cell& c : cells) {
        EXPECT_STREQ(page.m_List.m_store.GetText(row, c.column), c.shown) << c.column;
        char text[64] = "";
        // Reads the same cell once more through the list's window message, so both the stored text
        // and the text the control gives out must be as typed.
        LVITEMA item = {};
        item.iSubItem = c.column;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        ::SendMessageA(page.m_List.m_hWnd, LVM_GETITEMTEXTA, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(&item));
        EXPECT_STREQ(text, c.shown) << c.column;
    }
    page.DestroyWindow();
}

}  // namespace
