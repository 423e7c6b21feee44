#pragma once
// What the record store reaches of the layers above it: the dialogs behind
// the settings' Edit (the contacts), and the online store's connection and
// settings file (the online-store client). The application fills it once at
// start; the defaults: no dialogs (Edit returns FALSE), a connection that is
// never logged in and fails every statement, and "data.ini" in the data
// folder.

#include "fw/cstring.h"
#include "fw/platform.h"

class CSqlConnection;
class CWnd;
struct CCtrlFields;
struct CListOptions;

class IStoreServices {
public:
    virtual ~IStoreServices() = default;

    // The contact-fields dialog on the flags and the column count; TRUE
    // after OK.
    virtual BOOL EditCtrlFields(CCtrlFields& fields, CWnd* parent);
    // The list-fields dialog on the fields and the name order; TRUE after OK.
    virtual BOOL EditListOptions(CListOptions& options, CWnd* parent);

    // The connection the online tables send through.
    virtual CSqlConnection& GetSqlConnection();
    // The settings file the online options are written to.
    virtual CString GetOptionIniPath();
};

// Null restores the defaults; the services must outlive their use.
void SetStoreServices(IStoreServices* services);
IStoreServices& GetStoreServices();
