// The start password end to end: set in the basic settings dialog, asked
// for before any page with contact data at the next start, accepted in
// other letter case, refused when wrong, Cancel ending the program; the
// dialog's placeholder keeps or removes the stored password. And the about
// box with its version text and link.
#include "tools/e2e/driver.h"
#include "tools/e2e/programdata.h"
#include "res/resource.h"
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

const WORD kContactsPage = 32772;
const WORD kSettingsPage = 32775;
const WORD kAbout = 57664;
const int kBoxText = 49158;    // the kit message box's text view
const int kBoxButton = 49159;  // its first button (OK)

// "Kennwört" and "KENNWÖRT" in Windows-1252.
const char kPassword[] = "Kennw\xF6rt";
const char kPasswordOtherCase[] = "KENNW\xD6RT";

// The wait of these tests where they name none.
bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = e2e::kPatienceMs)
{
    return e2e::WaitFor(done, timeoutMs);
}

std::string StoredPassword(const e2e::Program& prog)
{
    return e2e::SettingsOf(prog).GetGlobal("Eingabe", "").GetString();
}

// The stored password while the program runs: read once the settings file
// is whole (it reads empty while the program rewrites it for any setting),
// that is when two reads of it agree and it is not empty.
std::string SettledPassword(const e2e::Program& prog)
{
    const std::string path = prog.Folder() + "\\daten\\data.ini";
    WaitFor([&] {
        const std::string file = e2e::ReadBytes(path);
        return !file.empty() && file == e2e::ReadBytes(path);
    });
    return StoredPassword(prog);
}

// The settings page shows its tile list instead of a title.
std::string PageTitle(HWND main)
{
    std::string title;
    e2e::WaitFor([&] {
        // The settings page shows its tile list instead of a title.
        if (e2e::WaitForControl(main, IDC_OPTIONS_TILES, 0)) {
            title = "Einstellungen";
            return true;
        }
        if (HWND t = e2e::WaitForControl(main, IDC_PAGE_TITLE, 0)) {
            title = e2e::GetText(t);
            return true;
        }
        return false;
    },
                 e2e::kPatienceMs);
    return title;
}

// Types text into the edit as keys would, replacing what it held.
void TypeInto(HWND edit, const std::string& text)
{
    PostMessageA(edit, EM_SETSEL, 0, -1);
    e2e::PostChars(edit, "\b");
    e2e::PostChars(edit, text);
}

// The basic settings dialog, opened by its button on the settings page.
HWND OpenBasicSettings(e2e::Program& prog, HWND main)
{
    e2e::PostCommand(main, kSettingsPage);
    if (!e2e::Sync(main) || !WaitFor([&] { return PageTitle(main) == "Einstellungen"; }))
        return nullptr;
    e2e::PostCommand(main, ID_BASIC_SETTINGS);
    return prog.WaitForWindowWithControl(IDC_PASSWORD_REPEAT);
}

void ConfirmAndWaitClosed(HWND dialog)
{
    e2e::ClickButton(GetDlgItem(dialog, IDOK));
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(dialog); })) << "the dialog stays open";
}

// The prompt of a start with a stored password, checked to come before any
// page with contact data.
HWND WaitForPrompt(e2e::Program& prog)
{
    HWND prompt = prog.WaitForWindowWithControl(IDC_PASSWORD_ENTRY, e2e::kPatienceMs);
    if (!prompt)
        return nullptr;
    HWND main = prog.WaitForWindow("Tabulon3Frame", nullptr, e2e::kPatienceMs);
    EXPECT_NE(main, nullptr);
    if (main) {
        EXPECT_EQ(PageTitle(main), "Einstellungen") << "only the settings page lies behind the prompt";
        EXPECT_FALSE(IsWindowEnabled(main)) << "the prompt is modal";
    }
    EXPECT_EQ(e2e::GetText(prompt), "Kennwort");
    return prompt;
}

