/*
 * Fills the error source with two functions that query the online connection when called, not at
 * installation.
 */
#include "app/clouderrors.h"

#include "cloud/sqlbase.h"
#include "contacts/adressops.h"

void InstallCloudErrorSource()
{
    CloudErrorSource source;
    source.lastResult = [] { return GetSqlBase().GetResultCode(); };
    source.errorText = [] { return GetSqlBase().GetErrorText(FALSE); };
    SetCloudErrorSource(source);
}
