/*
 * Gives access to the installed services, or to one default object while none is installed. The
 * pointer is not owned.
 */
#include "store/storeservices.h"

#include "base/folders.h"
#include "store/sqltable.h"

namespace {

IStoreServices* g_pServices = nullptr;

}  // namespace

BOOL IStoreServices::EditCtrlFields(CCtrlFields&, CWnd*) { return FALSE; }
BOOL IStoreServices::EditListOptions(CListOptions&, CWnd*) { return FALSE; }

CSqlConnection& IStoreServices::GetSqlConnection()
{
    // One offline connection serves each services object that does not override this call.
    static CSqlConnection offline;
    return offline;
}

CString IStoreServices::GetOptionIniPath() { return GetDataPath("data.ini"); }

void SetStoreServices(IStoreServices* services)
{
    g_pServices = services;
}

IStoreServices& GetStoreServices()
{
    static IStoreServices s_Defaults;
    return g_pServices ? *g_pServices : s_Defaults;
}
