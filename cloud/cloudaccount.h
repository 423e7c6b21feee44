#pragma once
// The account dialog's logic without its window: the password field's
// placeholder (the stored password is kept only as a protected digest, so
// it can never be shown), the account test with its messages, and the
// customer page's address.

#include "fw/array.h"
#include "fw/cstring.h"
#include "fw/platform.h"

class CDate;
class CWnd;

// What the password field shows for a stored password: characters no one
// types, so an untouched field is recognised.
extern const char kCloudPasswordPlaceholder[];

// The digest the login sends: the stored one while the field still shows
// the placeholder, else the MD5 hex digest of what was typed (empty for an
// empty field).
CString CloudPasswordDigest(const CString& field, const CString& storedHash);
// The field's first text: the placeholder when a digest is stored.
CString CloudPasswordField(const CString& storedHash);

enum CloudAccountFocus : int {
    CLOUD_FOCUS_NONE = 0,
    CLOUD_FOCUS_USER = 1,
    CLOUD_FOCUS_PASSWORD = 2,
};

// The account test of the dialog's "Prüfen" and OK: TRUE when the store is
// switched off or the test login succeeded for an account that is neither
// locked nor expired. Each failure shows its message through the
// controller's interface; focus names the field to focus.
BOOL TestCloudAccount(CWnd* parent, const CString& user, const CString& passwordHash, int use, int& focus);

// The customer page: "%s/mynimbora.php?clouduser=%s&nimpage=%d" with the
// maker's address and the URL-encoded account name. The password digest
// is a login secret and never goes into an address (addresses end up in
// browser histories and server logs): the page asks for the login itself.
CString FormatCloudCustomerPage(const CString& makerAddress, const CString& user, int page);
// Opens it through the controller's interface; page 2 extends the booking,
// page 3 changes to a larger package.
BOOL OpenCloudCustomerPageFor(const CString& user, int page);
BOOL OpenCloudCustomerPage(int page);

// The settings page's status panel: the rows (cells separated by tabs) of
// name, package, the change link, a blank row, the state, the booking's
// end with the months left (or "abgelaufen") and the extension link.
// The links are rows 3 and 7 (indexes 2 and 6).
void MakeCloudStatusRows(const CString& user, const CDate& today, CStringArray& rows);
// used * 100 / maximum in 64 bits, 0 when the maximum is 0, at most 100.
int CloudChartShare(ULONGLONG used, ULONGLONG maximum);
// "%s von %s belegt" with both sizes in megabytes.
CString FormatCloudUse(ULONGLONG used, ULONGLONG maximum);
