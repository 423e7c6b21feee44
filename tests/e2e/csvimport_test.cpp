// The CSV import end to end under Wine: a large file is imported from the
// settings page; while the worker runs, the main frame refuses WM_CLOSE and
// WM_QUERYENDSESSION (another program asking it to end) and the import goes
// on; after the cancel the result box comes, the program then closes
// cleanly and the store holds whole records only, in file order, as many
// as the box told. A cancel right after the start ends as cleanly.
#include "tools/e2e/driver.h"
#include "tools/e2e/programdata.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "contacts/adress.h"

namespace {

const WORD kOptionen = 32775;
const WORD kImportTile = 32859;
const WORD kBoxFirstButton = 49159;  // "OK" of the kit's box
const int kBoxText = 49158;          // the kit's box: its text
const int kImportPath = 1129;
const int kImportRead = 1134;
const int kImportList = 1007;
const int kImportProgress = 1145;
const int kRows = 300000;  // long enough to be asked to close while it runs

bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = e2e::kPatienceMs)
{
    return e2e::WaitFor(done, timeoutMs);
}

void Click(HWND dialog, int id)
{
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

int ProgressPos(HWND bar)
{
    return static_cast<int>(SendMessageA(bar, PBM_GETPOS, 0, 0));
}

// The file and the saved assignment ("import.txt": line n names the column
// of target n), so that reading the file assigns Kontakt to the name and
// Ort to the city.
void WriteImportFiles(const std::string& folder, const std::string& csv)
{
    {
        std::ofstream out(csv, std::ios::binary);
        out << "Kontakt;Ort\r\n";
        for (int i = 0; i < kRows; ++i)
            out << "Kontakt " << i << ";Stadt " << i << "\r\n";
    }
    std::ofstream map(folder + "\\daten\\import.txt", std::ios::binary);
    for (int line = 0; line < 22; ++line)
        map << (line == 4 ? "Kontakt" : line == 10 ? "Ort"
                                                   : "")
            << "\r\n";
}

// The program with the file read in its import dialog, ready to import.
struct ImportRun {
    e2e::Program prog;
    std::string csv;
    HWND main = nullptr;
    HWND dialog = nullptr;

    void Open(const char* name)
    {
        ASSERT_TRUE(prog.Prepare(name));
        csv = prog.Folder() + "\\gross.csv";
        WriteImportFiles(prog.Folder(), csv);
        main = prog.LaunchMain();
        ASSERT_NE(main, nullptr);
        e2e::PostCommand(main, kOptionen);
        ASSERT_TRUE(e2e::Sync(main));
        e2e::PostCommand(main, kImportTile);
        HWND warning = prog.WaitForWindow(nullptr, "Hinweis", e2e::kPatienceMs);
        ASSERT_NE(warning, nullptr) << "no warning before the import";
        e2e::PostCommand(warning, kBoxFirstButton);
        dialog = prog.WaitForWindowWithControl(kImportProgress, e2e::kPatienceMs);
        ASSERT_NE(dialog, nullptr) << "no import dialog";
        ASSERT_TRUE(e2e::SetText(e2e::WaitForControl(dialog, kImportPath), csv));
        Click(dialog, kImportRead);
        HWND columns = e2e::WaitForControl(dialog, kImportList);
        ASSERT_TRUE(WaitFor([&] { return SendMessageA(columns, LVM_GETITEMCOUNT, 0, 0) == 2; })) << "file not read";
        ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE; }));
    }

    // The result box, if one comes before the dialog ends: its count, or -1
    // without a box; answered with OK.
    int TakeResult(DWORD timeoutMs)
    {
        HWND result = nullptr;
        const bool done = WaitFor([&] {
            result = prog.WaitForWindow(nullptr, "Kontakte importieren", 50);
            if (!result)
                result = prog.WaitForWindow(nullptr, "Hinweis", 50);
            return result != nullptr || !IsWindow(dialog);
        },
                                  timeoutMs);
        EXPECT_TRUE(done) << "neither a result nor the dialog's end after the cancel";
        if (!result)
            return -1;
        // "... Es wurden %d Kontakt(e) erfolgreich importiert."
        const std::string text = e2e::GetText(GetDlgItem(result, kBoxText));
        int told = -1;
        const size_t at = text.find("Es wurden ");
        if (at != std::string::npos)
            told = std::atoi(text.c_str() + at + 10);
        EXPECT_GE(told, 0) << text;
        e2e::PostCommand(result, kBoxFirstButton);
        return told;
    }

    // The stored contacts after the program ended: whole records only, in
    // file order; their count.
    int StoredWholeRecords()
    {
        const e2e::ProgramRecords records(prog.Folder());
        CAdress a;
        int n = 0;
        while (a.ReadNext()) {
            char name[32], city[32];
            std::snprintf(name, sizeof name, "Kontakt %d", n);
            std::snprintf(city, sizeof city, "Stadt %d", n);
            EXPECT_EQ(std::string(name), std::string(a.feld[3].GetString()));
            EXPECT_NE(std::string::npos, std::string(a.feld[5].GetString()).find(city)) << a.feld[5].GetString();
            if (::testing::Test::HasFailure())
                break;
            ++n;
        }
        DeleteFileA(csv.c_str());
        return n;
    }
};

