/*
 * The code brings the stored home settings in line with the choices made in the options dialog.
 * Group choices travel as an array of marks that is compared with the home-item rows, so only the
 * differences are written. A background picture is a full path in the dialog's values but a plain
 * file name in the settings, and the picture must be in the picture folder before its name is
 * stored. Group marks and settings are stored by separate functions with separate results.
 */
#include "app/homeoptions.h"

#include <cstring>
#include <vector>

#include "base/fileerror.h"
#include "base/filehelpers.h"
#include "base/folders.h"
#include "base/language.h"
#include "contacts/homedata.h"
#include "fw/file.h"
#include "store/stammdaten.h"

// Every input gives a valid index into a mark array: -1 gives 100, 7 gives 7 and 120 gives 99.
// Rows for groups 99 and 120 therefore share one mark, and ApplyHomeGroupMarks keeps only the
// first of them.
int HomeMarkOfGroup(int gruppe)
{
    if (gruppe < 0)
        return HOME_MARK_ALL;
    return gruppe > 99 ? 99 : gruppe;
}

void ReadHomeGroupMarks(int marks[HOME_MARK_COUNT])
{
    for (int i = 0; i < HOME_MARK_COUNT; ++i)
        marks[i] = 0;
    CHomeData row;
    while (row.ReadNext()) {
        if (row.typ == HOMEDATA_GROUP_TILE)
            marks[HomeMarkOfGroup(row.gruppe)] = 1;
    }
}

// open[] holds the wanted marks that no row has met yet. With 3 and 100 wanted and rows for 3, 3
// and 5, the first 3 closes its mark, the second 3 and the 5 become surplus, and 100 is still open
// and gets a row.
BOOL ApplyHomeGroupMarks(const int wanted[HOME_MARK_COUNT], BOOL& changed)
{
    changed = FALSE;
    int open[HOME_MARK_COUNT];
    for (int i = 0; i < HOME_MARK_COUNT; ++i)
        open[i] = wanted[i] ? 1 : 0;
    // The ids are collected first and deleted after the scan, so that ReadNext does not walk over
    // records while they are being removed.
    std::vector<DWORD> surplus;
    CHomeData row;
    while (row.ReadNext()) {
        if (row.typ != HOMEDATA_GROUP_TILE)
            continue;
        const int mark = HomeMarkOfGroup(row.gruppe);
        if (open[mark])
            open[mark] = 0;
        else
            surplus.push_back(row.GetRecordId());
    }
    BOOL ok = TRUE;
    // A failure does not stop the remaining writes, so the function can return FALSE with changed
    // set to TRUE.
    for (DWORD id : surplus) {
        CHomeData doomed;
        if (doomed.Read(id) && doomed.Delete())
            changed = TRUE;
        else
            ok = FALSE;
    }
    for (int mark = 0; mark < HOME_MARK_COUNT; ++mark) {
        if (!open[mark])
            continue;
        CHomeData added;
        added.typ = HOMEDATA_GROUP_TILE;
        // The mark index 100 is turned back into the stored form, group -1.
        added.gruppe = mark == HOME_MARK_ALL ? -1 : mark;
        added.kid = 0;
        added.posx = -1;
        added.posy = -1;
        if (added.Insert())
            changed = TRUE;
        else
            ok = FALSE;
    }
    return ok;
}

