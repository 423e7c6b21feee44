/*
 * Starts a Windows program in a fresh folder, finds its windows from outside, feeds them messages
 * or real input, and reads back text and pixels. A Program goes from Prepare, which ends the last
 * run and builds the folder, through Launch to Spawn, which keeps the process in pi_ and the path
 * of its output in output_; WaitForExit and Kill both pass the finished run through CheckRun for
 * signs of a crash. Posted input returns at once, so tests follow it with Sync, WaitFor or
 * InputUntil before they look at the result. The pixel functions all work on a Capture of the
 * screen, which shows whatever is really visible there.
 */
#include "tools/e2e/driver.h"

#include "tools/e2e/synchook/synchook.h"

#include <gdiplus.h>
#include <cstdio>
#include <tlhelp32.h>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace e2e {

// Wine shows the Unix root as drive Z:, so "/tmp/a" becomes "Z:\tmp\a". A path that does not start
// with a slash comes back untouched, its forward slashes included.
std::string ToWindowsPath(const std::string& path)
{
    if (path.empty() || path[0] != '/')
        return path;
    std::string out = "Z:" + path;
    for (char& c : out)
        if (c == '/')
            c = '\\';
    return out;
}

std::string EnvPath(const char* name)
{
    char buf[MAX_PATH * 4];
    DWORD n = GetEnvironmentVariableA(name, buf, sizeof(buf));
    // 0 means unset or empty. With a buffer too small the call returns the size it needs, so such
    // a value is treated as unset instead of being used cut off.
    if (n == 0 || n >= sizeof(buf))
        return std::string();
    return ToWindowsPath(buf);
}

// An empty dir gives the bare name, which is then relative to the current folder.
static std::string Join(const std::string& dir, const std::string& name)
{
    if (dir.empty() || dir.back() == '\\')
        return dir + name;
    return dir + "\\" + name;
}

