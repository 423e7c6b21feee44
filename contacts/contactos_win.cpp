/*
 * Connects the service interface to Windows and to the program's own dialogs. Most calls pass
 * straight on to a helper, with BOOL or numeric results adapted where the types differ. Reading
 * the clipboard and starting a process are done here directly, and both must give back what they
 * acquire. Dialogs run modally without a parent window, and notices and offers are passed to the
 * contact services. One object, made on first use, serves the whole program.
 */
#include <windows.h>

#include <shellapi.h>

#include <vector>

#include "base/platformhelpers.h"
#include "contacts/carddlg.h"
#include "contacts/contactos.h"
#include "contacts/contactservices.h"
#include "contacts/editorpages.h"
#include "ui/core/newimage.h"
#include "ui/dialogs/unibox.h"

namespace {

// Returns an empty text when the clipboard cannot be opened, holds no text or cannot be locked, so
// callers cannot tell these cases apart.
CString ReadClipboardText()
{
    CString text;
    if (!OpenClipboard(nullptr))
        return text;
    HANDLE data = GetClipboardData(CF_TEXT);
    if (data) {
        const char* bytes = static_cast<const char*>(GlobalLock(data));
        if (bytes) {
            const SIZE_T size = GlobalSize(data);
            SIZE_T length = 0;
            // The end is sought within the block's size, since the data may come from another
            // program and lack the closing zero. A block of 8 bytes holding "abc", a zero and
            // leftovers gives length 3.
            while (length < size && bytes[length])
                ++length;
            text = CString(bytes, static_cast<int>(length));
            // The text is copied before this point, as the pointer is no longer valid after
            // unlocking. The handle itself belongs to the clipboard and must not be freed.
            GlobalUnlock(data);
        }
    }
    // Reached on every path after a successful open; a clipboard left open would block other
    // programs from using it.
    CloseClipboard();
    return text;
}

// The notice and offer dialogs are the shell's (the contact services);
// without it they show nothing.
class CWinContactOs : public CContactOs {
public:
    CString GetClipboardText() override { return ReadClipboardText(); }
    BOOL SetClipboardText(const CString& text) override { return CopyTextToClipboard(text); }
    CString ReadRegistryString(const CString& keyPath, const CString& valueName) override
    {
        // The leading :: selects the global helper; without it the method would call itself.
        return ::ReadRegistryString(keyPath, valueName);
    }
    BOOL StartProcess(const CString& application, const CString& commandLine, const CString& folder) override
    {
        // CreateProcessA takes the command line as a writable buffer, so it gets a copy of its
        // own; the + 1 includes the closing zero.
        std::vector<char> line(commandLine.GetString(), commandLine.GetString() + commandLine.GetLength() + 1);
        STARTUPINFOA startup = {};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process = {};
        if (!CreateProcessA(application, line.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                            folder, &startup, &process))
            return FALSE;
        // Closing the handles does not end the process; it only gives up this program's hold on
        // it, and keeping them would leak two handles a start.
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return TRUE;
    }
    INT_PTR ShellExecuteFile(const CString& verb, const CString& file, const CString& parameters, const CString& folder,
                             int show) override
    {
        // The returned HINSTANCE is no real handle but a status number, hence the cast.
        return reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, verb, file, parameters, folder, show));
    }
    int ShowMessage(const CString& text, UINT style) override { return UniMessageBox(text, style); }
    BOOL SaveThumbnail(const CString& source, const CString& target, int maxWidth, int maxHeight) override
    {
        return SaveImageThumbnail(source, target, maxWidth, maxHeight) ? TRUE : FALSE;
    }
    BOOL SaveScaledPicture(const CString& source, const CString& target, int maxWidth, int maxHeight) override
    {
        return SaveScaledImage(source, target, maxWidth, maxHeight) ? TRUE : FALSE;
    }
    BOOL RunContactSheet(CAdress& record, ContactSheetValues& values, int startPage) override
    {
        return RunContactEditorSheet(record, values, startPage, nullptr);
    }
    BOOL RunGroupSheet(int count, int* states) override { return RunGroupEditSheet(count, states, nullptr); }
    void RunHintDialog(const CMyDWordArray& ids, int& stopShowing) override
    {
        GetContactServices().RunHintDialog(ids, stopShowing);
    }
    void RunOfferDialog(ContactOffer offer) override
    {
        GetContactServices().RunOfferDialog(offer);
    }
    BOOL RunCardDialog(CAdress& contact, int& editorPage) override
    {
        CAdressShowDlg dialog(contact, nullptr);
        if (dialog.DoModal() != IDOK)
            return FALSE;
        // Set only when the card closes with IDOK; otherwise editorPage keeps the caller's value.
        editorPage = dialog.m_nEditorPage;
        return TRUE;
    }
    void RunDialDialog(CAdress& contact, const CString& preset) override
    {
        CAnrufenDlg dialog(contact, nullptr);
        // Must be set before DoModal, which returns only when the dialog is closed.
        dialog.m_strPreset = preset;
        dialog.DoModal();
    }
    LONG RequestMakeCall(const CString& destination, const CString& appName, const CString& calledParty,
                         const CString& comment) override
    {
        return CallTapiRequestMakeCall(destination, appName, calledParty, comment);
    }
};

}  // namespace

CContactOs& GetPlatformContactOs()
{
    static CWinContactOs os;
    return os;
}
