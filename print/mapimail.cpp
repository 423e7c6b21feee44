/*
 * Builds the message parts from plain strings without calling MAPI, keeping the rules for subject
 * length, recipient and attachments in one place.
 */
#include "print/mapimail.h"

namespace {
const int kMaxSubject = 255;
const int kMaxFiles = 5;
}

MailMessageParts BuildMailMessage(const CString& recipient, const CString& subject, const CString& body,
                                  const CString& attachments)
{
    MailMessageParts parts;
    parts.subject = subject.Left(kMaxSubject);
    parts.body = body;
    if (!recipient.IsEmpty()) {
        parts.hasRecipient = true;
        parts.recipientName = recipient;
        parts.recipientAddress = "SMTP:" + recipient;
    }
    // Empty pieces ("a;;b", a trailing ";") name no file and are skipped.
    int start = 0;
    // "a;;b" gives "a" from 0, an empty piece at 2 and "b" from 3; start then becomes 5, past the
    // length 4, and the loop ends.
    while (start <= attachments.GetLength() && (int)parts.files.size() < kMaxFiles) {
        int end = attachments.Find(';', start);
        if (end < 0)
            end = attachments.GetLength();
        CString path = attachments.Mid(start, end - start);
        if (!path.IsEmpty())
            parts.files.push_back(path);
        start = end + 1;
    }
    return parts;
}