// A file that cannot be opened gives the same empty string as an empty file; use Exists to tell
// them apart.
std::string ReadBytes(const std::string& path)
{
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string OutPath(const std::string& name)
{
    std::string out = EnvPath("TABULO_OUT");
    if (out.empty())
        out = ".";
    // Makes the last level only, and its failure is ignored because the folder usually exists
    // already.
    CreateDirectoryA(out.c_str(), nullptr);
    return Join(out, name);
}

// Deletes depth first, since a folder must be empty before it can go. Failures are not reported
// here: Prepare and StartExe notice a leftover folder when their CreateDirectoryA fails.
static void RemoveTree(const std::string& dir)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(Join(dir, "*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string n = fd.cFileName;
            if (n == "." || n == "..")
                continue;
            std::string p = Join(dir, n);
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(p);
            else {
                // DeleteFileA refuses read-only files, so the attributes are cleared first.
                SetFileAttributesA(p.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(p.c_str());
            }
        } while (FindNextFileA(h, &fd));
        // The open search would keep the folder in use, so it is closed before RemoveDirectoryA.
        FindClose(h);
    }
    RemoveDirectoryA(dir.c_str());
}

namespace {

std::function<void(const std::string&)>& CrashReporter()
{
    // Built at the first call, so a reporter can be set from any static initialiser whatever the
    // order.
    static std::function<void(const std::string&)> reporter;
    return reporter;
}

}  // namespace

// Text in the output is looked for first and given up to its line end; the signs are tried in list
// order, so an earlier line with a later sign loses. Empty means no crash was seen.
std::string FindCrashSign(const std::string& output, bool exited, DWORD exitCode)
{
    for (const char* sign : {"Unhandled page fault", "Unhandled exception", "Unhandled stack overflow"}) {
        const size_t at = output.find(sign);
        if (at != std::string::npos) {
            const size_t end = output.find('\n', at);
            return output.substr(at, end == std::string::npos ? std::string::npos : end - at);
        }
    }
    // Codes from 0xC0000000 up are NTSTATUS errors, such as 0xC0000005 for an access violation.
    // The code counts only for a process that ended by itself.
    if (exited && exitCode >= 0xC0000000u) {
        char text[64];
        snprintf(text, sizeof text, "ended with exception code 0x%08lX", (unsigned long)exitCode);
        return text;
    }
    return std::string();
}

void SetCrashReporter(const std::function<void(const std::string&)>& reporter)
{
    CrashReporter() = reporter;
}

// Judges one finished run. It must come after the process has ended, when the output file is
// complete; with no output path, as after FollowRestart, the exit code alone decides.
void Program::CheckRun(bool exited, DWORD exitCode)
{
    const std::string sign = FindCrashSign(output_.empty() ? std::string() : ReadBytes(output_), exited, exitCode);
    // Forgotten at once, so the same output is not judged again for a later run.
    output_.clear();
    if (sign.empty())
        return;
    const std::string report = "the program in " + folder_ + " crashed: " + sign;
    if (CrashReporter())
        CrashReporter()(report);
    else
        fprintf(stderr, "%s\n", report.c_str());
}

Program::~Program()
{
    Kill();
}

bool Program::Start(const std::string& name, const std::string& args)
{
    return Prepare(name) && Launch(args);
}

bool Program::Prepare(const std::string& name)
{
    // A program still running would hold its files open and keep the folder from being cleared.
    Kill();
    std::string dist = EnvPath("TABULO_DIST");
    if (dist.empty())
        return false;
    // Kept for Launch, which can then start the program repeatedly in the same folder with the
    // data of the earlier run.
    folder_ = OutPath(name);
    RemoveTree(folder_);
    if (!CreateDirectoryA(folder_.c_str(), nullptr))
        return false;
    for (const char* sub : {"daten", "bilder", "backup", "tmp", "manual"})
        CreateDirectoryA(Join(folder_, sub).c_str(), nullptr);

    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(Join(dist, "*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    // Copies the plain files at the top of the distribution and skips its subfolders. A failed
    // copy is not noticed here; a missing program file shows up when Launch fails.
    do {
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        CopyFileA(Join(dist, fd.cFileName).c_str(), Join(folder_, fd.cFileName).c_str(), FALSE);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return true;
}

bool Program::Launch(const std::string& args, const std::string& stdoutPath)
{
    // One Program holds one process: the earlier one is ended and checked before pi_ is
    // overwritten.
    Kill();
    if (folder_.empty())
        return false;
    return Spawn(Join(folder_, "tabulo3.exe"), args,
                 stdoutPath.empty() ? Join(folder_, "program-output.txt") : stdoutPath);
}

bool Program::Spawn(const std::string& exe, const std::string& args, const std::string& outputPath)
{
    // The quotes keep a path with spaces together as the first argument.
    std::string cmd = "\"" + exe + "\"";
    if (!args.empty())
        cmd += " " + args;
    // CreateProcess takes a writable command line, hence the copy with its own terminating zero.
    std::vector<char> line(cmd.begin(), cmd.end());
    line.push_back(0);
    STARTUPINFOA si = {sizeof(si)};
    // TRUE makes the file handle inheritable; without it the child could not write to it.
    SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, TRUE};
    // Processes the program starts inherit the handle and may outlive it;
    // the next start must still be able to clear the folder.
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    // CREATE_ALWAYS empties an earlier output file, so crash text of the last run in this folder
    // is not blamed on the new one.
    HANDLE out = CreateFileA(outputPath.c_str(), GENERIC_WRITE, share, &sa, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
    if (out == INVALID_HANDLE_VALUE)
        return false;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = out;
    si.hStdError = out;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    BOOL ok = CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                             folder_.c_str(), &si, &pi_);
    // The child has its own inherited copy by now, so ours is closed whether the start worked or
    // not.
    CloseHandle(out);
    if (!ok) {
        // A null hProcess is how IsRunning, WaitForExit and Kill know that there is no process.
        pi_ = {};
        return false;
    }
    output_ = outputPath;
    return true;
}

// Calls fill between Prepare and Launch, so the files it writes are in place before the program
// first reads its folder.
HWND Program::StartMain(const std::string& name, const std::function<void(const std::string&)>& fill,
                        DWORD timeoutMs)
{
    if (!Prepare(name))
        return nullptr;
    if (fill)
        fill(folder_);
    return LaunchMain("", timeoutMs);
}

HWND Program::LaunchMain(const std::string& args, DWORD timeoutMs)
{
    if (!Launch(args))
        return nullptr;
    return WaitForWindow("Tabulon3Frame", nullptr, timeoutMs);
}

// For a program other than the distributed one: the new folder stays empty but for the output file
// and serves as working directory, while exe runs from where it lies.
bool Program::StartExe(const std::string& name, const std::string& exe, const std::string& args)
{
    Kill();
    folder_ = OutPath(name);
    RemoveTree(folder_);
    if (!CreateDirectoryA(folder_.c_str(), nullptr))
        return false;
    return Spawn(exe, args, Join(folder_, "program-output.txt"));
}

// Relative to the running executable, not to the current folder, so the result does not depend on
// where the tests are started.
std::string SiblingPath(const std::string& file)
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, sizeof(path));
    std::string folder = path;
    size_t slash = folder.find_last_of("\\/");
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash);
    return Join(folder, file);
}

bool Program::IsRunning() const
{
    // A wait of 0 ms only asks: a process handle is signalled once the process has ended, so a
    // timeout means it still runs.
    return pi_.hProcess && WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT;
}

