// The kit's message box, property sheet and auto-completing combo box in the
// gallery host's dialog modes, driven from outside: keys, the count-down,
// pages that refuse to be left, completion while typing.
#include "tests/e2e/gallery/kitmodes.h"
#include "tools/e2e/driver.h"
#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace {

// Ids of controls inside the kit's own dialogs. The shared header defines only the host's ids, so
// these have to agree with the kit's templates.
enum {
    IDC_BOX_BUTTON1 = 49159,
    IDC_BOX_BUTTON2 = 49160,
    IDC_BOX_COUNTDOWN = 49415,
    IDC_SHEET_STRIP = 49330,
};

// The wait of these tests where they name none.
bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = e2e::kPatienceMs)
{
    // An explicit timeout is passed through unchanged, and done is called again for each poll, so
    // it must be repeatable.
    return e2e::WaitFor(done, timeoutMs);
}

// The control that has the keyboard focus in the window's thread.
HWND FocusOf(HWND wnd)
{
    // GetFocus would see only this test's own thread. GetGUIThreadInfo reads the focus of another
    // process's thread, but fails unless the structure's size is filled in first.
    GUITHREADINFO info = {sizeof(info)};
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(wnd, nullptr), &info))
        return nullptr;
    return info.hwndFocus;
}

// The host in one of its modes; killed by the Program if a test fails early.
class Host {
public:
    // Null stands both for a program that did not start and for a window that did not appear, so
    // callers need a single check. The title must be that of the dialog the chosen mode opens.
    HWND Start(const std::string& folder, const std::string& args, const char* title)
    {
        if (!prog.StartExe(folder, e2e::SiblingPath("kitgallery.exe"), args))
            return nullptr;
        return prog.WaitForWindow(nullptr, title);
    }
    // Exit code, or -1 when the host is still running after the timeout.
    int Finish(DWORD timeoutMs = e2e::kPatienceMs)
    {
        // The host's exit code is the value its dialog returned, so callers compare it directly
        // with IDOK, IDCANCEL and the like. A host that is still running is killed first, and -1
        // matches none of the expected ids.
        DWORD code = 0;
        if (!prog.WaitForExit(timeoutMs, &code)) {
            prog.Kill();
            return -1;
        }
        return (int)code;
    }
    // The "key=value" lines of the host's result file.
    std::map<std::string, std::string> Result() const
    {
        // Call this after Finish: the host writes the file only once its dialog has closed.
        // Without a file the map stays empty, and a lookup then gives an empty string, so the
        // comparison fails instead of the test crashing.
        std::map<std::string, std::string> values;
        // The backslash literal and the macro's literal are joined by the compiler, which gives
        // the folder followed by "\result.txt".
        FILE* f = std::fopen((prog.Folder() + "\\" HOST_RESULT_FILE).c_str(), "rb");
        if (!f)
            return values;
        char line[512];
        while (std::fgets(line, sizeof(line), f)) {
            std::string s(line);
            // The file is opened in binary mode, so line ends arrive untranslated and are stripped
            // here.
            while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
                s.pop_back();
            // Only the first '=' separates key from value, so a value may contain further ones.
            // Lines without any are skipped.
            const size_t eq = s.find('=');
            if (eq != std::string::npos)
                values[s.substr(0, eq)] = s.substr(eq + 1);
        }
        std::fclose(f);
        return values;
    }

    e2e::Program prog;
};

// The host parses the style with strtoul in base 0, so the 0x prefix is what makes it hexadecimal:
// "0x21" is read as 33, a bare "21" would be read as 21.
std::string Hex(UINT style)
{
    char buf[16];
    // The longest result, "0x" with eight digits and the terminator, takes 11 of the 16 bytes.
    std::snprintf(buf, sizeof(buf), "0x%X", style);
    return buf;
}

// ---- message box

