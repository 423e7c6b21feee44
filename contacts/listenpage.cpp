/*
 * Holds the rules of the list page that need no window: which columns are shown, how the sort is
 * saved, which contacts pass the group filter and what their cells contain. Columns are numbered
 * in two ways, by contact column and by position in the list, and a vector of contact columns
 * translates between them. It also deletes contacts as one batch and afterwards removes the photos
 * that no remaining contact names.
 */
#include "contacts/listenpage.h"

#include <cstdlib>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "base/language.h"
#include "contacts/adress.h"
#include "contacts/pagestate.h"
#include "contacts/photofolder.h"
#include "store/vardata2cache.h"

namespace {

// Makes photo names comparable regardless of case, so "Foto.JPG" and "foto.jpg" count as one file.
std::string LowerKey(const CString& name)
{
    CString lower = name;
    lower.MakeLower();
    return std::string(lower.GetString(), static_cast<size_t>(lower.GetLength()));
}

}  // namespace

void EffectiveListFields(const AdressColumnFlags& stored, AdressColumnFlags& out)
{
    int set = 0;
    for (int i = 0; i < ADRESS_COLUMN_COUNT; ++i) {
        out[i] = stored[i] ? 1 : 0;
        set += out[i];
    }
    // A list without company and name would leave its rows hard to tell apart, so such a choice,
    // like an empty one, is replaced by the defaults.
    if (set > 0 && (out[COLUMN_COMPANY] || out[COLUMN_NAME]))
        return;
    GetAdressColumnDefaults(DEFAULT_LIST, out);
}

std::vector<int> ListColumnsOfFields(const AdressColumnFlags& fields)
{
    std::vector<int> columns;
    for (int i = 0; i < ADRESS_COLUMN_COUNT; ++i) {
        if (fields[i])
            columns.push_back(i);
    }
    return columns;
}

int ListSortKindOf(int contactColumn)
{
    if (contactColumn < 0 || contactColumn >= ADRESS_COLUMN_COUNT)
        return SORT_TEXT;
    return GetAdressColumn(contactColumn).sortKind;
}

int ListColumnOfContactColumn(const std::vector<int>& columns, int contactColumn)
{
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i] == contactColumn)
            return static_cast<int>(i);
    }
    // A contact column that is not shown gives the first list column, so the caller gets no
    // negative index.
    return 0;
}

int ContactColumnOfListColumn(const std::vector<int>& columns, int listColumn)
{
    if (listColumn < 0 || listColumn >= static_cast<int>(columns.size()))
        return -1;
    return columns[static_cast<size_t>(listColumn)];
}

int LoadListPageSort(CStammDaten& settings)
{
    const CString text = settings.GetGlobal("ListSort", "");
    if (text.IsEmpty())
        return LIST_DEFAULT_SORT;
    // Text that is no number becomes 0 through atoi and so selects column 0; a number outside the
    // columns gives the default sort.
    const int column = atoi(text);
    return column >= 0 && column < ADRESS_COLUMN_COUNT ? column : LIST_DEFAULT_SORT;
}

BOOL SaveListPageSort(CStammDaten& settings, int contactColumn)
{
    if (contactColumn < 0 || contactColumn >= ADRESS_COLUMN_COUNT)
        return FALSE;
    return settings.SetGlobalInt("ListSort", contactColumn);
}

BOOL SaveListOptions(CStammDaten& settings, const CListOptions& options)
{
    BOOL ok = settings.SetGlobalInt("ListNameDrehen", options.m_bNameOrder);
    // The call stands before "&& ok", so each setting is still written after an earlier one
    // failed.
    ok = settings.SetGlobalInt("ListAllGroup", options.m_bAllGroups) && ok;
    ok = settings.SetGlobalFlags("ListField", options.m_nFields, ADRESS_COLUMN_COUNT) && ok;
    ok = settings.SetGlobalFlags("ListGroup", options.m_nGroups, CListOptions::kGroupCount) && ok;
    return ok;
}

CString MakeListCountText(int rows, int groupFilter)
{
    CString count;
    // Only exactly one row takes the singular text; zero rows use the counted one.
    if (rows == 1)
        count = GetTranslatedString(IDS_ONE_CONTACT);
    else
        FormatTranslatedString(count, IDS_N_CONTACTS, rows);
    if (groupFilter < 0)
        return count;
    return MakeGroupCaption(groupFilter) + ":  " + count;
}

