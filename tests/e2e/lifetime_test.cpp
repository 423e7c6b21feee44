// Windows that outlive what they ask for, in the real program with
// contacts: printing from the contact card and from the editor's memo page
// keeps the card or editor over the contacts page and the program running;
// a question asked by a dialog (the home options' message 220, the offer's
// message 255) is answered inside that dialog, which is visible, on top and
// enabled afterwards; a file picker opened over a dialog leaves the dialog
// taking no click.
#include "tools/e2e/driver.h"
#include "tools/e2e/printdialog.h"
#include "tools/e2e/printjobs.h"
#include "tools/e2e/programdata.h"

#include <gtest/gtest.h>
#include <prsht.h>

#include <functional>
#include <set>
#include <string>

#include "contacts/adress.h"

namespace {

const WORD kShowContacts = 32772;
const WORD kShowSettings = 32775;
const WORD kShowDetails = 32803;
const WORD kEditContact = 32788;
const WORD kAppointment = 32828;
const WORD kCustomizeHome = 32895;
const WORD kCardPrint = 32804;
const int kGallery = 1004;
const int kMemoEdit = 1029;
const int kMemoPrint = 1140;
const int kMemoPage = 4;
const int kSheetTabs = 0x3020;
const int kBoxText = 49158;
const int kBoxSecondButton = 49160;
const int kHomeOff = 1221;
const int kHomeBackground = 1139;
const int kOwnPicture = 3;  // "Eigene Grafikdatei..."
const int kBoxFirstButton = 49159;
const int kOfferDownload = 1272;

bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = 8000)
{
    return e2e::WaitFor(done, timeoutMs);
}

// A visible top-level window of the program other than those given, owned
// by another window (a dialog or box) unless anyOwner; null when there is
// none now.
HWND OwnedWindow(const e2e::Program& prog, std::set<HWND> known, bool anyOwner = false)
{
    struct Find {
        DWORD pid;
        const std::set<HWND>* known;
        bool anyOwner;
        HWND found;
    } f = {prog.ProcessId(), &known, anyOwner, nullptr};
    EnumWindows(
        [](HWND wnd, LPARAM lp) -> BOOL {
            Find* f = reinterpret_cast<Find*>(lp);
            DWORD pid = 0;
            GetWindowThreadProcessId(wnd, &pid);
            if (pid == f->pid && !f->known->count(wnd) && IsWindowVisible(wnd) &&
                (f->anyOwner || GetWindow(wnd, GW_OWNER))) {
                f->found = wnd;
                return FALSE;
            }
            return TRUE;
        },
        (LPARAM)&f);
    return f.found;
}

HWND WaitForOwnedWindow(const e2e::Program& prog, const std::set<HWND>& known, bool anyOwner = false)
{
    HWND found = nullptr;
    WaitFor([&] { return (found = OwnedWindow(prog, known, anyOwner)) != nullptr; }, e2e::kPatienceMs);
    return found;
}

// The top-level window under the centre of the window: it is on top there.
HWND TopAtCentre(HWND wnd)
{
    RECT r;
    GetWindowRect(wnd, &r);
    const POINT centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    return GetAncestor(WindowFromPoint(centre), GA_ROOT);
}

// Visible, on top and taking input again.
bool IsUsableAgain(HWND wnd)
{
    return WaitFor([&] {
        return IsWindowVisible(wnd) && IsWindowEnabled(wnd) && TopAtCentre(wnd) == wnd &&
               GetForegroundWindow() == wnd;
    });
}

void WriteContacts(const std::string& folder)
{
    const e2e::ProgramRecords records(folder);
    const char* const names[] = {"Anna Albers", "Bernd Brandt", "Clara Conrad"};
    for (int i = 0; i < 3; ++i) {
        CAdress a;
        a.Reset();
        a.feld[3] = names[i];
        a.feld[4].Format("Lindenweg %d", i + 1);
        a.feld[5] = "50667 K\xF6ln";
        a.feld[7].Format("0221 55500%d", i);
        EXPECT_TRUE(a.Insert());
    }
}

