// The list page end to end with 400 generated contacts and one named
// "<script>": the list opens sorted by the remembered column (Stadt), a
// click on the Geburtstag header sorts in birthday order and is remembered, 250
// selected rows are deleted after the question (rows and records), and
// the HTML export shows the "<script>" name as text. The list's texts are
// read from the program's list view through its own memory.
#include "tools/e2e/driver.h"
#include "tools/e2e/programdata.h"
#include "tools/e2e/remotelist.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "contacts/adress.h"

namespace {

const int kList = 1007;
const int kCountLine = 1266;
const WORD kViewList = 32812;
const WORD kDelete = 32790;
const WORD kExportHtml = 32824;
const WORD kBoxFirstButton = 49159;  // "OK" of the kit's box
const int kCount = 400;
const char kScript[] = "<script>alert(1)</script>";

const char* const kCities[] = {"80331 M\xFCnchen", "10115 Berlin", "50667 K\xF6ln", "20095 Hamburg",
                               "01067 Dresden", "70173 Stuttgart", "04109 Leipzig"};

// The wait of these tests where they name none.
bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = e2e::kPatienceMs)
{
    return e2e::WaitFor(done, timeoutMs);
}

void WriteContacts(const std::string& folder)
{
    const e2e::ProgramRecords records(folder);
    for (int n = 0; n <= kCount; ++n) {
        CAdress a;
        a.Reset();
        if (n == kCount) {
            a.feld[3] = kScript;
        } else {
            a.feld[3].Format("Kontakt %03d", n);
            a.gebdat.Set(1 + (n * 7) % 28, 1 + (n * 5) % 12, 1940 + (n * 13) % 60);
        }
        a.feld[5] = kCities[n % 7];
        EXPECT_TRUE(a.Insert());
    }
}

int CountStored(const std::string& folder)
{
    const e2e::ProgramRecords records(folder);
    int n = 0;
    CAdress a;
    while (a.ReadNext())
        ++n;
    return n;
}

using e2e::RemoteList;

// The column widths of the list as they change, read as fast as the
// program answers for the given time: each entry differs from the one
// before it.
std::vector<std::vector<int>> ColumnWidthsOverTime(HWND list, DWORD milliseconds)
{
    std::vector<std::vector<int>> seen;
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
        const int count = header ? static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
        std::vector<int> now;
        for (int i = 0; i < count; ++i)
            now.push_back(static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(i), 0)));
        if (seen.empty() || seen.back() != now)
            seen.push_back(now);
    }
    return seen;
}

// "dd.mm.yyyy" in birthday order (month, day; the year ignored); 0 for an
// empty text.
int DateKey(const std::string& text)
{
    int d = 0, m = 0, y = 0;
    if (std::sscanf(text.c_str(), "%d.%d.%d", &d, &m, &y) != 3)
        return 0;
    return m * 100 + d;
}

// The explorer save dialog's file name box: the edit of combo 1148, or
// edit 1152.
HWND FileNameEdit(HWND dialog)
{
    if (HWND combo = GetDlgItem(dialog, 1148)) {
        if (HWND edit = FindWindowExA(combo, nullptr, "Edit", nullptr))
            return edit;
        if (HWND inner = FindWindowExA(combo, nullptr, "ComboBox", nullptr))
            return FindWindowExA(inner, nullptr, "Edit", nullptr);
    }
    return GetDlgItem(dialog, 1152);
}

// Wine hands an opened web page to a browser of the host; none is wanted
// here, so its list names none while the test runs.
class NoHostBrowser {
public:
    NoHostBrowser()
    {
        if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\WineBrowser", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &m_key, nullptr) == ERROR_SUCCESS) {
            const char none[] = "tabulo-no-browser";
            RegSetValueExA(m_key, "Browsers", 0, REG_SZ, reinterpret_cast<const BYTE*>(none), sizeof none);
        }
    }
    ~NoHostBrowser()
    {
        if (m_key) {
            RegDeleteValueA(m_key, "Browsers");
            RegCloseKey(m_key);
        }
    }

private:
    HKEY m_key = nullptr;
};

