#pragma once
// The account's limits and state (the login fills them) and the figures of
// the status request: per online table its size, row count, page size and
// change time, the server's own definitions of the tables (with newest
// stamp, count and sum of ids), and the file storage in use.

#include <vector>

#include "base/date.h"
#include "base/timestamp.h"
#include "fw/cstring.h"
#include "fw/platform.h"
#include "store/sqlapi.h"

struct CCloudTableFigures {
    CString m_strName;
    ULONGLONG m_nSize = 0;
    LONG m_nRows = 0;
    LONG m_nPageSize = 0;
    CTimeStamp m_Time;
};

class CCloudStatus {
public:
    // The account values of a login reply row: "maxdb" and "maxfiles" in
    // kilobytes, "maxcount", "ende", "sperren" (1 = locked), "pid",
    // "minversion" (0 when absent), "drivegroup" and "paket" (index among
    // the texts 29432-29435, 0 when none matches).
    void SetAccountValues(const CSqlItem& row);
    void ClearAccountValues();

    // Empties the figures of the status request; the account values stay.
    void Clear();
    // Takes the rows of a status reply (what LoadCloudStatus does with it).
    void TakeStatusRows(const CSqlItemList& reply);
    // Index among the listed tables (ignoring case), or -1.
    int FindTable(const CString& name) const;
    // The server's definition of a listed table, else null.
    const CSqlTable* FindDefinition(const CString& name);
    // Rows that fit into about 5,000,000 bytes, at least 1000.
    static LONG PageSizeFor(ULONGLONG size, LONG rows);
    // The largest of the database, file storage and file count shares in
    // percent, 0..100; a share with a maximum of 0 counts 0.
    int GetStorageUse() const;
    // The quota rule: TRUE when use is at least 50 and at least the stored
    // threshold, which then becomes use rounded down to tens plus 10.
    static BOOL TakeQuotaWarning(int use, int& threshold);

    ULONGLONG m_nMaxDbSize = 0;    // bytes
    ULONGLONG m_nMaxFileSize = 0;  // bytes
    int m_nMaxFileCount = 0;
    CDate m_BookedUntil;
    BOOL m_bLocked = FALSE;
    int m_nProgramId = 0;
    int m_nPackage = 0;
    int m_nMinVersion = 0;
    CString m_strDriveGroup;

    ULONGLONG m_nTotalDbSize = 0;
    ULONGLONG m_nFilesUsed = 0;
    int m_nFileCount = 0;
    std::vector<CCloudTableFigures> m_Tables;
    CSqlTableRegistry m_ServerDefinitions;
};

CCloudStatus& GetCloudStatus();
