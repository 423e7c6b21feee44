#include "cloud/sqlbase.h"
#include "cloud/cloudcontroller.h"
#include "ui/dialogs/unibox.h"

int CSqlClientHooks::MessageBox(const CString& text, const CString& captions, UINT style, int seconds)
{
    auto box = [&]() {
        if (captions.IsEmpty()) return UniMessageBox(text, style, seconds);
        return UniMessageBoxEx(text, captions, style, seconds);
    };
    // A transfer's worker asks through its dialog, on the UI thread.
    if (CCloudWorkerHost* worker = CurrentCloudWorker()) return worker->AskOnUiThread(box);
    return box();
}