namespace {
// What FindTop looks for: a null cls or title, or a control of 0, matches any window. found stays
// null when nothing fits.
struct FindCtx {
    DWORD pid;
    const char* cls;
    const char* title;
    int control;
    HWND found;
};

// Returning TRUE goes on to the next window, FALSE stops at the first match. The pid is checked
// first, so the title, which needs a message to the window, is asked only of the program under
// test.
BOOL CALLBACK FindTop(HWND wnd, LPARAM lp)
{
    FindCtx* ctx = reinterpret_cast<FindCtx*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    if (pid != ctx->pid || !IsWindowVisible(wnd))
        return TRUE;
    if (ctx->cls && ClassOf(wnd) != ctx->cls)
        return TRUE;
    if (ctx->title && GetText(wnd) != ctx->title)
        return TRUE;
    // GetDlgItem sees direct children only, while WaitForControl searches the whole tree below its
    // parent.
    if (ctx->control && !GetDlgItem(wnd, ctx->control))
        return TRUE;
    ctx->found = wnd;
    return FALSE;
}
}  // namespace

HWND FindTopWindow(DWORD pid, const char* cls, const char* title, int control)
{
    FindCtx ctx = {pid, cls, title, control, nullptr};
    EnumWindows(FindTop, reinterpret_cast<LPARAM>(&ctx));
    return ctx.found;
}

// Calls done at least once, even with a timeout of 0, and may overrun by one call of done plus the
// 25 ms sleep.
bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms.
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(25);
    }
    return true;
}

HWND Program::WaitForWindow(const char* cls, const char* title, DWORD timeoutMs) const
{
    DWORD start = GetTickCount();
    do {
        if (HWND found = FindTopWindow(pi_.dwProcessId, cls, title))
            return found;
        // Gives up early when the program has ended, instead of sitting out the timeout.
        if (!IsRunning())
            return nullptr;
        Sleep(50);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

HWND Program::WaitForWindowWithControl(int control, DWORD timeoutMs, const char* cls) const
{
    HWND found = nullptr;
    WaitFor([&] {
        found = FindTopWindow(pi_.dwProcessId, cls, nullptr, control);
        // Also ends the wait when the program is gone, so the answer is taken from found and not
        // from the result of WaitFor.
        return found != nullptr || !IsRunning();
    },
            timeoutMs);
    return found;
}

// A timeout leaves the process running and pi_ untouched, so the call can be repeated. After
// success the run is checked and forgotten, and the exit code is available only through exitCode.
bool Program::WaitForExit(DWORD timeoutMs, DWORD* exitCode)
{
    if (!pi_.hProcess)
        return false;
    if (WaitForSingleObject(pi_.hProcess, timeoutMs) != WAIT_OBJECT_0)
        return false;
    DWORD code = 0;
    GetExitCodeProcess(pi_.hProcess, &code);
    if (exitCode)
        *exitCode = code;
    CheckRun(true, code);
    CloseHandle(pi_.hProcess);
    CloseHandle(pi_.hThread);
    pi_ = {};
    return true;
}

// True only for an exit with 0 in time. Otherwise exitCode holds the real code, or 0xFFFFFFFF when
// the program is still running; it is not killed here.
bool Program::CloseCleanly(HWND wnd, DWORD timeoutMs, DWORD* exitCode)
{
    DWORD code = 0xFFFFFFFF;
    // Posted, not sent, so a question the program asks on closing cannot block the caller.
    PostMessageA(wnd, WM_CLOSE, 0, 0);
    bool ended = WaitForExit(timeoutMs, &code);
    if (exitCode)
        *exitCode = code;
    return ended && code == 0;
}

namespace {

std::string LowerText(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return s;
}

// The pid of a tabulo3.exe other than notPid whose file lies in folder; 0
// when none runs.
DWORD FindProgramIn(const std::string& folder, DWORD notPid)
{
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE)
        return 0;
    // Windows paths ignore case, so both sides are compared in lower case.
    const std::string want = LowerText(Join(folder, "tabulo3.exe"));
    DWORD found = 0;
    PROCESSENTRY32 entry = {sizeof(entry)};
    for (BOOL ok = Process32First(snap, &entry); ok && !found; ok = Process32Next(snap, &entry)) {
        if (entry.th32ProcessID == notPid)
            continue;
        // Processes that may not be opened, such as those of the system, are passed over.
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
        if (!process)
            continue;
        char path[MAX_PATH + 1] = {};
        DWORD size = MAX_PATH;
        if (QueryFullProcessImageNameA(process, 0, path, &size) && LowerText(path) == want)
            found = entry.th32ProcessID;
        CloseHandle(process);
    }
    CloseHandle(snap);
    return found;
}

}  // namespace

// Takes over the process that the program started in its place: waits for the old one to end, then
// looks for a tabulo3.exe in the same folder. Both steps share one timeout, though at least one
// search is made.
bool Program::FollowRestart(DWORD timeoutMs)
{
    // Read before WaitForExit, which clears pi_; it keeps the search from finding the old process
    // again.
    const DWORD old = pi_.dwProcessId;
    const DWORD start = GetTickCount();
    if (pi_.hProcess && !WaitForExit(timeoutMs, nullptr))
        return false;
    do {
        if (DWORD pid = FindProgramIn(folder_, old)) {
            // The later calls need to wait for the process, read its exit code and terminate it.
            HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, pid);
            if (!process)
                return false;
            pi_ = {};
            pi_.hProcess = process;
            pi_.dwProcessId = pid;
            // Its output went where the restart put it; the exit code is checked.
            output_.clear();
            return true;
        }
        Sleep(100);
    } while (GetTickCount() - start < timeoutMs);
    return false;
}