TEST(KitMessageBox, EnterGivesTheDefaultButtonEscapeCancel)
{
    // Each row is one box, one key and the id that must come back both as exit code and in the
    // result file.
    struct Case {
        UINT style;
        WORD key;
        int result;
    } cases[] = {
        {0x21, VK_RETURN, IDOK},
        {0x21, VK_ESCAPE, IDCANCEL},
        // Yes/No has no Cancel button; Escape still answers Cancel.
        {0x24, VK_RETURN, IDYES},
        {0x24, VK_ESCAPE, IDCANCEL},
        {0x124, VK_RETURN, IDNO},
        {0x131, VK_RETURN, IDCANCEL},
        {0x131, VK_ESCAPE, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(c.style) + (c.key == VK_RETURN ? " Enter" : " Escape"));
        // The host ends with its box, so each case needs a process of its own.
        Host host;
        HWND box = host.Start("kitbox", "/msgbox " + Hex(c.style) + " 0", "Hinweis");
        ASSERT_NE(box, nullptr) << "no message box";
        // The style's third hex digit picks the default button: 0x124 & 0xF00 is 0x100, hence the
        // second button, while 0x24 & 0xF00 is 0, hence the first.
        const int defaultId = (c.style & 0xF00) == 0x100 ? IDC_BOX_BUTTON2 : IDC_BOX_BUTTON1;
        HWND defaultButton = e2e::WaitForControl(box, defaultId);
        ASSERT_NE(defaultButton, nullptr);
        ASSERT_TRUE(e2e::Sync(box));
        EXPECT_TRUE(WaitFor([&] { return FocusOf(box) == defaultButton; }))
            << "the default button does not have the focus";
        // The command line passed 0 seconds, so the count-down line exists but must stay hidden.
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(box, IDC_BOX_COUNTDOWN)));
        // Each style has exactly one Enter row, so this takes one picture per style. It has to
        // come before the key, which closes the box.
        if (c.key == VK_RETURN) {
            ASSERT_TRUE(e2e::Screenshot(box, e2e::OutPath("kitbox_" + Hex(c.style) + ".png")));
        }
        // Real keys go to whichever window is in the foreground, so the box must be there before
        // the key is sent.
        ASSERT_TRUE(e2e::BringToFront(box));
        e2e::SendKey(c.key);
        EXPECT_EQ(host.Finish(), c.result);
        EXPECT_EQ(host.Result()["result"], std::to_string(c.result));
    }
}

TEST(KitMessageBox, CountDownPressesTheDefaultButton)
{
    // No key or click is sent in this test, so only the count-down can end the box. The second row
    // expects IDNO, which shows that the default button is pressed and not simply the first one.
    struct Case {
        UINT style;
        int result;
    } cases[] = {
        {0x21, IDOK},
        {0x124, IDNO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(c.style));
        Host host;
        // Long enough that a busy machine still shows it counting.
        HWND box = host.Start("kitbox_countdown", "/msgbox " + Hex(c.style) + " 4", "Hinweis");
        ASSERT_NE(box, nullptr) << "no message box";
        HWND line = e2e::WaitForControl(box, IDC_BOX_COUNTDOWN);
        ASSERT_NE(line, nullptr);
        ASSERT_TRUE(e2e::Sync(box));
        EXPECT_TRUE(IsWindowVisible(line));
        const std::string first = e2e::GetText(line);
        EXPECT_NE(first.find("Automatisch in "), std::string::npos) << first;
        EXPECT_NE(first.find(" Sekunden"), std::string::npos) << first;
        ASSERT_TRUE(e2e::Screenshot(box, e2e::OutPath("kitbox_countdown_" + Hex(c.style) + ".png")));
        // The last second in the singular.
        EXPECT_TRUE(WaitFor([&] {
            // The box may close between two polls, so a vanished line ends the wait as well.
            return !IsWindow(line) || e2e::GetText(line).find("Automatisch in 1 Sekunde") != std::string::npos;
        })) << e2e::GetText(line);
        // The singular text is also the beginning of "Automatisch in 1 Sekunden", so the search
        // above would accept the plural too. This check rules it out while the line still exists.
        if (IsWindow(line)) {
            EXPECT_EQ(e2e::GetText(line).find("Sekunden"), std::string::npos) << e2e::GetText(line);
        }
        // Not asserted, because the box may answer and disappear before the picture is taken.
        e2e::Screenshot(box, e2e::OutPath("kitbox_countdown_" + Hex(c.style) + "_1.png"));
        EXPECT_EQ(host.Finish(), c.result);
        EXPECT_EQ(host.Result()["result"], std::to_string(c.result));
    }
}

