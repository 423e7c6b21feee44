#pragma once
// CUniApp: the in-house application base between the framework's CWinApp
// and the program's application class. Its InitInstance sets up what the
// library needs (the registry profile, the online store's login address,
// the language, the library commands' images); COM is started by StartCom,
// which the program calls once its first page shows (nothing before uses
// COM). Its ExitInstance releases COM, has the online tables' caches
// written, closes the record store and then starts the program again when
// a restart was asked for.
//
// A restart starts the program's own file (GetModuleFileName), maximised,
// in the current folder; a start that fails is reported with the file
// error box.

#include "fw/winapp.h"

class CUniApp : public CWinApp {
public:
    CUniApp();

    BOOL InitInstance() override;
    int ExitInstance() override;
    // COM for the UI thread, once.
    void StartCom();
    // The checks after the first page is shown; FALSE ends the program.
    virtual BOOL StartupChecks();
    // Starts a new instance of the program; FALSE (reported) when it could
    // not be started.
    virtual BOOL Restart();

    // The library restart flag: set by the frame's restart command and by
    // the application's ExitInstance.
    BOOL m_bRestart = FALSE;
    // Automatic update allowed (the configuration's flag, then the setting
    // "AutoUpdateService").
    BOOL m_bAutoUpdate = FALSE;
    UINT m_nBrevantoMessage = 0;
    BOOL m_bComStarted = FALSE;
};

// The program file a restart starts: this process's own executable.
CString GetRestartProgramPath();
// Starts path maximised in folder with the shell verb "open"; reports a
// failure with the file error box and returns FALSE.
BOOL StartProgramInstance(const CString& path, const CString& folder);
// Starts a new instance during start-up (after a first-start transfer); the
// caller then ends the start-up.
BOOL RestartProgram();
