// The contacts host of the end-to-end tests (tests/e2e/contacthost/contacthost.h).
#include "tests/e2e/contacthost/contacthost.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdio>

#include "base/folders.h"
#include "contacts/adress.h"
#include "contacts/carddlg.h"
#include "contacts/contactos.h"
#include "contacts/editorpages.h"
#include "contacts/photofolder.h"
#include "fw/image.h"
#include "store/varbase.h"
#include "ui/controls/htmlctrl.h"
#include "ui/core/theme.h"
#include "ui/markup/dlgmarkup.h"
#include "ui/markup/markuplinks.h"
#include "tests/ui/fake_uiservices.h"

namespace {

// Compared in CHostCard::WindowProc, so timers with other ids still reach the base class.
const UINT_PTR kPublishTimer = 1;

// Append mode keeps the earlier lines, and binary mode writes "\n" as one byte, which the tests
// compare exactly. Closing after each line lets the test process read it while the host still
// runs. If the file can't be opened, the line is dropped silently.
void AppendLine(const char* file, const CString& line)
{
    if (FILE* f = std::fopen(file, "ab")) {
        std::fprintf(f, "%s\n", line.GetString());
        std::fclose(f);
    }
}

bool RecordMail(const CString& address)
{
    AppendLine(CONTACTHOST_MAILS, address);
    return true;
}

// The card publishing where its links lie, once its text is laid out.
class CHostCard : public CAdressShowDlg {
public:
    using CAdressShowDlg::CAdressShowDlg;

    BOOL OnInitDialog() override
    {
        const BOOL result = CAdressShowDlg::OnInitDialog();
        // A timer, not posted messages: the card shows once its queue is idle.
        ::SetTimer(m_hWnd, kPublishTimer, 50, nullptr);
        return result;
    }
    // Handles just the publishing timer and passes everything else on. The timer repeats every 50
    // ms until the text control exists and is laid out; then it is stopped and the positions are
    // published in one pass.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_TIMER || wParam != kPublishTimer)
            return CAdressShowDlg::WindowProc(message, wParam, lParam);
        // Null when no permanent MFC object is attached to the control or it has another class;
        // the timer then tries again.
        CNewHtmlCtrl* html = dynamic_cast<CNewHtmlCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, IDC_CARD_TEXT)));
        if (!html || !html->m_bLaidOut)
            return 0;
        ::KillTimer(m_hWnd, kPublishTimer);
        // Counts the button links in slot order; other link types leave it unchanged.
        int buttons = 0;
        for (int slot = 0; slot < kHtmlLinkSlots; ++slot) {
            const RECT& r = html->m_rcLinks[slot];
            // The link's centre packed into one value: a rectangle from (10, 40) to (110, 60)
            // gives x = 60 and y = 50, so MAKELONG(60, 50). The test splits it again with LOWORD
            // and HIWORD.
            const LONG at = MAKELONG((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            // The short circuit raises the count on button slots only. A third button makes it 3,
            // so the property of the second is not overwritten.
            if (html->m_nLinkType[slot] == HTML_LINK_BUTTON && ++buttons == 2)
                ::SetPropA(m_hWnd, CONTACTHOST_BUTTON2_PROP, (HANDLE)(UINT_PTR)at);
            if (html->m_nLinkType[slot] == HTML_LINK_MAIL)
                ::SetPropA(m_hWnd, CONTACTHOST_MAIL_PROP, (HANDLE)(UINT_PTR)at);
        }
        return 0;
    }
};

// The program's services, with the camera picture on the photo page, the
// card that publishes its links and the telephony calls written down.
class CHostContactOs : public CContactOs {
public:
    // Keeps a reference, so the platform object must outlive this one.
    explicit CHostContactOs(CContactOs& platform) : m_Platform(platform) {}

    CString GetClipboardText() override { return m_Platform.GetClipboardText(); }
    BOOL SetClipboardText(const CString& text) override { return m_Platform.SetClipboardText(text); }
    CString ReadRegistryString(const CString& key, const CString& value) override
    {
        return m_Platform.ReadRegistryString(key, value);
    }
    BOOL StartProcess(const CString& a, const CString& c, const CString& f) override
    {
        return m_Platform.StartProcess(a, c, f);
    }
    INT_PTR ShellExecuteFile(const CString& v, const CString& f, const CString& p, const CString& d, int s) override
    {
        return m_Platform.ShellExecuteFile(v, f, p, d, s);
    }
    int ShowMessage(const CString& text, UINT style) override { return m_Platform.ShowMessage(text, style); }
    BOOL SaveThumbnail(const CString& s, const CString& t, int w, int h) override
    {
        return m_Platform.SaveThumbnail(s, t, w, h);
    }
    BOOL RunContactSheet(CAdress& record, ContactSheetValues& values, int startPage) override
    {
        // Fills in the picture only where no photo is set, so a contact that has one keeps it.
        if (values.photoPath.IsEmpty())
            values.photoPath = GetProgramPath("kamera.jpg");
        return m_Platform.RunContactSheet(record, values, startPage);
    }
    BOOL RunGroupSheet(int count, int* states) override { return m_Platform.RunGroupSheet(count, states); }
    void RunHintDialog(const CMyDWordArray& ids, int& stop) override { m_Platform.RunHintDialog(ids, stop); }
    void RunOfferDialog(ContactOffer offer) override { m_Platform.RunOfferDialog(offer); }
    BOOL RunCardDialog(CAdress& contact, int& editorPage) override
    {
        // The editor page is read from the dialog object after it closes, and the caller's value
        // changes only on IDOK.
        CHostCard card(contact, nullptr);
        if (card.DoModal() != IDOK)
            return FALSE;
        editorPage = card.m_nEditorPage;
        return TRUE;
    }
    void RunDialDialog(CAdress& contact, const CString& preset) override { m_Platform.RunDialDialog(contact, preset); }
    LONG RequestMakeCall(const CString& d, const CString& a, const CString& p, const CString& c) override
    {
        // Written before the call is passed on, so the line exists whatever the platform returns.
        // Empty parts keep their separators, as in "03055566|03055566|Manfred Mustermann|".
        AppendLine(CONTACTHOST_CALLS, d + "|" + a + "|" + p + "|" + c);
        return m_Platform.RequestMakeCall(d, a, p, c);
    }

private:
    CContactOs& m_Platform;
};

