/*
 * Picks a manual file by language with German as the fallback, and turns a page number into a
 * clamped scroll position.
 */
#include "app/handbuchlogic.h"

#include "fw/osenv.h"

CString ChooseManualFile(const CString& folder, const char* format, const CString& languageCode)
{
    CString name;
    if (!languageCode.IsEmpty() && languageCode != "de") {
        name.Format(format, languageCode.GetString());
        if (fw::FileExists(folder + name))
            return folder + name;
    }
    name.Format(format, "de");
    return folder + name;
}

int ManualScrollForPage(int page, int pageHeight, int pageCount)
{
    if (page > pageCount)
        page = pageCount;
    if (page <= 1 || pageHeight <= 0)
        return 0;
    // Multiplied in 64 bits so that a huge product is clamped instead of overflowing.
    const long long position = static_cast<long long>(pageHeight) * (page - 1);
    return position > 0x7fffffff ? 0x7fffffff : static_cast<int>(position);
}
