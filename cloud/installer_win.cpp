// The signature check over WinVerifyTrust, with the signer's chain checked
// again: its error status must be clear, the signer's certificate must be
// meant for code signing and the Authenticode chain policy must pass (Wine
// skips that policy for SHA-256 certificates).

#include <windows.h>
#include <shellapi.h>
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <cstring>
#include <string>
#include <vector>

#include "cloud/installer.h"

namespace {

// Each byte becomes the wide character of the same value; going through unsigned char keeps bytes
// from 0x80 up from being sign-extended.
std::wstring Wide(const CString& text)
{
    std::wstring out;
    for (int i = 0; i < text.GetLength(); ++i) out += static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
    return out;
}

// Sorts a failed trust call into the reasons the caller can tell apart. Check calls it for nonzero
// results; any code not listed, such as a digest that no longer matches the file, counts as a bad
// signature.
InstallerCheck FromTrustResult(LONG result)
{
    // The error constants are negative as signed values, so both sides are cast to DWORD to
    // compare as the same type.
    switch (static_cast<DWORD>(result)) {
    case static_cast<DWORD>(TRUST_E_NOSIGNATURE):
    case static_cast<DWORD>(TRUST_E_SUBJECT_FORM_UNKNOWN):
    case static_cast<DWORD>(TRUST_E_PROVIDER_UNKNOWN):
        return INSTALLER_UNSIGNED;
    case static_cast<DWORD>(CERT_E_UNTRUSTEDROOT):
    case static_cast<DWORD>(CERT_E_CHAINING):
    case static_cast<DWORD>(CERT_E_UNTRUSTEDTESTROOT):
    case static_cast<DWORD>(TRUST_E_EXPLICIT_DISTRUST):
    case static_cast<DWORD>(CERT_E_EXPIRED):
    case static_cast<DWORD>(CERT_E_REVOKED):
    case static_cast<DWORD>(CERT_E_WRONG_USAGE):
        return INSTALLER_UNTRUSTED;
    default:
        return INSTALLER_BAD_SIGNATURE;
    }
}

CString SignerName(PCCERT_CONTEXT cert)
{
    char name[512] = {};
    // The returned length includes the terminating NUL, so 1 means an empty name.
    if (!cert || CertGetNameStringA(cert, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name, sizeof(name)) <= 1)
        return CString();
    return CString(name);
}

// The certificate's own extended key usage names code signing. Wine's
// policy does not ask; a certificate without the extension is refused too.
bool AllowsCodeSigning(PCCERT_CONTEXT cert)
{
    DWORD size = 0;
    // The first call asks for the size only. The flag limits the query to the extension inside the
    // certificate, so usages attached as a property in a certificate store do not count.
    if (!cert || !CertGetEnhancedKeyUsage(cert, CERT_FIND_EXT_ONLY_ENHKEY_USAGE_FLAG, nullptr, &size) ||
        size < sizeof(CERT_ENHKEY_USAGE))
        return false;
    std::vector<BYTE> bytes(size);
    // The structure and the strings it points to share this one buffer, so usage must not outlive
    // bytes.
    PCERT_ENHKEY_USAGE usage = reinterpret_cast<PCERT_ENHKEY_USAGE>(bytes.data());
    if (!CertGetEnhancedKeyUsage(cert, CERT_FIND_EXT_ONLY_ENHKEY_USAGE_FLAG, usage, &size))
        return false;
    for (DWORD i = 0; i < usage->cUsageIdentifier; ++i) {
        if (usage->rgpszUsageIdentifier[i] && std::strcmp(usage->rgpszUsageIdentifier[i], szOID_PKIX_KP_CODE_SIGNING) == 0)
            return true;
    }
    return false;
}

// The chain of the first signer, checked beyond what the trust call did.
InstallerCheck CheckSigner(HANDLE state, CString& signer)
{
    // The state belongs to the trust call and is valid until Check closes it, so nothing from it
    // is kept; the signer's name is copied out.
    CRYPT_PROVIDER_DATA* data = WTHelperProvDataFromStateData(state);
    CRYPT_PROVIDER_SGNR* sg = data ? WTHelperGetProvSignerFromChain(data, 0, FALSE, 0) : nullptr;
    if (!sg || !sg->pChainContext || sg->pChainContext->cChain == 0 ||
        sg->pChainContext->rgpChain[0]->cElement == 0) {
        return INSTALLER_UNTRUSTED;
    }
    // Element 0 of a chain is the end certificate, here the signer's; the issuers follow it.
    PCCERT_CONTEXT leaf = sg->pChainContext->rgpChain[0]->rgpElement[0]->pCertContext;
    // Stored before the remaining tests, so GetSigner can name the signer even when they fail.
    signer = SignerName(leaf);
    if (sg->pChainContext->TrustStatus.dwErrorStatus != CERT_TRUST_NO_ERROR) return INSTALLER_UNTRUSTED;
    if (!AllowsCodeSigning(leaf)) return INSTALLER_UNTRUSTED;
    CERT_CHAIN_POLICY_PARA para = {};
    para.cbSize = sizeof(para);
    CERT_CHAIN_POLICY_STATUS status = {};
    status.cbSize = sizeof(status);
    // The return value says only whether the policy could be evaluated; the verdict is in dwError,
    // so both must be good.
    if (!CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_AUTHENTICODE, sg->pChainContext, &para, &status) ||
        status.dwError != 0) {
        return INSTALLER_UNTRUSTED;
    }
    return INSTALLER_TRUSTED;
}

}  // namespace

