// Download folders in the win build: a new folder with a random name in the
// user's temporary folder (which only that user may use), made with
// CreateDirectory so that an existing folder is never taken over.

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <random>

#include "cloud/update.h"

BOOL CreatePrivateDownloadFolder(CString& folder)
{
    char temp[MAX_PATH + 1] = {};
    DWORD n = GetTempPathA(MAX_PATH, temp);
    if (n == 0 || n > MAX_PATH) return FALSE;
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        CString candidate;
        candidate.Format("%stabulo-%08x%08x\\", temp, random(), random());
        if (CreateDirectoryA(candidate.Left(candidate.GetLength() - 1), nullptr)) {
            folder = candidate;
            return TRUE;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) return FALSE;
    }
    return FALSE;
}

void RemoveDownload(const CString& file, const CString& folder)
{
    if (!file.IsEmpty()) DeleteFileA(file);
    if (!folder.IsEmpty()) RemoveDirectoryA(folder.Left(folder.GetLength() - 1));
}

CString JoinDownloadPath(const CString& folder, const CString& name)
{
    CString path = folder;
    if (!path.IsEmpty() && path.Right(1) != "\\") path += "\\";
    return path + name;
}

FILE* CreateNewDownloadFile(const CString& path)
{
    HANDLE h = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(h);
        return nullptr;
    }
    FILE* file = _fdopen(fd, "wb");
    if (!file) _close(fd);
    return file;
}
