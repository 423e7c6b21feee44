/*
 * Keeps the label page's state that outlives its window and turns checked record ids into print
 * documents. GatherLabelAddresses reads the address texts for the ids; the Fill function for the
 * medium then resets the global documents and draws one address per cell or page. The remembered
 * checks pass between visits as plain ids and become a CLabelIdSet for lookup.
 */
#include "app/etikettenlogic.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "contacts/adress.h"
#include "print/druckmedium.h"
#include "print/printdoc.h"

// A local static is created at the first call and returned by reference, so callers assign through
// the result.
std::vector<DWORD>& RememberedLabelChecks()
{
    static std::vector<DWORD> ids;
    return ids;
}

int& LabelsListSortColumn()
{
    static int column = -1;
    return column;
}

bool& LabelsListSortLoaded()
{
    static bool loaded = false;
    return loaded;
}

CLabelIdSet::CLabelIdSet(std::vector<DWORD> ids) : m_ids(std::move(ids))
{
    // std::unique removes just equal neighbours, and Contains needs ascending order, so sorting
    // comes first: {7, 3, 7} becomes {3, 7}.
    std::sort(m_ids.begin(), m_ids.end());
    m_ids.erase(std::unique(m_ids.begin(), m_ids.end()), m_ids.end());
}

bool CLabelIdSet::Contains(DWORD id) const
{
    return std::binary_search(m_ids.begin(), m_ids.end(), id);
}

bool IsInLabelsGroup(const CAdress& contact, int groupFilter)
{
    if (groupFilter < 0)
        return true;
    // The bound also protects the array access below.
    if (groupFilter >= ADRESS_GROUP_COUNT)
        return false;
    return contact.gruppen[groupFilter] == 1;
}

std::vector<DWORD> RememberLabelChecks(const std::vector<CLabelRowCheck>& rows)
{
    std::vector<DWORD> ids;
    // Rows 5 checked, 8 unchecked and 5 checked again give {5}. If all rows are checked, or there
    // are none, nothing is unchecked and the result is empty.
    const bool anyUnchecked =
        std::any_of(rows.begin(), rows.end(), [](const CLabelRowCheck& row) { return !row.checked; });
    if (!anyUnchecked)
        return ids;
    std::unordered_set<DWORD> taken;
    taken.reserve(rows.size());
    for (const CLabelRowCheck& row : rows) {
        if (row.checked && row.id != 0 && taken.insert(row.id).second)
            ids.push_back(row.id);
    }
    return ids;
}

std::vector<CLabelAddress> GatherLabelAddresses(const std::vector<DWORD>& ids, const CDruckMedium& medium)
{
    std::unordered_map<DWORD, CLabelAddress> texts;
    texts.reserve(ids.size());
    for (DWORD id : ids) {
        if (id != 0)
            texts.emplace(id, CLabelAddress());
    }
    std::unordered_set<DWORD> read;
    CAdress record;
    // Counts distinct ids: {9, 4, 9} makes 2, so reading stops after two matches, while the last
    // loop still returns three addresses. A record id that comes twice in the store is taken from
    // its first record.
    size_t left = texts.size();
    while (left > 0 && record.ReadNext()) {
        auto it = texts.find(record.m_dwId);
        if (it == texts.end() || read.count(record.m_dwId))
            continue;
        CString lines, kix;
        record.GetAddressLines(medium.m_nFields, medium.m_bCapitals, lines, kix);
        it->second = MakeLabelAddress(lines, kix);
        read.insert(record.m_dwId);
        --left;
    }
    // The loop can end before the last record is reached, so the reading is ended explicitly.
    if (left == 0)
        record.StopReading();
    std::vector<CLabelAddress> addresses;
    addresses.reserve(ids.size());
    for (DWORD id : ids) {
        if (read.count(id))
            addresses.push_back(texts[id]);
    }
    return addresses;
}

namespace {

const char* SenderOf(const CDruckMedium& medium)
{
    return medium.m_bPrintSender ? medium.m_strSender.GetString() : "";
}

int FontSizeOf(const CDruckMedium& medium)
{
    return medium.m_nLayout[CDruckMedium::layoutFontSize];
}

}  // namespace

bool FillSheetLabelPrintout(const CDruckMedium& medium, int start, const std::vector<CLabelAddress>& addresses)
{
    ResetPrintDocuments();
    return DrawSheetLabels(&g_PrintDocPortrait, medium, start, static_cast<int>(addresses.size()),
                           [&](int i, const RECT& cell) {
                               DrawLabelAddress(&g_PrintDocPortrait, addresses[static_cast<size_t>(i)],
                                                medium.m_strFontFace, FontSizeOf(medium), SenderOf(medium),
                                                medium.m_nSenderFontSize, true, cell);
                           });
}

void FillEnvelopePrintout(const CDruckMedium& medium, bool normalFeed, const std::vector<CLabelAddress>& addresses)
{
    ResetPrintDocuments();
    CPrintDocument& doc = normalFeed ? g_PrintDocPortrait : g_PrintDocLandscape;
    for (size_t i = 0; i < addresses.size(); ++i) {
        // A break goes before every page but the first, so 3 envelopes give 2 breaks and no empty
        // page at the end.
        if (i > 0)
            doc.NewItem()->m_nKind = kItemPageBreak;
        DrawEnvelopeAddress(&doc, addresses[i], medium, normalFeed);
    }
    g_LandscapeAvailable = false;
    g_PreviewFrameColor = 0xFFFFFF;
    g_LandscapeShown = !normalFeed;
}

void FillDymoPrintout(const CDruckMedium& medium, const std::vector<CLabelAddress>& addresses)
{
    ResetPrintDocuments();
    // For Dymo the column and row fields hold the label's size and not counts: 89 by 36 gives a
    // page of 890 by 360. It is set after the reset and before the labels are drawn.
    g_PrintDocLandscape.m_rcPage = RECT{0, 0, medium.m_nLayout[CDruckMedium::layoutColumns] * 10,
                                        medium.m_nLayout[CDruckMedium::layoutRows] * 10};
    const RECT area = GetDymoLabelRect(medium);
    for (size_t i = 0; i < addresses.size(); ++i) {
        if (i > 0)
            g_PrintDocLandscape.NewItem()->m_nKind = kItemPageBreak;
        DrawLabelAddress(&g_PrintDocLandscape, addresses[i], medium.m_strFontFace, FontSizeOf(medium),
                         SenderOf(medium), medium.m_nSenderFontSize, false, area);
    }
    g_LandscapeShown = true;
}
