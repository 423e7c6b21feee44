#include "contacts/contactsstartup.h"

#include "base/basetexts.h"
#include "base/filehelpers.h"
#include "base/folders.h"
#include "contacts/adress.h"
#include "contacts/cardfill.h"
#include "contacts/contactos.h"
#include "contacts/handover.h"
#include "contacts/gruppen.h"
#include "contacts/homedata.h"
#include "fw/osenv.h"
#include "store/varbase.h"

namespace {

CString g_strCalendarFolder;

CString FindCalendarFolder()
{
    CString folder = CleanProgramFolder(GetContactOs().ReadRegistryString(kCalendarKey, "Path"));
    if (folder.IsEmpty()) {
        const int language = GetLanguageIndex();
        const char* name = language == 2 ? "vestrin3" : (language == 1 || language == 3 || language == 4) ? "vestran3"
                                                                                                          : "vestrum3";
        CString program;
        program.Format("c:\\brevanto\\%s\\vestru3.exe", name);
        if (FileExists(program))
            folder.Format("c:\\brevanto\\%s\\", name);
    }
    return AddTrailingBackslash(folder);
}

}  // namespace

void RegisterContactTables()
{
    CAdress().RegisterTable();
    CHomeData().RegisterTable();
}

int LoadContactGroups()
{
    // The first use loads the table; a later call (a new language) reads it
    // again, so the default groups and the title follow the language.
    static bool s_bLoaded = false;
    CKundengruppen& groups = CKundengruppen::GetInstance();
    if (s_bLoaded)
        groups.Load();
    s_bLoaded = true;
    if (!groups.CanSave())
        return CONTACTS_NOT_IN_USE;
    int named = 0;
    for (int i = 0; i < GROUP_COUNT; ++i)
        named += groups.GetName(i).IsEmpty() ? 0 : 1;
    return named;
}

void StartContactsPagePrefill()
{
    // A thread takes about as long to start under Wine as the page takes
    // to read 3,000 contacts itself: smaller stores are left to the page.
    const ULONGLONG kPrefillBytes = 1024 * 1024;
    fw::OsFileInfo file;
    if (!fw::GetFileInfo(GetVarBase().GetPath(), &file) || file.size < kPrefillBytes)
        return;
    // As the page reads them when it opens.
    CCtrlFields fields;
    CStammDaten().GetCtrlFields(fields);
    StartGalleryPrefill(fields, CCardLabels::Load(), GetGroupFilter());
}

void DiscardContactsPagePrefill()
{
    DiscardGalleryPrefill();
}

int CountContacts()
{
    int count = 0;
    CAdress contact;
    while (contact.ReadNext())
        ++count;
    return count;
}

int CountLocalContacts()
{
    int count = 0;
    CAdress contact;
    while (contact.ReadNextLocal())
        ++count;
    return count;
}

CString GetCalendarProgramPath(BOOL dataFolder)
{
    if (g_strCalendarFolder.IsEmpty())
        g_strCalendarFolder = FindCalendarFolder();
    if (dataFolder && !g_strCalendarFolder.IsEmpty())
        return g_strCalendarFolder + "daten\\";
    return g_strCalendarFolder;
}

void ResetCalendarProgramPathForTest()
{
    g_strCalendarFolder.Empty();
}
