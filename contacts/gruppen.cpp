/*
 * Keeps a table of group names and symbols in step with a text file in which a line's position is
 * its slot number. Load resets the table, fills it through ReadLines and ReadFile and ends in
 * OnLoaded; Save writes the whole table to a second file and swaps it in by renames. Both go by
 * m_bLoadFailed, which Load sets or clears and Save obeys. The filter is one value for the whole
 * program, so DeleteEntry and OnLoaded reset it when its group loses its name.
 */
#include "contacts/gruppen.h"

#include <cstdlib>

#include "base/folders.h"
#include "base/language.h"
#include "base/tokenizer.h"
#include "contacts/adress.h"
#include "contacts/contactservices.h"
#include "fw/file.h"
#include "store/vardata2cache.h"

namespace {

int g_nGroupFilter = GROUP_FILTER_ALL;

const UINT kTitleId = 131;
const UINT kPrivateId = 1024;
const UINT kBusinessId = 1025;
const char kNewSuffix[] = ".new";
const char kOldSuffix[] = ".old";

BOOL FileThere(const CString& path)
{
    CFileStatus status;
    return CFile::GetStatus(path, status);
}

// The file's lines without their line ends; FALSE when it cannot be read.
BOOL ReadLines(const CString& path, CStringArray& lines)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return FALSE;
    CString text;
    char chunk[4096];
    for (;;) {
        UINT got = file.Read(chunk, sizeof chunk);
        // Checked before the end-of-file test, so that a failed read is not taken for the end and
        // half a table for a whole one.
        if (file.GetLastOsError() != 0)
            return FALSE;
        if (got == 0)
            break;
        text += CString(chunk, static_cast<int>(got));
    }
    int start = 0;
    // The limit of GROUP_COUNT lines also guards ReadFile, which uses the line number as array
    // index without a check of its own. Empty lines are kept, since dropping one would move the
    // later groups up a slot. "A;1\r\nB;2\r\n" gives two lines: after the second, start equals the
    // length.
    while (start < text.GetLength() && lines.GetSize() < GROUP_COUNT) {
        int end = text.Find('\n', start);
        if (end < 0)
            end = text.GetLength();
        CString line = text.Mid(start, end - start);
        line.TrimRight('\r');
        lines.Add(line);
        start = end + 1;
    }
    return TRUE;
}

BOOL WriteAll(const CString& path, const CString& text)
{
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive))
        return FALSE;
    BOOL ok = file.Write(text.GetString(), static_cast<UINT>(text.GetLength())) && file.Flush();
    // Close comes first so that it runs even after a failed write; its own failure counts as well.
    return file.Close() && ok;
}

}  // namespace

int ClampGroupSymbol(int symbol)
{
    return symbol >= 0 && symbol < GROUP_SYMBOL_COUNT ? symbol : -1;
}

CString CleanGroupName(const CString& name)
{
    CString clean = name;
    clean.Remove(';');
    clean.Remove('\r');
    clean.Remove('\n');
    return clean;
}

CString GroupMenuText(const CString& name)
{
    CString text = name;
    text.Replace("&", "&&");
    return text;
}

int GetGroupFilter()
{
    return g_nGroupFilter;
}

BOOL SetGroupFilter(int group)
{
    if (group < GROUP_FILTER_ALL || group >= GROUP_COUNT)
        return FALSE;
    g_nGroupFilter = group;
    return TRUE;
}

BOOL ClearGroupInContacts(UINT index)
{
    // A negative int passed as index arrives as a huge UINT and is refused here too.
    if (index >= GROUP_COUNT)
        return FALSE;
    CVarData2Cache batch;
    CAdress contact;
    BOOL ok = TRUE;
    while (contact.ReadNext()) {
        if (!contact.gruppen[index])
            continue;
        contact.gruppen[index] = 0;
        if (!contact.UpdateBatched(batch))
            ok = FALSE;
    }
    // Flush comes before ok, so the batch is flushed even when an update failed; the loop likewise
    // goes on to the remaining contacts.
    return batch.Flush(contact) && ok;
}

// CGruppen

CGruppen::CGruppen()
{
    CGruppen::Reset();
}

void CGruppen::Reset()
{
    for (int i = 0; i < GROUP_COUNT; ++i) {
        m_strNames[i].Empty();
        m_nSymbols[i] = -1;
    }
}

CString CGruppen::GetFilePath() const
{
    // Without a file name the path is empty, and Load and Save both take that as failure.
    if (m_strFileName.IsEmpty())
        return CString();
    return m_strFolder.IsEmpty() ? GetDataPath(m_strFileName) : m_strFolder + m_strFileName;
}

CString CGruppen::GetName(UINT index) const
{
    return index < GROUP_COUNT ? m_strNames[index] : CString();
}

void CGruppen::SetName(UINT index, const CString& name)
{
    if (index < GROUP_COUNT)
        m_strNames[index] = name;
}

int CGruppen::GetSymbol(UINT index) const
{
    return index < GROUP_COUNT ? m_nSymbols[index] : -1;
}

void CGruppen::SetSymbol(UINT index, int symbol)
{
    if (index < GROUP_COUNT)
        m_nSymbols[index] = ClampGroupSymbol(symbol);
}

int CGruppen::FindFreeEntry() const
{
    for (int i = 0; i < GROUP_COUNT; ++i) {
        if (m_strNames[i].IsEmpty())
            return i;
    }
    return -1;
}

