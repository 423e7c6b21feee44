/*
 * Holds two process-wide settings as atomics and resolves string ids to texts. LoadBaseText asks
 * the translation first and falls back to GetGermanBaseText, whose tables are compiled in. The
 * setters store any int as given, so a range check is up to the caller.
 */
#include "base/basetexts.h"

#include <atomic>

#include "base/language.h"

namespace {

// Relaxed access is enough because each value stands alone; a reader may see one new setting
// beside the other old one.
std::atomic<int> g_dateFormat{0};
std::atomic<int> g_language{0};

// Windows-1252 bytes written as escapes: M\xE4rz is "März".
const char* const kMonths[12] = {
    "Januar",
    "Februar",
    "M\xE4rz",
    "April",
    "Mai",
    "Juni",
    "Juli",
    "August",
    "September",
    "Oktober",
    "November",
    "Dezember",
};
const char* const kWeekdays[7] = {
    "Montag",
    "Dienstag",
    "Mittwoch",
    "Donnerstag",
    "Freitag",
    "Samstag",
    "Sonntag",
};

}  // namespace

int GetDateFormatCode() { return g_dateFormat.load(std::memory_order_relaxed); }
void SetDateFormatCode(int code) { g_dateFormat.store(code, std::memory_order_relaxed); }

int GetLanguageIndex() { return g_language.load(std::memory_order_relaxed); }
void SetLanguageIndex(int index) { g_language.store(index, std::memory_order_relaxed); }

CString GetGermanBaseText(UINT id)
{
    // The upper bound keeps the index inside the table: 29003 gives index 2, the third month.
    if (id >= IDS_MONTH_FIRST && id < IDS_MONTH_FIRST + 12) return kMonths[id - IDS_MONTH_FIRST];
    if (id >= IDS_WEEKDAY_FIRST && id < IDS_WEEKDAY_FIRST + 7) return kWeekdays[id - IDS_WEEKDAY_FIRST];
    if (id == IDS_TIME_CLOCK) return "%02d:%02d Uhr";
    if (id == IDS_UNIT_MEGABYTES) return "MB";
    return CString();
}

CString LoadBaseText(UINT id)
{
    CString text = GetTranslatedString(id);
    return text.IsEmpty() ? GetGermanBaseText(id) : text;
}