TEST(StartPassword, SetAskedForCheckedAndCancelled)
{
    e2e::Program prog;
    HWND main = prog.StartMain("password");
    ASSERT_NE(main, nullptr);

    HWND dialog = OpenBasicSettings(prog, main);
    ASSERT_NE(dialog, nullptr) << "no basic settings dialog";
    EXPECT_EQ(e2e::GetText(dialog), "Einstellungen");
    HWND password = GetDlgItem(dialog, IDC_PASSWORD);
    HWND repetition = GetDlgItem(dialog, IDC_PASSWORD_REPEAT);
    EXPECT_EQ(GetWindowLongA(password, GWL_STYLE) & ES_PASSWORD, ES_PASSWORD);
    EXPECT_EQ(e2e::GetText(password), "") << "no password yet";

    // Two different entries: message 166, the dialog stays.
    TypeInto(password, kPassword);
    TypeInto(repetition, kPasswordOtherCase);
    ASSERT_TRUE(e2e::Sync(dialog));
    e2e::ClickButton(GetDlgItem(dialog, IDOK));
    HWND box = prog.WaitForWindowWithControl(kBoxText);
    ASSERT_NE(box, nullptr) << "no message for differing entries";
    EXPECT_NE(e2e::GetText(GetDlgItem(box, kBoxText)).find("Kennw\xF6rter nicht identisch"), std::string::npos);
    e2e::ClickButton(GetDlgItem(box, kBoxButton));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }));
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_EQ(StoredPassword(prog), "");

    TypeInto(repetition, kPassword);
    ASSERT_TRUE(e2e::Sync(dialog));
    EXPECT_EQ(e2e::GetText(password), kPassword);
    ConfirmAndWaitClosed(dialog);
    // Stored once the dialog has gone.
    std::string hash;
    EXPECT_TRUE(WaitFor([&] { return !(hash = SettledPassword(prog)).empty(); }));
    EXPECT_EQ(hash.rfind("pbkdf2-sha256$", 0), 0u) << hash;
    // The whole file, not one caught while it is rewritten.
    std::string ini;
    EXPECT_TRUE(WaitFor([&] {
        ini = e2e::ReadBytes(prog.Folder() + "\\daten\\data.ini");
        return ini.find(hash) != std::string::npos;
    }));
    const std::string scrambled = ShiftScrambleString("kennw\xF6rt", 1).GetString();
    for (const std::string& readable : {std::string(kPassword), std::string("kennw\xF6rt"), scrambled})
        EXPECT_EQ(ini.find(readable), std::string::npos) << "data.ini holds the password: " << ini;
    // Left on the contacts page, which the next start shows first.
    e2e::PostCommand(main, kContactsPage);
    ASSERT_TRUE(e2e::Sync(main));
    ASSERT_TRUE(WaitFor([&] { return PageTitle(main) == "Kontakte"; }));
    ASSERT_TRUE(prog.CloseCleanly(main));

    // Next start: the prompt; a wrong entry is refused and the prompt stays.
    ASSERT_TRUE(prog.Launch());
    HWND prompt = WaitForPrompt(prog);
    ASSERT_NE(prompt, nullptr) << "no password prompt";
    ASSERT_TRUE(e2e::Sync(prompt));
    ASSERT_TRUE(e2e::Screenshot(nullptr, e2e::OutPath("password_prompt.png")));
    HWND entry = GetDlgItem(prompt, IDC_PASSWORD_ENTRY);
    TypeInto(entry, "Kennwort");
    ASSERT_TRUE(e2e::Sync(prompt));
    e2e::ClickButton(GetDlgItem(prompt, IDOK));
    box = prog.WaitForWindowWithControl(kBoxText);
    ASSERT_NE(box, nullptr) << "no message for a wrong password";
    EXPECT_NE(e2e::GetText(GetDlgItem(box, kBoxText)).find("Kennwort falsch"), std::string::npos);
    ASSERT_TRUE(e2e::Sync(box));
    ASSERT_TRUE(e2e::Screenshot(box, e2e::OutPath("password_wrong.png")));
    e2e::ClickButton(GetDlgItem(box, kBoxButton));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }));
    EXPECT_TRUE(IsWindow(prompt)) << "a wrong password never ends the prompt";

    // The same password in other letter case opens the program.
    TypeInto(entry, kPasswordOtherCase);
    ASSERT_TRUE(e2e::Sync(prompt));
    ConfirmAndWaitClosed(prompt);
    main = prog.WaitForWindow("Tabulon3Frame", nullptr);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(WaitFor([&] { return PageTitle(main) == "Kontakte"; })) << PageTitle(main);
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_TRUE(prog.CloseCleanly(main));

    // Cancel ends the program, no window left; the settings page was last.
    ASSERT_TRUE(prog.Launch());
    prompt = WaitForPrompt(prog);
    ASSERT_NE(prompt, nullptr);
    e2e::ClickButton(GetDlgItem(prompt, IDCANCEL));
    DWORD code = 1;
    EXPECT_TRUE(prog.WaitForExit(10000, &code)) << "Cancel leaves the program running";
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(std::string(e2e::SettingsOf(prog).GetPerComputer("LastChild", "").GetString()), "1");
    EXPECT_EQ(StoredPassword(prog), hash);
}

