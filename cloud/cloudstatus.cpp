#include "cloud/cloudstatus.h"

#include "base/stringtable.h"
#include "store/sqlapi.h"

void CCloudStatus::SetAccountValues(const CSqlItem& row) {
    m_nMaxDbSize = row.GetULong("maxdb") * 1024;
    m_nMaxFileSize = row.GetULong("maxfiles") * 1024;
    m_nMaxFileCount = static_cast<int>(row.GetLong("maxcount"));
    row.GetDate("ende", m_BookedUntil);
    m_bLocked = row.GetInt("sperren") == 1 ? TRUE : FALSE;
    m_nProgramId = row.GetInt("pid");
    m_nMinVersion = row.HasField("minversion") ? row.GetInt("minversion") : 0;
    m_strDriveGroup = row.GetText("drivegroup");
    CString package = row.GetText("paket");
    package.MakeLower();
    m_nPackage = 0;
    for (int i = 0; i < 4; ++i) {
        // The server's names, not their translations.
        CString name;
        LoadStringResource(29432 + i, name);
        name.MakeLower();
        if (!package.IsEmpty() && package == name) m_nPackage = i;
    }
}

void CCloudStatus::ClearAccountValues() { *this = CCloudStatus(); }

CCloudStatus& GetCloudStatus() {
    static CCloudStatus status;
    return status;
}
