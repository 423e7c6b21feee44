// The group dialogs, the group menu and the settings' field dialogs on the
// screen, driven from a second thread as a user would.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "contacts/contactdlgs.h"
#include "contacts/contactsstartup.h"
#include "contacts/gruppen.h"
#include "contacts/gruppendlg.h"
#include "store/stammdaten.h"
#include "store/storeservices.h"
#include "ui/markup/dlgmarkup.h"
#include "ui/core/theme.h"
#include "tests/ui/kittest.h"
#include "tests/ui/modal_driver.h"

namespace {

// The driver finds each dialog by its caption, so these must match the dialogs' titles exactly;
// \xE4 is the a-umlaut in the ANSI code page.
const char kEditCaption[] = "Gruppe \xE4ndern";
const char kGroupsCaption[] = "Gruppen";

// The settings' Edit runs the contacts' dialogs, as the program's store
// services have it.
class SettingsDialogs : public IStoreServices {
public:
    // Installed for the whole life of the fixture, so Edit on the settings' objects reaches the
    // contacts' dialogs in each test.
    SettingsDialogs() { SetStoreServices(this); }
    ~SettingsDialogs() override { SetStoreServices(nullptr); }
    SettingsDialogs(const SettingsDialogs&) = delete;
    SettingsDialogs& operator=(const SettingsDialogs&) = delete;

    BOOL EditCtrlFields(CCtrlFields& fields, CWnd* parent) override { return RunCtrlFieldsDialog(fields, parent); }
    BOOL EditListOptions(CListOptions& options, CWnd* parent) override
    {
        return RunListOptionsDialog(options, parent);
    }
};

class GroupDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetThemeTables();
        ApplyApplicationTheme(0);
        InstallKitMarkup();
        // Registers the common control classes, among them the list view, before a dialog uses
        // them.
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
        // Back to the default table: "Private Adressen" in slot 0, "Gesch\xE4ftlich" in slot 1,
        // the others empty. The row numbers in the tests build on this.
        groups.Reset();
    }
    void TearDown() override { ResetThemeTables(); }

    CKundengruppen groups;
    SettingsDialogs settingsDialogs;
};

// Posted and not sent: a button may open another modal dialog, and a sent message would return
// only when that dialog closes, while the calling thread is the one that has to answer it.
void Click(HWND dialog, int id)
{
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(dialog, id));
}

// Sent, so the text is in the field before a click posted after it is handled.
void SetText(HWND dialog, int id, const char* text)
{
    ::SendMessageA(::GetDlgItem(dialog, id), WM_SETTEXT, 0, (LPARAM)text);
}

// Parallel lists: slots[i] is the group slot stored with the row whose text is texts[i].
struct Rows {
    std::vector<std::string> texts;
    std::vector<int> slots;
};

// Reads the list from the driver's thread. The buffer can be passed by address because both
// threads belong to one process.
Rows ReadRows(HWND dialog)
{
    Rows rows;
    HWND list = ::GetDlgItem(dialog, IDC_GROUP_LIST);
    const int count = (int)::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        char text[128] = "";
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = i;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        ::SendMessageA(list, LVM_GETITEMA, 0, (LPARAM)&item);
        rows.texts.push_back(text);
        rows.slots.push_back((int)item.lParam);
    }
    return rows;
}

// Sets selection and focus together, as a click on the row would.
void SelectRow(HWND dialog, int row)
{
    LVITEMA item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageA(::GetDlgItem(dialog, IDC_GROUP_LIST), LVM_SETITEMSTATE, row, (LPARAM)&item);
}

// The group edit dialog that a step of the groups dialog opened: name typed,
// then OK.
bool AnswerEditDialog(DWORD thread, const char* name)
{
    // The thread id keeps the search to the windows of the thread that runs the groups dialog.
    HWND edit = ModalDriver::WaitForWindow(thread, kEditCaption);
    if (!edit)
        return false;
    SetText(edit, IDC_GROUP_NAME, name);
    Click(edit, IDOK);
    return true;
}

