// The CSV import dialog on the screen, driven from a second thread as a user
// would: read a file, assign a column, import 10,000 rows with progress and
// cancel it while it runs.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/folders.h"
#include "contacts/adress.h"
#include "contacts/csvimportdlg.h"
#include "tests/base/fake_baseservices.h"
#include "tests/contacts/contacts_fixture.h"
#include "tests/ui/modal_driver.h"
#include "ui/core/theme.h"
#include "ui/markup/dlgmarkup.h"

#include <commctrl.h>

namespace {

void Click(HWND dialog, int id)
{
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(dialog, id));
}

// Polls until the condition holds; FALSE after the time-out.
template <typename F>
bool WaitFor(F condition, DWORD timeoutMs = 30000)
{
    const DWORD start = ::GetTickCount();
    while (!condition()) {
        if (::GetTickCount() - start > timeoutMs)
            return false;
        ::Sleep(5);
    }
    return true;
}

std::string CellText(HWND list, int row, int column)
{
    char text[128] = "";
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ::SendMessageA(list, LVM_GETITEMTEXTA, row, (LPARAM)&item);
    return text;
}

// On the driver's thread: reads the file into the dialog's list, assigns
// its first column to the name and waits until the list shows that; read
// and assigned tell how far it came.
bool ReadAndAssignName(HWND dlg, std::atomic<bool>& read, std::atomic<bool>& assigned)
{
    const DWORD thread = ::GetWindowThreadProcessId(dlg, nullptr);
    HWND list = ::GetDlgItem(dlg, IDC_IMPORT_LIST);
    Click(dlg, IDC_IMPORT_READ);
    read = WaitFor([&] { return ::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) == 2; });
    if (!read)
        return false;
    LVITEMA sel = {};
    sel.stateMask = sel.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageA(list, LVM_SETITEMSTATE, 0, (LPARAM)&sel);
    Click(dlg, IDC_IMPORT_ASSIGN);
    HWND field = ModalDriver::WaitForWindow(thread, "Feld zuordnen");
    if (!field)
        return false;
    ::SendDlgItemMessageA(field, IDC_IMPORT_FIELD_TARGET, CB_SETCURSEL, IMPORT_NAME, 0);
    Click(field, IDOK);
    assigned = WaitFor([&] { return CellText(list, 0, 1) == "Vorname und Nachname"; });
    return assigned;
}

class CsvImportDialogTest : public ContactStoreTest {
protected:
    void SetUp() override
    {
        ResetThemeTables();
        ApplyApplicationTheme(0);
        InstallKitMarkup();
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES | ICC_PROGRESS_CLASS};
        InitCommonControlsEx(&icc);
        // The assignment goes to "import.txt" in the data folder.
        ::CreateDirectoryA(GetDirectoryFromPath(GetDataPath("import.txt")), nullptr);
    }
    void TearDown() override
    {
        ::DeleteFileA(GetDataPath("import.txt"));
        ResetThemeTables();
    }
};

TEST_F(CsvImportDialogTest, TenThousandRowsWithProgressAndCancel)
{
    const CString file = dir.Path("kontakte.csv");
    {
        std::ofstream out(file.GetString(), std::ios::binary);
        out << "Kontakt;Ort\r\n";
        for (int i = 0; i < 10000; ++i)
            out << "Kontakt " << i << ";Stadt " << i << "\r\n";
    }
    std::atomic<bool> read{false}, assigned{false}, progressed{false}, running{false}, boxShown{false};
    UINT range = 0;
    ModalDriver driver(
        "CSV-Import", [&](HWND dlg) {
            if (!ReadAndAssignName(dlg, read, assigned))
                return;
            const DWORD thread = ::GetWindowThreadProcessId(dlg, nullptr);
            Click(dlg, IDOK);
            HWND bar = ::GetDlgItem(dlg, IDC_IMPORT_PROGRESS);
            running = WaitFor([&] { return IsCsvImportRunning() != FALSE || ::IsWindowVisible(bar); });
            progressed = WaitFor([&] { return ::SendMessageA(bar, PBM_GETPOS, 0, 0) > 0; });
            range = (UINT)::SendMessageA(bar, PBM_GETRANGE, FALSE, 0);
            Click(dlg, IDCANCEL);
            HWND box = ModalDriver::WaitForWindow(thread, "Hinweis", 60000);
            boxShown = box != nullptr;
            if (box)
                Click(box, 49159);
        },
        180000);
    CImportDlg dlg(nullptr);
    dlg.m_strPath = file;
    dlg.DoModal();
    driver.Join();
    ASSERT_TRUE(driver.Found());
    EXPECT_FALSE(driver.TimedOut());
    ASSERT_TRUE(read);
    ASSERT_TRUE(assigned);
    EXPECT_TRUE(running);
    EXPECT_TRUE(progressed);
    EXPECT_GT(range, 65535u);  // the text is longer than 16 bits reach
    EXPECT_TRUE(boxShown);
    EXPECT_FALSE(IsCsvImportRunning());

    // Whole records only, in file order, as many as the dialog counted.
    CAdress a;
    int n = 0;
    while (a.ReadNext()) {
        CString want;
        want.Format("Kontakt %d", n);
        EXPECT_EQ(a.feld[3], want);
        ++n;
    }
    EXPECT_EQ(n, dlg.m_Import.m_Counts.imported);
    EXPECT_GT(n, 0);
    EXPECT_LE(n, 10000);
}

// The file goes away after its header was read: the worker cannot open it,
// and its failure is told once, on the dialog's own thread, naming the
// file; nothing is stored and the dialog ends as cancelled.
TEST_F(CsvImportDialogTest, AFileThatCannotBeReadIsToldOnTheDialogsThread)
{
    const CString file = dir.Path("weg.csv");
    {
        std::ofstream out(file.GetString(), std::ios::binary);
        out << "Kontakt;Ort\r\nErika Muster;Bonn\r\n";
    }
    FakeBaseServices fileBoxes;
    std::atomic<bool> read{false}, assigned{false};
    ModalDriver driver(
        "CSV-Import", [&](HWND dlg) {
            if (!ReadAndAssignName(dlg, read, assigned))
                return;
            ::DeleteFileA(file);
            Click(dlg, IDOK);
        },
        60000);
    CImportDlg dlg(nullptr);
    dlg.m_strPath = file;
    const INT_PTR result = dlg.DoModal();
    driver.Join();
    ASSERT_TRUE(driver.Found());
    ASSERT_TRUE(read);
    ASSERT_TRUE(assigned);
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_EQ(fileBoxes.boxes.size(), 1u) << "told once";
    EXPECT_NE(fileBoxes.boxes[0].text.find("weg.csv"), std::string::npos) << fileBoxes.boxes[0].text;
    EXPECT_EQ(fileBoxes.boxes[0].thread, std::this_thread::get_id()) << "shown by the dialog's thread, not the worker";
    EXPECT_FALSE(IsCsvImportRunning());
    CAdress a;
    EXPECT_FALSE(a.ReadNext()) << "nothing stored";
}

}  // namespace
