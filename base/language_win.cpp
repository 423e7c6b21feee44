// The user locale as Windows reports it.
#include "base/language.h"

namespace {

class CWindowsLocaleSource : public CLocaleSource {
public:
    // Writes text only on success, so a failed query leaves the caller's value as it was.
    bool GetText(LocaleField field, CString& text) override
    {
        LCTYPE type = LOCALE_SSHORTDATE;
        switch (field) {
        case localeShortDate: type = LOCALE_SSHORTDATE; break;
        case localeIsoLanguage: type = LOCALE_SISO639LANGNAME; break;
        case localeDecimal: type = LOCALE_SDECIMAL; break;
        case localeFirstWeek: type = LOCALE_IFIRSTWEEKOFYEAR; break;
        }
        char buffer[100] = "";
        // The call returns the length including the NUL, and 0 on failure, which includes a value
        // too long for the buffer.
        if (GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buffer, sizeof(buffer)) <= 0)
            return false;
        text = buffer;
        return true;
    }
    DWORD GetUserLcid() override { return GetUserDefaultLCID(); }
};

}  // namespace

CLocaleSource& GetSystemLocaleSource()
{
    // Lives until the program ends, so callers may keep the reference.
    static CWindowsLocaleSource source;
    return source;
}