// Returns the record id of the card's contact, which WinMain reads back in card mode.
DWORD Seed()
{
    ::CreateDirectoryA(GetProgramPath("daten"), nullptr);
    ::CreateDirectoryA(GetProgramPath("bilder"), nullptr);
    // The path must be set before the first Insert below, and the folder it names is created
    // before that.
    GetVarBase().SetPath(GetDataPath("kontakte3.vdt"));
    const struct {
        const char* number;
        const char* name;
        const char* city;
    } seeds[] = {
        {"7", "Erika Musterfrau", "50667 K\xF6ln"},
        {"12a", "Hans Meier", "80331 M\xFCnchen"},
        {"x", "Manfred Mustermann", "12345 Musterstadt"},
    };
    DWORD manfred = 0;
    for (const auto& s : seeds) {
        // A fresh record each round, so one seed's fields can't carry over into the next.
        CAdress a;
        a.feld[0] = s.number;
        a.feld[3] = s.name;
        a.feld[5] = s.city;
        // Only "Manfred Mustermann" starts with M among the seeds. Another name with M would get
        // the same details and replace the returned id.
        if (s.name[0] == 'M') {
            a.anrede = 0;
            a.feld[4] = "Musterweg 99";
            a.feld[7] = "030 1234";
            // The separators are deliberate test data: the test expects this number to be dialled
            // as 03055566.
            a.feld[8] = "030/555-66";
            a.feld[11] = "manfred@example.org";
        }
        a.Insert();
        if (s.name[0] == 'M')
            manfred = a.GetRecordId();
    }
    CImage camera;
    if (camera.Create(4000, 3000, 24))
        camera.Save(GetProgramPath("kamera.jpg"));
    return manfred;
}

// Also runs after Cancel, then with "ok=0". Each field takes one "key=value" line, which the test
// splits at the first "=".
void WriteResult(BOOL ok, CAdress& a)
{
    CString text;
    text.Format("ok=%d\nnumber=%s\nname=%s\ncity=%s\nanrede=%d\nphoto=%s\n", ok ? 1 : 0, a.feld[0].GetString(),
                a.feld[3].GetString(), a.feld[5].GetString(), a.anrede, a.feld[FIELD_PHOTO].GetString());
    // The size line appears only if the stored photo loads. The 4000 x 3000 picture is expected as
    // 250x187: a sixteenth of each side, with 187.5 cut down.
    CImage thumbnail;
    if (!a.feld[FIELD_PHOTO].IsEmpty() && SUCCEEDED(thumbnail.Load(GetPicturePath(a.feld[FIELD_PHOTO]))))
        text.AppendFormat("photosize=%dx%d\n", thumbnail.GetWidth(), thumbnail.GetHeight());
    if (FILE* f = std::fopen(CONTACTHOST_RESULT, "wb")) {
        std::fwrite(text.GetString(), 1, text.GetLength(), f);
        std::fclose(f);
    }
}

}  // namespace

// The exit code is 0 when the dialog was confirmed, 1 when it was cancelled or the contact could
// not be read, and 2 for an unknown mode.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int)
{
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    ::CoInitialize(nullptr);
    ApplyApplicationTheme(0);
    InstallKitMarkup();
    FakeUiServices services;
    services.mail = RecordMail;
    CHostContactOs os(GetPlatformContactOs());
    // The object lives on this stack frame, so it is unregistered again before WinMain returns.
    SetContactOsForTest(&os);
    // Runs before the mode is looked at, so the editor finds stored contacts for its number and
    // city proposals.
    const DWORD manfred = Seed();
    const CString mode = commandLine;
    int exitCode = 0;
    if (mode.Find("/edit") >= 0) {
        CAdress contact;
        const BOOL ok = contact.Edit(nullptr, 0);
        WriteResult(ok, contact);
        exitCode = ok ? 0 : 1;
    } else if (mode.Find("/card") >= 0) {
        CAdress contact;
        // The card opens only if the record was read. Closing it without going on to edit gives 1,
        // which the card test expects.
        exitCode = contact.Read(manfred) && contact.ShowDetails(nullptr) ? 0 : 1;
    } else {
        exitCode = 2;
    }
    SetContactOsForTest(nullptr);
    ::CoUninitialize();
    return exitCode;
}
