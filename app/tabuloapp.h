#pragma once
// Ctabulo2App: the program's application object. InitInstance runs the
// start-up up to the first page (configuration of the library, look,
// "/version", record store, main frame, online store, first page); the
// first idle moment after that page is painted runs the rest (start-up
// checks, first-start offers, calendar link, automatic backup). OnIdle and
// PreTranslateMessage are the message loop's hooks; ExitInstance the
// shut-down.

#include "app/uniapp.h"
#include "fw/cstring.h"

#include <functional>

class CMainFrame;

class Ctabulo2App : public CUniApp {
public:
    Ctabulo2App();

    BOOL InitInstance() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnIdle(LONG count) override;
    int ExitInstance() override;

    CMainFrame* GetMainFrame() const;

protected:
    // The steps of InitInstance, in their order.
    void ConfigureLibrary();
    void ApplyLook();
    void OfferLanguages();
    BOOL HandleVersionSwitch();
    void OpenRecordStore();
    void StartFirstPagePrefill();
    // onWindowMade runs as the frame's window is being created.
    CMainFrame* CreateMainFrame(std::function<void()> onWindowMade = nullptr);
    void ShowMainFrame(CMainFrame* frame);
    BOOL ConnectOnlineStore(CMainFrame* frame);
    void AddBarcodeFont();
    void LoadGroupsAndSortColumn();
    int ChooseStartPage();
    BOOL AskStartPassword(CMainFrame* frame);
    void ShowFirstPage(CMainFrame* frame, int kind);
    // Marks COM and RichEdit for the first idle moment.
    void StartServicesAfterFirstPage();
    // Starts them once (the first idle moment, or whoever needs them first).
    void StartPendingServices();
    void OfferToLeaveOnlineStore(CMainFrame* frame);
    BOOL OfferFirstUpload(CMainFrame* frame);
    BOOL OfferFirstStartTransfer(CMainFrame* frame, int contacts);
    void FinishStartup(CMainFrame* frame);
    // The steps after the first page, once, at the first idle moment.
    void RunPendingChecks();

public:

    // Restart wanted by the application (the settings page's take-over).
    BOOL m_bRestartWanted = FALSE;
    BOOL m_bPrivateFontAdded = FALSE;
    CString m_strKixFont;
    // "ToolbarColor" as last applied.
    int m_nToolbarColor = 0;

private:
    BOOL m_bServicesPending = FALSE;
    BOOL m_bChecksPending = FALSE;
};

// The colour scheme of "ToolbarColor" applied again as at start-up, and
// the main frame's command bar recoloured.
void ReapplyColorScheme();
// "/version" anywhere in the command line, ignoring case.
bool HasVersionSwitch(const char* commandLine);
// Writes the version text into "version.htm" of folder (created or
// truncated); FALSE when the file cannot be written.
BOOL WriteVersionFile(const CString& folder, const CString& version);
// The folder of this process's executable, with a trailing backslash.
CString GetProgramFileFolder();
