/*
 * Checks an account by a test login, builds and opens the customer page's address, and prepares
 * the texts that show booking and storage use. The password travels through here only as a digest:
 * CloudPasswordField and CloudPasswordDigest are a pair around the placeholder, and
 * TestCloudAccount takes the digest. Messages and web pages go through the controller's interface
 * object, so the checks need no window code of their own.
 */
#include "cloud/cloudaccount.h"

#include "base/date.h"
#include "base/language.h"
#include "base/md5.h"
#include "base/syshelpers.h"
#include "cloud/cloudcontroller.h"
#include "cloud/cloudservices.h"
#include "cloud/cloudstatus.h"
#include "cloud/myhttp.h"
#include "cloud/sqlbase.h"
#include "store/sqlapi.h"

namespace {

enum : UINT {
    kStyleExclamation = 0x30,
    kStyleYesNoExclamation = 0x34,
    kAnswerYes = 6,
    kTextMissing = 29141,
    kTextWrong = 29143,
    kTextExpired = 29144,
    kTextLocked = 29145,
};

}  // namespace

const char kCloudPasswordPlaceholder[] = "\x01\x01\x01\x01\x01\x01\x01\x01";

CString CloudPasswordDigest(const CString& field, const CString& storedHash)
{
    // Must come before the hashing, or saving an untouched field would replace the stored digest
    // with the digest of the placeholder.
    if (field == kCloudPasswordPlaceholder) return storedHash;
    return field.IsEmpty() ? CString() : GetMD5Hex(field);
}

CString CloudPasswordField(const CString& storedHash)
{
    return storedHash.IsEmpty() ? CString() : CString(kCloudPasswordPlaceholder);
}

// The checks run from cheap to costly: empty fields first, then the test login, then the lock and
// the end date from the row that login filled. Only an empty field sets focus; the later failures
// leave it at CLOUD_FOCUS_NONE.
BOOL TestCloudAccount(CWnd* parent, const CString& user, const CString& passwordHash, int use, int& focus)
{
    focus = CLOUD_FOCUS_NONE;
    if (!use) return TRUE;
    CCloudControllerUi& ui = GetCloudServices().GetControllerUi();
    if (user.IsEmpty() || passwordHash.IsEmpty()) {
        focus = user.IsEmpty() ? CLOUD_FOCUS_USER : CLOUD_FOCUS_PASSWORD;
        ui.ShowMessage(parent, GetTranslatedString(kTextMissing), kStyleExclamation);
        return FALSE;
    }
    CSqlBase& client = GetSqlBase();
    CSqlItem row;
    if (!client.TestLogin(user, passwordHash, row)) {
        const int code = client.GetResultCode();
        // An unknown user and a wrong password share one text, so the message doesn't tell which
        // of the two was wrong.
        const CString text = code == SQL_UNKNOWN_USER || code == SQL_WRONG_PASSWORD
                                 ? GetTranslatedString(kTextWrong)
                                 : client.GetErrorText(FALSE);
        ui.ShowMessage(parent, text, kStyleExclamation);
        return FALSE;
    }
    if (row.GetInt("sperren") == 1) {
        ui.ShowMessage(parent, GetTranslatedString(kTextLocked), kStyleExclamation);
        return FALSE;
    }
    CDate end;
    row.GetDate("ende", end);
    CDate today;
    today.SetToday();
    // An account without a valid end date counts as not expired, and the end day itself still
    // passes.
    if (!end.IsEmpty() && end.IsValid() && end < today) {
        // Even when the user goes on to the booking page the test fails, since the account is
        // still expired at this moment.
        if (ui.ShowMessage(parent, GetTranslatedString(kTextExpired), kStyleYesNoExclamation) == kAnswerYes)
            OpenCloudCustomerPageFor(user, 2);
        return FALSE;
    }
    return TRUE;
}

CString FormatCloudCustomerPage(const CString& makerAddress, const CString& user, int page)
{
    // Trailing slashes are cut off so that the format's own slash doesn't double them.
    CString base = makerAddress;
    while (!base.IsEmpty() && base[base.GetLength() - 1] == '/') base = base.Left(base.GetLength() - 1);
    CString address;
    address.Format("%s/mynimbora.php?clouduser=%s&nimpage=%d", base.GetString(), UrlEncode(user).GetString(),
                   page);
    return address;
}

BOOL OpenCloudCustomerPageFor(const CString& user, int page)
{
    CCloudController& controller = GetCloudController();
    GetCloudServices().GetControllerUi().OpenWebPage(
        FormatCloudCustomerPage(controller.m_strMakerAddress, user, page));
    return TRUE;
}

BOOL OpenCloudCustomerPage(int page)
{
    return OpenCloudCustomerPageFor(GetSqlBase().GetLoginUser(), page);
}

void MakeCloudStatusRows(const CString& user, const CDate& today, CStringArray& rows)
{
    const CCloudStatus& status = GetCloudStatus();
    rows.RemoveAll();
    CString row;
    FormatTranslatedString(row, 29169, user.GetString());
    rows.Add(row);
    // The package number is an offset into consecutive texts: package 2 reads text 29434.
    FormatTranslatedString(row, 29166, GetTranslatedString(29432 + status.m_nPackage).GetString());
    rows.Add(row);
    row.Format(" \t<link>%s\t ", GetTranslatedString(29173).GetString());
    rows.Add(row);
    rows.Add(" ");
    rows.Add(GetTranslatedString(29168));
    CString left;
    if (status.m_BookedUntil > today)
        FormatTranslatedString(left, 29171, status.m_BookedUntil.MonthsBetween(today));
    else
        left = GetTranslatedString(29170);
    FormatTranslatedString(row, 29167, status.m_BookedUntil.Format().GetString(), left.GetString());
    rows.Add(row);
    row.Format(" \t<link>%s\t ", GetTranslatedString(29172).GetString());
    rows.Add(row);
}

int CloudChartShare(ULONGLONG used, ULONGLONG maximum)
{
    if (maximum == 0) return 0;
    // Multiplying before dividing keeps the integer result useful: 1 of 3 gives 33, where dividing
    // first would give 0.
    const ULONGLONG share = used * 100 / maximum;
    return share > 100 ? 100 : static_cast<int>(share);
}

CString FormatCloudUse(ULONGLONG used, ULONGLONG maximum)
{
    CString text;
    FormatTranslatedString(text, 29177, FormatMegabytes(used).GetString(), FormatMegabytes(maximum).GetString());
    return text;
}
