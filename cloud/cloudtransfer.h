#pragma once
// The full transfers between the local storage (the record file, the
// settings file and the online-file copies) and the online store, and the
// workers that run them in the transfer dialog.
//
// Cloud to local writes the record files and the settings file anew beside
// the old ones (name + ".new") and puts them in place only when every row
// arrived; a failed or cancelled transfer leaves the local data as they
// were. Local to cloud replaces the online tables; it uploads every file of
// the controller's upload list (what the application names: the outside
// files and every photo a contact names).

#include "fw/cstring.h"
#include "fw/platform.h"

class CCloudWorkerHost;
class CWnd;

BOOL RunCloudToLocal(CWnd* parent);
BOOL RunLocalToCloud(CWnd* parent);
int CloudToLocalThread(CCloudWorkerHost& host);
int LocalToCloudThread(CCloudWorkerHost& host);

// The keys of the settings file a transfer never copies (ignoring case).
BOOL IsAccountKey(const CString& name);
// Batches are sent once their text exceeds this many bytes.
enum : int {
    kTransferBatchText = 59999
};
