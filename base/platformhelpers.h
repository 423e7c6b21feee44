#pragma once
// Helpers against the platform: Windows version, computer name, registry,
// shell, clipboard and file dialogs. The rules they follow (version codes,
// key paths, what may be opened, dialog filters) are portable and tested
// natively; the calls themselves exist in the win build only.

#include <string>

#include "fw/array.h"
#include "fw/cstring.h"
#include "fw/platform.h"

// 4 for major version below 5 and for 5.0; 5 for 5.1 and 5.2; 6 for 6.0;
// 7 for 6.1; 8 for 6.2 and later 6.x; 10 for 7 and above.
int WindowsVersionCode(DWORD major, DWORD minor);

// The computer name, at most 15 characters, read once and cached.
CString GetLocalComputerName();

// "HKEY_CURRENT_USER/Software/x/y": the root (HKEY_CURRENT_USER when the
// first part says so, ignoring case, else HKEY_LOCAL_MACHINE) and the
// non-empty parts below it (none: the value is read from the root). FALSE
// for fewer than two parts.
struct RegistryKeyPath {
    bool currentUser = false;
    CStringArray keys;  // first the key opened below the root
};
BOOL ParseRegistryKeyPath(const CString& path, RegistryKeyPath* out);

// What ShellOpen hands to the shell, because its targets may come from
// records, settings or the online store:
// - web addresses starting with "http://", "https://" or "mailto:"
//   (ignoring case), without control characters;
// - files and folders the program wrote itself: its own "tmp", "daten"
//   and "backup" folders and anything below them, or a path registered
//   with RegisterShellOpenPath. Paths must be absolute and hold no "." or
//   ".." part, no control characters and no "\\" (network or device)
//   prefix.
// Everything else is refused.
BOOL IsShellOpenAllowed(const CString& target);
// Allows one more path (a file the program has just written elsewhere).
void RegisterShellOpenPath(const CString& path);
void ClearShellOpenPathsForTest();

// "Text files|*.txt|All|*.*||" as the NUL-separated list of the file
// dialogs, ended by two NULs.
std::string MakeDialogFilter(const CString& filter);
// The default extension with every "." removed.
CString StripDots(const CString& extension);

#ifdef _WIN32
#include <commdlg.h>

// The version code of what GetVersionEx reports to the program, cached.
int GetWindowsVersion();
// The shell's "open" verb, maximised, for an allowed target (see
// IsShellOpenAllowed); FALSE when the target is refused or the shell
// fails.
BOOL ShellOpen(const CString& target);
// A value below a key path (see ParseRegistryKeyPath), opened for reading
// only; up to 4095 bytes of any type read as text; empty on any failure.
CString ReadRegistryString(const CString& keyPath, const CString& valueName);
// The text as CF_TEXT; FALSE when the clipboard cannot be opened, emptied
// or the memory not allocated.
BOOL CopyTextToClipboard(const CString& text);
// The window that owns the clipboard while copying (no window by default).
void SetClipboardOwnerWindow(HWND window);

// File-open dialog (explorer style, the file must exist) with fileName as
// proposed name; on OK fileName receives the chosen file's name and
// fullPath its full path. The current folder is restored afterwards. FALSE
// on cancel, both unchanged.
BOOL BrowseForOpenFile(const CString& filter, CString& fileName, CString& fullPath);
// File-save dialog (explorer style, asks before overwriting).
BOOL BrowseForSaveFile(const CString& filter, const CString& defaultExtension, CString& fileName,
                       CString& fullPath);
// Replaces the dialog calls (nullptr restores GetOpenFileNameA /
// GetSaveFileNameA). Only for tests.
typedef BOOL(WINAPI* FileDialogFunction)(LPOPENFILENAMEA);
void SetFileDialogFunctionsForTest(FileDialogFunction open, FileDialogFunction save);
#endif
