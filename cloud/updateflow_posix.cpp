// Natively nothing is downloaded to be started: the flows say no.

#include "cloud/update.h"
#include "cloud/updateflow.h"

BOOL AutoUpdate(const CString&, CWnd*, BOOL, BOOL* answered)
{
    if (answered) *answered = FALSE;
    return FALSE;
}
BOOL CheckForUpdates(const CString&, CWnd*) { return FALSE; }
int ShowUpdateSettingsDialog(CWnd*, BOOL&, const CString&, CUniStammdaten*) { return 0; }
BOOL RunUpdateDownload(const CString&, int, CWnd*, const CString&, CString&, CString&) { return FALSE; }
BOOL CDownloadInfo::DownloadAndRun(CWnd*) const { return FALSE; }
