#include "print/quickpdf.h"

namespace {

// The native build has no QuickPDF: every load fails.
class NoModules : public QuickPdfModules {
public:
    void* Load(const char*) override { return nullptr; }
    void* Symbol(void*, const char*) override { return nullptr; }
    void Free(void*) override {}
};

}  // namespace

QuickPdfModules& SystemQuickPdfModules()
{
    static NoModules modules;
    return modules;
}