CCheckedInstaller::~CCheckedInstaller()
{
    Release();
}

// Can be called repeatedly. It clears the trust flag together with the handle, because a result
// holds only while the file is kept open.
void CCheckedInstaller::Release()
{
    if (m_hFile) CloseHandle(static_cast<HANDLE>(m_hFile));
    m_hFile = nullptr;
    m_bTrusted = FALSE;
}

InstallerCheck CCheckedInstaller::Check(const CString& path, const CString& publisher)
{
    Release();
    m_strPath = path;
    m_strSigner.Empty();
    // Sharing for reading only keeps others from writing, deleting or renaming the file while the
    // handle is open. The open fails when someone already has it open for writing, which is then
    // reported as INSTALLER_MISSING.
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return INSTALLER_MISSING;
    m_hFile = file;

    // fileInfo keeps a pointer into this string, so it must live until the closing WinVerifyTrust
    // call.
    std::wstring widePath = Wide(path);
    WINTRUST_FILE_INFO fileInfo = {};
    fileInfo.cbStruct = sizeof(fileInfo);
    fileInfo.pcwszFilePath = widePath.c_str();
    fileInfo.hFile = file;
    WINTRUST_DATA wd = {};
    wd.cbStruct = sizeof(wd);
    wd.dwUIChoice = WTD_UI_NONE;
    wd.fdwRevocationChecks = WTD_REVOKE_NONE;
    wd.dwUnionChoice = WTD_CHOICE_FILE;
    wd.pFile = &fileInfo;
    wd.dwStateAction = WTD_STATEACTION_VERIFY;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    // INVALID_HANDLE_VALUE in place of a window tells the call that no user is there to ask.
    LONG result = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &wd);
    // CheckSigner runs only after the trust call has passed. In the other cases m_strSigner stays
    // empty, even if the file carries a signature.
    InstallerCheck check = result == 0 ? CheckSigner(wd.hWVTStateData, m_strSigner) : FromTrustResult(result);
    // The verify action left state data allocated; this second call frees it. It has to follow
    // CheckSigner, which reads that data, and runs whatever the result was.
    wd.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &wd);
    // The names must match exactly, including case. An empty publisher matches nobody, so a caller
    // that has no name to compare gets a refusal.
    if (check == INSTALLER_TRUSTED && (publisher.IsEmpty() || m_strSigner != publisher))
        check = INSTALLER_WRONG_PUBLISHER;
    if (check != INSTALLER_TRUSTED) {
        Release();
        return check;
    }
    m_bTrusted = TRUE;
    return check;
}

BOOL CCheckedInstaller::Start(const CString& workFolder)
{
    // Refuses unless the last Check ended in INSTALLER_TRUSTED and the file is still held.
    if (!m_hFile || !m_bTrusted) return FALSE;
    HINSTANCE started = ShellExecuteA(nullptr, "open", m_strPath, nullptr,
                                      workFolder.IsEmpty() ? nullptr : workFolder.GetString(), SW_SHOWNORMAL);
    // Let go only after the shell call has returned, so the file cannot be swapped between check
    // and start. A second Start needs a new Check.
    Release();
    // ShellExecute reports success as a value above 32; smaller values are error codes.
    return reinterpret_cast<INT_PTR>(started) > 32;
}
