/*
 * Reads and writes settings as text under named keys, some per computer and some global, and turns
 * them into numbers, dates, flag arrays and small structs. Composite values are one
 * comma-separated text in which position alone gives the meaning, so a getter and its setter must
 * keep the same order. Getters with structured results fill in defaults first and then lay stored
 * values over them. The only result kept here between calls is the default card column count.
 */
#include "store/stammdaten.h"

#include "base/appconfig.h"
#include "base/folders.h"
#include "base/language.h"
#include "base/numparse.h"
#include "base/syshelpers.h"
#include "base/tokenizer.h"
#include "store/storeservices.h"

namespace {

const char kListSortKey[] = "ListSort1";

CString IndexedKey(const char* format, int n)
{
    CString key;
    key.Format(format, n);
    return key;
}

}  // namespace

BOOL CCtrlFields::Edit(CWnd* parent)
{
    return GetStoreServices().EditCtrlFields(*this, parent);
}

BOOL CListOptions::Edit(CWnd* parent)
{
    if (!GetStoreServices().EditListOptions(*this, parent)) return FALSE;
    // A successful edit ends with this flag at 1, whatever the editor left in it; a failed one
    // returns before the flag is touched.
    m_bAllGroups = 1;
    return TRUE;
}

int CStammDaten::GetBackupWdh() { return ParseSettingInt(GetPerComputer("BackupWdh", ""), 1); }
int CStammDaten::GetAutoBackup() { return ParseSettingInt(GetPerComputer("AutoBackup", ""), 0); }
int CStammDaten::GetTerminAnpassen() { return ParseSettingInt(GetPerComputer("TerminAnpassen", ""), 0); }
int CStammDaten::GetLastChild() { return ParseSettingInt(GetPerComputer("LastChild", ""), 6); }
int CStammDaten::GetStartAtView() { return ParseSettingInt(GetPerComputer("StartAtView", ""), -1); }
int CStammDaten::GetHomeDisabled() { return ParseSettingInt(GetPerComputer("HomeDisabled", ""), 1); }
int CStammDaten::GetToolbarColor() { return ParseSettingInt(GetPerComputer("ToolbarColor", ""), 0); }
int CStammDaten::GetSchriftGroesser() { return ParseSettingInt(GetPerComputer("SchriftGroesser", ""), 0); }
int CStammDaten::GetPasteHinweis() { return ParseSettingInt(GetPerComputer("PasteHinweis", ""), 1); }
int CStammDaten::GetListSort() { return ParseSettingInt(GetPerComputer(kListSortKey, ""), 0); }
BOOL CStammDaten::SetListSort(int column) { return SetPerComputerInt(kListSortKey, column); }
int CStammDaten::GetPrintMedium() { return ParseSettingInt(GetGlobal("PrintMedium", ""), 0); }
int CStammDaten::GetPrintColumn() { return ParseSettingInt(GetGlobal("PrintColumn", ""), 3); }
int CStammDaten::GetListFontsize() { return ParseSettingInt(GetGlobal("ListFontsize", ""), 6); }
int CStammDaten::GetAbsFontsize() { return ParseSettingInt(GetGlobal("AbsFontsize", ""), 7); }
CString CStammDaten::GetFontface() { return GetGlobal("Fontface", "Arial"); }
CString CStammDaten::GetAbsender() { return GetGlobal("Absender", ""); }
int CStammDaten::GetHomeBgTyp() { return ParseSettingInt(GetGlobal("HomeBgTyp", ""), 7); }
CString CStammDaten::GetHomeBgFile() { return GetGlobal("HomeBgFile", ""); }
int CStammDaten::GetHomeAll() { return ParseSettingInt(GetGlobal("HomeAll", ""), 0); }

BOOL CStammDaten::HasPassword() { return HasStoredPassword(); }
BOOL CStammDaten::SetPassword(const CString& password) { return SetStoredPassword(password); }
BOOL CStammDaten::CheckPassword(const CString& password) { return CheckStoredPassword(password); }

CDate CStammDaten::GetBackupNext()
{
    CDate date = GetPerComputerDate("BackupNext");
    // A day below 1 means no usable date. Today is returned but not stored, so the answer moves on
    // with the calendar until SetBackupNext writes one.
    if (date.GetDay() < 1) date.SetToday();
    return date;
}

BOOL CStammDaten::SetBackupNext(const CDate& date)
{
    const CDate valid(date);
    return SetPerComputer("BackupNext", valid.FormatDMY());
}

// The "::" is needed: inside the class the member of the same name hides the free function that
// supplies the default folder.
CString CStammDaten::GetBackupPath() { return GetPerComputer("BackupPath", ::GetBackupPath("")); }

CString CStammDaten::GetZusatzCaption(int index)
{
    CString caption;
    // The index counts from 0, keys and captions from 1: index 0 reads "Zusatz1" and, with no
    // translation, falls back to "Zusatzfeld 1".
    if (!FormatTranslatedString(caption, 137, index + 1)) caption.Format("Zusatzfeld %d", index + 1);
    return GetGlobal(IndexedKey("Zusatz%d", index + 1), caption);
}

BOOL CStammDaten::SetZusatzCaption(int index, const CString& text)
{
    return SetGlobal(IndexedKey("Zusatz%d", index + 1), text);
}

