#pragma once
// Mail hand-over: a new message is given to the user's mail program through
// Simple MAPI with MAPI_DIALOG, so the mail program shows it and the user
// sends it; nothing is sent here. "MAPI32.dll" is loaded for each call and
// released at its end. No messages are shown; the result tells.

#include <vector>

#include "fw/cstring.h"
#include "fw/platform.h"

class CMailResult {
public:
    enum {
        kAccepted = 0,    // the mail program took the message
        kNoLibrary = 1,   // "MAPI32.dll" could not be loaded
        kNoFunction = 2,  // the library has no "MAPISendMail"
        kUserAbort = 3,   // MAPI_USER_ABORT
        kFailed = 4,      // any other MAPISendMail error
    };
    int m_nCode = kAccepted;

    // recipient may be empty (no recipient); subject is cut to 255
    // characters; attachments: paths separated by ";", the first five are
    // attached. True when the code is kAccepted.
    bool SendMailWithFiles(const CString& recipient, const CString& subject, const CString& body,
                           const CString& attachments);
};

// An empty message to one address; true when MAPISendMail returned 0.
bool SendMailTo(const CString& address);

// The parts of the message, as handed over.
struct MailMessageParts {
    CString subject;
    CString body;
    bool hasRecipient = false;
    CString recipientName;       // the address
    CString recipientAddress;    // "SMTP:" + the address
    std::vector<CString> files;  // at most five paths
};
MailMessageParts BuildMailMessage(const CString& recipient, const CString& subject, const CString& body,
                                  const CString& attachments);

#ifdef _WIN32
#include <windows.h>
#include <mapi.h>
// Replaces the library name (null: "MAPI32.dll") and, when sender is set,
// the MAPISendMail of the library. Only for tests.
void SetMapiForTest(const char* library, LPMAPISENDMAIL sender);
#endif
