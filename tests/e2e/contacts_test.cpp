// The contact editor and the contact card in the contacts host, driven from
// outside as a user would: a new contact typed with umlauts, the city
// completed from the stored contacts, the proposed number, the camera
// picture shrunk into the photos folder, the duplicate and birth-year
// questions once each, Cancel leaving the files as they were; on the card
// a phone button dialling its number, the mail link and "Kopieren".
#include "tests/common/clipboard_lock_win.h"
#include "tests/e2e/contacthost/contacthost.h"
#include "tools/e2e/driver.h"
#include <gtest/gtest.h>

#include <commctrl.h>
#include <prsht.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

enum {
    IDC_BOX_BUTTON1 = 49159,
    IDC_BOX_BUTTON2 = 49160,
    IDC_NUMBER = 1028,
    IDC_NAME = 1003,
    IDC_SALUTATION = 1017,
    IDC_CITY = 1027,
    IDC_BIRTHDAY = 1024,
    IDC_CARD_TEXT = 49158,
    IDC_DIAL_NUMBERS = 1029,
    ID_CARD_COPY = 32794,
};

// The wait of these tests where they name none.
bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = e2e::kPatienceMs)
{
    return e2e::WaitFor(done, timeoutMs);
}

// Names and sizes of the files of a folder, sorted.
std::string Listing(const std::string& folder)
{
    std::map<std::string, std::string> files;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                files[data.cFileName] = e2e::ReadBytes(folder + "\\" + data.cFileName);
        } while (FindNextFileA(find, &data));
        FindClose(find);
    }
    std::string all;
    for (const auto& f : files)
        all += f.first + ":" + std::to_string(f.second.size()) + ":" + f.second + "\n";
    return all;
}

std::map<std::string, std::string> KeyValues(const std::string& text)
{
    std::map<std::string, std::string> values;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        const size_t eq = line.find('=');
        if (eq != std::string::npos)
            values[line.substr(0, eq)] = line.substr(eq + 1);
        start = end + 1;
    }
    return values;
}

class Host {
public:
    HWND Start(const std::string& folder, const char* mode, const char* title)
    {
        if (!prog.StartExe(folder, e2e::SiblingPath("contacthost.exe"), mode))
            return nullptr;
        return prog.WaitForWindow(nullptr, title, e2e::kPatienceMs);
    }
    int Finish(DWORD timeoutMs = e2e::kPatienceMs)
    {
        DWORD code = 0;
        if (!prog.WaitForExit(timeoutMs, &code)) {
            prog.Kill();
            return -1;
        }
        return (int)code;
    }
    std::string File(const char* name) const { return e2e::ReadBytes(prog.Folder() + "\\" + name); }
    e2e::Program prog;
};

HWND Page(HWND sheet)
{
    return (HWND)SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
}

// A message box of the host other than the sheet; null when none comes.
HWND WaitForBox(Host& host, DWORD timeoutMs = e2e::kPatienceMs)
{
    return host.prog.WaitForWindow(nullptr, "Hinweis", timeoutMs);
}

std::string ThisYearDate()
{
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    char text[16];
    std::snprintf(text, sizeof text, "01.03.%d", local->tm_year + 1900);
    return text;
}

TEST(ContactEditor, ANewContactIsTypedCompletedAndStoredWithItsPhoto)
{
    Host host;
    HWND sheet = host.Start("editor_new", "/edit", "Adresse");
    ASSERT_NE(sheet, nullptr);
    HWND page = Page(sheet);
    ASSERT_NE(e2e::WaitForControl(page, IDC_NAME), nullptr);
    ASSERT_TRUE(e2e::Sync(sheet));
    EXPECT_EQ(e2e::GetText(GetDlgItem(page, IDC_NUMBER)), "13");

    // The city completes from the stored contacts while it is typed.
    HWND city = GetDlgItem(page, IDC_CITY);
    HWND cityEdit = FindWindowExA(city, nullptr, "Edit", nullptr);
    ASSERT_NE(cityEdit, nullptr);
    e2e::PostChars(cityEdit, "506");
    ASSERT_TRUE(e2e::Sync(sheet));
    EXPECT_TRUE(WaitFor([&] { return e2e::GetText(city) == "50667 K\xF6ln"; })) << e2e::GetText(city);

    // A number of its own, the name of a stored contact and a birth date of
    // this year: both questions come, each once.
    e2e::SetText(GetDlgItem(page, IDC_NUMBER), "14");
    e2e::SetText(GetDlgItem(page, IDC_NAME), "Erika Musterfrau");
    e2e::SetText(GetDlgItem(page, IDC_BIRTHDAY), ThisYearDate());
    PostMessageA(sheet, PSM_SETCURSEL, 3, 0);  // the photo page with the camera picture
    HWND duplicate = WaitForBox(host);
    ASSERT_NE(duplicate, nullptr) << "no duplicate question";
    ASSERT_TRUE(e2e::WaitForPaint(duplicate));
    e2e::Screenshot(duplicate, e2e::OutPath("editor_duplicate.png"));
    e2e::ClickButton(e2e::WaitForControl(duplicate, IDC_BOX_BUTTON1));  // Yes: go on
    // The click is posted: until the box has gone it would be found again
    // as the next question.
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(duplicate) || !IsWindowVisible(duplicate); }));
    HWND birth = WaitForBox(host);
    ASSERT_NE(birth, nullptr) << "no birth-year question";
    e2e::ClickButton(e2e::WaitForControl(birth, IDC_BOX_BUTTON2));  // No
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(birth) || !IsWindowVisible(birth); }));
    // The posted switch goes on once the questions have gone: the photo
    // page, its tab and its title.
    ASSERT_TRUE(WaitFor([&] { return SendMessageA(sheet, PSM_HWNDTOINDEX, (WPARAM)Page(sheet), 0) == 3; }));
    ASSERT_TRUE(e2e::Sync(sheet));
    page = Page(sheet);
    ASSERT_TRUE(e2e::WaitForPaint(page));
    EXPECT_EQ(e2e::GetText(GetDlgItem(sheet, 49331)), "Foto");
    e2e::Screenshot(sheet, e2e::OutPath("editor_photo.png"));

    // Back to the first page and a name with umlauts; no question comes again.
    // A sent message overtakes the posted switch, so wait for the page itself.
    PostMessageA(sheet, PSM_SETCURSEL, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return SendMessageA(sheet, PSM_HWNDTOINDEX, (WPARAM)Page(sheet), 0) == 0; }));
    page = Page(sheet);
    e2e::SetText(GetDlgItem(page, IDC_NAME), "J\xFCrgen M\xFCller");
    PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    EXPECT_EQ(WaitForBox(host, 1500), nullptr) << "a question came twice";
    ASSERT_EQ(host.Finish(20000), 0);
    const auto result = KeyValues(host.File(CONTACTHOST_RESULT));
    EXPECT_EQ(result.at("ok"), "1");
    EXPECT_EQ(result.at("number"), "14");
    EXPECT_EQ(result.at("name"), "J\xFCrgen M\xFCller");
    EXPECT_EQ(result.at("city"), "50667 K\xF6ln");
    EXPECT_EQ(result.at("photo"), "kamera.jpg");
    EXPECT_EQ(result.count("photosize") ? result.at("photosize") : "", "250x187");
}