TEST(ListPage, SortsByCityAndBirthdayDeletes250AndExportsHtmlAsText)
{
    e2e::Program prog;
    ASSERT_TRUE(prog.Prepare("list_page"));
    WriteContacts(prog.Folder());
    {
        CUniStammdaten settings = e2e::SettingsOf(prog);
        int fields[19] = {};
        fields[4] = fields[6] = fields[8] = 1;  // Name, Stadt, Geburtstag
        ASSERT_TRUE(settings.SetGlobalFlags("ListField", fields, 19));
        ASSERT_TRUE(settings.SetGlobal("ListSort", "6"));
    }
    HWND main = prog.LaunchMain();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(e2e::WaitForControl(main, 1004, e2e::kPatienceMs), nullptr) << "the contacts page first";
    e2e::PostCommand(main, kViewList);
    HWND list = e2e::WaitForControl(main, kList, e2e::kPatienceMs);
    ASSERT_NE(list, nullptr) << "no list page";
    // The page switch fills, sizes and paints the list before the program
    // answers another message: every width read from here on is one the
    // screen may show, and the first paint must already have the last.
    const std::vector<std::vector<int>> widths = ColumnWidthsOverTime(list, 2000);
    RemoteList rows(list, prog.ProcessId());
    ASSERT_TRUE(rows.Ok());
    ASSERT_TRUE(WaitFor([&] { return rows.Count() == kCount + 1; })) << rows.Count();
    EXPECT_TRUE(e2e::WaitForPaint(list));
    EXPECT_TRUE(e2e::Screenshot(main, e2e::OutPath("list_page.png")));
    ASSERT_FALSE(widths.empty());
    EXPECT_EQ(1u, widths.size()) << "the shown columns changed width after the list was painted, from "
                                 << ::testing::PrintToString(widths.front()) << " to "
                                 << ::testing::PrintToString(widths[widths.size() > 1 ? 1 : 0]);
    EXPECT_EQ(3u, widths.back().size()) << "three columns chosen";
    {
        RECT client = {};
        GetClientRect(list, &client);
        int sum = 0;
        for (int w : widths.back())
            sum += w;
        EXPECT_LE(sum, client.right);
        EXPECT_GE(sum, client.right - GetSystemMetrics(SM_CXVSCROLL) - 8) << "the columns fill the list";
    }
    HWND count = e2e::WaitForControl(main, kCountLine);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ("401 Kontakte", e2e::GetText(count));

    // Opened sorted by the remembered column, Stadt.
    const std::vector<std::string> cities = rows.Column(1);
    EXPECT_TRUE(std::is_sorted(cities.begin(), cities.end())) << cities.front() << " .. " << cities.back();
    EXPECT_EQ("01067 Dresden", cities.front());

    // A click on the Geburtstag header sorts in birthday order, not by text.
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    ASSERT_NE(header, nullptr);
    const int x = static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, 0, 0) +
                                   SendMessageA(list, LVM_GETCOLUMNWIDTH, 1, 0)) + 10;
    PostMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 5));
    PostMessageA(header, WM_LBUTTONUP, 0, MAKELPARAM(x, 5));
    std::vector<int> dates;
    const bool byDate = WaitFor([&] {
        dates.clear();
        for (const std::string& d : rows.Column(2))
            if (DateKey(d))
                dates.push_back(DateKey(d));
        return dates.size() == kCount && std::is_sorted(dates.begin(), dates.end());
    });
    EXPECT_TRUE(byDate) << "not sorted by Geburtstag";
    EXPECT_TRUE(e2e::Screenshot(main, e2e::OutPath("list_by_birthday.png")));

    // 250 rows selected and deleted, after OK.
    std::set<std::string> gone;
    for (int i = 0; i < rows.Count() && gone.size() < 250; ++i) {
        const std::string name = rows.Text(i, 0);
        if (name == kScript)
            continue;
        rows.Select(i, true);
        gone.insert(name);
    }
    ASSERT_EQ(250u, gone.size());
    e2e::PostCommand(main, kDelete);
    HWND box = prog.WaitForWindow("#32770", nullptr, e2e::kPatienceMs);
    ASSERT_NE(box, nullptr) << "no question before deleting";
    if (e2e::WaitForPaint(box)) {
        EXPECT_TRUE(e2e::Screenshot(box, e2e::OutPath("list_delete_question.png")));
    }
    e2e::PostCommand(box, kBoxFirstButton);
    ASSERT_TRUE(WaitFor([&] { return rows.Count() == kCount + 1 - 250; }, e2e::kPatienceMs)) << rows.Count();
    for (const std::string& name : rows.Column(0))
        EXPECT_EQ(0u, gone.count(name)) << name << " still listed";
    EXPECT_TRUE(WaitFor([&] { return e2e::GetText(count) == "151 Kontakte"; })) << e2e::GetText(count);

    // The HTML export: the name shows as text, never as a script.
    NoHostBrowser noBrowser;
    const std::string htmlPath = prog.Folder() + "\\liste.html";
    e2e::PostCommand(main, kExportHtml);
    HWND save = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        HWND d = prog.WaitForWindow("#32770", nullptr, 200);
        if (d && FileNameEdit(d))
            save = d;
        return save != nullptr;
    }, 20000)) << "no save dialog";
    ASSERT_TRUE(e2e::SetText(FileNameEdit(save), htmlPath));
    e2e::PostCommand(save, IDOK);
    std::string html;
    ASSERT_TRUE(WaitFor([&] {
        html = e2e::ReadBytes(htmlPath);
        return html.find("</html>") != std::string::npos;
    }, 20000)) << "no HTML file";
    EXPECT_EQ(std::string::npos, html.find("<script")) << html.substr(0, 400);
    EXPECT_NE(std::string::npos, html.find("&lt;script&gt;alert(1)&lt;/script&gt;"));

    EXPECT_TRUE(prog.CloseCleanly(main, e2e::kPatienceMs));
    EXPECT_EQ(kCount + 1 - 250, CountStored(prog.Folder()));
    EXPECT_EQ(std::string("8"), std::string(e2e::SettingsOf(prog).GetGlobal("ListSort", "").GetString()))
        << "the sort column is remembered as Geburtstag";
}

}  // namespace
