/*
 * Hands a contact to two external programs by starting them. The calendar gets the record id on
 * its command line, while the word processor finds it in daten\init.txt, which is written in its
 * folder before the launch. Both ways first look up the program's folder; an empty one leads to an
 * offer dialog and FALSE.
 */
#include "contacts/handover.h"

#include "base/folders.h"
#include "base/language.h"
#include "contacts/adress.h"
#include "contacts/contactos.h"
#include "contacts/contactsstartup.h"
#include "fw/stdiofile.h"

const char kCalendarKey[] = "HKEY_CURRENT_USER/Software/BrevAnto/Vestrum3/Vestrum3";
const char kWordProcessorKey[] = "HKEY_CURRENT_USER/Software/BrevAnto/Scrivano/Scrivano";

namespace {

const UINT kInfoIcon = 0x40;
const int kShowNormal = 5;  // SW_SHOW

// Empty also means "not read yet", so a folder that was not found is looked up again on the next
// call, while a found one is kept.
CString g_strWordProcessorFolder;

BOOL ShowWordProcessorFailed()
{
    GetContactOs().ShowMessage(GetTranslatedString(IDS_WORD_PROCESSOR_FAILED), kInfoIcon);
    return FALSE;
}

}  // namespace

CString CleanProgramFolder(const CString& folder)
{
    if (folder.Find('"') >= 0)
        return CString();
    return AddTrailingBackslash(folder);
}

CString GetWordProcessorPath()
{
    if (g_strWordProcessorFolder.IsEmpty())
        g_strWordProcessorFolder = CleanProgramFolder(GetContactOs().ReadRegistryString(kWordProcessorKey, "Path"));
    return g_strWordProcessorFolder;
}

void ResetWordProcessorPathForTest()
{
    g_strWordProcessorFolder.Empty();
}

CString JoinProgramPath(const CString& folder, const CString& program)
{
    return AddTrailingBackslash(folder) + program;
}

CString MakeCalendarCommandLine(const CString& folder, DWORD id)
{
    CString line;
    line.Format("\"%s\" /inserttabulo3:%lu", JoinProgramPath(folder, "vestru3.exe").GetString(),
                static_cast<unsigned long>(id));
    return line;
}

CString MakeWordProcessorInit(DWORD id)
{
    CString text;
    text.Format("SelectTyp = 1\nSelectId = %lu\n", static_cast<unsigned long>(id));
    return text;
}

BOOL CAdress::InsertAppointment()
{
    const CString folder = GetCalendarProgramPath(FALSE);
    if (folder.IsEmpty()) {
        GetContactOs().RunOfferDialog(OFFER_CALENDAR);
        return FALSE;
    }
    return GetContactOs().StartProcess(JoinProgramPath(folder, "vestru3.exe"),
                                       MakeCalendarCommandLine(folder, GetRecordId()), folder);
}

BOOL CAdress::OpenInWordProcessor()
{
    const CString folder = GetWordProcessorPath();
    if (folder.IsEmpty()) {
        GetContactOs().RunOfferDialog(OFFER_WORD_PROCESSOR);
        return FALSE;
    }
    if (GetRecordId() != 0) {
        CStdioFile file;
        // No separator is needed here, since CleanProgramFolder already ended the folder with a
        // backslash.
        const CString path = folder + "daten\\init.txt";
        if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText))
            return ShowWordProcessorFailed();
        const BOOL written = file.WriteString(MakeWordProcessorInit(GetRecordId()));
        // Close stands first so that it also runs after a failed write; its own failure counts
        // too, because buffered text may only reach the disk there.
        if (!file.Close() || !written)
            return ShowWordProcessorFailed();
    }
    const CString program = "\"" + JoinProgramPath(folder, "scriv2.exe") + "\"";
    // ShellExecute reports success with a value above 32; 32 and below are error codes.
    if (GetContactOs().ShellExecuteFile("open", program, "/init /open", folder, kShowNormal) <= 32)
        return ShowWordProcessorFailed();
    return TRUE;
}
