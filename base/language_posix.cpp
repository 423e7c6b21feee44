// Native builds have no Windows user locale: detection fails, which makes the
// language German and the date format 0.
#include "base/language.h"

namespace {

class CNoLocaleSource : public CLocaleSource {
public:
    bool GetText(LocaleField, CString&) override { return false; }
    DWORD GetUserLcid() override { return 0; }
};

}  // namespace

CLocaleSource& GetSystemLocaleSource()
{
    static CNoLocaleSource source;
    return source;
}
