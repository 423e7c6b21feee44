#pragma once
// The hand-overs of a contact to the maker's calendar and word-processor
// programs: their folders, the command lines and the word processor's
// "init.txt".

#include "fw/cstring.h"
#include "fw/platform.h"

enum : UINT {
    IDS_WORD_PROCESSOR_FAILED = 201
};

extern const char kCalendarKey[];       // "HKEY_CURRENT_USER/Software/BrevAnto/Vestrum3/Vestrum3"
extern const char kWordProcessorKey[];  // "HKEY_CURRENT_USER/Software/BrevAnto/Scrivano/Scrivano"

// A registry folder as the hand-overs use it: trailing "\" added; empty
// when the value is empty or holds a '"', which would break out of the
// quoted program path.
CString CleanProgramFolder(const CString& folder);

// The word processor's folder, read once while it is empty.
CString GetWordProcessorPath();
void ResetWordProcessorPathForTest();

// folder + program with one backslash between them.
CString JoinProgramPath(const CString& folder, const CString& program);
// "\"<folder>\vestru3.exe\" /inserttabulo3:<id>"
CString MakeCalendarCommandLine(const CString& folder, DWORD id);
// "SelectTyp = 1\nSelectId = <id>\n"
CString MakeWordProcessorInit(DWORD id);