TEST(CsvImport, TheProgramDoesNotEndUnderARunningImportAndKeepsWholeRecords)
{
    ImportRun run;
    ASSERT_NO_FATAL_FAILURE(run.Open("csv_import_close"));
    HWND main = run.main;
    HWND dialog = run.dialog;
    e2e::Program& prog = run.prog;
    Click(dialog, IDOK);
    HWND bar = GetDlgItem(dialog, kImportProgress);
    ASSERT_TRUE(WaitFor([&] { return ProgressPos(bar) > 0; }, e2e::kPatienceMs)) << "the import does not run";

    // Asked to close and to let the session end while the worker runs: the
    // program stays and the import goes on.
    PostMessageA(main, WM_CLOSE, 0, 0);
    DWORD_PTR endSession = 1;
    ASSERT_NE(0, SendMessageTimeoutA(main, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP, SMTO_NORMAL, 30000,
                                     &endSession));
    EXPECT_EQ(0u, endSession) << "the session may end under a running import";
    ASSERT_TRUE(e2e::Sync(main));
    const int before = ProgressPos(bar);
    const int end = static_cast<int>(SendMessageA(bar, PBM_GETRANGE, FALSE, 0));
    ASSERT_LT(before, end) << "the import ended before the close was tried: make the file larger";
    EXPECT_TRUE(prog.IsRunning());
    EXPECT_TRUE(IsWindow(main) && IsWindow(dialog));
    EXPECT_TRUE(WaitFor([&] { return ProgressPos(bar) > before || !IsWindow(dialog); }, e2e::kPatienceMs))
        << "the import stopped after the close";
    EXPECT_TRUE(IsWindowVisible(bar));
    EXPECT_TRUE(e2e::Screenshot(dialog, e2e::OutPath("csv_import_running.png")));

    // Cancelled: the count of the stored rows is told, the dialog ends.
    Click(dialog, IDCANCEL);
    const int told = run.TakeResult(120000);
    EXPECT_GT(told, 0) << "no result box after the cancel";
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }, e2e::kPatienceMs)) << "the import dialog stays";
    ASSERT_TRUE(e2e::Sync(main));
    EXPECT_TRUE(prog.IsRunning() && IsWindow(main)) << "the refused close was carried out later";
    ASSERT_TRUE(prog.CloseCleanly(main, e2e::kPatienceMs)) << "the program does not close after the import";

    const int n = run.StoredWholeRecords();
    EXPECT_EQ(told, n) << "stored records and the told count differ";
    EXPECT_GT(n, 0);
    EXPECT_LT(n, kRows) << "cancelled before the end";
}

// Cancelled at once, before or just after the first rows: the dialog ends
// (with the result box when rows were stored), nothing waits on anything,
// and the program closes.
TEST(CsvImport, ACancelAtOnceEndsTheDialogAndTheProgramCloses)
{
    ImportRun run;
    ASSERT_NO_FATAL_FAILURE(run.Open("csv_import_cancel"));
    Click(run.dialog, IDOK);
    Click(run.dialog, IDCANCEL);
    const int told = run.TakeResult(60000);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(run.dialog); }, e2e::kPatienceMs)) << "the import dialog stays";
    ASSERT_TRUE(run.prog.CloseCleanly(run.main, e2e::kPatienceMs)) << "the program does not close after the cancel";
    const int n = run.StoredWholeRecords();
    EXPECT_EQ(told < 0 ? 0 : told, n) << "stored records and the told count differ";
    EXPECT_LT(n, kRows);
}

}  // namespace