struct ContactsProgram {
    e2e::Program prog;
    HWND main = nullptr;
    HWND gallery = nullptr;

    bool Start(const std::string& name, const std::function<void(CUniStammdaten&)>& set = {})
    {
        main = prog.StartMain(name, [&](const std::string& folder) {
            WriteContacts(folder);
            CUniStammdaten settings = e2e::SettingsOf(prog);
            settings.SetPerComputer("HomeDisabled", "1");
            if (set)
                set(settings);
        });
        if (!main)
            return false;
        e2e::PostCommand(main, kShowContacts);
        // The first card selected (the gallery's text names it); a click
        // into the gallery gives it the keys. The start may build the page
        // once more: a new gallery is clicked again.
        HWND clicked = nullptr;
        return WaitFor([&] {
            gallery = e2e::WaitForControl(main, kGallery, 0);
            if (!gallery || !e2e::Sync(main))
                return false;
            if (gallery != clicked) {
                e2e::PostClick(gallery, 2, 2);
                e2e::PostKey(gallery, VK_HOME);
                clicked = gallery;
                e2e::Sync(main);
            }
            return !e2e::GetText(gallery).empty();
        },
                       e2e::kPatienceMs);
    }
    // The contacts page is the one it was: its gallery window lives on.
    bool SamePage() const { return e2e::Sync(main) && e2e::WaitForControl(main, kGallery, 0) == gallery; }
};

class PrintingFromDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (e2e::PrintOut().empty())
            GTEST_SKIP() << "no test printer: run through tools/run-tests.sh, which starts CUPS";
    }
    // OK in the program's print dialog; the job's findings.
    static e2e::PrintJob PrintThroughTheDialog(ContactsProgram& p, const std::set<std::string>& before)
    {
        HWND dialog = e2e::WaitForPrintDialog(p.prog);
        EXPECT_NE(dialog, nullptr) << "the print dialog, no preview page";
        if (!dialog)
            return e2e::PrintJob();
        EXPECT_TRUE(e2e::ClosePrintDialog(dialog, true));
        return e2e::WaitForPrintJob(before);
    }
};

TEST_F(PrintingFromDialogs, TheCardPrintsItsTabAndStaysOverTheContactsPage)
{
    ContactsProgram p;
    ASSERT_TRUE(p.Start("life_card"));
    e2e::PostCommand(p.main, kShowDetails);
    HWND card = p.prog.WaitForWindow(nullptr, "Kontaktdaten");
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(e2e::WaitForPaint(card));

    const std::set<std::string> before = e2e::PrintChecks();
    e2e::PostCommand(card, kCardPrint);
    const e2e::PrintJob job = PrintThroughTheDialog(p, before);
    EXPECT_GE(job.pages, 1);
    EXPECT_TRUE(job.HasWord("Albers")) << "the card's contact";
    EXPECT_TRUE(job.HasWord("Lindenweg"));

    EXPECT_TRUE(IsUsableAgain(card)) << "the card stays";
    EXPECT_TRUE(p.SamePage()) << "the contacts page below it was not replaced";
    e2e::Screenshot(nullptr, e2e::OutPath("life_card_after_print.png"));

    e2e::ClickButton(GetDlgItem(card, IDCANCEL));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(card) || !IsWindowVisible(card); }));
    EXPECT_TRUE(p.SamePage()) << "the program runs on, on the contacts page";
    EXPECT_TRUE(p.prog.CloseCleanly(p.main));
    EXPECT_EQ(e2e::PrintChecks().size(), before.size() + 1) << "one job";
}

