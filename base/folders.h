#pragma once
// The program folder and the paths below it. The base folder is the current
// directory at the first call, with a trailing backslash, and stays fixed for
// the run. Paths use backslashes in both builds (natively "/tmp/x\daten\a";
// fw's file layer maps them when opening). Nothing here touches the disk
// except the first read of the current directory.

#include "fw/cstring.h"
#include "fw/platform.h"

CString GetBaseFolder();
// Same folder as the base folder, cached separately.
const CString& GetProgramFolder();

CString GetBasePath(const CString& name);     // base folder + name
CString GetProgramPath(const CString& name);  // program folder + name
CString GetDataPath(const CString& name);     // ...\daten\name
CString GetPicturePath(const CString& name);  // ...\bilder\name
CString GetTmpPath(const CString& name);      // ...\tmp\name; "...\tmp" for an empty name
CString GetBackupPath(const CString& name);   // ...\backup\name; "...\backup\" for an empty name

// The separator is the later of the last "\" and "/", else the last ":".
// With no separator, or one at the end, both return the whole path.
CString GetDirectoryFromPath(const CString& path);  // up to and including it
CString GetFileNameFromPath(const CString& path);   // after it
// "\" appended unless the path is empty or ends in "\" or "/".
CString AddTrailingBackslash(const CString& path);

// TRUE for a name that can only mean a file directly in the folder it is put
// in: not empty, no "\" "/" ":" < > " | ? * or control characters, not made
// of dots and blanks only (".", ".." resolve to a folder), and not a device
// name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, also with an extension). Names
// from records, servers and backups pass this check before they are used.
BOOL IsPlainFileName(const CString& name);
// A plain file name that also names the same file after Windows has opened
// it: not ending in a dot or a blank, which the system drops ("a.jpg." opens
// "a.jpg"). Names the program keeps a file under (photos, backup entries)
// pass this check.
BOOL IsKeptFileName(const CString& name);

// Forgets the cached folders so that the next call reads the current
// directory again. Only for tests.
void ResetProgramFoldersForTest();
