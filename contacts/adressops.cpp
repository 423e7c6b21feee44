/*
 * Carries out the contact operations that need the user, the store and the photo folder together.
 * Editing works on a copy: the sheet runs until the values pass the checks, the photo is prepared,
 * the record is stored, and only then is the old photo given up. The group edit first counts the
 * flags of the chosen contacts, lets the user change the result, and then writes the records that
 * differ. Dialogs, message boxes and the clipboard are reached through GetContactOs, online errors
 * through the contact services.
 */
#include "contacts/adressops.h"

#include <unordered_set>
#include <vector>

#include "base/fileerror.h"
#include "base/filehelpers.h"
#include "base/folders.h"
#include "base/language.h"
#include "contacts/adress.h"
#include "contacts/adresstext.h"
#include "contacts/contactos.h"
#include "contacts/contactservices.h"
#include "contacts/editorchecks.h"
#include "contacts/photofolder.h"
#include "fw/stdiofile.h"
#include "store/stammdaten.h"
#include "store/varbase.h"
#include "store/vardata2cache.h"

namespace {

const UINT kInfoIcon = 0x40;


void ShowInfo(UINT id)
{
    GetContactOs().ShowMessage(GetTranslatedString(id), kInfoIcon);
}

// Line ends are removed inside the text too, so that one list entry stays one line in a file.
CString StripLineEnds(const CString& text)
{
    CString line = text;
    line.Remove('\r');
    line.Remove('\n');
    return line;
}

// The photo work of one editor run. The new file is written before the
// record is stored and removed again when anything fails; the old file is
// deleted only after the store succeeded.
class CPhotoChange {
public:
    CPhotoChange(const CString& oldName, const CString& chosenPath) : m_strOld(oldName), m_strPath(chosenPath) {}

    bool IsChanged() const
    {
        if (m_strOld.IsEmpty() && m_strPath.IsEmpty())
            return false;
        // The record holds a bare file name and the sheet a full path, so the name is extended
        // before the two are compared. Case is ignored, as in Windows file names. A stored photo
        // with an empty choice counts as changed, which is how a photo is removed.
        const CString oldPath = m_strOld.IsEmpty() ? CString() : GetPhotoFolder().GetFilesPath(m_strOld);
        return m_strPath.CompareNoCase(oldPath) != 0;
    }

    // The photo name the record gets; the old one when the new picture
    // could not be stored.
    CString Prepare()
    {
        if (!IsChanged())
            return m_strOld;
        if (m_strPath.IsEmpty())
            return CString();
        // A picture already in the folder is used under its own name. m_strWritten stays empty, so
        // Discard cannot delete a file that this run did not create.
        if (IsInPhotoFolder(m_strPath))
            return GetFileNameFromPath(m_strPath);
        const CString name = MakeNewPhotoName(m_strPath);
        CPhotoFolder& folder = GetPhotoFolder();
        if (name.IsEmpty() || !GetContactOs().SaveThumbnail(m_strPath, folder.GetFilesPath(name), PHOTO_MAX_WIDTH,
                                                            PHOTO_MAX_HEIGHT)) {
            // A failed save may leave a partial file behind, which is removed before the old name
            // is kept.
            if (!name.IsEmpty())
                DeleteFileQuiet(folder.GetFilesPath(name));
            ShowInfo(IDS_PHOTO_NOT_SAVED);
            return m_strOld;
        }
        // From here on the file belongs to this run. It is noted before the upload, so that
        // Discard also finds it when the upload fails.
        m_strWritten = name;
        if (folder.IsOnline() && !Upload(name)) {
            Discard();
            return m_strOld;
        }
        return name;
    }

    // After the record was stored under newName.
    void Commit(const CString& newName, DWORD recordId)
    {
        // Nothing to clean up when there was no photo before or the record kept it.
        if (m_strOld.IsEmpty() || m_strOld.CompareNoCase(newName) == 0)
            return;
        // Several contacts can share one photo file, so it goes only when no contact other than
        // this one names it.
        if (!IsPhotoUsedByOtherContact(m_strOld, recordId))
            GetPhotoFolder().DeleteCloudFile(m_strOld);
    }

    void Discard()
    {
        if (!m_strWritten.IsEmpty())
            GetPhotoFolder().DeleteCloudFile(m_strWritten);
        // Emptied so that a second call deletes nothing.
        m_strWritten.Empty();
    }

private:
    bool Upload(const CString& name)
    {
        CPhotoFolder& folder = GetPhotoFolder();
        ULONGLONG size = 0;
        std::vector<DirEntry> entries;
        // The path names a single file, so the first entry is that file. Without an entry the size
        // stays 0 and the limit does not apply.
        if (ListDirectory(folder.GetFilesPath(name), entries) && !entries.empty())
            size = entries[0].size;
        // A file of exactly the limit is refused as well.
        if (size >= MAX_CLOUD_PHOTO_SIZE) {
            ShowInfo(IDS_PHOTO_TOO_LARGE);
            return false;
        }
        if (!folder.UploadCloudFile(name)) {
            ShowLastCloudError();
            return false;
        }
        return true;
    }