BOOL CGruppen::DeleteEntry(UINT index)
{
    if (index >= GROUP_COUNT)
        return FALSE;
    m_strNames[index].Empty();
    m_nSymbols[index] = -1;
    if (GetGroupFilter() == static_cast<int>(index))
        SetGroupFilter(GROUP_FILTER_ALL);
    return ClearGroupInContacts(index);
}

BOOL CGruppen::ReadFile(const CString& path, CGruppen& into) const
{
    CStringArray lines;
    if (!ReadLines(path, lines))
        return FALSE;
    for (int i = 0; i < lines.GetSize(); ++i) {
        CString line = lines[i];
        line.Trim(' ');
        CTokenizer items;
        // A line with fewer than two items leaves its slot as Reset set it, which for the first
        // two slots of CKundengruppen means the default groups.
        if (items.Split(line, ";") < 2)
            continue;
        into.m_strNames[i] = CleanGroupName(items.GetItem(0));
        into.m_nSymbols[i] = ClampGroupSymbol(std::atoi(items.GetItem(1)));
    }
    return TRUE;
}

BOOL CGruppen::Load()
{
    const CString path = GetFilePath();
    if (path.IsEmpty()) {
        m_bLoadFailed = TRUE;
        return FALSE;
    }
    // The online file folder; without the online store the file is only local.
    if (CVarData2::IsOnline() && !FileThere(path))
        GetContactServices().FetchGroupFile(m_strFileName);

    // A failure puts the table back as it was.
    CString names[GROUP_COUNT];
    int symbols[GROUP_COUNT];
    for (int i = 0; i < GROUP_COUNT; ++i) {
        names[i] = m_strNames[i];
        symbols[i] = m_nSymbols[i];
    }
    // The virtual call brings in the derived class's defaults. They must be in place before
    // reading, because ReadFile only overwrites the slots it finds lines for.
    Reset();
    CString source = path;
    if (!FileThere(path) && FileThere(path + kOldSuffix))
        source = path + kOldSuffix;  // a save stopped between its two renames
    // When neither the file nor its .old copy exists, nothing is read and the load succeeds with
    // the defaults, so a first Save can create the file.
    if (FileThere(source) && !ReadFile(source, *this)) {
        for (int i = 0; i < GROUP_COUNT; ++i) {
            m_strNames[i] = names[i];
            m_nSymbols[i] = symbols[i];
        }
        m_bLoadFailed = TRUE;
        return FALSE;
    }
    m_bLoadFailed = FALSE;
    OnLoaded();
    return TRUE;
}

BOOL CGruppen::Save()
{
    const CString path = GetFilePath();
    if (path.IsEmpty() || m_bLoadFailed)
        return FALSE;
    CString text;
    // Free slots are written too, because the line number is the slot: group 7 must stay on the
    // eighth line even if slots 2 to 6 are free.
    for (int i = 0; i < GROUP_COUNT; ++i) {
        CString line;
        line.Format("%s;%d\r\n", CleanGroupName(m_strNames[i]).GetString(), m_nSymbols[i]);
        text += line;
    }
    const CString fresh = path + kNewSuffix;
    const CString old = path + kOldSuffix;
    if (!WriteAll(fresh, text)) {
        CFile::Remove(fresh);
        return FALSE;
    }
    // If only an .old file is there, it stays untouched until the new file stands, since Load
    // falls back on it.
    const BOOL hadFile = FileThere(path);
    if (hadFile) {
        if (FileThere(old))
            CFile::Remove(old);
        if (!CFile::Rename(path, old)) {
            CFile::Remove(fresh);
            return FALSE;
        }
    }
    if (!CFile::Rename(fresh, path)) {
        if (hadFile)
            CFile::Rename(old, path);
        CFile::Remove(fresh);
        return FALSE;
    }
    if (FileThere(old))
        CFile::Remove(old);
    if (CVarData2::IsOnline())
        GetContactServices().UploadGroupFile(m_strFileName);
    return TRUE;
}

// CKundengruppen

CKundengruppen& CKundengruppen::GetInstance()
{
    // Made and loaded on first use and not deleted afterwards. Load must not call GetInstance
    // itself, as the static is still being initialized then.
    static CKundengruppen* table = [] {
        CKundengruppen* made = new CKundengruppen;
        made->Load();
        return made;
    }();
    return *table;
}

CKundengruppen::CKundengruppen()
{
    m_strFileName = "gruppen.txt";
    // During the base constructor a virtual call does not reach this class, so the default groups
    // are set here.
    CKundengruppen::Reset();
}

void CKundengruppen::Reset()
{
    CGruppen::Reset();
    m_strTitle = GetTranslatedString(kTitleId);
    m_strNames[0] = GetTranslatedString(kPrivateId);
    m_nSymbols[0] = 6;
    m_strNames[1] = GetTranslatedString(kBusinessId);
    m_nSymbols[1] = 2;
}

void CKundengruppen::OnLoaded()
{
    // If the filter is 5 and slot 5 has no name after the load, the filter goes back to -1.
    const int filter = GetGroupFilter();
    if (filter >= 0 && GetName(static_cast<UINT>(filter)).IsEmpty())
        SetGroupFilter(GROUP_FILTER_ALL);
}
