/*
 * Keeps values that outlast a single contacts page as statics handed out by reference, so
 * assigning through the reference changes the one shared copy.
 */
#include "contacts/pagestate.h"

#include <algorithm>

#include "base/language.h"
#include "contacts/gruppen.h"

namespace {

// Negative means not computed yet; a computed factor is at least 1.0.
double g_dpiFactor = -1.0;

}  // namespace

CString& PendingSearchText()
{
    static CString text;
    return text;
}

DWORD& PendingContactId()
{
    static DWORD id = 0;
    return id;
}

CString& SearchPopupText()
{
    static CString text;
    return text;
}

CString MakeGroupCaption(int groupFilter)
{
    if (groupFilter < 0 || groupFilter >= GROUP_COUNT)
        return GetTranslatedString(IDS_ALL_CONTACTS);
    return CKundengruppen::GetInstance().GetName((UINT)groupFilter);
}

double ComputeDpiFactor(int logPixelsY)
{
    // 120 dots give 1.25; 192 would give 2.0 and is cut to 1.5.
    return std::max(1.0, std::min(1.5, logPixelsY / 96.0));
}

int GalleryFontSizeForFactor(double factor)
{
    // Adding 0.5 rounds to the nearest: factor 1.05 gives 95, factor 1.25 gives 80, which is then
    // raised to 90.
    const int size = (int)(GALLERY_FONT_SIZE / factor + 0.5);
    return std::max((int)GALLERY_FONT_MIN, size);
}

double GetGalleryDpiFactor(int logPixelsY)
{
    if (g_dpiFactor < 0)
        g_dpiFactor = ComputeDpiFactor(logPixelsY);
    return g_dpiFactor;
}