    CString m_strOld;
    CString m_strPath;
    // The name of the file this run created, empty while there is none.
    CString m_strWritten;
};

BOOL StoreRecord(CAdress& record)
{
    // A record id of 0 marks a contact that is not in the store yet.
    return record.GetRecordId() == 0 ? record.Insert() : record.Update();
}

// Per group: 0 no contact, 1 every contact, 2 some of them.
void CountGroupStates(const std::unordered_set<DWORD>& wanted, int* states, int* count)
{
    // Counted in one pass over the store. Ids that no longer belong to a contact are not met there
    // and so do not add to count.
    int members[ADRESS_GROUP_COUNT] = {};
    *count = 0;
    CAdress contact;
    while (contact.ReadNext()) {
        if (!wanted.count(contact.GetRecordId()))
            continue;
        ++*count;
        for (int i = 0; i < ADRESS_GROUP_COUNT; ++i)
            members[i] += contact.gruppen[i] ? 1 : 0;
    }
    // With three contacts, a group set in none gives 0, in all three 1, and in two of them 2. When
    // no contact was found, every state is 0.
    for (int i = 0; i < ADRESS_GROUP_COUNT; ++i)
        states[i] = members[i] == 0 ? 0 : members[i] == *count ? 1
                                                               : 2;
}

std::unordered_set<DWORD> IdSet(const CMyDWordArray& ids)
{
    std::unordered_set<DWORD> set;
    for (int i = 0; i < ids.GetSize(); ++i)
        set.insert(ids[i]);
    return set;
}

// TRUE when the states changed a group flag of record.
bool ApplyStates(CAdress& record, const int* states)
{
    bool differs = false;
    for (int i = 0; i < ADRESS_GROUP_COUNT; ++i) {
        // State 2, some of the contacts, leaves the flag of each record as it is.
        if (states[i] != 0 && states[i] != 1)
            continue;
        // Compared before the flag is overwritten, and as set or not set, so that a different
        // nonzero value does not count as a change.
        differs = differs || (record.gruppen[i] != 0) != (states[i] == 1);
        record.gruppen[i] = states[i];
    }
    return differs;
}

}  // namespace

BOOL CAdress::Edit(CWnd*, int startPage)
{
    // The sheet changes only this copy, so a cancelled run leaves the record untouched.
    CAdress work;
    work.Assign(this);
    // A run that ends without name and company keeps its photo choice for
    // the next run.
    ContactSheetValues values;
    const CString oldName = GetPhotoName();
    values.photoPath = oldName.IsEmpty() ? CString() : GetPhotoPathForReading(oldName);
    values.symbol = symbol;
    for (;;) {
        if (!GetContactOs().RunContactSheet(work, values, startPage))
            return FALSE;
        // A contact without the home flag gets its position reset to -1, 0 on each round.
        if (!work.home) {
            work.posx = -1;
            work.posy = 0;
        }
        // The sheet returns the symbol in values, not in the record, so it has to be copied before
        // storing.
        work.symbol = values.symbol;
        if (work.feld[FIELD_COMPANY].IsEmpty() && work.feld[FIELD_NAME].IsEmpty()) {
            ShowInfo(IDS_NAME_OR_COMPANY);
            continue;
        }
        // Never stored cut: the user shortens the texts first.
        if (!RecordFitsStore(work, CVarData2::IsOnline())) {
            ShowInfo(IDS_RECORD_TOO_LARGE);
            continue;
        }
        // The old name as stored, so that a name that is not plain is
        // replaced by the choice but never names a file.
        CPhotoChange photo(GetPhotoName(), values.photoPath);
        // Only after both checks, so that a round sent back to the user writes no photo file.
        const CString newName = photo.Prepare();
        work.feld[FIELD_PHOTO] = newName;
        // Stored through this record, which knows where it lies in the
        // store; the copy of the old values restores it on failure.
        CAdress before;
        before.Assign(this);
        Assign(&work);
        if (!StoreRecord(*this)) {
            Assign(&before);
            photo.Discard();
            ShowLastCloudError();
            return FALSE;
        }
        photo.Commit(newName, GetRecordId());
        return TRUE;
    }
}

BOOL CAdress::ShowDetails(CWnd* parent)
{
    // The card dialog reports through page where the editor should start; when it returns false,
    // no editor follows.
    int page = 0;
    if (!GetContactOs().RunCardDialog(*this, page))
        return FALSE;
    return Edit(parent, page);
}

BOOL CAdress::Call(const CString& preset, CWnd*)
{
    // One of the three numbers is enough. TRUE means that the dial dialog ran, not that a call was
    // made.
    if (feld[FIELD_PHONE].IsEmpty() && feld[FIELD_OFFICE].IsEmpty() && feld[FIELD_MOBILE].IsEmpty()) {
        ShowInfo(IDS_NO_PHONE_NUMBER);
        return FALSE;
    }
    GetContactOs().RunDialDialog(*this, preset);
    return TRUE;
}