// Ends the process if there is one and checks its run in either case, so a crash is reported even
// when the test never waited for the exit.
void Program::Kill()
{
    if (!pi_.hProcess)
        return;
    if (IsRunning()) {
        TerminateProcess(pi_.hProcess, 255);
        // TerminateProcess returns before the process is gone, and its files stay in use until
        // then.
        WaitForSingleObject(pi_.hProcess, 5000);
        // The code 255 comes from here and says nothing about the program, so only its output is
        // judged.
        CheckRun(false, 0);
    } else {
        DWORD code = 0;
        GetExitCodeProcess(pi_.hProcess, &code);
        CheckRun(true, code);
    }
    CloseHandle(pi_.hProcess);
    CloseHandle(pi_.hThread);
    pi_ = {};
}

namespace {
struct ChildCtx {
    int id;
    HWND found;
};
BOOL CALLBACK FindChild(HWND wnd, LPARAM lp)
{
    ChildCtx* ctx = reinterpret_cast<ChildCtx*>(lp);
    if (GetDlgCtrlID(wnd) == ctx->id) {
        ctx->found = wnd;
        return FALSE;
    }
    return TRUE;
}
}  // namespace

// Finds a control at any depth below parent, the first with this id. Ends early when parent is
// destroyed, since the control can no longer appear.
HWND WaitForControl(HWND parent, int id, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    do {
        ChildCtx ctx = {id, nullptr};
        EnumChildWindows(parent, FindChild, reinterpret_cast<LPARAM>(&ctx));
        if (ctx.found)
            return ctx.found;
        Sleep(30);
    } while (GetTickCount() - start < timeoutMs && IsWindow(parent));
    return nullptr;
}

std::string ClassOf(HWND wnd)
{
    char buf[256] = "";
    GetClassNameA(wnd, buf, sizeof(buf));
    return buf;
}

// Sends the messages itself because GetWindowText does not fetch the text of controls in another
// process. An empty result may mean an empty text or a window that did not answer in time.
std::string GetText(HWND wnd)
{
    DWORD_PTR len = 0;
    if (!SendMessageTimeoutA(wnd, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, kPatienceMs, &len))
        return std::string();
    // Zero-filled with room to spare, so the buffer is a terminated string even if the second
    // message fails.
    std::vector<char> buf(len + 2, 0);
    DWORD_PTR got = 0;
    SendMessageTimeoutA(wnd, WM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(buf.data()),
                        SMTO_NORMAL, kPatienceMs, &got);
    return std::string(buf.data());
}

bool SetText(HWND wnd, const std::string& text)
{
    DWORD_PTR r = 0;
    // True needs both an answer in time and a non-zero one, by which the window accepts the text.
    return SendMessageTimeoutA(wnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                               SMTO_NORMAL, kPatienceMs, &r) &&
           r;
}

void ClickButton(HWND button)
{
    // Posted, so a click that opens a modal dialog returns at once and the test can go on to drive
    // that dialog.
    PostMessageA(button, BM_CLICK, 0, 0);
}

// For messages whose lParam points to a RECT. Windows does not carry such pointers over for
// control messages, so the rectangle is copied into the window's process, the message is sent with
// that address, and the result is copied back. rect is input too: LVM_GETITEMRECT, for one, reads
// rect.left.
bool SendForRect(HWND wnd, UINT msg, WPARAM wParam, RECT& rect, DWORD timeoutMs)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    HANDLE process = pid ? OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid) : nullptr;
    if (!process)
        return false;
    bool ok = false;
    void* remote = VirtualAllocEx(process, nullptr, sizeof rect, MEM_COMMIT, PAGE_READWRITE);
    if (remote && WriteProcessMemory(process, remote, &rect, sizeof rect, nullptr)) {
        DWORD_PTR answer = 0;
        // An answer of 0 counts as failure and leaves the caller's rect as it was.
        ok = SendMessageTimeoutA(wnd, msg, wParam, reinterpret_cast<LPARAM>(remote), SMTO_NORMAL, timeoutMs,
                                 &answer) &&
             answer && ReadProcessMemory(process, remote, &rect, sizeof rect, nullptr);
    }
    if (remote)
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return ok;
}