void CStammDaten::GetCtrlFields(CCtrlFields& fields)
{
    // Reset first, because a stored text with fewer than 11 numbers leaves the remaining fields
    // untouched below.
    fields = CCtrlFields();
    const CString text = GetGlobal("CtrlFields", "");
    if (text.IsEmpty()) {
        fields.m_nColumns = GetDefaultCardColumns();
        return;
    }
    const CTokenizer numbers(text, ",");
    // Stored order; a missing column count gives 3.
    int* const order[11] = {&fields.m_bPhone, &fields.m_bFax, &fields.m_bEmail, &fields.m_bInternet,
                            &fields.m_bBirthday, &fields.m_bPhoto, &fields.m_bNumber, &fields.m_bCountry,
                            &fields.m_nColumns, &fields.m_bExtraFields, &fields.m_bSalutation};
    for (int i = 0; i < 11; ++i) {
        // With "1,0,1" the first three fields are set and the other eight keep their defaults.
        if (i == 0 || i < numbers.m_nCount) *order[i] = ParseIntPrefix(numbers.GetItem(i));
    }
    // Out of range means back to 3, not to the nearest limit: a stored 9 gives 3, while 6 stays.
    if (fields.m_nColumns < 1 || fields.m_nColumns > 6) fields.m_nColumns = 3;
}

BOOL CStammDaten::SetCtrlFields(const CCtrlFields& f)
{
    CString text;
    // The order must match the pointer array in GetCtrlFields. A new field belongs at the end, or
    // texts already stored would be read into the wrong fields.
    text.Format("%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", f.m_bPhone, f.m_bFax, f.m_bEmail, f.m_bInternet,
                f.m_bBirthday, f.m_bPhoto, f.m_bNumber, f.m_bCountry, f.m_nColumns, f.m_bExtraFields,
                f.m_bSalutation);
    return SetGlobal("CtrlFields", text);
}

void CStammDaten::GetListOptions(CListOptions& options, BOOL headOnly)
{
    options.m_bNameOrder = ParseSettingInt(GetGlobal("ListNameDrehen", ""), 0);
    options.m_bAllGroups = ParseSettingInt(GetGlobal("ListAllGroup", ""), 1);
    GetAdressColumnDefaults(DEFAULT_LIST, options.m_nFields);
    for (int& g : options.m_nGroups) g = 0;
    // The head alone has the two switches from the settings, but default columns and no groups.
    if (headOnly) return;
    // The text is tested first so that a missing or empty setting leaves the column defaults in
    // place.
    if (!GetGlobal("ListField", "").IsEmpty())
        GetGlobalFlags("ListField", options.m_nFields, ADRESS_COLUMN_COUNT);
    if (!GetGlobal("ListGroup", "").IsEmpty())
        GetGlobalFlags("ListGroup", options.m_nGroups, CListOptions::kGroupCount);
}

void CStammDaten::GetPrintMargins(int margins[4])
{
    const CTokenizer numbers(GetGlobal("DruckenRand", ""), ",");
    // All or nothing: "5,5,5" has too few numbers and gives 10 for all four margins, while numbers
    // after the fourth are ignored. The order is left, top, right, bottom, as SetPrintMargins
    // writes it.
    for (int i = 0; i < 4; ++i) margins[i] = numbers.m_nCount > 3 ? ParseIntPrefix(numbers.GetItem(i)) : 10;
}

BOOL CStammDaten::SetPrintMargins(int left, int top, int right, int bottom)
{
    CString text;
    text.Format("%d,%d,%d,%d", left, top, right, bottom);
    return SetGlobal("DruckenRand", text);
}

CString CStammDaten::GetPrintMediumKey(int type)
{
    // Type 0 and below share one key without a number; type 2 gives "DruckMedium2".
    // GetPrintFieldsKey splits the types the same way.
    return type <= 0 ? CString("Etiketten") : IndexedKey("DruckMedium%d", type);
}

CString CStammDaten::GetPrintFieldsKey(int type)
{
    return type <= 0 ? CString("EtikettField") : IndexedKey("PrintField%d", type);
}

void CStammDaten::LoadPrintFields(int type, AdressColumnFlags& flags)
{
    GetAdressColumnDefaults(DEFAULT_MEDIUM, flags);
    const CString key = GetPrintFieldsKey(type);
    if (!GetGlobal(key, "").IsEmpty()) GetGlobalFlags(key, flags, ADRESS_COLUMN_COUNT);
}

BOOL CStammDaten::SavePrintFields(int type, const AdressColumnFlags& flags)
{
    return SetGlobalFlags(GetPrintFieldsKey(type), flags, ADRESS_COLUMN_COUNT);
}

int ComputeDefaultCardColumns(int screenWidth, int averageCharWidth)
{
    // The lower limit of 5 also keeps a width of 0 from dividing by zero.
    const int width = averageCharWidth < 5 ? 5 : averageCharWidth;
    // One column per 50 average characters, rounded down and held to 3..5: 1920 / 8 = 240
    // characters give 4, 1024 / 8 = 128 give 2 and so 3.
    const int columns = screenWidth / width / 50;
    return columns < 3 ? 3 : columns > 5 ? 5
                                         : columns;
}

int GetDefaultCardColumns()
{
    // Measured on the first call and kept until the program ends, so a later change of screen or
    // font has no effect on it.
    static const int columns = [] {
        int screenWidth = 0;
        int charWidth = 0;
        GetCardScreenMetrics(screenWidth, charWidth);
        return ComputeDefaultCardColumns(screenWidth, charWidth);
    }();
    return columns;
}

int GetDateFormatSetting()
{
    CAppProfile& profile = GetAppProfile();
    const CString section = GetAppProfileSection();
    // The default -1 lies outside 0..5, so a missing entry takes the same path as an invalid one.
    int code = profile.GetProfileInt(section, "DateFormat", -1);
    if (code < 0 || code > 5) {
        CLocaleDefaults locale;
        code = locale.ReadFromSystem() ? locale.m_nDateFormat : 0;
        if (code < 0 || code > 5) code = 0;
        // The code found is written back, so later calls read it from the profile and no longer
        // follow the system's locale.
        profile.WriteProfileInt(section, "DateFormat", code);
    }
    return code;
}