TEST_F(PrintingFromDialogs, TheMemoPrintsAtOnceAndTheEditorEndsWithOk)
{
    ContactsProgram p;
    ASSERT_TRUE(p.Start("life_memo"));
    e2e::PostCommand(p.main, kEditContact);
    HWND sheet = p.prog.WaitForWindowWithControl(kSheetTabs);
    ASSERT_NE(sheet, nullptr);
    SendMessageA(sheet, PSM_SETCURSEL, kMemoPage, 0);
    HWND page = (HWND)SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
    HWND memo = page ? e2e::WaitForControl(page, kMemoEdit) : nullptr;
    ASSERT_NE(memo, nullptr);
    ASSERT_TRUE(e2e::SetText(memo, "Rueckruf am Montag erbeten"));

    const std::set<std::string> before = e2e::PrintChecks();
    HWND print = GetDlgItem(page, kMemoPrint);
    PostMessageA(page, WM_COMMAND, MAKEWPARAM(kMemoPrint, BN_CLICKED), (LPARAM)print);
    const e2e::PrintJob job = PrintThroughTheDialog(p, before);
    EXPECT_GE(job.pages, 1);
    EXPECT_TRUE(job.HasWord("Montag")) << "the memo as typed";

    EXPECT_TRUE(IsUsableAgain(sheet)) << "the editor stays";
    EXPECT_TRUE(p.SamePage());
    PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(sheet) || !IsWindowVisible(sheet); }));
    EXPECT_TRUE(p.SamePage()) << "the program runs on, on the contacts page";
    EXPECT_TRUE(p.prog.CloseCleanly(p.main));
    EXPECT_EQ(e2e::PrintChecks().size(), before.size() + 1) << "one job";
}

// A kit message box asked by the dialog; null when none came.
HWND WaitForBoxOf(const e2e::Program& prog, HWND main, HWND dialog)
{
    HWND box = WaitForOwnedWindow(prog, {main, dialog});
    return box && GetDlgItem(box, kBoxText) ? box : nullptr;
}

TEST(DialogQuestions, MessageTwoHundredTwentyIsAnsweredInsideTheHomeOptions)
{
    ContactsProgram p;
    ASSERT_TRUE(p.Start("life_home_options", [](CUniStammdaten& s) { s.SetPerComputer("HomeDisabled", "0"); }));
    e2e::PostCommand(p.main, kShowSettings);
    ASSERT_TRUE(e2e::Sync(p.main));
    e2e::PostCommand(p.main, kCustomizeHome);
    HWND options = WaitForOwnedWindow(p.prog, {p.main});
    ASSERT_NE(options, nullptr);
    ASSERT_NE(e2e::WaitForControl(options, kHomeOff), nullptr);
    e2e::ClickButton(GetDlgItem(options, kHomeOff));
    ASSERT_TRUE(e2e::Sync(options));
    e2e::ClickButton(GetDlgItem(options, IDOK));

    HWND box = WaitForBoxOf(p.prog, p.main, options);
    ASSERT_NE(box, nullptr) << "message 220";
    EXPECT_EQ(GetWindow(box, GW_OWNER), options) << "owned by the dialog that asked";
    ASSERT_TRUE(e2e::WaitForPaint(box));
    e2e::Screenshot(nullptr, e2e::OutPath("life_home_question.png"));
    e2e::ClickButton(GetDlgItem(box, kBoxSecondButton));  // "Abbrechen"
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); }));

    EXPECT_TRUE(IsUsableAgain(options)) << "the dialog stays, above the main window";
    EXPECT_FALSE(IsWindowEnabled(p.main)) << "which it still holds";
    e2e::Screenshot(nullptr, e2e::OutPath("life_home_after_cancel.png"));
    e2e::ClickButton(GetDlgItem(options, IDCANCEL));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(options); }));
    EXPECT_TRUE(p.prog.CloseCleanly(p.main));
}

