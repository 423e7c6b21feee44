/*
 * Wraps the system's open and save dialogs. The constructor points m_ofn at buffers the object
 * owns, so these must not be reallocated afterwards without updating it; DoModal lets the system
 * write the chosen path into m_file, and the getters cut their parts from there.
 */
#include "fw/filedialog.h"
#include "fw/modal.h"
#include "fw/winapp.h"

CFileDialog::CFileDialog(BOOL openDialog, LPCSTR defaultExt, LPCSTR fileName, DWORD flags, LPCSTR filter, CWnd* parent)
    : m_bOpen(openDialog), m_file(MAX_PATH * 4, '\0'), m_defaultExt(defaultExt)
{
    if (fileName)
        lstrcpynA(m_file.data(), fileName, (int)m_file.size());
    if (filter) {
        for (const char* p = filter; *p; ++p)
            m_filter.push_back(*p == '|' ? '\0' : *p);
    }
    // Two NULs end the list even if the filter lacks its closing "||".
    m_filter.push_back('\0');
    m_filter.push_back('\0');
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.hwndOwner = parent ? parent->m_hWnd : nullptr;
    m_ofn.lpstrFilter = filter ? m_filter.data() : nullptr;
    m_ofn.lpstrFile = m_file.data();
    m_ofn.nMaxFile = (DWORD)m_file.size();
    m_ofn.lpstrDefExt = defaultExt ? m_defaultExt.GetString() : nullptr;
    m_ofn.Flags = flags | OFN_EXPLORER | OFN_NOCHANGEDIR;
}

void CFileDialog::SetInitialDir(LPCSTR dir)
{
    m_initialDir = dir;
    // Set again after each assignment, as the string's buffer may have moved.
    m_ofn.lpstrInitialDir = m_initialDir.IsEmpty() ? nullptr : m_initialDir.GetString();
}

INT_PTR CFileDialog::DoModal()
{
    if (!m_ofn.hwndOwner || !::IsWindowEnabled(m_ofn.hwndOwner))
        m_ofn.hwndOwner = FwGetModalOwner();
    CModalLoop loop;
    BOOL ok = m_bOpen ? ::GetOpenFileNameA(&m_ofn) : ::GetSaveFileNameA(&m_ofn);
    // A dialog that failed to open also counts as IDCANCEL.
    return ok ? IDOK : IDCANCEL;
}

CString CFileDialog::GetFileName() const
{
    CString path = GetPathName();
    // Without a backslash ReverseFind gives -1, so Mid(0) returns the whole path.
    return path.Mid(path.ReverseFind('\\') + 1);
}

CString CFileDialog::GetFileExt() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFolderPath() const
{
    CString path = GetPathName();
    int slash = path.ReverseFind('\\');
    return slash < 0 ? CString() : path.Left(slash);
}
