/*
 * Gives the backup access to the contacts: it lists local photo names and converts taken-over data
 * into contacts and groups. An old block file is copied record by record into a new one through
 * two contacts bound to different stores, while contacts from other sources are inserted into the
 * program's own store. A global layout switch decides how records are read and written, so it is
 * turned over twice for each record.
 */
#include "app/backuphooks.h"

#include "app/appservices.h"

#include "backup/backupfile.h"
#include "backup/takeover.h"
#include "base/language.h"
#include "contacts/adress.h"
#include "contacts/contactos.h"
#include "contacts/gruppen.h"
#include "store/varbase.h"

namespace {

// Straight from the local block file, never from the online store; only
// plain photo names (GetPhotoName drops the others).
void ListLocalContactPhotos(CStringArray& names)
{
    CAdress contact;
    while (contact.ReadNextLocal()) {
        const CString photo = contact.GetPhotoName();
        if (!photo.IsEmpty())
            names.Add(photo);
    }
}

// A contact of another block file than the program's.
class CStoreAdress : public CAdress {
public:
    // Holds only a reference: the store must outlive the contact and is not closed by it.
    explicit CStoreAdress(CVarBase& store) : m_store(store) {}
    CVarBase& GetStore() override { return m_store; }

private:
    CVarBase& m_store;
};

// Resets the layout switch however the conversion ends.
struct Version2Layout {
    Version2Layout() { g_bVersion2Layout = 1; }
    ~Version2Layout() { g_bVersion2Layout = 0; }
};

class CContactsTakeOver : public CTakeOverContacts {
public:
    BOOL ConvertVersion2(const CString& source, const CString& target, volatile int* cancel,
                         CStringArray& photos) override
    {
        CVarBase from(source);
        CVarBase into(target);
        // The id counter is carried over first because the records keep their ids. If this fails
        // the loop is skipped, but both files are still closed.
        BOOL ok = into.SetNextId(from.GetNextId());
        {
            // This inner block ends both contacts and restores the layout switch before the stores
            // they refer to are closed.
            CStoreAdress old(from);
            CStoreAdress contact(into);
            Version2Layout layout;
            while (ok && old.ReadNextLocal()) {
                // The old layout applies only to reading; the new record must be built and written
                // in the current one.
                g_bVersion2Layout = 0;
                contact.Reset();
                // Set after Reset, and kept from the old record so that the copy has the same id.
                contact.m_dwId = old.m_dwId;
                contact.anrede = old.anrede;
                contact.gebdat = old.gebdat;
                for (int i = 0; i < ADRESS_TEXT_COUNT; ++i)
                    contact.feld[i] = old.feld[i];
                for (int i = 0; i < ADRESS_GROUP_COUNT; ++i)
                    contact.gruppen[i] = old.gruppen[i];
                contact.symbol = old.symbol;
                contact.blackstatus = old.blackstatus;
                ok = into.WriteNewRecord(contact, FALSE);
                if (!contact.feld[FIELD_PHOTO].IsEmpty())
                    photos.Add(contact.feld[FIELD_PHOTO]);
                // Checked once per record, after it was written; a cancelled run returns FALSE
                // like a failed write.
                if (cancel && *cancel)
                    ok = FALSE;
                // Back to the old layout before the loop condition reads the next record.
                g_bVersion2Layout = 1;
            }
            // Needed too when a failed write or a cancel left the loop before the last record.
            old.StopLocalIteration();
        }
        from.Close();
        into.Close();
        return ok;
    }

    BOOL DeleteAllContacts() override
    {
        CAdress contact;
        return contact.DeleteAll();
    }

    BOOL InsertContact(const CTakeOverContact& from) override
    {
        CAdress contact;
        contact.Reset();
        contact.anrede = from.salutation;
        contact.feld[FIELD_COMPANY] = from.company;
        contact.feld[FIELD_NAME] = from.name;
        contact.feld[FIELD_STREET] = from.street;
        contact.feld[FIELD_CITY] = from.city;
        contact.feld[FIELD_PHONE] = from.phone;
        contact.feld[FIELD_OFFICE] = from.officePhone;
        contact.feld[FIELD_MOBILE] = from.mobile;
        contact.feld[FIELD_FAX] = from.fax;
        contact.feld[FIELD_EMAIL] = from.email;
        contact.feld[FIELD_PHOTO] = from.photo;
        contact.gebdat = from.birthday;
        // Stops at the smaller of the two group counts, so neither array is overrun; any nonzero
        // mark becomes 1.
        for (int i = 0; i < ADRESS_GROUP_COUNT && i < OLD_GROUP_COUNT; ++i)
            contact.gruppen[i] = from.groups[i] ? 1 : 0;
        return contact.Insert();
    }

    BOOL SaveVersion1Groups(const int* marks, const COldGroupList& names) override
    {
        CKundengruppen& groups = CKundengruppen::GetInstance();
        groups.Reset();
        BOOL any = FALSE;
        for (int i = 0; i < OLD_GROUP_COUNT && i < GROUP_COUNT; ++i) {
            if (!marks[i])
                continue;
            any = TRUE;
            CString name = names.GetName(i);
            // A marked group without a name gets a numbered one, counted from 1: index 0 becomes
            // number 1.
            if (name.IsEmpty())
                FormatTranslatedString(name, 260, i + 1);
            groups.SetName(static_cast<UINT>(i), name);
            groups.SetSymbol(static_cast<UINT>(i), TAKEOVER_GROUP_SYMBOL);
        }
        // With no group marked nothing is written and the call succeeds.
        return !any || groups.Save();
    }

    BOOL SaveScaledPicture(const CString& source, const CString& target, int maxWidth, int maxHeight) override
    {
        return GetContactOs().SaveScaledPicture(source, target, maxWidth, maxHeight);
    }
};

}  // namespace

void CAppBackupServices::ListContactPhotos(CStringArray& names)
{
    ListLocalContactPhotos(names);
}

CTakeOverContacts* CAppBackupServices::GetTakeOverContacts()
{
    // One shared object for all calls, so the caller must not delete it.
    static CContactsTakeOver takeOver;
    return &takeOver;
}