// Client coordinates. The real pointer does not move, so code that asks for the cursor position
// sees another place; SendClick is for that.
void PostClick(HWND wnd, int x, int y)
{
    LPARAM pos = MAKELPARAM(x, y);
    PostMessageA(wnd, WM_MOUSEMOVE, 0, pos);
    PostMessageA(wnd, WM_LBUTTONDOWN, MK_LBUTTON, pos);
    PostMessageA(wnd, WM_LBUTTONUP, 0, pos);
}

void PostKey(HWND wnd, UINT vk)
{
    // lParam holds the repeat count in the low word, the scan code from bit 16, and for the
    // release bits 30 and 31 (was down, now going up). Enter, scan code 0x1C, gives 0x001C0001 and
    // then 0xC01C0001.
    UINT scan = MapVirtualKeyA(vk, MAPVK_VK_TO_VSC);
    PostMessageA(wnd, WM_KEYDOWN, vk, 1 | (scan << 16));
    PostMessageA(wnd, WM_KEYUP, vk, 1 | (scan << 16) | (3u << 30));
}

void PostChars(HWND wnd, const std::string& text)
{
    // Unsigned, so a byte above 127 does not become a negative character code.
    for (unsigned char c : text)
        PostMessageA(wnd, WM_CHAR, c, 1);
}

void PostCommand(HWND wnd, WORD id)
{
    PostMessageA(wnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

// Returns after the handler has finished, unlike PostCommand. A command that opens a modal dialog
// therefore runs into the timeout and gives false.
bool SendCommand(HWND wnd, WORD id, DWORD timeoutMs)
{
    DWORD_PTR r = 0;
    return SendMessageTimeoutA(wnd, WM_COMMAND, MAKEWPARAM(id, 0), 0, SMTO_NORMAL, timeoutMs, &r) != 0;
}

// The time of the last request starts a second back, so the first check already asks.
bool BringToFront(HWND wnd)
{
    // Under Wine the window manager answers later, and another program on
    // the display may take the foreground meanwhile: asked again each second.
    DWORD asked = GetTickCount() - 1000;
    return WaitFor([&] {
        if (GetForegroundWindow() == wnd)
            return true;
        if (GetTickCount() - asked >= 1000) {
            SetForegroundWindow(wnd);
            asked = GetTickCount();
        }
        return false;
    },
                   kPatienceMs);
}

// Real input goes to whichever window is in front, so a try counts as failed only if the
// foreground was kept. If it was lost, the window is brought back, retry clears up what half
// arrived, and act runs again, five tries in all.
bool InputUntil(HWND wnd, const std::function<void()>& act, const std::function<bool()>& done,
                const std::function<void()>& retry, DWORD timeoutMs)
{
    HWND root = GetAncestor(wnd, GA_ROOT);
    DWORD pid = 0;
    GetWindowThreadProcessId(root, &pid);
    // Compared by process, so a dialog of the same program taking the front is not a loss.
    auto inFront = [&] {
        DWORD front = 0;
        GetWindowThreadProcessId(GetForegroundWindow(), &front);
        return front == pid;
    };
    for (int attempt = 0; attempt < 5; ++attempt) {
        BringToFront(root);
        if (attempt > 0 && retry)
            retry();
        // The result of BringToFront is not used; this check catches a window that never came to
        // the front.
        bool lost = !inFront();
        act();
        // Until done, or until the foreground went elsewhere.
        WaitFor([&] {
            if (done())
                return true;
            lost = lost || !inFront();
            return lost;
        },
                timeoutMs);
        if (done())
            return true;
        // The program had the input and the whole timeout, so repeating would only hide a real
        // failure.
        if (!lost)
            return false;
        // What got through before the foreground went may still take effect.
        if (WaitFor(done, 2000))
            return true;
        fprintf(stderr, "input try %d: another program took the foreground\n", attempt + 1);
    }
    return false;
}

static void SendVk(WORD vk, bool up)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof(in));
}

// Goes to the window with the keyboard focus, so the target must be in front first. Modifiers go
// down before the key and up after it in reverse order; one left down would change all later
// input.
void SendKey(WORD vk, bool shift, bool ctrl)
{
    if (ctrl) SendVk(VK_CONTROL, false);
    if (shift) SendVk(VK_SHIFT, false);
    SendVk(vk, false);
    SendVk(vk, true);
    if (shift) SendVk(VK_SHIFT, true);
    if (ctrl) SendVk(VK_CONTROL, true);
}

