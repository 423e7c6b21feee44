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
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "contacts/adress.h"
#include "tests/print/pdf_test_support.h"

namespace {

const int kList = 1007;
const int kCountLine = 1266;
const WORD kViewList = 32812;
const WORD kDelete = 32790;
const WORD kExportHtml = 32824;
const WORD kPrintList = 32780;
const WORD kEditContact = 32788;
const int kGroupList = 1007;
const WORD kPreviewPdf = 32805;
const int kPreviewPageBar = 1016;
const int kPreviewPortrait = 1015;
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
                                   SendMessageA(list, LVM_GETCOLUMNWIDTH, 1, 0)) +
                  10;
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
    },
                        e2e::kPatienceMs))
        << "no save dialog";
    ASSERT_TRUE(e2e::SetText(FileNameEdit(save), htmlPath));
    e2e::PostCommand(save, IDOK);
    std::string html;
    ASSERT_TRUE(WaitFor([&] {
        html = e2e::ReadBytes(htmlPath);
        return html.find("</html>") != std::string::npos;
    },
                        e2e::kPatienceMs))
        << "no HTML file";
    EXPECT_EQ(std::string::npos, html.find("<script")) << html.substr(0, 400);
    EXPECT_NE(std::string::npos, html.find("&lt;script&gt;alert(1)&lt;/script&gt;"));

    EXPECT_TRUE(prog.CloseCleanly(main, e2e::kPatienceMs));
    EXPECT_EQ(kCount + 1 - 250, CountStored(prog.Folder()));
    EXPECT_EQ(std::string("8"), std::string(e2e::SettingsOf(prog).GetGlobal("ListSort", "").GetString()))
        << "the sort column is remembered as Geburtstag";
}

