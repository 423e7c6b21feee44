/*
 * Carries out commands on contacts by going from the selected card's record id to the store and
 * back. ReadSelected comes first in a change or deletion and ends it when nothing can be read.
 * After a change RefreshCard rebuilds the card from a fresh read, not from the record just edited.
 */
#include "contacts/contactcards.h"

#include "base/language.h"
#include "contacts/adress.h"
#include "contacts/adressops.h"
#include "contacts/contactos.h"

BOOL RunContactEditor(CAdress& record, CWnd* parent)
{
    return record.Edit(parent, 0);
}

int CContactCards::AddContact(CAdress& record, int groupFilter)
{
    // A filter outside the group range leaves the memberships as they are.
    if (groupFilter >= 0 && groupFilter < ADRESS_GROUP_COUNT)
        record.gruppen[groupFilter] = 1;
    // Edit stores the record (insert for a new one) and reports a failure.
    if (!record.Edit(parent, 0) || record.GetRecordId() == 0)
        return -1;
    const int index = AddOrUpdateCard(gallery, record, fields, labels, -1);
    if (index < 0)
        return -1;
    // The new card stays at the end until the next fill.
    gallery.LayoutColumns();
    gallery.SelectCard(gallery.FindCard(record.GetRecordId()));
    return index;
}

BOOL CContactCards::ReadSelected(CAdress& record) const
{
    const CAdressCard* card = gallery.GetCard(gallery.m_nSelected);
    if (!card || card->m_dwId == 0)
        return FALSE;
    return record.Read(card->m_dwId);
}

int CContactCards::RefreshCard(DWORD id)
{
    const int index = gallery.FindCard(id);
    if (index < 0)
        return -1;
    // A record that cannot be read now keeps the card as it was.
    CAdress stored;
    if (!stored.Read(id))
        return index;
    return AddOrUpdateCard(gallery, stored, fields, labels, index);
}

BOOL CContactCards::ChangeSelected(BOOL (*run)(CAdress& record, CWnd* parent))
{
    CAdress record;
    if (!ReadSelected(record))
        return FALSE;
    const BOOL changed = run(record, parent);
    const int selected = gallery.m_nSelected;
    // Done even when run reports no change, so the card follows the store either way.
    RefreshCard(record.GetRecordId());
    if (gallery.GetCard(selected))
        gallery.SetSelection(selected);
    return changed;
}

BOOL CContactCards::DeleteSelected()
{
    CAdress record;
    if (!ReadSelected(record))
        return FALSE;
    // 1 is the OK button; every other answer leaves contact and card alone.
    if (GetContactOs().ShowMessage(GetTranslatedString(IDS_DELETE_CONTACT), DELETE_CONTACT_STYLE) != 1)
        return FALSE;
    if (!record.DeleteWithPhoto()) {
        ShowLastCloudError();
        return FALSE;
    }
    // The selection still names the deleted contact's card here.
    gallery.RemoveCard(gallery.m_nSelected);
    return TRUE;
}