namespace {
DWORD g_lastClick = 0;
// Tells whether g_lastClick holds a time yet; no tick value could serve as a mark for none.
bool g_clicked = false;
}  // namespace

void SendClick(HWND wnd, int x, int y)
{
    // Wine pairs a click with the one before within the double-click time,
    // even on another window: the earlier one must be out of reach first.
    if (g_clicked) {
        // With a double-click time of 500 ms the next click comes more than 550 ms after the last.
        const DWORD apart = GetDoubleClickTime() + 50;
        WaitFor([&] { return GetTickCount() - g_lastClick > apart; }, apart + 1000);
    }
    POINT pt = {x, y};
    ClientToScreen(wnd, &pt);
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    INPUT in[3] = {};
    for (INPUT& i : in) {
        i.type = INPUT_MOUSE;
        // Absolute mouse positions run from 0 to 65535 across the primary screen, rounded here to
        // the nearest step. At a width of 1920, x = 0 gives 0 and x = 1919 gives 65535.
        i.mi.dx = (pt.x * 65535 + sw / 2) / (sw - 1);
        i.mi.dy = (pt.y * 65535 + sh / 2) / (sh - 1);
    }
    in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
    in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
    // Sent in one call, so no other input can come between the move, the press and the release.
    SendInput(3, in, sizeof(INPUT));
    g_lastClick = GetTickCount();
    g_clicked = true;
}

namespace {

// The hook procedure of the sync library beside this program; null when
// the library is missing.
HOOKPROC SyncHook(HMODULE* library)
{
    // Loaded once and kept for the life of the process, since each marker needs the module for its
    // hook.
    static HMODULE module = LoadLibraryA(SiblingPath(E2E_SYNC_LIBRARY).c_str());
    static HOOKPROC proc =
        module ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(module, E2E_SYNC_PROC))) : nullptr;
    *library = module;
    return proc;
}

// Waits until the thread of wnd, another than this one, has taken a marker
// posted after everything posted to it before; false when it did not within
// the wait or the marker could not be placed. Without the library there is
// no marker to wait for.
bool TakeMarker(HWND wnd, DWORD thread, DWORD timeoutMs)
{
    static LONG syncs = 0;
    HMODULE library = nullptr;
    HOOKPROC proc = SyncHook(&library);
    // Counts as taken, so Sync falls back on its WM_NULL alone.
    if (!proc)
        return true;
    const UINT marker = RegisterWindowMessageA(E2E_SYNC_MARKER);
    const WPARAM pid = GetCurrentProcessId();
    const LPARAM count = InterlockedIncrement(&syncs);
    char name[64];
    // Process id and counter make the name unique to this call, and the same two numbers travel in
    // the marker, so a late marker of an earlier call cannot be taken for this one.
    snprintf(name, sizeof name, E2E_SYNC_EVENT, static_cast<unsigned>(pid), static_cast<unsigned>(count));
    HANDLE taken = CreateEventA(nullptr, TRUE, FALSE, name);
    // A hook on a thread of another process must lie in a library that Windows can load there. It
    // is set before the marker is posted, or the marker could be taken unseen.
    HHOOK hook = taken && marker ? SetWindowsHookExA(WH_GETMESSAGE, proc, library, thread) : nullptr;
    bool ok = false;
    if (hook && PostMessageA(wnd, marker, pid, count)) {
        const DWORD start = GetTickCount();
        // Waits in slices of 25 ms to notice a window that was destroyed, whose marker would never
        // come.
        while (!(ok = WaitForSingleObject(taken, 25) == WAIT_OBJECT_0) && IsWindow(wnd) &&
               GetTickCount() - start < timeoutMs) {
        }
    }
    if (hook)
        UnhookWindowsHookEx(hook);
    if (taken)
        CloseHandle(taken);
    return ok;
}

}  // namespace

// Sent messages overtake posted ones, so WM_NULL alone would not show that posted input was
// handled. The marker waits for the posted messages, then WM_NULL for the thread to be ready for
// messages again.
bool Sync(HWND wnd, DWORD timeoutMs)
{
    const DWORD thread = GetWindowThreadProcessId(wnd, nullptr);
    if (!thread)
        return false;
    // On our own thread the marker would never be taken, because nobody runs the message loop
    // while this waits.
    if (thread != GetCurrentThreadId() && !TakeMarker(wnd, thread, timeoutMs))
        return false;
    DWORD_PTR r = 0;
    return SendMessageTimeoutA(wnd, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &r) != 0;
}