// The printout of 300 contacts with the default eight columns at a
// smallest font size of 12 points, so that the columns must be narrowed:
// the page head's total is the number of pages the preview and the PDF
// have, on every page; a value is printed whole or ends in "..." - never
// cut silently (a text that is the beginning of a value shown in the list).
TEST(ListPage, PrintoutCountsItsPagesAndCutsNothingSilently)
{
    const int count = 300;
    e2e::Program prog;
    ASSERT_TRUE(prog.Prepare("list_print"));
    {
        const e2e::ProgramRecords records(prog.Folder());
        for (int n = 0; n < count; ++n) {
            CAdress a;
            a.Reset();
            a.feld[0].Format("%d", 123456 + n);
            a.feld[1] = n % 4 ? "" : "M\xFCller & S\xF6hne Gro\xDFhandel GmbH";
            a.feld[3].Format("Kontakt Mustermann-Schulze %03d", n);
            a.feld[4].Format("Hauptstra\xDF"
                             "e %d",
                             1 + n % 90);
            a.feld[5] = kCities[n % 7];
            a.feld[7].Format("0221 %07d", 1000000 + n);
            a.feld[11].Format("kontakt.mustermann.%d@example.com", n);
            a.gebdat.Set(1 + n % 28, 1 + n % 12, 1950 + n % 50);
            EXPECT_TRUE(a.Insert());
        }
    }
    ASSERT_TRUE(e2e::SettingsOf(prog).SetGlobal("ListFontsize", "12"));
    HWND main = prog.LaunchMain();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(e2e::WaitForControl(main, 1004, 30000), nullptr);
    e2e::PostCommand(main, kViewList);
    HWND list = e2e::WaitForControl(main, kList, 30000);
    ASSERT_NE(list, nullptr);
    RemoteList rows(list, prog.ProcessId());
    ASSERT_TRUE(WaitFor([&] { return rows.Count() == count; })) << rows.Count();
    // The texts the list shows (the page goes when the preview comes).
    std::set<std::string> values;
    for (int column = 0; column < 8; ++column)
        for (const std::string& text : rows.Column(column))
            values.insert(text);
    ASSERT_GT(values.size(), 1000u);

    e2e::PostCommand(main, kPrintList);
    std::string bar;
    ASSERT_TRUE(WaitFor([&] {
        HWND b = e2e::WaitForControl(main, kPreviewPageBar, 200);
        bar = b && IsWindowVisible(b) ? e2e::GetText(b) : std::string();
        return bar.rfind("<h1>Seite 1 von ", 0) == 0;
    },
                        e2e::kPatienceMs))
        << "no preview: " << bar;
    const int pages = std::atoi(bar.c_str() + 16);
    ASSERT_GT(pages, 1);
    HWND preview = e2e::WaitForControl(main, kPreviewPortrait);
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(e2e::WaitForPaint(preview));
    EXPECT_TRUE(e2e::Screenshot(main, e2e::OutPath("list_print_preview.png")));

    // The PDF of the same pages.
    e2e::PostCommand(main, kPreviewPdf);
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        HWND d = prog.WaitForWindow("#32770", nullptr, 200);
        if (d && FileNameEdit(d))
            dialog = d;
        return dialog != nullptr;
    },
                        e2e::kPatienceMs))
        << "no save dialog";
    const std::string path = prog.Folder() + "\\liste.pdf";
    ASSERT_TRUE(e2e::SetText(FileNameEdit(dialog), path));
    e2e::PostCommand(dialog, IDOK);
    std::string pdf;
    ASSERT_TRUE(WaitFor([&] {
        pdf = e2e::ReadBytes(path);
        return pdf.size() > 8 && pdf.rfind("%%EOF\r\n") == pdf.size() - 7;
    },
                        e2e::kPatienceMs))
        << "no PDF";
    EXPECT_NE(pdf.find("/Count " + std::to_string(pages) + "\r\n"), std::string::npos) << "as many pages as the preview";

    // Every page says its number of the real total; every text is whole or
    // ends in "...".
    std::set<std::string> printed;
    int cut = 0;
    for (int page = 0; page < pages; ++page) {
        const std::string content = pdftest::StreamOf(pdf, 5 + 2 * page);
        const std::string head = "(Seite " + std::to_string(page + 1) + " von " + std::to_string(pages) + ") Tj";
        EXPECT_NE(content.find(head), std::string::npos) << "page " << page + 1;
        for (size_t at = content.find("\r\n("); at != std::string::npos; at = content.find("\r\n(", at + 1)) {
            const size_t end = content.find(") Tj", at);
            if (end == std::string::npos)
                break;
            const std::string text = content.substr(at + 3, end - at - 3);
            printed.insert(text);
            if (text.size() > 3 && text.compare(text.size() - 3, 3, "...") == 0)
                ++cut;
        }
    }
    for (const std::string& text : printed) {
        if (values.count(text) || (text.size() >= 3 && text.compare(text.size() - 3, 3, "...") == 0))
            continue;
        for (const std::string& value : values)
            EXPECT_FALSE(value.size() > text.size() && value.compare(0, text.size(), text) == 0)
                << "\"" << text << "\" printed for \"" << value << "\"";
    }
    EXPECT_GT(cut, 0) << "the narrowed columns cut some values";
    std::printf("%d pages, %d texts cut visibly\n", pages, cut);
    EXPECT_TRUE(prog.CloseCleanly(main, 20000));
}

