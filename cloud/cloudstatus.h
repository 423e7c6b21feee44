#pragma once
// The account's limits and state as the login reports them. The per-table
// figures of the status request come with the online tables.

#include "base/date.h"
#include "fw/cstring.h"
#include "fw/platform.h"

class CSqlItem;

class CCloudStatus {
public:
    // The account values of a login reply row: "maxdb" and "maxfiles" in
    // kilobytes, "maxcount", "ende", "sperren" (1 = locked), "pid",
    // "minversion" (0 when absent), "drivegroup" and "paket" (index among
    // the texts 29432-29435, 0 when none matches).
    void SetAccountValues(const CSqlItem& row);
    void ClearAccountValues();

    ULONGLONG m_nMaxDbSize = 0;     // bytes
    ULONGLONG m_nMaxFileSize = 0;   // bytes
    int m_nMaxFileCount = 0;
    CDate m_BookedUntil;
    BOOL m_bLocked = FALSE;
    int m_nProgramId = 0;
    int m_nPackage = 0;
    int m_nMinVersion = 0;
    CString m_strDriveGroup;
};

CCloudStatus& GetCloudStatus();
