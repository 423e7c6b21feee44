/*
 * Builds the program's paths, splits paths into folder and name, and checks names before they are
 * used as files. The path builders start from two cached folders: the base folder is filled from
 * the current directory on first use, and the program folder is copied from it. The name checks
 * build on each other, IsKeptFileName on IsPlainFileName and that on IsDeviceName.
 */
#include "base/folders.h"

#include <cstring>

#include "fw/osenv.h"

namespace {

// Empty until the first path is built (static construction leaves them so).
CString& BaseFolderText()
{
    // A local static is constructed at the first call, so paths can be built even while other
    // static objects are being constructed.
    static CString folder;
    return folder;
}

CString& ProgramFolderText()
{
    static CString folder;
    return folder;
}

bool EndsInSlash(const CString& path)
{
    int length = path.GetLength();
    if (length == 0)
        return false;
    char last = path[length - 1];
    return last == '\\' || last == '/';
}

CString InFolder(const char* folder, const CString& name)
{
    return GetBaseFolder() + folder + "\\" + name;
}

// Position of the last separator, or -1.
int FindPathSeparator(const CString& path)
{
    int separator = path.ReverseFind('\\');
    int slash = path.ReverseFind('/');
    if (slash > separator)
        separator = slash;
    // The colon counts only when there is no slash of either kind: "C:a.txt" splits into "C:" and
    // "a.txt", but "C:\a.txt" splits after the backslash.
    if (separator < 0)
        separator = path.ReverseFind(':');
    return separator;
}

bool IsDeviceName(const CString& name)
{
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL"};
    static const char* const kNumbered[] = {"COM", "LPT"};

    // The device is named by what precedes the first dot, trailing blanks
    // ignored: "nul.txt" and "NUL .txt" open the device too.
    int end = name.Find('.');
    if (end < 0)
        end = name.GetLength();
    while (end > 0 && name[end - 1] == ' ')
        end--;
    CString stem = name.Left(end);
    stem.MakeUpper();

    for (const char* device : kDevices) {
        if (stem == device)
            return true;
    }
    // The length test comes first so that stem[3] exists. "COM1" is a device, "COM0" and "COM10"
    // are not.
    if (stem.GetLength() == 4 && stem[3] >= '1' && stem[3] <= '9') {
        for (const char* prefix : kNumbered) {
            if (strncmp(stem.GetString(), prefix, 3) == 0)
                return true;
        }
    }
    return false;
}

}  // namespace

CString GetBaseFolder()
{
    CString& folder = BaseFolderText();
    // Emptiness marks the cache as unfilled, so an empty current directory would be asked for
    // again at the next call.
    if (folder.IsEmpty())
        folder = AddTrailingBackslash(fw::GetCurrentDir());
    return folder;
}

const CString& GetProgramFolder()
{
    CString& folder = ProgramFolderText();
    if (folder.IsEmpty())
        folder = GetBaseFolder();
    return folder;
}

CString GetBasePath(const CString& name)
{
    return GetBaseFolder() + name;
}

CString GetProgramPath(const CString& name)
{
    return AddTrailingBackslash(GetProgramFolder()) + name;
}

CString GetDataPath(const CString& name)
{
    return InFolder("daten", name);
}

CString GetPicturePath(const CString& name)
{
    return InFolder("bilder", name);
}

CString GetTmpPath(const CString& name)
{
    // InFolder would end the path in a backslash; here the folder itself is named without one.
    if (name.IsEmpty())
        return GetBaseFolder() + "tmp";
    return InFolder("tmp", name);
}

CString GetBackupPath(const CString& name)
{
    return InFolder("backup", name);
}

CString GetDirectoryFromPath(const CString& path)
{
    int separator = FindPathSeparator(path);
    // A separator at the end leaves no name, so "C:\x\" comes back whole from both split
    // functions; callers compare the result with the path to notice it.
    if (separator < 0 || separator == path.GetLength() - 1)
        return path;
    return path.Left(separator + 1);
}

CString GetFileNameFromPath(const CString& path)
{
    int separator = FindPathSeparator(path);
    if (separator < 0 || separator == path.GetLength() - 1)
        return path;
    return path.Mid(separator + 1);
}

CString AddTrailingBackslash(const CString& path)
{
    if (path.IsEmpty() || EndsInSlash(path))
        return path;
    return path + "\\";
}

BOOL IsPlainFileName(const CString& name)
{
    int length = name.GetLength();
    if (length == 0)
        return FALSE;
    bool onlyDotsAndBlanks = true;
    for (int i = 0; i < length; i++) {
        // Without the cast, characters from 0x80 up, such as umlauts, would be negative where char
        // is signed and be refused as control characters.
        unsigned char ch = (unsigned char)name[i];
        if (ch < 0x20 || strchr("\\/:<>\"|?*", ch) != nullptr)
            return FALSE;
        if (ch != '.' && ch != ' ')
            onlyDotsAndBlanks = false;
    }
    if (onlyDotsAndBlanks)
        return FALSE;
    return !IsDeviceName(name);
}

BOOL IsKeptFileName(const CString& name)
{
    if (!IsPlainFileName(name))
        return FALSE;
    // The check above has refused the empty name, so there is a last character.
    const char last = name[name.GetLength() - 1];
    return last != '.' && last != ' ';
}

void ResetProgramFoldersForTest()
{
    // Both caches must go together, or GetProgramFolder would keep the old folder.
    BaseFolderText().Empty();
    ProgramFolderText().Empty();
}