namespace {

// A 32-bpp copy of a screen rectangle.
struct Capture {
    HBITMAP bmp = nullptr;
    // Owned by bmp and valid as long as it. Copies are forbidden because the destructor would
    // delete the bitmap twice.
    void* bits = nullptr;
    int cx = 0, cy = 0;
    Capture() = default;
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    ~Capture()
    {
        if (bmp) DeleteObject(bmp);
    }

    // Fills the capture, with null for the whole primary screen. Copies from the screen, so
    // anything covering the window is in the picture. One call per object: bmp is set without
    // freeing an earlier one.
    bool Take(HWND wnd)
    {
        RECT screenRc = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        RECT rc = screenRc;
        // A maximised window's frame lies partly off the screen; Wine copies
        // nothing at all from a source rectangle that leaves the screen.
        if (wnd) {
            RECT wr;
            if (!GetWindowRect(wnd, &wr) || !IntersectRect(&rc, &wr, &screenRc))
                return false;
        }
        cx = rc.right - rc.left;
        cy = rc.bottom - rc.top;
        if (cx <= 0 || cy <= 0)
            return false;
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = cx;
        // A negative height puts the top row first, so pixel (x, y) is at y * cx + x; rows of
        // 32-bit pixels have no padding.
        bi.bmiHeader.biHeight = -cy;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        HDC screen = GetDC(nullptr);
        HDC mem = CreateCompatibleDC(screen);
        bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        bool ok = false;
        if (bmp) {
            HGDIOBJ old = SelectObject(mem, bmp);
            ok = BitBlt(mem, 0, 0, cx, cy, screen, rc.left, rc.top, SRCCOPY) != 0;
            SelectObject(mem, old);
        }
        DeleteDC(mem);
        ReleaseDC(nullptr, screen);
        return ok;
    }
};

class GdiplusSession {
public:
    GdiplusSession()
    {
        Gdiplus::GdiplusStartupInput in;
        ok_ = Gdiplus::GdiplusStartup(&token_, &in, nullptr) == Gdiplus::Ok;
    }
    ~GdiplusSession()
    {
        if (ok_) Gdiplus::GdiplusShutdown(token_);
    }
    bool ok() const { return ok_; }
private:
    ULONG_PTR token_ = 0;
    bool ok_ = false;
};

}  // namespace