TEST_F(GroupDialogTest, EditEntryStoresTheTypedNameOnOkOnly)
{
    groups.SetName(4, "Verein");
    groups.SetSymbol(4, 9);
    // Cancel comes first: it must leave "Verein" in place, which the second round then expects to
    // find in the field.
    for (bool ok : {false, true}) {
        std::string shown;
        ModalDriver driver(kEditCaption, [&](HWND dlg) {
            shown = ModalDriver::Text(::GetDlgItem(dlg, IDC_GROUP_NAME));
            SetText(dlg, IDC_GROUP_NAME, "Sportverein & Co");
            Click(dlg, ok ? IDOK : IDCANCEL);
        });
        // Blocks in the dialog's message loop on this thread while the driver types and clicks on
        // its own. The values it captured are read only after Join.
        EXPECT_EQ(groups.EditEntry(4, nullptr) != FALSE, ok);
        driver.Join();
        ASSERT_TRUE(driver.Found());
        EXPECT_FALSE(driver.TimedOut());
        EXPECT_EQ(shown, "Verein");
        EXPECT_EQ(groups.GetName(4), ok ? "Sportverein & Co" : "Verein");
        // The edit changes the name alone; the symbol stays in both rounds.
        EXPECT_EQ(groups.GetSymbol(4), 9);
    }
    EXPECT_FALSE(groups.EditEntry(100, nullptr));
}

TEST_F(GroupDialogTest, GroupsDialogListsSortedAndAddsEditsAndDeletes)
{
    // Leaves slot 2 empty below a used one, so the test can tell the lowest free slot from the
    // next one after the last group.
    groups.SetName(3, "Alt");
    groups.SetSymbol(3, 5);
    Rows opened, afterNew, afterDelete;
    bool answered = true;
    ModalDriver driver(
        kGroupsCaption, [&](HWND dlg) {
            const DWORD thread = ::GetWindowThreadProcessId(dlg, nullptr);
            opened = ReadRows(dlg);
            // New: the lowest free slot (2), appended at the end.
            Click(dlg, IDC_GROUP_NEW);
            // The call stands before "&& answered", so it runs even if an earlier step failed;
            // otherwise the edit dialog would stay open and block the groups dialog.
            answered = AnswerEditDialog(thread, "Neue Gruppe") && answered;
            // OK was only posted, so reading the rows at once could find the list without the new
            // group.
            ModalDriver::Sync(dlg);
            afterNew = ReadRows(dlg);
            // Edit the first row ("Alt").
            SelectRow(dlg, 0);
            Click(dlg, IDC_GROUP_EDIT);
            answered = AnswerEditDialog(thread, "Umbenannt") && answered;
            ModalDriver::Sync(dlg);
            // Delete the second row after OK in the question.
            SelectRow(dlg, 1);
            Click(dlg, IDC_GROUP_DELETE);
            HWND box = ModalDriver::WaitForWindow(thread, "Hinweis");
            answered = box != nullptr && answered;
            // The confirming button of this box has its own command id and not IDOK.
            if (box)
                Click(box, 49159);
            ModalDriver::Sync(dlg);
            afterDelete = ReadRows(dlg);
            Click(dlg, IDOK);
        },
        30000);
    // TRUE tells that the groups were changed; a visit without changes returns FALSE.
    EXPECT_TRUE(groups.RunGroupsDlg(nullptr));
    driver.Join();
    ASSERT_TRUE(driver.Found());
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_TRUE(answered);

    EXPECT_EQ(opened.texts, (std::vector<std::string>{"Alt", "Gesch\xE4"
                                                             "ftlich",
                                                      "Private Adressen"}));
    // Sorted by name, the slots are out of order: "Alt" is slot 3, "Gesch\xE4ftlich" 1 and
    // "Private Adressen" 0.
    EXPECT_EQ(opened.slots, (std::vector<int>{3, 1, 0}));
    ASSERT_EQ(afterNew.texts.size(), 4u);
    EXPECT_EQ(afterNew.texts[3], "Neue Gruppe");
    EXPECT_EQ(afterNew.slots[3], 2);
    // The renamed row stays first and the new one last, since the list is not sorted again while
    // it is open. The row deleted was "Gesch\xE4ftlich", slot 1.
    EXPECT_EQ(afterDelete.texts, (std::vector<std::string>{"Umbenannt", "Private Adressen", "Neue Gruppe"}));
    EXPECT_EQ(groups.GetName(3), "Umbenannt");
    EXPECT_EQ(groups.GetName(1), "");
    EXPECT_EQ(groups.GetSymbol(1), -1);
    EXPECT_EQ(groups.GetName(2), "Neue Gruppe");
}

