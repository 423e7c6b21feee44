#pragma once
// The account notices after start-up: locked, booking ended, the reminders
// before the booking ends (once per interval, kept as the computer's
// "AbgelaufenHinweis"), and the storage warning once per ten percent of
// growth ("DriveUpgradeMessage"). Messages go through the controller's
// interface, so they can be answered in tests.

#include "fw/platform.h"

class CDate;
class CUniStammdaten;

// 1 when the account is locked or its booking has ended (the start-up then
// offers to move the data to local storage), 0 otherwise and when not
// logged in.
int ShowCloudAccountNotices();
int ShowCloudAccountNotices(const CDate& today, CUniStammdaten& settings);
// The storage warning after notices that returned 0; TRUE when shown.
BOOL ShowCloudQuotaWarning();
BOOL ShowCloudQuotaWarning(CUniStammdaten& settings);
