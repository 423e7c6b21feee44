/*
 * Passes a message to the mail program through MAPISendMail and turns the outcome into a
 * CMailResult code. Both public senders build a MailMessageParts and give it to HandOver, which
 * binds the library for that one call, points the MAPI structures at local string copies and
 * sends. The two static overrides set by SetMapiForTest are read at each binding.
 */
#include "print/mapimail.h"

#include "fw/winapp.h"

namespace {

const char* s_library = nullptr;
LPMAPISENDMAIL s_sender = nullptr;

// The one place MAPISendMail is bound: loaded with its library for one
// call, released by the destructor.
class MapiBinding {
public:
    MapiBinding()
    {
        if (s_sender) {
            m_send = s_sender;
            return;
        }
        // From the system folder only: a MAPI32.dll beside the program or in
        // the current folder is never loaded.
        m_module = ::LoadLibraryExA(s_library ? s_library : "MAPI32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (m_module)
            m_send = reinterpret_cast<LPMAPISENDMAIL>(reinterpret_cast<void*>(::GetProcAddress(m_module, "MAPISendMail")));
    }
    ~MapiBinding()
    {
        if (m_module)
            ::FreeLibrary(m_module);
    }
    MapiBinding(const MapiBinding&) = delete;
    MapiBinding& operator=(const MapiBinding&) = delete;

    // A replaced sender counts as loaded although there is no module, and so does a module without
    // the function; HandOver can thus tell kNoLibrary from kNoFunction.
    bool Loaded() const { return m_module != nullptr || m_send != nullptr; }
    LPMAPISENDMAIL Send() const { return m_send; }

private:
    HMODULE m_module = nullptr;
    LPMAPISENDMAIL m_send = nullptr;
};

// The main window becomes the owner only when the call runs on the application's own thread; on
// another thread, or without a main window, the result is null.
HWND MailOwnerWindow()
{
    CWinApp* app = AfxGetApp();
    if (!app || app->m_nThreadID != ::GetCurrentThreadId())
        return nullptr;
    CWnd* main = AfxGetMainWnd();
    return main ? main->GetSafeHwnd() : nullptr;
}

// Hands the message over; the code as CMailResult.
int HandOver(const MailMessageParts& parts)
{
    MapiBinding mapi;
    if (!mapi.Loaded())
        return CMailResult::kNoLibrary;
    if (!mapi.Send())
        return CMailResult::kNoFunction;

    // MAPI takes non-const strings; the copies stay alive through the call.
    CString subject = parts.subject, body = parts.body;
    CString name = parts.recipientName, address = parts.recipientAddress;
    std::vector<CString> paths = parts.files;

    MapiRecipDesc recipient = {};
    recipient.ulRecipClass = MAPI_TO;
    recipient.lpszName = name.GetBuffer();
    recipient.lpszAddress = address.GetBuffer();

    std::vector<MapiFileDesc> files(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        files[i] = MapiFileDesc();
        files[i].nPosition = 0xFFFFFFFF;
        files[i].lpszPathName = paths[i].GetBuffer();
    }

    MapiMessage message = {};
    message.lpszSubject = subject.GetBuffer();
    message.lpszNoteText = body.GetBuffer();
    // The recipient structure is filled in either way but linked only here; otherwise the zeroed
    // message keeps a count of 0 and a null pointer.
    if (parts.hasRecipient) {
        message.nRecipCount = 1;
        message.lpRecips = &recipient;
    }
    message.nFileCount = (ULONG)files.size();
    message.lpFiles = files.empty() ? nullptr : files.data();

    ULONG result = mapi.Send()(0, (ULONG_PTR)MailOwnerWindow(), &message, MAPI_DIALOG, 0);
    if (result == SUCCESS_SUCCESS)
        return CMailResult::kAccepted;
    return result == MAPI_USER_ABORT ? CMailResult::kUserAbort : CMailResult::kFailed;
}

}  // namespace

bool CMailResult::SendMailWithFiles(const CString& recipient, const CString& subject, const CString& body,
                                    const CString& attachments)
{
    m_nCode = HandOver(BuildMailMessage(recipient, subject, body, attachments));
    return m_nCode == kAccepted;
}

bool SendMailTo(const CString& address)
{
    MailMessageParts parts = BuildMailMessage(CString(), CString(), CString(), CString());
    // BuildMailMessage was given no recipient and so left the flag false; the fields are set by
    // hand, even for an empty address.
    parts.hasRecipient = true;
    parts.recipientName = address;
    parts.recipientAddress = "SMTP:" + address;
    return HandOver(parts) == CMailResult::kAccepted;
}

void SetMapiForTest(const char* library, LPMAPISENDMAIL sender)
{
    // Only the pointer is kept, so the name must outlive the sends that follow; null for both
    // restores the normal binding.
    s_library = library;
    s_sender = sender;
}