// A group without a symbol starts its name where the groups with one do,
// when the dialog opens, after a new group without one was added and after
// it was edited (the list view moves the text of a row without an image
// further right).
TEST_F(GroupDialogTest, GroupNamesStartAtOneEdgeWithAndWithoutASymbol)
{
    groups.SetName(3, "Verein");
    groups.SetSymbol(3, -1);
    // One entry for each moment at which the rows are measured; the driver fills starts and the
    // checks run after the dialog has closed.
    struct Step {
        const char* name;
        std::vector<int> starts;
    } steps[] = {{"opened"}, {"a new group"}, {"edited"}};
    bool answered = true;
    ModalDriver driver(
        kGroupsCaption, [&](HWND dlg) {
            const DWORD thread = ::GetWindowThreadProcessId(dlg, nullptr);
            HWND list = ::GetDlgItem(dlg, IDC_GROUP_LIST);
            steps[0].starts = kittest::ListTextStarts(list);
            Click(dlg, IDC_GROUP_NEW);
            answered = AnswerEditDialog(thread, "Neu") && answered;
            ModalDriver::Sync(dlg);
            steps[1].starts = kittest::ListTextStarts(list);
            SelectRow(dlg, 2);  // "Verein": Geschäftlich, Private Adressen, Verein, then the new one
            Click(dlg, IDC_GROUP_EDIT);
            answered = AnswerEditDialog(thread, "Vereinsheim") && answered;
            ModalDriver::Sync(dlg);
            // Unselected, so its text is drawn as the others'.
            LVITEMA none = {};
            // With state left at 0 the mask clears both flags, and the row index -1 applies this
            // to all rows.
            none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
            ::SendMessageA(list, LVM_SETITEMSTATE, (WPARAM)-1, (LPARAM)&none);
            steps[2].starts = kittest::ListTextStarts(list);
            Click(dlg, IDOK);
        },
        30000);
    groups.RunGroupsDlg(nullptr);
    driver.Join();
    ASSERT_TRUE(driver.Found());
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_TRUE(answered);
    EXPECT_EQ(groups.GetName(3), "Vereinsheim");
    EXPECT_EQ(groups.GetSymbol(3), -1);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Three rows when the dialog opens and four after the new group. Without this check an
        // empty list would pass the loop below.
        ASSERT_GE(step.starts.size(), 3u);
        for (size_t i = 0; i < step.starts.size(); ++i) {
            EXPECT_GE(step.starts[i], 0) << "row " << i;
            // One pixel for the letters' own side bearings.
            EXPECT_NEAR(step.starts[i], step.starts[0], 1) << "row " << i;
        }
    }
}

TEST_F(GroupDialogTest, AGroupWithoutANameIsNeitherAddedNorKept)
{
    groups.SetName(3, "Alt");
    Rows afterNew, afterEdit;
    ModalDriver driver(
        kGroupsCaption, [&](HWND dlg) {
            const DWORD thread = ::GetWindowThreadProcessId(dlg, nullptr);
            Click(dlg, IDC_GROUP_NEW);
            // OK with an empty name: the new group is not added and its slot stays free.
            AnswerEditDialog(thread, "");
            ModalDriver::Sync(dlg);
            afterNew = ReadRows(dlg);
            SelectRow(dlg, 0);  // "Alt"
            Click(dlg, IDC_GROUP_EDIT);
            // An empty name given to an existing group removes its row and frees its slot, symbol
            // included.
            AnswerEditDialog(thread, "");
            ModalDriver::Sync(dlg);
            afterEdit = ReadRows(dlg);
            Click(dlg, IDOK);
        },
        20000);
    EXPECT_TRUE(groups.RunGroupsDlg(nullptr));
    driver.Join();
    EXPECT_FALSE(driver.TimedOut());
    // The three rows from before: "Alt" and the two default groups.
    EXPECT_EQ(afterNew.texts.size(), 3u);
    EXPECT_EQ(afterEdit.texts, (std::vector<std::string>{"Gesch\xE4"
                                                         "ftlich",
                                                         "Private Adressen"}));
    // Slot 2 was offered to the new group but not taken, so it is still the lowest free one, below
    // the freed slot 3.
    EXPECT_EQ(groups.FindFreeEntry(), 2);
    EXPECT_EQ(groups.GetName(3), "");
    EXPECT_EQ(groups.GetSymbol(3), -1);
}

TEST_F(GroupDialogTest, ClosingWithoutChangesReportsNoChange)
{
    ModalDriver driver(
        kGroupsCaption, [&](HWND dlg) {
            // The first row is "Gesch\xE4ftlich", slot 1, so its name below shows that the
            // deletion was cancelled.
            SelectRow(dlg, 0);
            Click(dlg, IDC_GROUP_DELETE);
            HWND box = ModalDriver::WaitForWindow(::GetWindowThreadProcessId(dlg, nullptr), "Hinweis");
            if (box)
                ModalDriver::PressKey(box, VK_RETURN);  // Cancel is the default
            ModalDriver::Sync(dlg);
            Click(dlg, IDOK);
        },
        20000);
    EXPECT_FALSE(groups.RunGroupsDlg(nullptr));
    driver.Join();
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_EQ(groups.GetName(0), "Private Adressen");
    EXPECT_EQ(groups.GetName(1), "Gesch\xE4"
                                 "ftlich");
}