// The group edit of five contacts: two of them in "Private Adressen", none
// in "Gesch\xE4ftlich". The boxes show the stored states (mixed, empty), a
// click on each moves it on (mixed to empty, empty to ticked), and OK
// applies what is shown: "Private Adressen" taken from all five,
// "Gesch\xE4ftlich" given to all five; the others keep their groups.
TEST(ListPage, GroupEditOfSeveralContactsShowsAndAppliesTheStoredStates)
{
    const int count = 300;
    e2e::Program prog;
    ASSERT_TRUE(prog.Prepare("list_groups"));
    {
        const e2e::ProgramRecords records(prog.Folder());
        for (int n = 0; n < count; ++n) {
            CAdress a;
            a.Reset();
            a.feld[3].Format("Kontakt %03d", n);
            a.feld[5] = kCities[n % 7];
            a.gruppen[0] = n < 2 || (n >= 5 && n % 3 == 0) ? 1 : 0;
            a.gruppen[1] = n >= 5 && n % 2 == 0 ? 1 : 0;
            EXPECT_TRUE(a.Insert());
        }
    }
    HWND main = prog.LaunchMain();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(e2e::WaitForControl(main, 1004, 30000), nullptr);
    e2e::PostCommand(main, kViewList);
    HWND list = e2e::WaitForControl(main, kList, 30000);
    ASSERT_NE(list, nullptr);
    RemoteList rows(list, prog.ProcessId());
    ASSERT_TRUE(WaitFor([&] { return rows.Count() == count; })) << rows.Count();
    int nameColumn = -1;
    for (int column = 0; column < 8 && nameColumn < 0; ++column)
        if (rows.Text(0, column).rfind("Kontakt ", 0) == 0)
            nameColumn = column;
    ASSERT_GE(nameColumn, 0) << "no name column";
    int selected = 0;
    for (int i = 0; i < rows.Count(); ++i) {
        const std::string name = rows.Text(i, nameColumn);
        if (name >= "Kontakt 000" && name <= "Kontakt 004") {
            rows.Select(i, true);
            ++selected;
        }
    }
    ASSERT_EQ(selected, 5);
    e2e::PostCommand(main, kEditContact);
    HWND sheet = prog.WaitForWindow("#32770", nullptr, 20000);
    ASSERT_NE(sheet, nullptr) << "no group sheet";
    HWND groupList = e2e::WaitForControl(sheet, kGroupList, 10000);
    ASSERT_NE(groupList, nullptr);
    RemoteList groups(groupList, prog.ProcessId());
    int privat = -1, business = -1;
    ASSERT_TRUE(WaitFor([&] {
        for (int i = 0; i < groups.Count(); ++i) {
            const std::string name = groups.Text(i, 0);
            if (name == "Private Adressen")
                privat = i;
            else if (name == "Gesch\xE4"
                             "ftlich")
                business = i;
        }
        return privat >= 0 && business >= 0;
    })) << "the two groups are listed";
    // State image 1 empty, 2 ticked, 3 the mixed box.
    auto shown = [&](int row) {
        return static_cast<int>(SendMessageA(groupList, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK) >> 12);
    };
    EXPECT_EQ(shown(privat), 3) << "two of five are members: mixed";
    EXPECT_EQ(shown(business), 1) << "none is a member: empty";
    for (int i = 0; i < groups.Count(); ++i) {
        if (i != privat) {
            EXPECT_EQ(shown(i), 1) << groups.Text(i, 0);
        }
    }
    ASSERT_TRUE(e2e::WaitForPaint(sheet));
    EXPECT_TRUE(e2e::Screenshot(sheet, e2e::OutPath("list_groups_opened.png")));

    auto clickBox = [&](int row) {
        const RECT bounds = groups.ItemRect(row, LVIR_BOUNDS);
        e2e::PostClick(groupList, bounds.left + 6, (bounds.top + bounds.bottom) / 2);
        e2e::Sync(sheet);
    };
    clickBox(privat);
    clickBox(business);
    EXPECT_TRUE(WaitFor([&] { return shown(privat) == 1 && shown(business) == 2; }))
        << shown(privat) << " " << shown(business);
    EXPECT_TRUE(e2e::Screenshot(sheet, e2e::OutPath("list_groups_clicked.png")));
    PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(sheet) || !IsWindowVisible(sheet); }, e2e::kPatienceMs));
    ASSERT_TRUE(e2e::Sync(main));
    EXPECT_TRUE(prog.CloseCleanly(main, 20000));

    const e2e::ProgramRecords records(prog.Folder());
    CAdress a;
    int checked = 0;
    while (a.ReadNext()) {
        int n = -1;
        ASSERT_EQ(std::sscanf(a.feld[3], "Kontakt %d", &n), 1);
        const bool edited = n < 5;
        EXPECT_EQ(a.gruppen[0] ? 1 : 0, edited ? 0 : (n % 3 == 0 ? 1 : 0)) << n;  // n >= 5 here
        EXPECT_EQ(a.gruppen[1] ? 1 : 0, edited ? 1 : (n % 2 == 0 ? 1 : 0)) << n;
        ++checked;
    }
    EXPECT_EQ(checked, count);
}

}  // namespace
