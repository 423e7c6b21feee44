#include "print/printdoc.h"

// The native build has no picture decoder: the entry keeps its file name.
std::shared_ptr<CImage> LoadPrintPicture(const char*)
{
    return nullptr;
}