TEST(KitMessageBox, ClickOnTheCountDownStopsIt)
{
    const int seconds = 6;
    Host host;
    const DWORD started = GetTickCount();
    HWND box = host.Start("kitbox_stopped", "/msgbox 0x21 " + std::to_string(seconds), "Hinweis");
    ASSERT_NE(box, nullptr) << "no message box";
    HWND line = e2e::WaitForControl(box, IDC_BOX_COUNTDOWN);
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(e2e::Sync(box));
    ASSERT_TRUE(IsWindowVisible(line));
    // The click below is real mouse input and would land on any window covering the box.
    ASSERT_TRUE(e2e::BringToFront(box));
    RECT r = {};
    GetClientRect(line, &r);
    e2e::SendClick(line, 20, r.bottom / 2);
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(line); })) << "the count-down line stays";
    // Past the count-down's end (counted from before the start, so surely
    // past it) the box still waits for an answer.
    const DWORD end = started + seconds * 1000 + 1000;
    if ((LONG)(end - GetTickCount()) > 0)
        Sleep(end - GetTickCount());
    ASSERT_TRUE(e2e::Sync(box));
    ASSERT_TRUE(host.prog.IsRunning()) << "the stopped count-down answered";
    ASSERT_TRUE(e2e::Screenshot(box, e2e::OutPath("kitbox_stopped.png")));
    ASSERT_TRUE(e2e::BringToFront(box));
    // Escape gives IDCANCEL, whereas the count-down of this style would have given IDOK, so the
    // exit code also tells who answered.
    e2e::SendKey(VK_ESCAPE);
    EXPECT_EQ(host.Finish(), IDCANCEL);
}

// ---- property sheet

HWND CurrentPage(HWND sheet)
{
    // The sheet itself answers with the window of its active page. Window handles are valid across
    // processes, so the result can be used here directly.
    return (HWND)SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
}

// A page is recognised by the edit it contains, since each of the two templates has its own edit
// id. The page must be visible as well as current.
bool ShowsPage(HWND sheet, int editId)
{
    HWND page = CurrentPage(sheet);
    return page && GetDlgItem(page, editId) && IsWindowVisible(page);
}

// The index is zero-based: 0 is the first page, 1 the second.
int SelectedTab(HWND sheet)
{
    HWND tab = (HWND)SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0);
    return (int)SendMessageA(tab, TCM_GETCURSEL, 0, 0);
}

class KitSheet : public ::testing::Test {
protected:
    // A failing ASSERT in a helper returns only from that helper. Tests therefore wrap this call
    // and ClickSecondTab in ASSERT_NO_FATAL_FAILURE, or they would go on with null handles.
    void Open()
    {
        sheet = host.Start("kitsheet", "/sheet", "Adresse");
        ASSERT_NE(sheet, nullptr) << "no sheet";
        first = e2e::WaitForControl(sheet, IDC_HOST_FIRST_EDIT);
        ASSERT_NE(first, nullptr);
        strip = GetDlgItem(sheet, IDC_SHEET_STRIP);
        ASSERT_NE(strip, nullptr);
        // The host sets the property while the sheet initialises, after laying out its tab strip.
        // Until then it reads as null and there is no position to click.
        ASSERT_TRUE(WaitFor([&] { return GetPropA(sheet, HOST_SECOND_TAB_PROP) != nullptr; }));
        ASSERT_TRUE(e2e::Sync(sheet));
    }
    // The first page stores its running count directly as the property's handle value. Before the
    // first refusal the property is missing, and null converts to 0.
    int Refusals() { return (int)(UINT_PTR)GetPropA(sheet, HOST_REFUSALS_PROP); }
    // A click on the second tab, done once the first page refused it or the
    // second tab is chosen.
    void ClickSecondTab()
    {
        // The host packed the point with MAKELONG, x in the low word and y in the high word, in
        // client coordinates of the strip.
        const DWORD at = (DWORD)(UINT_PTR)GetPropA(sheet, HOST_SECOND_TAB_PROP);
        // Taken before the click, because an earlier refusal leaves the count above zero and only
        // a rise proves that this click arrived.
        const int refusals = Refusals();
        ASSERT_TRUE(e2e::BringToFront(sheet));
        e2e::SendClick(strip, (short)LOWORD(at), (short)HIWORD(at));
        // Either outcome ends the wait, so a refusal does not use up the whole timeout. Which of
        // the two was right is for the calling test to check.
        const bool arrived = WaitFor([&] { return Refusals() > refusals || SelectedTab(sheet) == 1; });
        // Collects what could have swallowed the click: the window under the point, the foreground
        // window and the mouse capture. ADD_FAILURE lets the function continue, and the ASSERT
        // that follows ends it.
        if (!arrived) {
            POINT pt = {(short)LOWORD(at), (short)HIWORD(at)};
            ClientToScreen(strip, &pt);
            HWND under = WindowFromPoint(pt);
            GUITHREADINFO gui = {sizeof(gui)};
            GetGUIThreadInfo(GetWindowThreadProcessId(sheet, nullptr), &gui);
            e2e::Screenshot(nullptr, e2e::OutPath("kitsheet_click_lost.png"));
            ADD_FAILURE() << "under the click at " << pt.x << "," << pt.y << ": " << e2e::ClassOf(under) << " \""
                          << e2e::GetText(under) << "\" (the strip: " << (under == strip) << "), foreground "
                          << e2e::ClassOf(GetForegroundWindow()) << " (the sheet: " << (GetForegroundWindow() == sheet)
                          << "), the sheet's capture " << e2e::ClassOf(gui.hwndCapture);
        }
        ASSERT_TRUE(arrived) << "the click on the second tab did not arrive";
        ASSERT_TRUE(e2e::Sync(sheet));
    }

