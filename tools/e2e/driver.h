#pragma once
// End-to-end driver: starts the program in a fresh program folder, finds its
// windows and controls, sends messages, clicks and keys, reads texts, takes
// PNG screenshots and closes the program checking a clean exit. Runs as a
// Win32 process beside the program (both under Wine in the tests).
//
// Environment: TABULO_DIST (folder holding tabulo3.exe and its runtime files)
// and TABULO_OUT (folder for program folders and screenshots); both may be
// Unix paths, which are mapped to Wine's Z: drive.
#include <windows.h>
#include <functional>
#include <string>
#include <vector>

namespace e2e {

// The default limit of the waits below: generous, as a busy machine may take
// seconds for a step; only a program that never gets there reaches it.
constexpr DWORD kPatienceMs = 60000;

// A Unix path ("/work/x") as a Windows path ("Z:\work\x"); others unchanged.
std::string ToWindowsPath(const std::string& path);
// Value of an environment variable, mapped with ToWindowsPath; empty if unset.
std::string EnvPath(const char* name);
// The bytes of a file; empty when it cannot be read.
std::string ReadBytes(const std::string& path);
// Whether a file or folder of that name is there.
bool Exists(const std::string& path);
// TABULO_OUT joined with a relative name.
std::string OutPath(const std::string& name);
// A file in the folder of the running program (the test exe).
std::string SiblingPath(const std::string& file);

// A crash of a program the driver ran: Wine's report of an unhandled
// exception in its output ("Unhandled page fault", "Unhandled exception"),
// or an exception code (0xC0000000 and up) as its exit code. Returns what
// was found, empty for none. exited: whether exitCode is the program's own.
std::string FindCrashSign(const std::string& output, bool exited, DWORD exitCode);
// Told about every crash the driver sees (once per program run); the e2e
// tests fail the running test there. Without one, the report goes to
// stderr.
void SetCrashReporter(const std::function<void(const std::string&)>& reporter);

class Program {
public:
    Program() = default;
    ~Program();  // kills a program still running
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Lays out <TABULO_OUT>\<name> afresh (daten, bilder, backup, tmp, manual
    // and a copy of every file of TABULO_DIST) and starts tabulo3.exe there.
    bool Start(const std::string& name, const std::string& args = "");
    // Starts another program (a full Windows path, e.g. from SiblingPath) in
    // a fresh, empty <TABULO_OUT>\<name>.
    bool StartExe(const std::string& name, const std::string& exe, const std::string& args = "");
    // Start in two steps, so a test can put files into the fresh folder
    // before the program runs: Prepare lays the folder out, Launch starts
    // tabulo3.exe there; its standard output and error go to stdoutPath,
    // or to "program-output.txt" in the program folder. That output and
    // the exit code are checked for a crash (FindCrashSign) when the run
    // ends: WaitForExit, Kill, the next start, the destructor.
    bool Prepare(const std::string& name);
    bool Launch(const std::string& args = "", const std::string& stdoutPath = "");
    // The program's main frame (window class "Tabulon3Frame"): Prepare,
    // fill with the fresh folder (contacts, settings; may be empty),
    // Launch, then the frame once it shows. Null when a step fails or no
    // frame came within the wait.
    HWND StartMain(const std::string& name, const std::function<void(const std::string& folder)>& fill = {},
                   DWORD timeoutMs = kPatienceMs);
    // Launch in the folder laid out before (a restart keeps the data) and
    // the frame once it shows; null as above.
    HWND LaunchMain(const std::string& args = "", DWORD timeoutMs = kPatienceMs);
    // The program folder of the last Start.
    const std::string& Folder() const { return folder_; }
    DWORD ProcessId() const { return pi_.dwProcessId; }
    bool IsRunning() const;

    // A visible top-level window of the program with that class and/or title
    // (null = any), polled until timeout; null on timeout.
    HWND WaitForWindow(const char* cls, const char* title, DWORD timeoutMs = kPatienceMs) const;
    // A visible top-level window of the program (of class cls unless null)
    // with the control id as a child, polled until timeout or the
    // program's end; null then.
    HWND WaitForWindowWithControl(int control, DWORD timeoutMs = kPatienceMs, const char* cls = nullptr) const;
    // The program started itself anew (a restart): waits for this process
    // to end, then takes over the tabulo3.exe of the same program folder
    // that replaced it. False when none came within the timeout.
    bool FollowRestart(DWORD timeoutMs);
    // Waits for the process to end; false on timeout. exitCode may be null.
    bool WaitForExit(DWORD timeoutMs, DWORD* exitCode);
    // Posts WM_CLOSE to the window and waits for the process to end with 0.
    bool CloseCleanly(HWND wnd, DWORD timeoutMs = kPatienceMs, DWORD* exitCode = nullptr);
    void Kill();

private:
    bool Spawn(const std::string& exe, const std::string& args, const std::string& outputPath);
    // Reports a crash of the run that has ended or is being ended.
    void CheckRun(bool exited, DWORD exitCode);

    std::string folder_;
    std::string output_;  // the run's standard output and error
    PROCESS_INFORMATION pi_ = {};
};

// Polls done every 25 ms until it holds; false when timeoutMs passed
// first.
bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs);

// A visible top-level window of process pid with that class and/or title
// (null = any) and, unless control is 0, that control as a child; null
// when there is none now.
HWND FindTopWindow(DWORD pid, const char* cls, const char* title = nullptr, int control = 0);

// A descendant control by id, polled until timeout (the program may still
// be creating its children when its window appears).
HWND WaitForControl(HWND parent, int id, DWORD timeoutMs = kPatienceMs);
// The class name of a window.
std::string ClassOf(HWND wnd);
// Window text through WM_GETTEXT (works across processes), in code page 1252.
std::string GetText(HWND wnd);
bool SetText(HWND wnd, const std::string& text);

// A message whose lParam is a RECT* the window fills, sent to a window of
// another process through a buffer in that process; false when the window
// answered 0 or the buffer could not be made.
bool SendForRect(HWND wnd, UINT msg, WPARAM wParam, RECT& rect, DWORD timeoutMs = kPatienceMs);

// Input by messages: reaches the window whether or not it has the focus.
void ClickButton(HWND button);                      // BM_CLICK
void PostClick(HWND wnd, int x, int y);             // client coordinates
void PostKey(HWND wnd, UINT vk);                    // WM_KEYDOWN + WM_KEYUP
void PostChars(HWND wnd, const std::string& text);  // WM_CHAR per byte
void PostCommand(HWND wnd, WORD id);                // WM_COMMAND, as a menu would
// WM_COMMAND sent: returns once the window has handled it; false when it
// did not within the wait.
bool SendCommand(HWND wnd, WORD id, DWORD timeoutMs = kPatienceMs);
// Input as the user gives it (SendInput): goes to the foreground window.
// BringToFront waits until the window is the foreground window.
bool BringToFront(HWND wnd);
void SendKey(WORD vk, bool shift = false, bool ctrl = false);
// Input that needs the program in front (keys, or posted keys its frame
// takes only while active): wnd's window brought to the front, then act(),
// then done() polled for up to timeoutMs. Another test program on the
// display may take the foreground meanwhile and the input goes astray:
// while it did (seen before act or during the wait), the whole is tried
// again, retry() right after the window is in front, up to five times.
// False when done() never held; a try that failed with the program in
// front throughout is not repeated.
bool InputUntil(HWND wnd, const std::function<void()>& act, const std::function<bool()>& done,
                const std::function<void()>& retry = nullptr, DWORD timeoutMs = kPatienceMs);
// A single click at client coordinates: it waits until the driver's last
// click is past the double-click time, so the two never pair.
void SendClick(HWND wnd, int x, int y);

// Processes the program's pending messages: waits until the window's thread
// has taken a marker posted after the input posted before (a message hook
// from e2esync.dll beside this program sees it), then until a sent no-op
// message returns, so that input has been handled. A sent message alone
// would overtake posted ones. The wait is long: a slow machine may spend
// seconds on a step (a large photo, say); only a hung program reaches the
// end of it.
bool Sync(HWND wnd, DWORD timeoutMs = kPatienceMs);

// Screenshot of the window (its screen rectangle, frame included, cut to the
// screen) or, for a
// null window, of the whole screen, saved as PNG. Needs the window visible
// and uncovered.
bool Screenshot(HWND wnd, const std::string& pngPath);

// Screenshot once the window has handled what was sent to it, is painted
// (WaitForPaint) and two captures in a row agree: what it shows has settled.
// False when it did not settle within the wait.
bool SettledScreenshot(HWND wnd, const std::string& pngPath, DWORD timeoutMs = kPatienceMs);

// Loaded pixels of a screenshot, for checks: the number of distinct colours
// in the window's current image (1 means blank).
int CountColours(HWND wnd);
// Whether the screen shows the popup menu window as a menu: a frame of one
// colour round a face mostly of the system's menu colour, with its items
// drawn (more than four colours, as WaitForPaint asks). Under load Wine
// makes the window visible before its picture reaches the screen, which
// then still shows what lies below.
bool ShowsAPopupMenu(HWND menu);
// The number of the window's pixels of exactly that colour (-1 when the
// window cannot be captured).
int CountPixels(HWND wnd, COLORREF colour);
// The colours of a rectangle of the window's client area as the screen
// shows it, row by row; empty when it cannot be captured or does not lie
// wholly on the screen.
std::vector<COLORREF> ClientPixels(HWND wnd, const RECT& client);
// Waits until the window shows more than minColours distinct colours: a
// window that is created but not yet painted is one plain box. A screenshot
// proves what it shows only after this. False on timeout.
bool WaitForPaint(HWND wnd, int minColours = 4, DWORD timeoutMs = kPatienceMs);

}  // namespace e2e