namespace {

bool SaveCapture(const Capture& cap, const std::string& pngPath)
{
    // Declared first and so shut down last, after the image has been disposed of.
    GdiplusSession gdip;
    if (!gdip.ok())
        return false;
    static const CLSID png = {0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
    Gdiplus::GpBitmap* image = nullptr;
    if (Gdiplus::DllExports::GdipCreateBitmapFromHBITMAP(cap.bmp, nullptr, &image) != Gdiplus::Ok)
        return false;
    std::wstring wpath(pngPath.size() + 1, L'\0');
    // With length -1 the count includes the terminating zero, cut off in the next line: "abc"
    // gives 4 and a length of 3. A failed conversion leaves an empty path, and saving fails.
    int n = MultiByteToWideChar(CP_ACP, 0, pngPath.c_str(), -1, &wpath[0], (int)wpath.size());
    wpath.resize(n > 0 ? n - 1 : 0);
    bool ok = Gdiplus::DllExports::GdipSaveImageToFile(image, wpath.c_str(), &png, nullptr) == Gdiplus::Ok;
    Gdiplus::DllExports::GdipDisposeImage(image);
    return ok;
}

bool SameBits(const Capture& a, const Capture& b)
{
    // The sizes are compared first, so memcmp stays inside both bitmaps even if the window was
    // resized in between.
    return a.cx == b.cx && a.cy == b.cy &&
           memcmp(a.bits, b.bits, static_cast<size_t>(a.cx) * static_cast<size_t>(a.cy) * 4) == 0;
}

}  // namespace

bool Screenshot(HWND wnd, const std::string& pngPath)
{
    Capture cap;
    return cap.Take(wnd) && SaveCapture(cap, pngPath);
}

// Waits until the window has handled its input and shows more than four colours, then captures
// until two pictures in a row are identical. Each wait has its own timeout, so the whole may take
// several times timeoutMs. A window that keeps changing gives false and no file.
bool SettledScreenshot(HWND wnd, const std::string& pngPath, DWORD timeoutMs)
{
    if (wnd && (!Sync(wnd, timeoutMs) || !WaitForPaint(wnd, 4, timeoutMs)))
        return false;
    std::unique_ptr<Capture> last(new Capture);
    if (!last->Take(wnd))
        return false;
    std::unique_ptr<Capture> now;
    const bool settled = WaitFor([&] {
        now.reset(new Capture);
        if (!now->Take(wnd))
            return false;
        if (SameBits(*last, *now))
            return true;
        // The newer picture becomes the one to compare with; the older is dropped at the next try.
        last.swap(now);
        return false;
    },
                                 timeoutMs);
    return settled && SaveCapture(*now, pngPath);
}

namespace {

// The distinct colours of a capture, counted up to limit.
int ColoursIn(const Capture& cap, size_t limit)
{
    std::set<DWORD> seen;
    const DWORD* px = static_cast<const DWORD*>(cap.bits);
    // Stops as soon as limit is reached, which spares the rest of a large picture. The top byte of
    // a pixel is unused and masked off.
    for (int i = 0, n = cap.cx * cap.cy; i < n && seen.size() < limit; ++i)
        seen.insert(px[i] & 0xFFFFFF);
    return (int)seen.size();
}

// A colour as the captures hold it (0x00RRGGBB).
DWORD CaptureColour(COLORREF colour)
{
    // A COLORREF has red in its lowest byte, the bitmap has blue there: RGB(255, 0, 0) is 0x0000FF
    // and becomes 0xFF0000.
    return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

int CountIn(const Capture& cap, DWORD wanted)
{
    const DWORD* px = static_cast<const DWORD*>(cap.bits);
    int n = 0;
    for (int i = 0, count = cap.cx * cap.cy; i < count; ++i)
        n += (px[i] & 0xFFFFFF) == wanted ? 1 : 0;
    return n;
}

}  // namespace

int CountColours(HWND wnd)
{
    Capture cap;
    if (!cap.Take(wnd))
        return 0;
    // A result of 1000 means that many or more; 0 means the capture failed.
    return ColoursIn(cap, 1000);
}

// Judges by pixels whether a menu is really drawn: a border of one colour that is not the menu
// colour, at least half the area in the menu colour, and enough other colours for item text.
bool ShowsAPopupMenu(HWND menu)
{
    Capture cap;
    if (!cap.Take(menu) || cap.cx < 3 || cap.cy < 3)
        return false;
    const DWORD menuColour = CaptureColour(GetSysColor(COLOR_MENU));
    const DWORD* px = static_cast<const DWORD*>(cap.bits);
    auto at = [&](int x, int y) { return px[y * cap.cx + x] & 0xFFFFFF; };
    const DWORD frame = at(0, 0);
    if (frame == menuColour)
        return false;
    for (int x = 0; x < cap.cx; ++x) {
        if (at(x, 0) != frame || at(x, cap.cy - 1) != frame)
            return false;
    }
    for (int y = 0; y < cap.cy; ++y) {
        if (at(0, y) != frame || at(cap.cx - 1, y) != frame)
            return false;
    }
    // Doubled instead of halving the area, so odd sizes lose nothing: 201 x 101 is 20301 pixels
    // and needs 10151.
    if ((long long)CountIn(cap, menuColour) * 2 < (long long)cap.cx * cap.cy)
        return false;
    // Its items drawn: more than the frame, the face and a few shades.
    return ColoursIn(cap, 5) > 4;
}

int CountPixels(HWND wnd, COLORREF colour)
{
    Capture cap;
    // -1 keeps a failed capture apart from a colour that does not occur.
    if (!cap.Take(wnd))
        return -1;
    return CountIn(cap, CaptureColour(colour));
}

std::vector<COLORREF> ClientPixels(HWND wnd, const RECT& client)
{
    std::vector<COLORREF> pixels;
    Capture cap;
    RECT window;
    POINT origin = {0, 0};
    if (!GetWindowRect(wnd, &window) || !ClientToScreen(wnd, &origin) || !cap.Take(wnd))
        return pixels;
    // The capture starts at the window's top-left, cut to the screen.
    const int left = origin.x - (window.left > 0 ? window.left : 0) + client.left;
    // Window top 100, client origin 130 and client.top 5 give row 35. With the window top at -8
    // and the origin at 22 the capture starts at screen row 0, so the row is 27.
    const int top = origin.y - (window.top > 0 ? window.top : 0) + client.top;
    const int right = left + client.right - client.left;
    const int bottom = top + client.bottom - client.top;
    // A rectangle partly outside the capture gives no pixels at all, so a non-empty result always
    // has the full size, row by row from the top.
    if (left < 0 || top < 0 || right > cap.cx || bottom > cap.cy || right <= left || bottom <= top)
        return pixels;
    const DWORD* px = static_cast<const DWORD*>(cap.bits);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const DWORD c = px[(size_t)y * (size_t)cap.cx + (size_t)x];
            pixels.push_back(RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF));
        }
    return pixels;
}

bool WaitForPaint(HWND wnd, int minColours, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        // Strictly more than minColours. A failed capture counts as 0 colours and is tried again
        // until the timeout.
        if (CountColours(wnd) > minColours)
            return true;
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(30);
    }
}

}  // namespace e2e