    Host host;
    HWND sheet = nullptr, first = nullptr, strip = nullptr;
};

TEST_F(KitSheet, PageHoldingNeinCannotBeLeftUntilFixed)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_TRUE(ShowsPage(sheet, IDC_HOST_FIRST_EDIT));
    e2e::PostChars(first, "nein");
    // Posted characters arrive later. Clicking before the whole word is there would let the page
    // be left, since only exactly "nein" is refused.
    ASSERT_TRUE(WaitFor([&] { return e2e::GetText(first) == "nein"; }));

    ASSERT_NO_FATAL_FAILURE(ClickSecondTab());
    EXPECT_TRUE(ShowsPage(sheet, IDC_HOST_FIRST_EDIT)) << "the first page was left";
    EXPECT_EQ(SelectedTab(sheet), 0);
    ASSERT_TRUE(e2e::Screenshot(sheet, e2e::OutPath("kitsheet_refused.png")));

    // OK leaves the page too, so it is refused as well.
    const int refusals = Refusals();
    e2e::ClickButton(GetDlgItem(sheet, IDOK));
    // A host that has exited ends the wait too, so a sheet closed by mistake is reported without
    // waiting for the timeout.
    EXPECT_TRUE(WaitFor([&] { return Refusals() > refusals || !host.prog.IsRunning(); }));
    EXPECT_TRUE(host.prog.IsRunning()) << "OK closed the sheet over a refusing page";
    ASSERT_TRUE(host.prog.IsRunning());

    ASSERT_TRUE(e2e::SetText(first, "Bonn"));
    ASSERT_NO_FATAL_FAILURE(ClickSecondTab());
    ASSERT_TRUE(WaitFor([&] { return ShowsPage(sheet, IDC_HOST_SECOND_EDIT); }))
        << "the second page did not come";
    EXPECT_EQ(SelectedTab(sheet), 1);
    // GetDlgItem looks only at direct children, so the edit is searched in the page and not in the
    // sheet. This works only once the second page is the current one.
    HWND second = GetDlgItem(CurrentPage(sheet), IDC_HOST_SECOND_EDIT);
    e2e::PostChars(second, "0228 4711");
    ASSERT_TRUE(WaitFor([&] { return e2e::GetText(second) == "0228 4711"; }));
    ASSERT_TRUE(e2e::SettledScreenshot(sheet, e2e::OutPath("kitsheet_second.png")));

    e2e::ClickButton(GetDlgItem(sheet, IDOK));
    EXPECT_EQ(host.Finish(), IDOK);
    // "Bonn" was typed before the page change and must survive it: the host's pages copy their
    // edit's text when they are left or applied.
    auto result = host.Result();
    EXPECT_EQ(result["result"], "1");
    EXPECT_EQ(result["first"], "Bonn");
    EXPECT_EQ(result["second"], "0228 4711");
}

TEST_F(KitSheet, CancelEndsWithCancel)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    // The hex escape ends at the first character that is no hex digit, here the l. A letter from a
    // to f after it would have to go into a separate literal.
    e2e::PostChars(first, "K\xF6ln");
    ASSERT_TRUE(WaitFor([&] { return e2e::GetText(first) == "K\xF6ln"; }));
    e2e::ClickButton(GetDlgItem(sheet, IDCANCEL));
    EXPECT_EQ(host.Finish(), IDCANCEL);
    EXPECT_EQ(host.Result()["result"], "2");
}

// ---- auto-completing combo box

// Letters as real keys (upper case with Shift), '\b' as Backspace.
void TypeKeys(const char* keys)
{
    // Virtual-key codes of letters equal their upper-case ASCII codes, so 'c' becomes 0x63 - 0x61
    // + 0x41 = 0x43, the C key. Strings may hold only the letters A to Z in either case and '\b',
    // as other characters would map to unrelated keys.
    for (const char* k = keys; *k; ++k) {
        if (*k == '\b')
            e2e::SendKey(VK_BACK);
        else if (*k >= 'A' && *k <= 'Z')
            e2e::SendKey((WORD)*k, true);
        else
            e2e::SendKey((WORD)(*k - 'a' + 'A'));
    }
}

