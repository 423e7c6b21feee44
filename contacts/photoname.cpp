/*
 * Accepts a photo name only after checks of length, "..", control characters and finally the
 * general file name rule.
 */
#include "contacts/photoname.h"

#include "base/folders.h"
#include "contacts/adress.h"

BOOL IsPlainPhotoName(const CString& name)
{
    if (name.GetLength() > ADRESS_PHOTO_WIDTH || name.Find("..") >= 0)
        return FALSE;
    for (int i = 0; i < name.GetLength(); ++i) {
        // Where char is signed, umlauts would be negative without the cast and fail the test
        // against 32.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 32 || c == 127)
            return FALSE;
    }
    return IsKeptFileName(name);
}

CString CleanPhotoName(const CString& name)
{
    return IsPlainPhotoName(name) ? name : CString();
}
