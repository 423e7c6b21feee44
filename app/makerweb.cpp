/*
 * Forms the maker's web addresses, checks an address before it is opened, and shapes the branded
 * and version texts. The overloads without a settings argument open the settings store themselves
 * and hand it to the overload that does the reading. Forming an address does not check it; a
 * caller that opens one asks IsOpenableWebAddress first.
 */
#include "app/makerweb.h"

#include "base/basetexts.h"
#include "base/language.h"
#include "store/stammdaten.h"

#include <cstring>

const char kDefaultMakerWebPrefix[] = "https://www.brevanto.";
const char kDefaultMakerBaseUrl[] = "https://www.brevanto.de/";

namespace {

// The setting, or the default while it is missing or blank.
CString SettingOr(CUniStammdaten& settings, const char* key, const char* fallback)
{
    // Trimming before the empty test makes a value of blanks count as missing, and strips end
    // blanks that IsOpenableWebAddress would refuse.
    CString value = settings.GetGlobal(key, "");
    value.Trim();
    return value.IsEmpty() ? CString(fallback) : value;
}

bool StartsWithNoCase(const CString& text, const char* prefix)
{
    const int length = (int)strlen(prefix);
    return text.GetLength() >= length && text.Left(length).CompareNoCase(prefix) == 0;
}

}  // namespace

CString FormMakerWebAddress(const CString& prefix, int language)
{
    // Negative and too large indexes are both turned into LANGUAGE_COUNT: 1 appends "nl", -1
    // appends "de". No slash follows the code.
    const bool known = language >= 0 && language < LANGUAGE_COUNT;
    return prefix + GetLanguageCode(known ? language : LANGUAGE_COUNT);
}

CString GetMakerWebAddress()
{
    CStammDaten settings;
    return GetMakerWebAddress(settings, GetLanguageIndex());
}

CString GetMakerWebAddress(CUniStammdaten& settings, int language)
{
    return FormMakerWebAddress(SettingOr(settings, "MakerWebPrefix", kDefaultMakerWebPrefix), language);
}

CString GetMakerBaseUrl()
{
    CStammDaten settings;
    return GetMakerBaseUrl(settings);
}

CString GetMakerBaseUrl(CUniStammdaten& settings)
{
    return SettingOr(settings, "MakerBaseUrl", kDefaultMakerBaseUrl);
}

bool IsOpenableWebAddress(const CString& address)
{
    // Without the unsigned cast, bytes from 0x80 up could turn negative and be refused as control
    // characters.
    for (int i = 0; i < address.GetLength(); ++i)
        if ((unsigned char)address[i] <= ' ' || (unsigned char)address[i] == 0x7F)
            return false;
    int hostStart = 0;
    if (StartsWithNoCase(address, "https://"))
        hostStart = 8;
    else if (StartsWithNoCase(address, "http://"))
        hostStart = 7;
    else
        return false;
    return address.GetLength() > hostStart && address[hostStart] != '/';
}

CString BrandText(const CString& text)
{
    return text;
}

CString LoadBrandedString(UINT id)
{
    CString text;
    LoadTranslatedString(text, id);
    return BrandText(text);
}

CString FormatVersionText(const CString& version)
{
    // Three characters leave at least one before the point: "1205" becomes "12.05", "14" stays.
    if (version.GetLength() < 3)
        return version;
    return version.Left(version.GetLength() - 2) + "." + version.Right(2);
}
