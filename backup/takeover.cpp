/*
 * Finds the folders of the two earlier installations and brings their data into the current data
 * folder. For version 2 a copy of the old block file is converted into a new file, which is
 * swapped in before the text files, the photos and the online copy follow. For version 1 the
 * current contacts are deleted, the old records inserted one by one and the groups they use saved
 * at the end. Both paths work through the installed contacts object and return at once without
 * one. The folders found are cached in globals that the path functions share.
 */
#include "backup/takeover.h"

#include <cstdlib>
#include <cstring>

#include "backup/backupcloud.h"
#include "backup/backupfile.h"
#include "backup/backupservices.h"
#include "base/filehelpers.h"
#include "base/folders.h"
#include "base/language.h"
#include "fw/file.h"
#include "fw/stdiofile.h"
#include "store/varbase.h"

#ifdef _WIN32
#include "base/platformhelpers.h"
#endif

namespace {

const char kVersion1Key[] = "HKEY_CURRENT_USER/Software/Brevanto/Tabulonmanager/Tabulonmanager";
const char kVersion2Key[] = "HKEY_CURRENT_USER/Software/Brevanto/Tabulon2/Tabulon2";

CString ReadRegistryDefault(const CString& keyPath, const CString& valueName)
{
#ifdef _WIN32
    return ReadRegistryString(keyPath, valueName);
#else
    (void)keyPath;
    (void)valueName;
    return CString();
#endif
}

TakeOverRegistryReader g_registry = &ReadRegistryDefault;
// An empty folder means not found yet, so the lookup is repeated on the next call.
CString g_version1Folder;
CString g_version2Folder;

BOOL EndsInSeparator(const CString& path)
{
    return !path.IsEmpty() && (path.Right(1) == "\\" || path.Right(1) == "/");
}

CString WithSeparator(const CString& path)
{
    // An empty path stays empty instead of becoming a lone backslash, so GetVersion2Path can still
    // report that nothing was found.
    return path.IsEmpty() || EndsInSeparator(path) ? path : path + "\\";
}

BOOL IsCancelled(volatile int* cancel)
{
    // A null pointer means that the run cannot be cancelled.
    return cancel && *cancel != 0;
}

// A file of the program's data folder that no other file of it takes.
CString NewDataFile(const char* name)
{
    return MakeUniquePath(GetDataPath(name));
}

}  // namespace

CString GetOldProgramPath()
{
    if (g_version1Folder.IsEmpty())
        g_version1Folder = g_registry(kVersion1Key, "Path");
    return g_version1Folder;
}

CString GetOldDataPath(const CString& name)
{
    return WithSeparator(GetOldProgramPath()) + "daten\\" + name;
}

CString GetOldPicturePath(const CString& name)
{
    return WithSeparator(GetOldProgramPath()) + "bilder\\" + name;
}

CString GetVersion2DefaultName(const CString& languageCode)
{
    if (languageCode == "com")
        return "tabulin2";
    if (languageCode == "fr")
        return "tabulen2";
    if (languageCode == "es")
        return "tabulos2";
    if (languageCode == "pl")
        return "Tabuly2";
    return "tabulon2";
}

CString GetVersion2Path()
{
    if (!g_version2Folder.IsEmpty())
        return g_version2Folder;
    CString path = g_registry(kVersion2Key, "Path");
    // Without a registry entry the default folder is tried, and taken only if the old program file
    // is in it. For the language fr that folder is tabulen2.
    if (path.IsEmpty()) {
        const CString name = GetVersion2DefaultName(GetLanguageCode());
        const CString folder = "c:\\brevanto\\" + name + "\\";
        if (FileExists(folder + "tabulo2.exe"))
            path = folder;
    }
    g_version2Folder = WithSeparator(path);
    return g_version2Folder;
}

CString GetVersion2DataPath(const CString& name)
{
    return GetVersion2Path() + "daten\\" + name;
}

CString GetVersion2PicturePath(const CString& name)
{
    return GetVersion2Path() + "bilder\\" + name;
}

void SetTakeOverFolder(int version, const CString& folder)
{
    // Any number other than 1 sets the version-2 folder. The version-1 folder is stored as given,
    // because its path functions add the separator themselves.
    if (version == 1)
        g_version1Folder = folder;
    else
        g_version2Folder = WithSeparator(folder);
}

void SetTakeOverRegistryReaderForTest(TakeOverRegistryReader reader)
{
    g_registry = reader ? reader : &ReadRegistryDefault;
}

