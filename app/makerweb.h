#pragma once
// The maker's web addresses for the current language and the branding step
// that texts naming the program or the maker pass through.
//
// The address prefix and the base address are global settings
// ("MakerWebPrefix", "MakerBaseUrl"), so a site can point them elsewhere.
// A setting may hold anything, so an address reaches the shell only when it
// is a plain http or https address (IsOpenableWebAddress).

#include "fw/cstring.h"
#include "fw/platform.h"

class CUniStammdaten;

extern const char kDefaultMakerWebPrefix[];  // "https://www.brevanto."
extern const char kDefaultMakerBaseUrl[];    // "https://www.brevanto.de/"

// The prefix followed by the language's code ("de", "nl", "com", "fr",
// "es", "it", "pl" for 0 to 6; "de" for any other index).
CString FormMakerWebAddress(const CString& prefix, int language);
// The address for the current language, from the setting "MakerWebPrefix"
// (the default while it is missing or blank).
CString GetMakerWebAddress();
CString GetMakerWebAddress(CUniStammdaten& settings, int language);
// The base address for update and download requests ("MakerBaseUrl").
CString GetMakerBaseUrl();
CString GetMakerBaseUrl(CUniStammdaten& settings);
// true for "http://" or "https://" (any letter case) followed by a host,
// with no blank or control character anywhere.
bool IsOpenableWebAddress(const CString& address);

// In this program texts stay as they are.
CString BrandText(const CString& text);
// The translated string-table text through BrandText.
CString LoadBrandedString(UINT id);

// The version text of the string table as shown: "314" -> "3.14" (the last
// two digits after the point); shorter texts stay as they are.
CString FormatVersionText(const CString& version);
