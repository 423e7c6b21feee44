#pragma once
// The platform services the contact operations use, behind one interface so
// that tests see the exact arguments: the clipboard, the registry, process
// start, the shell's "open", message boxes, the photo thumbnail and the
// dialogs of other issues (the editor sheet, the group sheet, the notice and
// offer dialogs). The win build fills the default with the real calls; the
// native default has an empty clipboard and registry and starts nothing.

#include "base/arrays.h"
#include "fw/cstring.h"
#include "fw/platform.h"

class CAdress;

enum ContactOffer : int {
    OFFER_CALENDAR = 180,        // CVestrum2WerbungDlg
    OFFER_WORD_PROCESSOR = 220,  // CWerbungTextDlg
};

// What the contact editor sheet works on: the record's values, the photo
// page's path (empty: no photo) and its symbol.
struct ContactSheetValues {
    CString photoPath;
    int symbol = -1;
};

class CContactOs {
public:
    virtual ~CContactOs() = default;

    virtual CString GetClipboardText() = 0;
    // CF_TEXT; FALSE when the clipboard cannot be opened or emptied, or the
    // memory not allocated.
    virtual BOOL SetClipboardText(const CString& text) = 0;
    // keyPath as ParseRegistryKeyPath reads it; empty on any failure.
    virtual CString ReadRegistryString(const CString& keyPath, const CString& valueName) = 0;
    // CreateProcess with application as the program, commandLine as its
    // command line and folder as its current folder; handles closed at once.
    virtual BOOL StartProcess(const CString& application, const CString& commandLine, const CString& folder) = 0;
    // ShellExecute's return value (above 32 on success).
    virtual INT_PTR ShellExecuteFile(const CString& verb, const CString& file, const CString& parameters,
                                     const CString& folder, int show) = 0;
    // A message with mark-up; style in MessageBox bits.
    virtual int ShowMessage(const CString& text, UINT style) = 0;
    // The picture shrunk to fit maxWidth x maxHeight, written to target.
    virtual BOOL SaveThumbnail(const CString& source, const CString& target, int maxWidth, int maxHeight) = 0;
    // The same shrinking with the pixels kept (not blended), as the
    // take-over of older pictures does; the thumbnail unless overridden.
    virtual BOOL SaveScaledPicture(const CString& source, const CString& target, int maxWidth, int maxHeight)
    {
        return SaveThumbnail(source, target, maxWidth, maxHeight);
    }

    // The editor sheet on record (its values changed in place on OK) from
    // startPage; TRUE for OK.
    virtual BOOL RunContactSheet(CAdress& record, ContactSheetValues& values, int startPage) = 0;
    // The stand-alone groups page for count contacts; states[i] is 0 (no
    // contact in group i), 1 (all) or 2 (some); on OK the chosen states.
    virtual BOOL RunGroupSheet(int count, int* states) = 0;
    // HinweisDlg with the texts of ids; stopShowing in and out.
    virtual void RunHintDialog(const CMyDWordArray& ids, int& stopShowing) = 0;
    virtual void RunOfferDialog(ContactOffer offer) = 0;

    // The contact card; TRUE when the user chose to edit, editorPage then
    // holds the editor page to start on.
    virtual BOOL RunCardDialog(CAdress& contact, int& editorPage);
    // The dial dialog with the preset number.
    virtual void RunDialDialog(CAdress& contact, const CString& preset);
    // tapiRequestMakeCallA of the system's tapi32.dll; its result, or -1
    // when the library or the function is missing.
    virtual LONG RequestMakeCall(const CString& destination, const CString& appName, const CString& calledParty,
                                 const CString& comment);
};

CContactOs& GetContactOs();
// Replaces the services (nullptr restores the default). Only for tests.
void SetContactOsForTest(CContactOs* os);
// The default of the build.
CContactOs& GetPlatformContactOs();