void ResetTakeOverFoldersForTest()
{
    g_version1Folder.Empty();
    g_version2Folder.Empty();
}

void COldGroupList::Clear()
{
    for (int i = 0; i < OLD_GROUP_COUNT; ++i) {
        m_nIds[i] = -1;
        m_strNames[i].Empty();
    }
}

BOOL COldGroupList::Load(const CString& path)
{
    // Cleared before the file is looked for, so a missing or unreadable one leaves no names from
    // an earlier load.
    Clear();
    if (!FileExists(path))
        return TRUE;
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeText))
        return FALSE;
    CString line;
    // The index counts lines, including those skipped for lack of a semicolon, so that names stay
    // in step with the group flags: if the third line is skipped, the fourth still fills slot 3.
    for (int i = 0; i < OLD_GROUP_COUNT && file.ReadString(line); ++i) {
        line.Trim();
        const int semicolon = line.Find(';');
        if (semicolon < 0)
            continue;
        m_nIds[i] = std::atoi(line.Left(semicolon));
        CString name = line.Mid(semicolon + 1);
        const int next = name.Find(';');
        // Text after a second semicolon is dropped: "12;Club;x" gives id 12 and the name Club.
        m_strNames[i] = next >= 0 ? name.Left(next) : name;
    }
    return TRUE;
}

CString COldGroupList::GetName(int index) const
{
    return index >= 0 && index < OLD_GROUP_COUNT ? m_strNames[index] : CString();
}

int COldGroupList::GetId(int index) const
{
    return index >= 0 && index < OLD_GROUP_COUNT ? m_nIds[index] : -1;
}

BOOL IsVersion2Installation(const CString& folder)
{
    CFile file;
    if (!file.Open(WithSeparator(folder) + "daten\\kontakte.vdt", CFile::modeRead | CFile::shareDenyNone))
        return FALSE;
    BYTE header[8] = {};
    // Block 0 starts with 1; an empty file is a store without records.
    const UINT got = file.Read(header, sizeof header);
    // A file of 1 to 7 bytes is refused; from 8 bytes on, the first four must be 01 00 00 00, and
    // the other four are not tested.
    return got == 0 || (got == sizeof header && header[0] == 1 && header[1] == 0 && header[2] == 0 &&
                        header[3] == 0);
}

BOOL IsVersion1Installation(const CString& folder)
{
    CAdresseBase table(WithSeparator(folder) + "daten\\adressen.dat");
    // Opening is the whole test, the records are not looked at. After a failed open the Close
    // below finds a count of 0 and does nothing.
    const BOOL ok = table.Open();
    table.Close();
    return ok;
}

void MapVersion1Record(const CAdresse1& old, CTakeOverContact& contact)
{
    // Clears what a reused object held before; the photo stays empty until the caller has saved
    // the picture.
    contact = CTakeOverContact();
    const int salutation = old.GetSalutation();
    contact.salutation = salutation > 2 ? 2 : salutation;
    const CString name = old.GetName();
    // The name of a non-person goes to the company unless it has a comma: with salutation 2,
    // "Bakery" becomes the company and "Bakery, North" stays a name.
    if (salutation >= 2 && name.Find(',') < 0)
        contact.company = name;
    else
        contact.name = name;
    contact.street = old.GetStreet();
    contact.city = old.GetCity();
    contact.phone = old.GetPhone();
    contact.officePhone = old.GetOfficePhone();
    contact.mobile = old.GetMobile();
    contact.fax = old.GetFax();
    contact.email = old.GetEmail();
    contact.birthday = old.GetBirthday();
    for (int i = 0; i < OLD_GROUP_COUNT; ++i)
        contact.groups[i] = old.GetGroupFlag(i) ? 1 : 0;
}

CTakeOverContacts* GetTakeOverContacts()
{
    return GetBackupServices().GetTakeOverContacts();
}