TEST(DialogQuestions, MessageTwoHundredFiftyFiveIsAnsweredInsideTheOffer)
{
    ContactsProgram p;
    // A download service that refuses at once: the product is not found.
    ASSERT_TRUE(p.Start("life_offer", [](CUniStammdaten& s) { s.SetGlobal("MakerBaseUrl", "http://127.0.0.1:9/"); }));
    e2e::PostCommand(p.main, kAppointment);
    HWND offer = p.prog.WaitForWindowWithControl(kOfferDownload);
    ASSERT_NE(offer, nullptr) << "the calendar program is not installed";
    ASSERT_TRUE(e2e::WaitForPaint(offer));
    e2e::ClickButton(GetDlgItem(offer, kOfferDownload));

    HWND box = WaitForBoxOf(p.prog, p.main, offer);
    ASSERT_NE(box, nullptr) << "message 255";
    EXPECT_EQ(GetWindow(box, GW_OWNER), offer) << "owned by the dialog that asked";
    e2e::ClickButton(GetDlgItem(box, kBoxFirstButton));  // "OK"
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); }));

    EXPECT_TRUE(IsUsableAgain(offer)) << "the offer stays, above the main window";
    e2e::Screenshot(nullptr, e2e::OutPath("life_offer_after_ok.png"));
    e2e::ClickButton(GetDlgItem(offer, IDCANCEL));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(offer); }));
    EXPECT_TRUE(p.SamePage());
    EXPECT_TRUE(p.prog.CloseCleanly(p.main));
}

// The picker of the home options' own background picture: the dialog
// behind it takes no click while it is open.
TEST(DialogQuestions, AFilePickerOverTheHomeOptionsLeavesThemTakingNoClick)
{
    ContactsProgram p;
    ASSERT_TRUE(p.Start("life_picker", [](CUniStammdaten& s) { s.SetPerComputer("HomeDisabled", "0"); }));
    e2e::PostCommand(p.main, kShowSettings);
    ASSERT_TRUE(e2e::Sync(p.main));
    e2e::PostCommand(p.main, kCustomizeHome);
    HWND options = WaitForOwnedWindow(p.prog, {p.main});
    ASSERT_NE(options, nullptr);
    // The own picture as background opens the picker at once.
    HWND kinds = e2e::WaitForControl(options, kHomeBackground);
    ASSERT_NE(kinds, nullptr);
    SendMessageA(kinds, CB_SETCURSEL, kOwnPicture, 0);
    PostMessageA(options, WM_COMMAND, MAKEWPARAM(kHomeBackground, CBN_SELCHANGE), (LPARAM)kinds);

    HWND picker = WaitForOwnedWindow(p.prog, {p.main, options}, true);
    ASSERT_NE(picker, nullptr) << "the file picker";
    EXPECT_EQ(GetWindow(picker, GW_OWNER), options) << "owned by the dialog that opened it";
    EXPECT_TRUE(WaitFor([&] { return !IsWindowEnabled(options); })) << "and modal to it";
    ASSERT_TRUE(e2e::WaitForPaint(picker));
    e2e::Screenshot(nullptr, e2e::OutPath("life_picker_over_options.png"));

    // The user clicks OK of the dialog behind: nothing happens there.
    HWND ok = GetDlgItem(options, IDOK);
    RECT okRect;
    GetWindowRect(ok, &okRect);
    e2e::SendClick(ok, (okRect.right - okRect.left) / 2, (okRect.bottom - okRect.top) / 2);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(e2e::Sync(picker));
    EXPECT_EQ(OwnedWindow(p.prog, {p.main, options, picker}, true), nullptr) << "no message 221";
    EXPECT_TRUE(IsWindowVisible(picker));
    EXPECT_TRUE(IsWindowVisible(options));

    PostMessageA(picker, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(picker) || !IsWindowVisible(picker); }));
    EXPECT_TRUE(IsUsableAgain(options)) << "the dialog takes clicks again";
    e2e::ClickButton(GetDlgItem(options, IDCANCEL));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(options); }));
    EXPECT_TRUE(p.prog.CloseCleanly(p.main));
}

}  // namespace