namespace {

BOOL CopyWholeFile(const CString& source, const CString& target)
{
    // Denying writers keeps the source from changing during the copy, so the length taken
    // afterwards is the length that was copied.
    CFile in;
    if (!in.Open(source, CFile::modeRead | CFile::shareDenyWrite))
        return FALSE;
    CFile out;
    if (!out.Open(target, CFile::modeCreate | CFile::modeWrite))
        return FALSE;
    char buffer[65536];
    BOOL ok = TRUE;
    for (;;) {
        const UINT n = in.Read(buffer, sizeof(buffer));
        if (n == 0)
            break;
        if (!out.Write(buffer, n)) {
            ok = FALSE;
            break;
        }
    }
    const ULONGLONG expected = in.GetLength();
    in.Close();
    // Close stands first so that it runs even after a failed write; its own failure also fails the
    // copy.
    ok = out.Close() && ok;
    if (ok) {
        std::vector<DirEntry> entries;
        // A read that stopped early ends the loop just like the end of the file, so the size on
        // disk is compared with the source to catch a short copy.
        ok = ListDirectory(target, entries) && !entries.empty() && entries[0].size == expected;
    }
    if (!ok)
        DeleteFileQuiet(target);
    return ok;
}

// Byte for byte the same file content.
bool SameContent(const CString& a, const CString& b)
{
    CFile first, second;
    if (!first.Open(a, CFile::modeRead | CFile::shareDenyWrite) ||
        !second.Open(b, CFile::modeRead | CFile::shareDenyWrite))
        return false;
    // Equal lengths are settled first, so reaching the end of the first file means the second has
    // ended too. Two empty files count as equal.
    if (first.GetLength() != second.GetLength())
        return false;
    char x[65536], y[65536];
    for (;;) {
        const UINT n = first.Read(x, sizeof(x));
        if (n == 0)
            return true;
        if (second.Read(y, n) != n || memcmp(x, y, n) != 0)
            return false;
    }
}

}  // namespace

BOOL BringHomePictureIntoFolder(const CString& picturePath, CString& storedName)
{
    storedName.Empty();
    const CString name = GetFileNameFromPath(picturePath);
    if (!IsPlainFileName(name) || !FileExists(picturePath))
        return FALSE;
    const CString folder = GetDirectoryFromPath(GetPicturePath(name));
    // Windows file names ignore case, so the folders are compared that way. A picture already in
    // the folder is used without a copy.
    if (GetDirectoryFromPath(picturePath).CompareNoCase(folder) == 0) {
        storedName = name;
        return TRUE;
    }
    // The names a copy gets in turn ("bild.jpg", "bild2.jpg", ...): the
    // first that holds the same picture is the copy made before, else the
    // first free one takes the copy.
    BOOL copiedBefore = FALSE;
    // The callback answers whether a name is taken, and a file with the same content counts as not
    // taken, which ends the search. If bild.jpg is another picture and bild2.jpg is this one, the
    // result is bild2.jpg with copiedBefore set, and nothing is copied.
    const CString unique = PickFreeFileName(name, [&](const CString& candidate) {
        const CString path = GetPicturePath(candidate);
        if (!FileExists(path))
            return false;
        copiedBefore = SameContent(picturePath, path);
        return !copiedBefore;
    });
    if (!IsPlainFileName(unique))
        return FALSE;
    if (!copiedBefore && !CopyWholeFile(picturePath, GetPicturePath(unique)))
        return FALSE;
    storedName = unique;
    return TRUE;
}

CHomeOptionValues ReadHomeOptionValues()
{
    CStammDaten settings;
    CHomeOptionValues values;
    values.backgroundKind = settings.GetHomeBgTyp();
    values.toolbarColor = settings.GetToolbarColor();
    values.homeDisabled = settings.GetHomeDisabled();
    const CString file = settings.GetHomeBgFile();
    if (!file.IsEmpty() && IsPlainFileName(file))
        values.picturePath = GetPicturePath(file);
    return values;
}

BOOL StoreHomeOptionValues(const CHomeOptionValues& values, BOOL& toolbarChanged)
{
    toolbarChanged = FALSE;
    CString stored;
    // The picture comes before any setting is written, so a failed copy leaves the old settings
    // whole.
    if (values.backgroundKind == 3 && !BringHomePictureIntoFolder(values.picturePath, stored)) {
        ShowMessageText(GetTranslatedString(IDS_HOME_PICTURE_NOT_COPIED), 0x40);
        return FALSE;
    }
    CStammDaten settings;
    settings.SetGlobalInt("HomeBgTyp", values.backgroundKind);
    // For other kinds the stored file name is left alone, so the last own picture is still known
    // to ReadHomeOptionValues.
    if (values.backgroundKind == 3)
        settings.SetGlobal("HomeBgFile", stored);
    settings.SetPerComputerInt("HomeDisabled", values.homeDisabled);
    if (values.toolbarColor != settings.GetToolbarColor()) {
        settings.SetPerComputerInt("ToolbarColor", values.toolbarColor);
        toolbarChanged = TRUE;
    }
    return TRUE;
}
