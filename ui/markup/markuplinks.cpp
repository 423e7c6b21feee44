/*
 * Checks the text of a mail link and passes a usable address to the ui services.
 */
#include "ui/markup/markuplinks.h"

#include "ui/core/uiservices.h"

CString MakeMailLinkAddress(const CString& word)
{
    CString address = word;
    address.Trim(' ');
    for (int i = 0; i < address.GetLength(); ++i) {
        // Unsigned, so that characters above 0x7F do not turn negative and fail the test for
        // control characters.
        unsigned char c = (unsigned char)address[i];
        if (c <= 0x20 || c == 0x7F)
            return CString();
    }
    return address;
}

bool OpenMailLink(const CString& word)
{
    CString address = MakeMailLinkAddress(word);
    // Covers both a refused address and a word of blanks only.
    if (address.IsEmpty())
        return false;
    return GetUiServices().SendMail(address);
}