TEST(ContactEditor, CancelLeavesTheRecordFileAndThePhotosAsTheyWere)
{
    Host host;
    HWND sheet = host.Start("editor_cancel", "/edit", "Adresse");
    ASSERT_NE(sheet, nullptr);
    HWND page = Page(sheet);
    ASSERT_NE(e2e::WaitForControl(page, IDC_NAME), nullptr);
    const std::string folder = host.prog.Folder();
    const std::string store = e2e::ReadBytes(folder + "\\daten\\kontakte3.vdt");
    const std::string photos = Listing(folder + "\\bilder");
    ASSERT_FALSE(store.empty());
    e2e::SetText(GetDlgItem(page, IDC_NAME), "Petra Schmidt");
    PostMessageA(sheet, PSM_SETCURSEL, 3, 0);
    ASSERT_TRUE(e2e::Sync(sheet));
    PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    EXPECT_EQ(host.Finish(20000), 1);
    EXPECT_EQ(e2e::ReadBytes(folder + "\\daten\\kontakte3.vdt"), store);
    EXPECT_EQ(Listing(folder + "\\bilder"), photos);
}

TEST(ContactCard, APhoneButtonDialsItsNumberTheMailLinkAndCopy)
{
    const clipboard::TestLock clipboardLock;
    ASSERT_TRUE(clipboardLock.Held());
    Host host;
    HWND card = host.Start("card", "/card", "Kontaktdaten");
    ASSERT_NE(card, nullptr);
    HWND text = e2e::WaitForControl(card, IDC_CARD_TEXT);
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(WaitFor([&] { return GetPropA(card, CONTACTHOST_BUTTON2_PROP) != nullptr; }));
    ASSERT_TRUE(e2e::WaitForPaint(card));
    e2e::Screenshot(card, e2e::OutPath("contact_card.png"));

    // The second button is the office number; the dial dialog preselects it.
    const LONG button = (LONG)(UINT_PTR)GetPropA(card, CONTACTHOST_BUTTON2_PROP);
    e2e::PostClick(text, LOWORD(button), HIWORD(button));
    HWND dial = host.prog.WaitForWindow(nullptr, "Anrufen");
    ASSERT_NE(dial, nullptr);
    HWND numbers = e2e::WaitForControl(dial, IDC_DIAL_NUMBERS);
    ASSERT_TRUE(e2e::Sync(dial));
    EXPECT_EQ(SendMessageA(numbers, CB_GETCURSEL, 0, 0), 1);
    ASSERT_TRUE(e2e::WaitForPaint(dial));
    e2e::Screenshot(dial, e2e::OutPath("dial_dialog.png"));
    e2e::ClickButton(GetDlgItem(dial, IDOK));
    ASSERT_TRUE(WaitFor([&] { return !host.File(CONTACTHOST_CALLS).empty(); }));
    EXPECT_EQ(host.File(CONTACTHOST_CALLS), "03055566|03055566|Manfred Mustermann|\n");
    e2e::ClickButton(GetDlgItem(dial, IDCANCEL));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dial) || !IsWindowVisible(dial); }));

    const LONG mail = (LONG)(UINT_PTR)GetPropA(card, CONTACTHOST_MAIL_PROP);
    e2e::PostClick(text, LOWORD(mail), HIWORD(mail));
    ASSERT_TRUE(WaitFor([&] { return !host.File(CONTACTHOST_MAILS).empty(); }));
    EXPECT_EQ(host.File(CONTACTHOST_MAILS), "manfred@example.org\n");

    e2e::PostCommand(card, ID_CARD_COPY);
    EXPECT_EQ(host.Finish(), 1);  // the card ends without editing
    std::string clipboard;
    ASSERT_TRUE(WaitFor([&] {
        if (!OpenClipboard(nullptr))
            return false;
        if (HANDLE data = GetClipboardData(CF_TEXT)) {
            if (const char* bytes = static_cast<const char*>(GlobalLock(data))) {
                clipboard = bytes;
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
        return !clipboard.empty();
    }));
    EXPECT_EQ(clipboard, "Herrn\r\nManfred Mustermann\r\nMusterweg 99\r\n12345 Musterstadt\r\n");
}

}  // namespace
