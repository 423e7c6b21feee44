/*
 * Picks at most one account message per call, and separately the storage message, from the shared
 * CCloudStatus, shows it through Ask and opens a customer page on a yes. The login must therefore
 * have filled the status before either is called. The per-computer settings carry the memory
 * between runs: the date of the last reminder and the use at which the next storage warning is
 * due. The overloads that take settings hold the logic, the others only supply them and, for the
 * account, today's date.
 */
#include "cloud/cloudnotices.h"

#include "base/date.h"
#include "base/language.h"
#include "base/syshelpers.h"
#include "cloud/cloudaccount.h"
#include "cloud/cloudcontroller.h"
#include "cloud/cloudservices.h"
#include "cloud/cloudstatus.h"
#include "cloud/sqlbase.h"
#include "store/unistammdaten.h"

namespace {

enum : UINT {
    kStyleInformation = 0x40,
    kStyleYesNoInformation = 0x44,
    kStyleYesNoExclamation = 0x34,
    kStyleYesNoQuestion = 0x24,
    kAnswerYes = 6,
    kTextExpired = 29144,
    kTextLocked = 29145,
    kTextRemindMonths = 29183,
    kTextRemindDays = 29184,
    kTextQuota = 29190,
};

const char* const kReminderKey = "AbgelaufenHinweis";
const char* const kQuotaKey = "DriveUpgradeMessage";

// A stored reminder that is not after today and lies less than interval
// days back.
bool RemindedWithin(const CDate& last, const CDate& today, int interval)
{
    // A stored date after today, as a clock set back can leave, counts as no reminder, so it
    // cannot hold back the notices until that day comes.
    if (last.IsEmpty() || !last.IsValid() || last > today) return false;
    return today.DaysSince(last) < interval;
}

int Ask(const CString& text, UINT style)
{
    return GetCloudServices().GetControllerUi().ShowMessage(nullptr, text, style);
}

}  // namespace

int ShowCloudAccountNotices()
{
    CDate today;
    today.SetToday();
    CUniStammdaten settings;
    return ShowCloudAccountNotices(today, settings);
}

int ShowCloudAccountNotices(const CDate& today, CUniStammdaten& settings)
{
    if (!GetSqlBase().IsLoggedIn()) return 0;
    const CCloudStatus& status = GetCloudStatus();
    // The lock is tested before the booking, so a locked account gets this message alone. Neither
    // this nor the expiry message is recorded, so they appear on each call.
    if (status.m_bLocked) {
        Ask(GetTranslatedString(kTextLocked), kStyleInformation);
        return 1;
    }
    const CDate& end = status.m_BookedUntil;
    // A missing or invalid end date counts as ended. The last booked day itself still passes,
    // because only end < today fails.
    if (end.IsEmpty() || !end.IsValid() || end < today) {
        if (Ask(GetTranslatedString(kTextExpired), kStyleYesNoInformation) == kAnswerYes) OpenCloudCustomerPage(2);
        return 1;
    }
    const CDate last = settings.GetPerComputerDate(kReminderKey);
    CString text;
    UINT style = kStyleYesNoInformation;
    const int months = today < end ? end.MonthsBetween(today) : 0;
    if (months >= 2) {
        if (months > 3 || RemindedWithin(last, today, 14)) return 0;
        FormatTranslatedString(text, kTextRemindMonths, end.Format().GetString(), months);
    } else {
        const int days = end.DaysSince(today);
        // The interval shrinks as the end nears. With 10 days left and a reminder 2 days ago, 2 <
        // 3 keeps quiet; with 5 days left the interval is 1, so a reminder appears once a day.
        const int interval = days < 7 ? 1 : days < 22 ? 3
                                                      : 7;
        if (RemindedWithin(last, today, interval)) return 0;
        FormatTranslatedString(text, kTextRemindDays, days, end.Format().GetString());
        if (days < 22) style = kStyleYesNoExclamation;
    }
    if (Ask(text, style) == kAnswerYes) OpenCloudCustomerPage(2);
    // Written after any answer, so a no also starts the interval; the early returns leave the old
    // date in place.
    settings.SetPerComputerDate(kReminderKey, today);
    return 0;
}

BOOL ShowCloudQuotaWarning()
{
    CUniStammdaten settings;
    return ShowCloudQuotaWarning(settings);
}

BOOL ShowCloudQuotaWarning(CUniStammdaten& settings)
{
    const int use = GetCloudStatus().GetStorageUse();
    int threshold = settings.GetPerComputerInt(kQuotaKey, 0);
    // The call raises threshold through its reference, so the new value has to be written back, or
    // the same use would warn again next time.
    if (!CCloudStatus::TakeQuotaWarning(use, threshold)) return FALSE;
    settings.SetPerComputerInt(kQuotaKey, threshold);
    CString text = GetTranslatedString(kTextQuota);
    text.Replace("[PROZ]", FormatPercent(use));
    if (Ask(text, kStyleYesNoQuestion) == kAnswerYes) OpenCloudCustomerPage(3);
    return TRUE;
}
