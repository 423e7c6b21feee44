// Natively there is no signature check, so nothing downloaded is ever
// started.

#include "cloud/installer.h"

CCheckedInstaller::~CCheckedInstaller() = default;

InstallerCheck CCheckedInstaller::Check(const CString& path, const CString&)
{
    m_strPath = path;
    m_strSigner.Empty();
    m_bTrusted = FALSE;
    return INSTALLER_UNSIGNED;
}

BOOL CCheckedInstaller::Start(const CString&)
{
    return FALSE;
}

void CCheckedInstaller::Release()
{
}