TEST(StartPassword, PlaceholderKeepsAndClearedFieldsRemove)
{
    e2e::Program prog;
    ASSERT_TRUE(prog.Prepare("password_keep"));
    {
        CUniStammdaten settings = e2e::SettingsOf(prog);
        ASSERT_TRUE(settings.SetStoredPassword(kPassword));
    }
    const std::string hash = StoredPassword(prog);
    ASSERT_TRUE(prog.Launch());
    HWND prompt = WaitForPrompt(prog);
    ASSERT_NE(prompt, nullptr);
    TypeInto(GetDlgItem(prompt, IDC_PASSWORD_ENTRY), kPassword);
    ConfirmAndWaitClosed(prompt);
    HWND main = prog.WaitForWindow("Tabulon3Frame", nullptr);
    ASSERT_NE(main, nullptr);

    // Both fields hold the placeholder, never the password; OK keeps it.
    HWND dialog = OpenBasicSettings(prog, main);
    ASSERT_NE(dialog, nullptr);
    HWND password = GetDlgItem(dialog, IDC_PASSWORD);
    HWND repetition = GetDlgItem(dialog, IDC_PASSWORD_REPEAT);
    ASSERT_TRUE(e2e::Sync(dialog));
    const std::string shown = e2e::GetText(password);
    EXPECT_FALSE(shown.empty()) << "a stored password shows as filled fields";
    EXPECT_EQ(shown.find("ennw"), std::string::npos) << "the password itself is shown";
    EXPECT_EQ(e2e::GetText(repetition), shown);
    ASSERT_TRUE(e2e::Screenshot(dialog, e2e::OutPath("password_settings.png")));
    ConfirmAndWaitClosed(dialog);
    ASSERT_TRUE(e2e::Sync(main));
    EXPECT_EQ(SettledPassword(prog), hash) << "OK without typing keeps the password";

    // Both fields cleared: no password any more.
    dialog = OpenBasicSettings(prog, main);
    ASSERT_NE(dialog, nullptr);
    TypeInto(GetDlgItem(dialog, IDC_PASSWORD), "");
    TypeInto(GetDlgItem(dialog, IDC_PASSWORD_REPEAT), "");
    ASSERT_TRUE(e2e::Sync(dialog));
    ConfirmAndWaitClosed(dialog);
    EXPECT_TRUE(WaitFor([&] { return SettledPassword(prog).empty(); })) << "cleared fields keep the password";
    ASSERT_TRUE(prog.CloseCleanly(main));

    // And the next start asks for none.
    main = prog.LaunchMain();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(e2e::Sync(main));
    EXPECT_EQ(prog.WaitForWindowWithControl(IDC_PASSWORD_ENTRY, 1000), nullptr);
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_TRUE(prog.CloseCleanly(main));
}

TEST(AboutBox, ShowsVersionAndLink)
{
    e2e::Program prog;
    HWND main = prog.StartMain("about");
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(e2e::Sync(main));
    e2e::PostCommand(main, kAbout);
    HWND about = prog.WaitForWindowWithControl(IDC_ABOUT_LINK);
    ASSERT_NE(about, nullptr) << "command 57664 shows no about box";
    EXPECT_EQ(e2e::GetText(about), "Info");
    const std::string text = e2e::GetText(GetDlgItem(about, IDC_ABOUT_TEXT));
    EXPECT_NE(text.find("<h1>Tabulon3</h1>"), std::string::npos) << text;
    EXPECT_NE(text.find("Version 3.14"), std::string::npos) << text;
    EXPECT_NE(text.find("https://www.brevanto.de"), std::string::npos) << text;
    EXPECT_EQ(e2e::GetText(GetDlgItem(about, IDC_ABOUT_LINK)), "<link>https://www.brevanto.de</link>");
    HWND picture = GetDlgItem(about, IDC_ABOUT_PICTURE);
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), 0) << "no program picture";
    ASSERT_TRUE(e2e::SettledScreenshot(about, e2e::OutPath("about.png")));
    EXPECT_GT(e2e::CountColours(about), 4);
    ConfirmAndWaitClosed(about);
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_TRUE(prog.CloseCleanly(main));
}

}  // namespace
