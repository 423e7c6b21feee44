#pragma once
// CWinApp: the one application object of the process. FwWinMain runs it:
// InitInstance (FALSE ends the program after ExitInstance), then Run, the
// message loop with idle processing, which ends with ExitInstance.
//
// Idle: OnIdle(0) sends WM_IDLEUPDATECMDUI to the main window and all its
// descendants (command state refresh); OnIdle(1) drops the borrowed
// wrappers of FromHandle. A new input message starts the count again.
//
// Profile: after SetRegistryKey the values live under
// HKEY_CURRENT_USER\Software\<key>\<application name>\<section>; before it,
// in "<application name>.ini" through the private profile functions.

#include "fw/wnd.h"

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;

    HINSTANCE m_hInstance = nullptr;
    LPSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    CString m_strAppName;
    CString m_strRegistryKey;
    CWnd* m_pMainWnd = nullptr;
    DWORD m_nThreadID = 0;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return m_nExitCode; }
    virtual int Run();
    virtual BOOL OnIdle(LONG count);
    virtual BOOL PreTranslateMessage(MSG* msg);
    // One message from the queue through PreTranslateMessage to its window;
    // FALSE on WM_QUIT.
    BOOL PumpMessage();
    static BOOL IsIdleMessage(const MSG* msg);

    void SetRegistryKey(LPCSTR key);
    UINT GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue);
    BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value);
    CString GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue = nullptr);
    BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);

    // ID_APP_EXIT: closes the main window (WM_CLOSE), which ends the loop.
    void OnAppExit();

protected:
    int m_nExitCode = 0;

private:
    HKEY OpenSectionKey(LPCSTR section, bool create);
    CString IniPath() const;
    MSG m_msgCur = {};
    POINT m_lastMouse = {-1, -1};

    DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
// True on the thread that runs the application object (or, before that, the
// thread that built it).
bool FwIsUiThread();

// Entry of a program built on CWinApp; returns the exit code.
int FwWinMain(HINSTANCE instance, LPSTR cmdLine, int cmdShow);

// Called by the window layer when a window object is unlinked: the main
// window's end quits the message loop.
void FwWindowGone(CWnd* wnd);
