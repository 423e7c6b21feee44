/*
 * Makes the Windows calls for version, computer name, shell, registry, clipboard and file dialogs.
 * Rules such as key paths, allowed targets and filters come from the portable helpers; the
 * functions here add the handles, buffers and failure paths around the calls. Both file dialogs
 * run through one function, which can be redirected for tests and puts the current folder back
 * afterwards. The version and computer name are read once and cached; the clipboard owner and
 * dialog replacements are atomics, so they can be set from another thread.
 */
#include "base/platformhelpers.h"

#include <shellapi.h>

#include <atomic>
#include <vector>

#include "base/folders.h"
#include "fw/modal.h"
#include "fw/osenv.h"

int GetWindowsVersion()
{
    static const int code = [] {
        OSVERSIONINFOA info = {};
        info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        // Failure gives the lowest code.
        if (!GetVersionExA(&info)) return 4;
#pragma GCC diagnostic pop
        return WindowsVersionCode(info.dwMajorVersion, info.dwMinorVersion);
    }();
    return code;
}

CString GetLocalComputerName()
{
    static const CString name = [] {
        char buffer[MAX_COMPUTERNAME_LENGTH + 1] = {0};
        DWORD size = sizeof buffer;
        if (GetComputerNameA(buffer, &size)) return CString(buffer);
        // A longer host name (Wine reports the host's): read it whole and
        // keep the first 15 characters.
        if (GetLastError() != ERROR_BUFFER_OVERFLOW || size == 0 || size > 4096) return CString();
        CString longName;
        DWORD needed = size;
        char* p = longName.GetBuffer(static_cast<int>(needed));
        BOOL ok = GetComputerNameA(p, &needed);
        // On success needed holds the length without the terminator; on failure 0 leaves an empty
        // text.
        longName.ReleaseBuffer(ok ? static_cast<int>(needed) : 0);
        return longName.Left(MAX_COMPUTERNAME_LENGTH);
    }();
    return name;
}

BOOL ShellOpen(const CString& target)
{
    if (!IsShellOpenAllowed(target)) return FALSE;
    HINSTANCE result = ShellExecuteA(nullptr, "open", target, nullptr, nullptr, SW_SHOWMAXIMIZED);
    // ShellExecute reports success as a value above 32; values up to 32 are error codes.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

CString ReadRegistryString(const CString& keyPath, const CString& valueName)
{
    RegistryKeyPath path;
    if (!ParseRegistryKeyPath(keyPath, &path)) return CString();
    HKEY root = path.currentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
    // Every key is opened for reading only and closed on every path.
    std::vector<HKEY> opened;
    HKEY current = root;
    bool ok = true;
    // Each key is opened below the previous one; the first failure ends the walk and leaves the
    // value empty.
    for (INT_PTR i = 0; i < path.keys.GetSize() && ok; ++i) {
        HKEY next = nullptr;
        ok = RegOpenKeyExA(current, path.keys[i], 0, KEY_READ, &next) == ERROR_SUCCESS;
        if (ok) {
            opened.push_back(next);
            current = next;
        }
    }
    CString value;
    if (ok) {
        char buffer[4096] = {0};
        // Registry data need not end in a NUL; the spare byte keeps the buffer terminated.
        DWORD size = sizeof buffer - 1;
        DWORD type = 0;
        if (RegQueryValueExA(current, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) ==
            ERROR_SUCCESS) {
            // Copies up to the first NUL.
            value = buffer;
        }
    }
    // The predefined root is not in the list and is not closed.
    for (auto it = opened.rbegin(); it != opened.rend(); ++it) RegCloseKey(*it);
    return value;
}

namespace {

std::atomic<HWND> g_clipboardOwner{nullptr};
std::atomic<FileDialogFunction> g_openDialog{nullptr};
std::atomic<FileDialogFunction> g_saveDialog{nullptr};

}  // namespace

void SetClipboardOwnerWindow(HWND window) { g_clipboardOwner.store(window); }

BOOL CopyTextToClipboard(const CString& text)
{
    // CF_TEXT needs the terminating NUL.
    const SIZE_T size = static_cast<SIZE_T>(text.GetLength()) + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block) return FALSE;
    void* data = GlobalLock(block);
    if (!data) {
        GlobalFree(block);
        return FALSE;
    }
    memcpy(data, text.GetString(), size);
    GlobalUnlock(block);
    if (!OpenClipboard(g_clipboardOwner.load())) {
        GlobalFree(block);
        return FALSE;
    }
    // Until SetClipboardData succeeds the block belongs to this function, so each failure frees
    // it.
    if (!EmptyClipboard() || !SetClipboardData(CF_TEXT, block)) {
        CloseClipboard();
        GlobalFree(block);
        return FALSE;
    }
    // The clipboard owns the block now.
    CloseClipboard();
    return TRUE;
}

void SetFileDialogFunctionsForTest(FileDialogFunction open, FileDialogFunction save)
{
    g_openDialog.store(open);
    g_saveDialog.store(save);
}

namespace {

BOOL RunFileDialog(bool save, const CString& filter, const CString& defaultExtension, CString& fileName,
                   CString& fullPath)
{
    // ofn keeps bare pointers into filterList and extension, so both must outlive the dialog call.
    const std::string filterList = MakeDialogFilter(filter);
    const CString extension = StripDots(defaultExtension);
    char file[MAX_PATH * 4] = {0};
    // lstrcpynA cuts a proposed name that is too long and still terminates it.
    lstrcpynA(file, fileName, sizeof file);
    char title[MAX_PATH * 4] = {0};

    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = filterList.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = sizeof title;
    // nullptr makes the dialog append no extension.
    ofn.lpstrDefExt = save && !extension.IsEmpty() ? extension.GetString() : nullptr;
    ofn.Flags = OFN_EXPLORER | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    // Owned by the window that asked, which the picker disables while open.
    ofn.hwndOwner = FwGetModalOwner();

    // The program folders hang on the current folder, which the dialogs
    // move.
    const CString current = fw::GetCurrentDir();
    FileDialogFunction fn = save ? g_saveDialog.load() : g_openDialog.load();
    // Without a replacement the real dialog runs.
    if (!fn) fn = save ? GetSaveFileNameA : GetOpenFileNameA;
    BOOL ok = FALSE;
    {
        CModalLoop loop;
        ok = fn(&ofn);
    }
    // Comes before the test of ok, because a cancelled dialog may have moved the folder as well.
    fw::SetCurrentDir(current);
    if (!ok) return FALSE;
    fullPath = file;
    // An empty title falls back to the name taken from the full path.
    fileName = title[0] ? CString(title) : GetFileNameFromPath(fullPath);
    return TRUE;
}

}  // namespace

BOOL BrowseForOpenFile(const CString& filter, CString& fileName, CString& fullPath)
{
    return RunFileDialog(false, filter, CString(), fileName, fullPath);
}

BOOL BrowseForSaveFile(const CString& filter, const CString& defaultExtension, CString& fileName,
                       CString& fullPath)
{
    return RunFileDialog(true, filter, defaultExtension, fileName, fullPath);
}