void ClearEdit()
{
    // End followed by Shift+Home selects the whole text wherever the caret was, and Delete removes
    // it. The keys go to the focused control, so the edit must have the focus.
    e2e::SendKey(VK_END);
    e2e::SendKey(VK_HOME, true);
    e2e::SendKey(VK_DELETE);
}

TEST(KitAutoCombo, TypedLettersCompleteFromTheList)
{
    Host host;
    HWND dlg = host.Start("kitcombo", "/combo", "Namen");
    ASSERT_NE(dlg, nullptr) << "no combo dialog";
    HWND combo = e2e::WaitForControl(dlg, IDC_HOST_NAME_COMBO);
    ASSERT_NE(combo, nullptr);
    // The combo box keeps its text in a child edit, and that child, not the combo box, receives
    // the clicks and has the focus.
    HWND edit = FindWindowExA(combo, nullptr, "Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(e2e::Sync(dlg));
    // The dialog adds six names, one of them twice, so five remain.
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 5) << "a duplicate reached the list";
    ASSERT_TRUE(e2e::BringToFront(dlg));
    e2e::SendClick(edit, 5, 5);
    ASSERT_TRUE(WaitFor([&] { return FocusOf(dlg) == edit; }));

    // For a completed text, selStart is the number of typed letters and selEnd the text's length:
    // "Schn" gives "Schneider" with 4 to 9 selected. In "Schn\b" the Backspace removes just that
    // selected rest, leaving "Schn" with the caret at 4. No name begins with x, so that text stays
    // as typed.
    struct Case {
        const char* keys;
        const char* text;
        int selStart, selEnd;  // the completed part is selected
    } cases[] = {
        {"Schn", "Schneider", 4, 9},
        {"Schm", "Schmidt", 4, 7},
        {"fi", "Fischer", 2, 7},   // any case; the item's spelling wins
        {"Schn\b", "Schn", 4, 4},  // deleting does not complete again
        {"x", "x", 1, 1},
        {"Wag", "Wagner", 3, 6},
    };
    // Keys typed anew into an emptied field (clicked again when another
    // program took the foreground meanwhile).
    auto typeAfresh = [&](const char* keys) {
        // keys is copied because the outer lambda's parameter is gone by the time the returned one
        // runs. The other captures refer to locals of the test and outlive it.
        return [&, keys] {
            ClearEdit();
            // Typing starts only once the field is seen empty, otherwise the new letters would mix
            // with the previous case's text.
            if (WaitFor([&] { return e2e::GetText(edit).empty(); }, e2e::kPatienceMs))
                TypeKeys(keys);
        };
    };
    auto clickEdit = [&] { e2e::SendClick(edit, 5, 5); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // The first letter may complete the text already: the keys are done
        // once the selection starts behind the typed letters as well.
        int selStart = -1, selEnd = -1;
        // selStart and selEnd live outside the lambda so that the failure message can show the
        // last selection seen.
        EXPECT_TRUE(e2e::InputUntil(
            edit, typeAfresh(c.keys),
            [&] {
                // CB_GETEDITSEL returns both ends in one value, the start in the low word and the
                // end in the high word.
                const DWORD sel = (DWORD)SendMessageA(combo, CB_GETEDITSEL, 0, 0);
                selStart = (int)LOWORD(sel);
                selEnd = (int)HIWORD(sel);
                return e2e::GetText(edit) == c.text && selStart == c.selStart && selEnd == c.selEnd;
            },
            clickEdit))
            << "got \"" << e2e::GetText(edit) << "\", selected " << selStart << " to " << selEnd;
    }

    // The last case left "Wagner" in the field, so the name expected in the result file is typed
    // again. The text alone decides here, the selection does not matter.
    ASSERT_TRUE(e2e::InputUntil(
        edit, typeAfresh("Schn"), [&] { return e2e::GetText(edit) == "Schneider"; }, clickEdit));
    ASSERT_TRUE(e2e::SettledScreenshot(dlg, e2e::OutPath("kitcombo.png")));
    // The return value is not checked, as a dialog that stays open makes Finish return -1.
    e2e::InputUntil(
        edit, [] { e2e::SendKey(VK_RETURN); }, [&] { return !IsWindow(dlg) || !IsWindowVisible(dlg); }, clickEdit);
    EXPECT_EQ(host.Finish(), IDOK);
    auto result = host.Result();
    EXPECT_EQ(result["text"], "Schneider");
    // Still five: neither typing nor closing with OK may add an entry to the list.
    EXPECT_EQ(result["items"], "5");
}

}  // namespace