bool IsInGroupFilter(const CAdress& contact, int groupFilter)
{
    if (groupFilter < 0)
        return true;
    // The upper bound protects the array access; a filter beyond the last group matches no
    // contact.
    return groupFilter < ADRESS_GROUP_COUNT && contact.gruppen[groupFilter] != 0;
}

void GetListCells(const CAdress& contact, const std::vector<int>& columns, BOOL lastNameFirst,
                  std::vector<CString>& cells)
{
    cells.resize(columns.size());
    for (size_t i = 0; i < columns.size(); ++i)
        cells[i] = contact.GetColumnText(columns[i], lastNameFirst);
}

void FillListModel(CListModel& model, const std::vector<int>& columns, const std::vector<CString>& titles,
                   BOOL lastNameFirst, int groupFilter)
{
    model.DeleteAllItems();
    model.SetColumnCount(static_cast<int>(columns.size()));
    for (size_t i = 0; i < columns.size(); ++i) {
        // Columns without a matching title get an empty caption instead of reading past the end of
        // titles.
        const CString title = i < titles.size() ? titles[i] : CString();
        model.DefineColumn(static_cast<int>(i), title, kListFormatLeft, ListSortKindOf(columns[i]));
    }
    CAdress contact;
    std::vector<CString> cells;
    while (contact.ReadNext()) {
        if (!IsInGroupFilter(contact, groupFilter))
            continue;
        GetListCells(contact, columns, lastNameFirst, cells);
        const int row = model.AddItem(cells.empty() ? "" : cells[0].GetString(), contact.GetListSymbol());
        for (size_t i = 1; i < cells.size(); ++i)
            model.SetCellText(row, static_cast<int>(i), cells[i]);
        model.SetItemData(row, static_cast<LPARAM>(contact.GetRecordId()));
    }
}

CListDeleteResult DeleteContactList(const std::vector<DWORD>& ids)
{
    CListDeleteResult result;
    // Who names which photo, read once before anything is deleted.
    std::unordered_map<DWORD, CString> photoOf;
    // Holds one entry for each contact naming a photo. If two contacts share a photo, deleting one
    // leaves one entry and the file stays; deleting both leaves none and the file goes.
    std::unordered_multiset<std::string> named;
    CAdress contact;
    while (contact.ReadNext()) {
        const CString photo = contact.GetPhotoName();
        if (photo.IsEmpty())
            continue;
        photoOf[contact.GetRecordId()] = photo;
        named.insert(LowerKey(photo));
    }

    std::vector<CString> candidates;
    std::unordered_set<std::string> candidateKeys;
    std::unordered_set<DWORD> done;
    CVarData2Cache cache;
    CAdress record;
    for (DWORD id : ids) {
        // A repeated id must be skipped, or it would take a second entry out of named and make a
        // shared photo look unused.
        if (id == 0 || !done.insert(id).second)
            continue;
        record.Reset();
        record.m_dwId = id;
        if (!record.DeleteBatched(cache)) {
            result.ok = FALSE;
            break;
        }
        // Noted before the flush, so the list is final only if result.ok still holds at the end.
        result.deleted.push_back(id);
        const auto photo = photoOf.find(id);
        if (photo == photoOf.end())
            continue;
        const std::string key = LowerKey(photo->second);
        // Erasing by iterator removes a single entry; erasing by key would drop those of the other
        // contacts as well. The entry exists, because photoOf and named were filled together.
        named.erase(named.find(key));
        if (candidateKeys.insert(key).second)
            candidates.push_back(photo->second);
    }
    // Runs even after the loop stopped early, so the deletions batched until then are still
    // written.
    if (!cache.Flush(record))
        result.ok = FALSE;
    // A failed write leaves every photo: a file too many is better than a
    // contact whose picture is gone.
    if (!result.ok)
        return result;
    for (const CString& name : candidates) {
        // Tested only now, when the entries of all deleted contacts are gone; a count above zero
        // means a remaining contact uses the photo.
        if (named.count(LowerKey(name)))
            continue;
        GetPhotoFolder().DeleteCloudFile(name);
        result.photosDeleted.push_back(name);
    }
    return result;
}
