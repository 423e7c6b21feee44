#pragma once
// CFileDialog: the system's open and save dialogs. The filter is given as
// "Text|*.txt|All|*.*||" and turned into the system's NUL-separated form.

#include "fw/wnd.h"

#include <commdlg.h>

#include <vector>

class CFileDialog {
public:
    CFileDialog(BOOL openDialog, LPCSTR defaultExt = nullptr, LPCSTR fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR filter = nullptr, CWnd* parent = nullptr);
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    OPENFILENAMEA m_ofn = {};

    // IDOK or IDCANCEL.
    INT_PTR DoModal();
    CString GetPathName() const { return CString(m_file.data()); }
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFolderPath() const;
    void SetInitialDir(LPCSTR dir);

private:
    BOOL m_bOpen;
    std::vector<char> m_file;
    std::vector<char> m_filter;
    CString m_defaultExt;
    CString m_initialDir;
};
