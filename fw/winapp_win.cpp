/*
 * Runs the process's application object: start-up, message loop, idle work and stored settings.
 * FwWinMain takes the object its constructor registered in g_app, fills in the start values and
 * calls InitInstance, then Run. Run alternates OnIdle with PumpMessage, which offers each message
 * to PreTranslateMessage before dispatch, until WM_QUIT arrives; FwWindowGone posts that when the
 * main window is unlinked. The profile methods go to the registry once a key is set and to an ini
 * file until then, so SetRegistryKey belongs before the first of them.
 */
#include "fw/winapp.h"

// ID_APP_EXIT of the framework (57665).
BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(0xE141, OnAppExit)
END_MESSAGE_MAP()

namespace {
CWinApp* g_app = nullptr;
DWORD g_uiThread = 0;
}

CWinApp::CWinApp(LPCSTR appName)
{
    g_app = this;
    g_uiThread = ::GetCurrentThreadId();
    m_nThreadID = g_uiThread;
    if (appName) {
        m_strAppName = appName;
    } else {
        char path[MAX_PATH] = "";
        ::GetModuleFileNameA(nullptr, path, MAX_PATH);
        CString name(path);
        // For C:\Tools\Edit.exe the last backslash is at 8, leaving Edit.exe, whose dot at 4
        // leaves Edit. A name that starts with its only dot is kept whole.
        int slash = name.ReverseFind('\\');
        name = name.Mid(slash + 1);
        int dot = name.ReverseFind('.');
        m_strAppName = dot > 0 ? name.Left(dot) : name;
    }
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

CWinApp* AfxGetApp()
{
    return g_app;
}

CWnd* AfxGetMainWnd()
{
    return g_app ? g_app->m_pMainWnd : nullptr;
}

HINSTANCE AfxGetInstanceHandle()
{
    return g_app && g_app->m_hInstance ? g_app->m_hInstance : ::GetModuleHandleA(nullptr);
}

bool FwIsUiThread()
{
    return g_uiThread == 0 || g_uiThread == ::GetCurrentThreadId();
}

void FwWindowGone(CWnd* wnd)
{
    // WM_QUIT goes to the calling thread's queue, so only the UI thread may post it.
    if (g_app && g_app->m_pMainWnd == wnd && FwIsUiThread()) {
        g_app->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
}

int FwWinMain(HINSTANCE instance, LPSTR cmdLine, int cmdShow)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    g_uiThread = ::GetCurrentThreadId();
    app->m_nThreadID = g_uiThread;
    app->m_hInstance = instance;
    app->m_lpCmdLine = cmdLine;
    app->m_nCmdShow = cmdShow;
    if (!app->InitInstance()) {
        // No loop will run, so a window InitInstance left behind is destroyed here, before
        // ExitInstance.
        if (app->m_pMainWnd)
            app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}

void CWinApp::OnAppExit()
{
    if (m_pMainWnd && m_pMainWnd->m_hWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

BOOL CWinApp::IsIdleMessage(const MSG* msg)
{
    // Paint and the caret's blink timer do not count as activity.
    return msg->message != WM_PAINT && msg->message != 0x0118;
}

BOOL CWinApp::PumpMessage()
{
    if (!::GetMessageA(&m_msgCur, nullptr, 0, 0)) {
        m_nExitCode = (int)m_msgCur.wParam;
        return FALSE;
    }
    if (!PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageA(&m_msgCur);
    }
    return TRUE;
}

int CWinApp::Run()
{
    bool idle = true;
    LONG idleCount = 0;
    MSG peek;
    for (;;) {
        // On an empty queue OnIdle(0) returns TRUE and OnIdle(1) FALSE, which clears idle;
        // PumpMessage then blocks in GetMessage instead of spinning.
        while (idle && !::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++))
                idle = false;
        }
        do {
            if (!PumpMessage())
                return ExitInstance();
            // The continue in this do loop jumps to the PeekMessage test, so a repeated position
            // skips only the idle restart; the message itself has already been handled.
            if (m_msgCur.message == WM_MOUSEMOVE || m_msgCur.message == WM_NCMOUSEMOVE) {
                // A mouse move to the same place is no activity.
                if (m_msgCur.pt.x == m_lastMouse.x && m_msgCur.pt.y == m_lastMouse.y)
                    continue;
                m_lastMouse = m_msgCur.pt;
            }
            if (IsIdleMessage(&m_msgCur)) {
                idle = true;
                idleCount = 0;
            }
        } while (::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinApp::OnIdle(LONG count)
{
    if (count <= 0) {
        if (m_pMainWnd && m_pMainWnd->m_hWnd) {
            m_pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
            m_pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
        }
        return TRUE;
    }
    // Borrowed wrappers die here, so a pointer from FromHandle must not be kept from one message
    // to the next.
    CWnd::DeleteTempMap();
    CGdiObject::DeleteTempMap();
    CMenu::DeleteTempMap();
    return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG* msg)
{
    HWND main = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
    if (CWnd::WalkPreTranslateTree(main, msg))
        return TRUE;
    // A message of a window outside the main window (a modeless dialog)
    // still gets the main window's accelerators.
    if (main && msg->hwnd) {
        // GetParent also gives a popup's owner, so a dialog owned by the main window climbs to it
        // and fails the test below.
        HWND top = msg->hwnd;
        for (HWND up = ::GetParent(top); up; up = ::GetParent(up))
            top = up;
        if (top != main)
            return m_pMainWnd->PreTranslateMessage(msg);
    }
    return FALSE;
}

void CWinApp::SetRegistryKey(LPCSTR key)
{
    m_strRegistryKey = key ? key : "";
}

HKEY CWinApp::OpenSectionKey(LPCSTR section, bool create)
{
    CString path;
    path.Format("Software\\%s\\%s\\%s", m_strRegistryKey.GetString(), m_strAppName.GetString(), section);
    HKEY key = nullptr;
    // Reading never creates a key. The caller closes the key it gets; null means it could not be
    // opened.
    LONG rc = create ? ::RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr)
                     : ::RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key);
    return rc == ERROR_SUCCESS ? key : nullptr;
}

CString CWinApp::IniPath() const
{
    // Without a directory in the name, the private profile functions use the Windows directory.
    return m_strAppName + ".ini";
}

UINT CWinApp::GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue)
{
    if (m_strRegistryKey.IsEmpty())
        return ::GetPrivateProfileIntA(section, entry, defaultValue, IniPath());
    HKEY key = OpenSectionKey(section, false);
    if (!key)
        return (UINT)defaultValue;
    DWORD value = 0, type = 0, size = sizeof(value);
    LONG rc = ::RegQueryValueExA(key, entry, nullptr, &type, (BYTE*)&value, &size);
    ::RegCloseKey(key);
    // Another type or size gives the default: a string "5" is not read as 5.
    return rc == ERROR_SUCCESS && type == REG_DWORD && size == sizeof(value) ? (UINT)value : (UINT)defaultValue;
}

BOOL CWinApp::WriteProfileInt(LPCSTR section, LPCSTR entry, int value)
{
    if (m_strRegistryKey.IsEmpty()) {
        CString text;
        text.Format("%d", value);
        return ::WritePrivateProfileStringA(section, entry, text, IniPath());
    }
    HKEY key = OpenSectionKey(section, true);
    if (!key)
        return FALSE;
    DWORD v = (DWORD)value;
    LONG rc = ::RegSetValueExA(key, entry, 0, REG_DWORD, (const BYTE*)&v, sizeof(v));
    ::RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue)
{
    if (m_strRegistryKey.IsEmpty()) {
        char buffer[4096] = "";
        DWORD n = ::GetPrivateProfileStringA(section, entry, defaultValue ? defaultValue : "", buffer, sizeof(buffer), IniPath());
        return CString(buffer, (int)n);
    }
    HKEY key = OpenSectionKey(section, false);
    if (!key)
        return CString(defaultValue);
    DWORD type = 0, size = 0;
    CString result(defaultValue);
    if (::RegQueryValueExA(key, entry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
        CString value;
        // Stored strings may lack their terminator, so one more byte is reserved. For abc with its
        // zero, size is 4 and the extra zero lands at index 4; ReleaseBuffer then measures up to
        // the first zero, length 3.
        char* buffer = value.GetBuffer((int)size + 1);
        DWORD got = size;
        if (::RegQueryValueExA(key, entry, nullptr, &type, (BYTE*)buffer, &got) == ERROR_SUCCESS) {
            buffer[got < size + 1 ? got : size] = 0;
            value.ReleaseBuffer();
            result = value;
        } else {
            value.ReleaseBuffer(0);
        }
    }
    ::RegCloseKey(key);
    return result;
}

BOOL CWinApp::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value)
{
    if (m_strRegistryKey.IsEmpty())
        return ::WritePrivateProfileStringA(section, entry, value, IniPath());
    HKEY key = OpenSectionKey(section, true);
    if (!key)
        return FALSE;
    // The length includes the terminator. A null value removes the entry, as it does in the ini
    // file; deleting one that isn't there gives FALSE.
    LONG rc = value ? ::RegSetValueExA(key, entry, 0, REG_SZ, (const BYTE*)value, (DWORD)lstrlenA(value) + 1)
                    : ::RegDeleteValueA(key, entry);
    ::RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}
