/*
 * Keeps the installed handlers in process-wide state: a map from command id to function pointer,
 * and one pointer for downloads. A later Set call replaces the earlier one.
 */
#include "app/optionhooks.h"

#include <map>

namespace {

std::map<UINT, OptionTileHandler>& Handlers()
{
    // Built on the first call, so installing works even during another file's static
    // initialisation.
    static std::map<UINT, OptionTileHandler> handlers;
    return handlers;
}

ProductDownloadHandler g_download = nullptr;

}  // namespace

void SetOptionTileHandler(UINT command, OptionTileHandler handler)
{
    // A null handler uninstalls, so the map holds no null entries.
    if (handler)
        Handlers()[command] = handler;
    else
        Handlers().erase(command);
}

OptionTileHandler GetOptionTileHandler(UINT command)
{
    auto found = Handlers().find(command);
    return found == Handlers().end() ? nullptr : found->second;
}

void SetProductDownloadHandler(ProductDownloadHandler handler)
{
    g_download = handler;
}

ProductDownloadHandler GetProductDownloadHandler()
{
    return g_download;
}