TakeOverResult RunTakeOverVersion2(const CString& folder, volatile int* cancel, CWnd* owner)
{
    CTakeOverContacts* contacts = GetTakeOverContacts();
    // Tested before any file is touched, so a run without the contacts side changes nothing.
    if (!contacts)
        return takeOverUnavailable;
    const CString root = WithSeparator(folder);
    if (!IsVersion2Installation(root))
        return takeOverNoSource;
    const CString oldData = root + "daten\\";

    // The old file is read from a copy: opening a block file may create or
    // repair it, and the old installation stays as it was.
    const CString readCopy = NewDataFile("takeover2.tmp");
    const CString converted = NewDataFile("kontakte3.vdt.new");
    // The current data are still untouched here, so a failure can simply return.
    if (readCopy.IsEmpty() || converted.IsEmpty() || !CopyFileReplacing(oldData + "kontakte.vdt", readCopy))
        return takeOverFailed;
    CStringArray photos;
    const BOOL ok = contacts->ConvertVersion2(readCopy, converted, cancel, photos);
    // The copy has served its purpose whether or not the conversion worked.
    CFile::Remove(readCopy);
    // The flag is read again after a successful conversion, so a cancel that came too late to stop
    // it still discards the new file.
    if (!ok || IsCancelled(cancel)) {
        CFile::Remove(converted);
        return IsCancelled(cancel) ? takeOverCancelled : takeOverFailed;
    }

    // From here the current data are replaced; a cancel no longer stops it.
    GetVarBase().Close();
    // If the swap fails, the run ends before the text files and photos are touched.
    if (!ReplaceWithFile(converted, GetDataPath("kontakte3.vdt"))) {
        CFile::Remove(converted);
        return takeOverFailed;
    }
    static const char* const kTextFiles[] = {"data.ini", "gruppen.txt"};
    // A file the old installation lacks is deleted here as well, so that current settings or group
    // names do not remain beside the old contacts.
    for (const char* name : kTextFiles) {
        if (FileExists(oldData + name))
            CopyFileReplacing(oldData + name, GetDataPath(name));
        else
            DeleteFileQuiet(GetDataPath(name));
    }
    for (INT_PTR i = 0; i < photos.GetSize(); ++i) {
        // The name is joined to a source and a target folder, hence the check first. A missing
        // picture is skipped and the others follow.
        if (IsBackupEntryName(photos[i]) && FileExists(root + "bilder\\" + photos[i]))
            CopyFileReplacing(root + "bilder\\" + photos[i], GetPicturePath(photos[i]));
    }
    CBackupCloud& cloud = GetBackupCloud();
    // Comes last because it sends the local files, which hold the taken-over data only now.
    if (cloud.IsLoggedIn()) {
        cloud.SaveAccount();
        cloud.TransferLocalToCloud(owner);
    }
    return takeOverDone;
}

TakeOverResult RunTakeOverVersion1(const CString& folder, volatile int* cancel)
{
    (void)cancel;  // the old records are few; the loop always runs to its end
    CTakeOverContacts* contacts = GetTakeOverContacts();
    if (!contacts)
        return takeOverUnavailable;
    const CString root = WithSeparator(folder);
    CAdresseBase table(root + "daten\\adressen.dat");
    // Opened before anything is deleted, so a missing source leaves the current data alone. This
    // open count also keeps the file open when ReadNext ends its iteration.
    if (!table.Open())
        return takeOverNoSource;

    DeleteFileQuiet(GetDataPath("data.ini"));
    DeleteFileQuiet(GetDataPath("gruppen.txt"));
    if (!contacts->DeleteAllContacts()) {
        table.Close();
        return takeOverFailed;
    }
    // A mark is 1 when at least one contact has that group flag; the index is also the line
    // position in the group name file.
    int marks[OLD_GROUP_COUNT] = {};
    BOOL ok = TRUE;
    CAdresse1 record;
    while (table.ReadNext(record)) {
        CTakeOverContact contact;
        MapVersion1Record(record, contact);
        for (int i = 0; i < OLD_GROUP_COUNT; ++i) {
            if (contact.groups[i])
                marks[i] = 1;
        }
        const CString photo = record.GetPhoto();
        // The tests run from left to right, so no picture is scaled for an empty or refused name.
        // If saving fails, the contact is inserted without a photo.
        if (!photo.IsEmpty() && IsBackupEntryName(photo) &&
            contacts->SaveScaledPicture(root + "bilder\\" + photo, GetPicturePath(photo), TAKEOVER_PHOTO_WIDTH,
                                        TAKEOVER_PHOTO_HEIGHT))
            contact.photo = photo;
        // A failed insert makes the final result a failure, but the remaining records are still
        // brought over.
        if (!contacts->InsertContact(contact))
            ok = FALSE;
    }
    table.Close();
    COldGroupList names;
    // If the file is missing or cannot be opened, the list is empty and the marked groups are
    // saved all the same.
    names.Load(root + "daten\\adrgroup.txt");
    // Must follow the loop, since the marks are complete only after the last record.
    if (!contacts->SaveVersion1Groups(marks, names))
        ok = FALSE;
    return ok ? takeOverDone : takeOverFailed;
}
