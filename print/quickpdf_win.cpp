#include "print/quickpdf.h"

namespace {

class Win32Modules : public QuickPdfModules {
public:
    // By full path; the library's own dependencies are searched beside it.
    void* Load(const char* path) override
    {
        return ::LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    }
    void* Symbol(void* module, const char* name) override
    {
        return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(module), name));
    }
    void Free(void* module) override { ::FreeLibrary(static_cast<HMODULE>(module)); }
};

}  // namespace

QuickPdfModules& SystemQuickPdfModules()
{
    static Win32Modules modules;
    return modules;
}
