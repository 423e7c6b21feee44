// Download folders natively: mkdtemp below $TMPDIR (or /tmp), mode 0700.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "cloud/update.h"

// mkdtemp writes the random part over the X characters, so it needs a writable copy with the
// closing zero. On failure folder stays unchanged.
BOOL CreatePrivateDownloadFolder(CString& folder)
{
    const char* tmp = std::getenv("TMPDIR");
    CString pattern = CString(tmp && *tmp ? tmp : "/tmp");
    pattern.TrimRight('/');
    pattern += "/tabulo-download-XXXXXX";
    std::vector<char> buffer(pattern.GetString(), pattern.GetString() + pattern.GetLength() + 1);
    if (!mkdtemp(buffer.data())) return FALSE;
    folder = CString(buffer.data()) + "/";
    return TRUE;
}

// rmdir removes only an empty folder, so the file has to go first.
void RemoveDownload(const CString& file, const CString& folder)
{
    if (!file.IsEmpty()) unlink(file.GetString());
    if (!folder.IsEmpty()) rmdir(folder.GetString());
}

CString JoinDownloadPath(const CString& folder, const CString& name)
{
    CString path = folder;
    if (!path.IsEmpty() && path.Right(1) != "/") path += "/";
    return path + name;
}

FILE* CreateNewDownloadFile(const CString& path)
{
    // O_EXCL makes an existing file or link an error instead of opening it.
    int fd = open(path.GetString(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    FILE* file = fdopen(fd, "wb");
    // Once fdopen succeeds, fclose also closes the descriptor.
    if (!file) close(fd);
    return file;
}
