#pragma once
// A downloaded installer is started only when its Authenticode signature is
// valid, its chain ends at a trusted root with no error anywhere in it, and
// the signing certificate names the maker as publisher. The file is held
// open against writes from the check until it has been started, so what was
// checked is what runs.
//
// The trust check alone is not enough: some platforms (Wine) accept a
// signature whose signer is not trusted, so the signer's chain is checked
// again here.

#include "fw/cstring.h"
#include "fw/platform.h"

enum InstallerCheck {
    INSTALLER_TRUSTED,
    INSTALLER_MISSING,  // cannot be opened (or is being written)
    INSTALLER_UNSIGNED,
    INSTALLER_BAD_SIGNATURE,    // changed after signing, or a broken signature
    INSTALLER_UNTRUSTED,        // the signer's chain is not trusted
    INSTALLER_WRONG_PUBLISHER,  // trusted, but signed by someone else
};

class CCheckedInstaller {
public:
    CCheckedInstaller() = default;
    ~CCheckedInstaller();
    CCheckedInstaller(const CCheckedInstaller&) = delete;
    CCheckedInstaller& operator=(const CCheckedInstaller&) = delete;

    // Opens the file (others may only read it from now on) and checks it.
    // publisher: the signer's name as the certificate gives it.
    InstallerCheck Check(const CString& path, const CString& publisher);
    // The signer's name of the last check (empty when unsigned).
    const CString& GetSigner() const { return m_strSigner; }
    // Starts the checked file with the shell's "open" verb, no parameters and
    // a normal window; only after INSTALLER_TRUSTED. Releases the file.
    BOOL Start(const CString& workFolder);
    // Lets go of the file without starting it.
    void Release();

private:
    void* m_hFile = nullptr;
    BOOL m_bTrusted = FALSE;
    CString m_strPath;
    CString m_strSigner;
};
