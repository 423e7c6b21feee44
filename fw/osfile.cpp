/*
 * Holds the process-wide file system pointer, where null stands for the real object; an installed
 * replacement must outlive its use.
 */
#include "fw/osfile.h"

namespace fw {

namespace {

OsFileSystem* g_current = nullptr;

}  // namespace

OsFileSystem& RealOsFileSystem()
{
    static OsFileSystem real;
    return real;
}

OsFileSystem& CurrentOsFileSystem() { return g_current ? *g_current : RealOsFileSystem(); }

OsFileSystem* SetOsFileSystem(OsFileSystem* fs)
{
    OsFileSystem* previous = &CurrentOsFileSystem();
    g_current = fs;
    return previous;
}

}  // namespace fw