// The group menu, answered by keys posted before it opens.
class MenuOwner : public CWnd {
public:
    bool Make()
    {
        RECT r = {0, 0, 300, 200};
        return CreateEx(0, nullptr, "menus", WS_POPUP | WS_VISIBLE, r, nullptr, 0) != FALSE;
    }
    // The keys wait in this thread's queue until the menu's own message loop takes them, so no
    // second thread is needed. In the last parameter 1 is the repeat count, and 0xC0000001 adds
    // the two top bits that mark a key's release.
    void PostKeys(const std::vector<UINT>& keys)
    {
        for (UINT k : keys) {
            PostMessage(WM_KEYDOWN, k, 1);
            PostMessage(WM_KEYUP, k, 0xC0000001);
        }
    }
};

TEST_F(GroupDialogTest, GroupMenuOffersAllContactsThenTheGroupsByName)
{
    // PickGroupFromMenu is given no table, so the groups go into the shared instance. It is reset
    // before and after, so that no names carry over between tests.
    CKundengruppen& table = CKundengruppen::GetInstance();
    table.Reset();
    table.SetName(7, "Zoo");
    table.SetName(9, "Arzt & Apotheke");
    MenuOwner owner;
    ASSERT_TRUE(owner.Make());
    ::SetForegroundWindow(owner.m_hWnd);
    // The menu reads: all contacts, "Arzt & Apotheke" (9), "Gesch\xE4ftlich" (1), "Private
    // Adressen" (0), "Zoo" (7). Five steps down therefore reach slot 7. Before differs from after
    // in each case with a choice, so a call that changes nothing is noticed.
    const struct {
        std::vector<UINT> keys;
        int before;
        bool chosen;
        int after;
    } cases[] = {
        {{VK_DOWN, VK_RETURN}, 7, true, -1},                    // "Alle Kontakte"
        {{VK_DOWN, VK_DOWN, VK_RETURN}, -1, true, 9},           // "Arzt & Apotheke"
        {{VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, -1, true, 1},  // "Geschäftlich"
        {{VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, -1, true, 7},
        {{VK_ESCAPE}, 3, false, 3},
    };
    for (const auto& c : cases) {
        owner.PostKeys(c.keys);
        // Holds the current group going in and the chosen one coming out; Escape leaves it alone.
        int group = c.before;
        EXPECT_EQ(PickGroupFromMenu(0, &owner, TPM_LEFTALIGN, 10, 10, group) != FALSE, c.chosen);
        EXPECT_EQ(group, c.after) << c.keys.size();
    }
    table.Reset();
}

// The settings' editors, installed at start-up.
TEST_F(GroupDialogTest, CardFieldsDialogRunsFromTheSettings)
{
    RegisterContactTables();
    // The combo starts at two columns, so its index is the number of columns less 2: index 4 gives
    // 6 columns, and 3 columns show as index 1. In the last case index 0 is chosen but cancelled,
    // and the 4 stays.
    const struct {
        int columns;
        int choose;  // combo index chosen, -1 none
        bool ok;
        int after;
    } cases[] = {
        {3, 4, true, 6},
        {1, -1, true, 1},  // no entry for one column: OK keeps it
        {4, 0, false, 4},
    };
    for (const auto& c : cases) {
        CCtrlFields fields;
        fields.m_nColumns = c.columns;
        // Not touched in the dialog; it shows that OK leaves the other settings as they were.
        fields.m_bFax = 1;
        // CB_GETCURSEL returns -1 for no selection, so -2 remains only if the driver never asked.
        int selected = -2;
        ModalDriver driver("Anzeige anpassen", [&](HWND dlg) {
            HWND combo = ::GetDlgItem(dlg, 1062);
            selected = (int)::SendMessageA(combo, CB_GETCURSEL, 0, 0);
            // CB_SETCURSEL sends the dialog no notice of a change, so the new choice counts only
            // if OK reads the combo itself.
            if (c.choose >= 0)
                ::SendMessageA(combo, CB_SETCURSEL, c.choose, 0);
            Click(dlg, c.ok ? IDOK : IDCANCEL);
        });
        EXPECT_EQ(fields.Edit(nullptr) != FALSE, c.ok);
        driver.Join();
        ASSERT_TRUE(driver.Found());
        EXPECT_EQ(selected, c.columns >= 2 ? c.columns - 2 : -1);
        EXPECT_EQ(fields.m_nColumns, c.after);
        EXPECT_EQ(fields.m_bFax, 1);
    }
}

TEST_F(GroupDialogTest, ListFieldsDialogShowsTheColumnsAndTheNameOrder)
{
    RegisterContactTables();
    CListOptions options;
    // Starts at 0 because OK is expected to set it to 1, though no step of the driver asks for
    // that.
    options.m_bAllGroups = 0;
    // Only the first and the last of the columns checked below start as shown, so a change in rows
    // 1 and 18 can be told from the old state.
    options.m_nFields[0] = 1;
    options.m_nFields[18] = 1;
    int rows = 0;
    std::string first, last;
    bool firstLastChecked = false;
    ModalDriver driver("Felder", [&](HWND dlg) {
        HWND list = ::GetDlgItem(dlg, 1007);
        rows = (int)::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
        char text[64] = "";
        LVITEMA item = {};
        item.pszText = text;
        item.cchTextMax = sizeof text;
        ::SendMessageA(list, LVM_GETITEMTEXTA, 0, (LPARAM)&item);
        first = text;
        ::SendMessageA(list, LVM_GETITEMTEXTA, 18, (LPARAM)&item);
        last = text;
        // The state is asked for in two ways, and either answer counts as checked.
        firstLastChecked = ::SendMessageA(::GetDlgItem(dlg, 1260), BM_GETCHECK, 0, 0) == BST_CHECKED ||
                           ::SendMessageA(::GetDlgItem(dlg, 1260), WM_USER + 106, 0, 0) == 1;
        // Row 1 checked, row 18 cleared, the other name order.
        LVITEMA state = {};
        // The check box of a list row is its state image: image 1 is the empty box and image 2 the
        // checked one, shifted into the bits of this mask.
        state.stateMask = LVIS_STATEIMAGEMASK;
        state.state = INDEXTOSTATEIMAGEMASK(2);
        ::SendMessageA(list, LVM_SETITEMSTATE, 1, (LPARAM)&state);
        state.state = INDEXTOSTATEIMAGEMASK(1);
        ::SendMessageA(list, LVM_SETITEMSTATE, 18, (LPARAM)&state);
        Click(dlg, 1261);
        // Lets the posted click on the name order be handled before OK is posted.
        ModalDriver::Sync(dlg);
        Click(dlg, IDOK);
    });
    EXPECT_TRUE(options.Edit(nullptr));
    driver.Join();
    ASSERT_TRUE(driver.Found());
    // One row for each column, so rows 0 to 18 match the indexes of m_nFields.
    EXPECT_EQ(rows, 19);
    EXPECT_EQ(first, "Nummer");
    EXPECT_EQ(last, "Kixcode");
    EXPECT_TRUE(firstLastChecked);
    EXPECT_EQ(options.m_nFields[0], 1);
    EXPECT_EQ(options.m_nFields[1], 1);
    EXPECT_EQ(options.m_nFields[18], 0);
    EXPECT_EQ(options.m_bNameOrder, 1);
    EXPECT_EQ(options.m_bAllGroups, 1);
}

TEST_F(GroupDialogTest, Screenshots)
{
    RegisterContactTables();
    groups.SetName(3, "Kunden & Partner");
    groups.SetSymbol(3, 12);
    groups.SetName(4, "Verein");  // without a symbol
    // Each run opens its dialog and returns only after the driver has closed it. The temporary
    // settings objects live to the end of their statement, so they last as long as the dialog they
    // opened.
    const struct {
        const char* caption;
        const char* file;
        std::function<void()> run;
    } dialogs[] = {
        {kEditCaption, "group_edit.png", [&] { groups.EditEntry(3, nullptr); }},
        {kGroupsCaption, "groups.png", [&] { groups.RunGroupsDlg(nullptr); }},
        {"Anzeige anpassen", "card_fields.png", [] { CCtrlFields().Edit(nullptr); }},
        {"Felder", "list_fields.png", [] { CListOptions().Edit(nullptr); }},
    };
    for (const auto& d : dialogs) {
        // Stays false as well when the dialog never appears, so the check below covers both
        // failures.
        bool saved = false;
        ModalDriver driver(d.caption, [&](HWND dlg) {
            saved = ModalDriver::Screenshot(dlg, d.file);
            // Cancel, so that taking a picture changes none of the groups for the dialogs that
            // follow.
            Click(dlg, IDCANCEL);
        });
        d.run();
        driver.Join();
        EXPECT_TRUE(saved) << d.file;
    }
}

}  // namespace