BOOL CAdress::DeleteWithPhoto()
{
    // Name and id are taken before the deletion, since both are needed afterwards to decide about
    // the photo.
    const CString photo = GetPhotoName();
    const DWORD id = GetRecordId();
    if (!Delete())
        return FALSE;
    if (!photo.IsEmpty() && !IsPhotoUsedByOtherContact(photo, id))
        GetPhotoFolder().DeleteCloudFile(photo);
    return TRUE;
}

BOOL CAdress::CopyToClipboard()
{
    return GetContactOs().SetClipboardText(MakeAddressText(*this));
}

BOOL CAdress::PasteFromClipboard()
{
    // Parsing resets this record first, so its former values are gone even when FALSE is returned.
    switch (ParseAddressText(GetClipboardText(), *this)) {
    case PASTE_EMPTY:
        ShowPasteHint();
        return FALSE;
    case PASTE_NOT_RECOGNISED:
        ShowInfo(IDS_PASTE_NOT_RECOGNISED);
        ShowPasteHint();
        return FALSE;
    default:
        return TRUE;
    }
}

BOOL ApplyGroupStates(const CMyDWordArray& ids, const int* states, int* changed)
{
    const std::unordered_set<DWORD> wanted = IdSet(ids);
    // Written after the reading ends, so that the writes never move the
    // records under the running read.
    std::vector<DWORD> writes;
    CAdress contact;
    while (contact.ReadNext()) {
        // ApplyStates changes only the record in memory here; its result picks the ids worth
        // writing.
        if (wanted.count(contact.GetRecordId()) && ApplyStates(contact, states))
            writes.push_back(contact.GetRecordId());
    }
    *changed = 0;
    if (writes.empty())
        return TRUE;
    CVarData2Cache cache;
    BOOL ok = TRUE;
    for (DWORD id : writes) {
        // The first failure ends the edit: the store has reported it.
        if (!contact.Read(id) || !ApplyStates(contact, states) || !contact.UpdateBatched(cache)) {
            ok = FALSE;
            break;
        }
        ++*changed;
    }
    // Runs after a failure too, so that the records already in the batch are still written out.
    if (!cache.Flush(contact))
        ok = FALSE;
    return ok;
}

BOOL EditGroupsOfContacts(const CMyDWordArray& ids, CWnd*)
{
    int states[ADRESS_GROUP_COUNT] = {};
    int count = 0;
    CountGroupStates(IdSet(ids), states, &count);
    // states goes into the sheet as the counted result and comes out as the user's choice, which
    // is then applied as it is.
    if (count == 0 || !GetContactOs().RunGroupSheet(count, states))
        return FALSE;
    int changed = 0;
    if (!ApplyGroupStates(ids, states, &changed)) {
        // A local write failure was reported by the store itself.
        ShowLastCloudError();
        return FALSE;
    }
    return changed > 0;
}

int ShowPasteHint()
{
    CStammDaten settings;
    if (!settings.GetPasteHinweis())
        return 0;
    CMyDWordArray ids;
    ids.Add(IDS_PASTE_HINT_1);
    ids.Add(IDS_PASTE_HINT_2);
    int stop = 0;
    GetContactOs().RunHintDialog(ids, stop);
    // Once this is stored, the test at the top ends later calls before the dialog.
    if (stop)
        settings.SetPerComputerInt("PasteHinweis", 0);
    return 0;
}

void ShowLastCloudError()
{
    if (!CVarData2::IsOnline())
        return;
    IContactServices& services = GetContactServices();
    if (services.GetCloudResult() > 1)
        GetContactOs().ShowMessage(services.GetCloudErrorText(), kInfoIcon);
}

BOOL ReadTextLines(const CString& path, CStringArray& lines)
{
    // Emptied first, so that a failed read never leaves old lines. A missing file returns FALSE
    // without a message, one that cannot be opened shows an error.
    lines.RemoveAll();
    if (!FileExists(path))
        return FALSE;
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText)) {
        ShowFileError(path);
        return FALSE;
    }
    CString line;
    while (file.ReadString(line))
        lines.Add(StripLineEnds(line));
    return TRUE;
}

BOOL WriteTextLines(const CString& path, const CStringArray& lines)
{
    CStdioFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText)) {
        ShowFileError(path);
        return FALSE;
    }
    for (int i = 0; i < lines.GetSize(); ++i) {
        if (!file.WriteString(StripLineEnds(lines[i]) + "\n")) {
            ShowFileError(path);
            return FALSE;
        }
    }
    // Checked as well, because buffered text may reach the disk only now and a full disk would
    // show up here.
    if (!file.Close()) {
        ShowFileError(path);
        return FALSE;
    }
    return TRUE;
}

CString GetClipboardText()
{
    return GetContactOs().GetClipboardText();
}
