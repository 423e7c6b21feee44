/*
 * Ties CWnd objects to Win32 windows and routes the windows' messages to them. A window gets its
 * object at creation, through a thread hook, or later by SubclassWindow; both put the pair in the
 * permanent map and install FwWndProc. From there a message passes through WindowProc and OnWndMsg
 * to the message map, and what no handler takes ends in DefWindowProc, which calls the procedure
 * the window had before. Commands, notifications and owner-draw or colour requests are offered to
 * the child control concerned before the parent's own handling. WM_NCDESTROY ends the link, after
 * which the object may delete itself.
 */
#include "fw/wnd.h"
#include "fw/cmdui.h"
#include "fw/threadstate.h"
#include "fw/winapp.h"

#include <memory>
#include <unordered_map>

// Per-thread window state: the HWND map, the borrowed wrappers, the message
// being handled and the creation hook.
struct FwWndAccess {
    // Does not own the objects. Attach adds entries, and Detach or NcDestroyed must remove them
    // before an object is deleted, or a later message would reach freed memory.
    std::unordered_map<HWND, CWnd*> permanent;
    // Owns the wrappers made by FromHandle; they live until DeleteTempMap.
    std::unordered_map<HWND, std::unique_ptr<CWnd>> temp;
    // A null hwnd here means that no message is being handled; GetCurrentMessage relies on it.
    MSG current = {};
    // Set by FwHookWindowCreate, and null again once the hook has linked the object or
    // FwUnhookWindowCreate has run.
    CWnd* creating = nullptr;
    HHOOK hook = nullptr;

    static FwWndAccess& Get() { return FwThreadState<FwWndAccess>(); }

    // Unlinks the object of a destroyed window, then lets it clean up.
    static void NcDestroyed(HWND hwnd)
    {
        CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
        if (!wnd)
            return;
        // The entry and the handle go before PostNcDestroy, which may delete the object. With
        // m_hWnd null, the destructor then returns at once instead of destroying the window again.
        Get().permanent.erase(hwnd);
        wnd->m_hWnd = nullptr;
        wnd->m_pfnSuper = nullptr;
        FwWindowGone(wnd);
        // Last use of wnd: with m_bAutoDelete set, CWnd's version frees it here.
        wnd->PostNcDestroy();
    }

    static void LinkCreated(CWnd* wnd, HWND hwnd)
    {
        // Attach comes first so that FwWndProc can find the object from the first message it gets.
        // The replaced procedure is kept for DefWindowProc to call.
        wnd->Attach(hwnd);
        wnd->m_pfnSuper = (WNDPROC)::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, (LONG_PTR)FwWndProc);
    }
};

namespace {

// Runs inside CreateWindowExA, before the new window gets WM_NCCREATE, so the object sees that
// message and WM_CREATE too.
LRESULT CALLBACK CreationHook(int code, WPARAM wParam, LPARAM lParam)
{
    FwWndAccess& st = FwWndAccess::Get();
    if (code == HCBT_CREATEWND && st.creating) {
        HWND hwnd = (HWND)wParam;
        char cls[32] = "";
        ::GetClassNameA(hwnd, cls, sizeof(cls));
        // The system's input-method windows are created on the way; skip them.
        if (lstrcmpiA(cls, "IME") != 0 && lstrcmpiA(cls, "MSCTFIME UI") != 0) {
            CWnd* wnd = st.creating;
            // Cleared before linking, so that windows created by handlers during this creation are
            // not tied to the same object.
            st.creating = nullptr;
            FwWndAccess::LinkCreated(wnd, hwnd);
        }
    }
    return ::CallNextHookEx(st.hook, code, wParam, lParam);
}

// FALSE can also mean that the child has no permanent object; the caller then goes on with its own
// handling.
BOOL ReflectMsg(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    CWnd* wnd = CWnd::FromHandlePermanent(child);
    return wnd ? wnd->OnChildNotify(message, wParam, lParam, result) : FALSE;
}

}  // namespace

// Pair this with FwUnhookWindowCreate. The hook covers the calling thread only, and one already
// installed is reused.
void FwHookWindowCreate(CWnd* wnd)
{
    FwWndAccess& st = FwWndAccess::Get();
    st.creating = wnd;
    if (!st.hook)
        st.hook = ::SetWindowsHookExA(WH_CBT, CreationHook, nullptr, ::GetCurrentThreadId());
}

bool FwUnhookWindowCreate()
{
    FwWndAccess& st = FwWndAccess::Get();
    // The hook nulls creating when it links the object, so a pointer still waiting here means that
    // no window was linked.
    bool linked = st.creating == nullptr;
    st.creating = nullptr;
    if (st.hook) {
        ::UnhookWindowsHookEx(st.hook);
        st.hook = nullptr;
    }
    return linked;
}

LRESULT CALLBACK FwWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (!wnd)
        return ::DefWindowProcA(hwnd, message, wParam, lParam);
    FwWndAccess& st = FwWndAccess::Get();
    // Handlers can cause further messages that re-enter this procedure. Saving and restoring the
    // record keeps Default working on the outer message after a nested one returns; at the
    // outermost level it brings back the empty record.
    MSG saved = st.current;
    st.current.hwnd = hwnd;
    st.current.message = message;
    st.current.wParam = wParam;
    st.current.lParam = lParam;
    LRESULT r = wnd->WindowProc(message, wParam, lParam);
    // The object may be gone by now; look it up again.
    if (message == WM_NCDESTROY)
        FwWndAccess::NcDestroyed(hwnd);
    st.current = saved;
    return r;
}

// Encodes the arguments in the class name, so a combination used before finds its class already
// registered. Style 8 gives a name that starts with "FwWnd:8:". The result points to a per-thread
// buffer that the next call overwrites, so use or copy it before then. Null means that
// registration failed.
LPCSTR FwRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon)
{
    static thread_local char name[96];
    wsprintfA(name, "FwWnd:%x:%p:%p:%p", classStyle, (void*)cursor, (void*)background, (void*)icon);
    HINSTANCE inst = ::GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    if (::GetClassInfoA(inst, name, &wc))
        return name;
    wc.style = classStyle;
    // The class itself knows nothing of CWnd: linking installs FwWndProc window by window and
    // keeps this procedure as m_pfnSuper.
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = inst;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = name;
    return ::RegisterClassA(&wc) ? name : nullptr;
}

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CWnd::~CWnd()
{
    // A temporary wrapper only borrows its handle, so its end must leave the window alone.
    if (m_bTemporary || !m_hWnd)
        return;
    // Destroyed while its window lives: unlink first, so the window's last
    // messages go to the original procedure and never to this object.
    m_bAutoDelete = false;
    HWND hwnd = UnsubclassWindow();
    if (::IsWindow(hwnd))
        ::DestroyWindow(hwnd);
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    auto& map = FwWndAccess::Get().permanent;
    auto it = map.find(hwnd);
    return it == map.end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    // Permanent objects win over wrappers, so a window subclassed after a wrapper was made still
    // yields its real object.
    if (CWnd* wnd = FromHandlePermanent(hwnd))
        return wnd;
    auto& temp = FwWndAccess::Get().temp;
    auto it = temp.find(hwnd);
    if (it != temp.end())
        return it->second.get();
    auto wnd = std::make_unique<CWnd>();
    // The mark keeps the destructor from destroying the window when the map is cleared. The
    // wrapper is not entered in the permanent map, so FwWndProc never sends it messages.
    wnd->m_bTemporary = true;
    wnd->m_hWnd = hwnd;
    CWnd* p = wnd.get();
    temp.emplace(hwnd, std::move(wnd));
    return p;
}

// Ends the pointers FromHandle gave out for windows without a permanent object; callers must not
// keep those across this call.
void CWnd::DeleteTempMap()
{
    FwWndAccess::Get().temp.clear();
}

BOOL CWnd::Attach(HWND hwnd)
{
    // Keeps the pairing one to one: refuses null, an object that already has a window and a window
    // that already has an object. Only the map and m_hWnd change here; messages arrive once
    // FwWndProc is installed.
    if (!hwnd || m_hWnd || FromHandlePermanent(hwnd))
        return FALSE;
    m_hWnd = hwnd;
    FwWndAccess::Get().permanent[hwnd] = this;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hwnd = m_hWnd;
    if (hwnd && !m_bTemporary) {
        auto& map = FwWndAccess::Get().permanent;
        auto it = map.find(hwnd);
        // Erases the entry only if it names this object, so another object's link to the same
        // handle survives.
        if (it != map.end() && it->second == this)
            map.erase(it);
    }
    m_hWnd = nullptr;
    return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hwnd)
{
    if (!::IsWindow(hwnd) || !Attach(hwnd))
        return FALSE;
    WNDPROC old = (WNDPROC)::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, (LONG_PTR)FwWndProc);
    // If FwWndProc was already installed, forwarding to it would find this object again and
    // recurse without end, so the system's default takes its place.
    m_pfnSuper = old == FwWndProc ? ::DefWindowProcA : old;
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    HWND hwnd = parent ? ::GetDlgItem(parent->m_hWnd, id) : nullptr;
    return hwnd ? SubclassWindow(hwnd) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    // Puts the old procedure back only while FwWndProc is the current one; otherwise another
    // subclass sits on top and would be cut out. Messages that still reach FwWndProc then find no
    // object and go to DefWindowProcA.
    if (m_hWnd && m_pfnSuper && (WNDPROC)::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC) == FwWndProc)
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    m_pfnSuper = nullptr;
    return Detach();
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param)
{
    if (m_hWnd)
        return FALSE;
    if (!className)
        className = FwRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    // The hook must be in place before the window is created and removed afterwards even on
    // failure, or a later, unrelated window could be linked to this object.
    FwHookWindowCreate(this);
    // The rectangle holds corners but the call wants a size: {10, 20, 110, 70} becomes 100 by 50
    // at (10, 20).
    HWND hwnd = ::CreateWindowExA(exStyle, className, title, style, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top,
                                  parent ? parent->m_hWnd : nullptr, (HMENU)(UINT_PTR)id,
                                  ::GetModuleHandleA(nullptr), param);
    FwUnhookWindowCreate();
    return hwnd != nullptr;
}

BOOL CWnd::Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateEx(0, className, title, style | WS_CHILD, rect, parent, id);
}

BOOL CWnd::DestroyWindow()
{
    // WM_NCDESTROY is handled before this call returns, so an object with m_bAutoDelete may
    // already be gone: touch no member afterwards.
    return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

void CWnd::PostNcDestroy()
{
    if (m_bAutoDelete)
        delete this;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

// TRUE means that the message was taken and *result is the answer; on FALSE, WindowProc goes on to
// DefWindowProc.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *result = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        NMHDR* header = (NMHDR*)lParam;
        LRESULT r = 0;
        if (!header || !OnNotify(wParam, lParam, &r))
            return FALSE;
        *result = r;
        return TRUE;
    }
    const FwMsgMapEntry* entry = FindMessageEntry(message, 0, 0);
    if (!entry)
        return FALSE;
    FwMsgCall call = {message, wParam, lParam, 0, nullptr};
    // An entry that was found can still decline: a false return sends the message on to default
    // handling.
    if (!entry->thunk(this, call))
        return FALSE;
    *result = call.result;
    return TRUE;
}

namespace {

// A child without frame, border, edge or scroll bar: its non-client area is
// empty.
bool HasNoNonClientArea(HWND hwnd)
{
    const LONG_PTR style = ::GetWindowLongPtrA(hwnd, GWL_STYLE);
    const LONG_PTR exStyle = ::GetWindowLongPtrA(hwnd, GWL_EXSTYLE);
    const LONG_PTR frames = WS_BORDER | WS_DLGFRAME | WS_THICKFRAME | WS_HSCROLL | WS_VSCROLL;
    const LONG_PTR edges = WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME;
    return (style & WS_CHILD) && !(style & frames) && !(exStyle & edges);
}

}  // namespace

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Nothing to draw there: the system's painting would only take a window
    // DC for it (under Wine six checks of the display, some 18 server round
    // trips, for each such child at the first paint).
    if (message == WM_NCPAINT && HasNoNonClientArea(m_hWnd))
        return 0;
    if (m_pfnSuper)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    // Passes on the parameters as they arrived, so changes a handler made to its own arguments
    // have no effect here.
    const MSG& cur = FwWndAccess::Get().current;
    return DefWindowProc(cur.message, cur.wParam, cur.lParam);
}

const MSG* CWnd::GetCurrentMessage()
{
    const MSG& cur = FwWndAccess::Get().current;
    // The pointer leads into the thread's shared record, whose contents change while a nested
    // message is handled.
    return cur.hwnd ? &cur : nullptr;
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT id = LOWORD(wParam);
    HWND control = (HWND)lParam;
    int code = HIWORD(wParam);
    if (control) {
        // The control's own object is asked first; if it takes the message, this window's OnCmdMsg
        // is not called.
        if (ReflectMsg(control, WM_COMMAND, wParam, lParam, nullptr))
            return TRUE;
    } else {
        // A menu command, an accelerator or a posted command: one whose
        // update handler disables it does nothing.
        CTestCmdUI state(id);
        OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
        if (!state.m_bEnabled)
            return TRUE;
        // Menus send 0 and accelerators 1 in the high word; replacing it with CN_COMMAND lets one
        // map entry serve both.
        code = CN_COMMAND;
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    NMHDR* header = (NMHDR*)lParam;
    if (header->hwndFrom && ReflectMsg(header->hwndFrom, WM_NOTIFY, header->idFrom, lParam, result))
        return TRUE;
    FwNotifyInfo info = {header, result};
    // Packing WM_NOTIFY above the code keeps it apart from the 16-bit codes of WM_COMMAND:
    // NM_CLICK, which is -2, becomes 0x004EFFFE.
    return OnCmdMsg((UINT)header->idFrom, MAKELONG((WORD)header->code, WM_NOTIFY), &info, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return ReflectChildNotify(message, wParam, lParam, result);
}

// Searches this control's own map under WM_REFLECT_BASE plus the message, which keeps a reflected
// message apart from one sent to the control directly. FALSE hands it back to the parent.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    UINT code = 0;
    FwNotifyInfo info = {};
    LRESULT scratch = 0;
    FwMsgCall call = {message, wParam, lParam, 0, nullptr};
    switch (message) {
    case WM_COMMAND:
        code = HIWORD(wParam);
        break;
    case WM_NOTIFY:
        info.header = (NMHDR*)lParam;
        // Gives the handler a place to write even when the caller wants no answer.
        info.result = result ? result : &scratch;
        code = (WORD)info.header->code;
        call.extra = &info;
        break;
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        break;
    default:
        return FALSE;
    }
    const FwMsgMapEntry* entry = FindMessageEntry(WM_REFLECT_BASE + message, code, 0);
    if (!entry || !entry->thunk(this, call))
        return FALSE;
    // A WM_NOTIFY handler answers through info.result, so copying call.result would overwrite that
    // answer.
    if (result && message != WM_NOTIFY)
        *result = call.result;
    return TRUE;
}

BOOL CWnd::ReflectLastMsg(HWND child, LRESULT* result)
{
    // Meant for use while the parent is handling the message to reflect, since it passes on the
    // thread's current one.
    const MSG& cur = FwWndAccess::Get().current;
    return ReflectMsg(child, cur.message, cur.wParam, cur.lParam, result);
}

BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg)
{
    // Goes from the target window outward, so the innermost object has the first say. Windows
    // without a permanent object are passed over, and stop itself is still asked before the walk
    // ends.
    for (HWND hwnd = msg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
        CWnd* wnd = FromHandlePermanent(hwnd);
        if (wnd && wnd->PreTranslateMessage(msg))
            return TRUE;
        if (hwnd == stop)
            break;
    }
    return FALSE;
}

void CWnd::OnDrawItem(int id, LPDRAWITEMSTRUCT dis)
{
    if (dis->CtlType == ODT_MENU) {
        // For a menu, hwndItem holds the menu handle, not a window.
        if (CMenu* menu = CMenu::FromHandlePermanent((HMENU)dis->hwndItem)) {
            menu->DrawItem(dis);
            return;
        }
    } else if (ReflectMsg(dis->hwndItem, WM_DRAWITEM, id, (LPARAM)dis, nullptr)) {
        return;
    }
    Default();
}

void CWnd::OnMeasureItem(int id, LPMEASUREITEMSTRUCT mis)
{
    if (mis->CtlType == ODT_MENU) {
        // MEASUREITEMSTRUCT carries no handle, so the menu is taken from the one being tracked,
        // and a control is looked up by its id below.
        if (CMenu* menu = CMenu::GetTrackedMenu()) {
            menu->MeasureItem(mis);
            return;
        }
    } else if (ReflectMsg(::GetDlgItem(m_hWnd, mis->CtlID), WM_MEASUREITEM, id, (LPARAM)mis, nullptr)) {
        return;
    }
    Default();
}

HBRUSH CWnd::OnCtlColor(CDC* dc, CWnd* control, UINT ctlType)
{
    LRESULT r = 0;
    // The control types follow the order of the WM_CTLCOLOR messages: CTLCOLOR_EDIT is 1, so
    // 0x0132 + 1 gives WM_CTLCOLOREDIT, 0x0133. A window asking about its own colour is not
    // reflected to itself.
    if (control && control->m_hWnd != m_hWnd && ReflectMsg(control->m_hWnd, WM_CTLCOLORMSGBOX + ctlType, (WPARAM)dc->m_hDC, (LPARAM)control->m_hWnd, &r))
        return (HBRUSH)r;
    return (HBRUSH)Default();
}

void CWnd::UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler)
{
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        UINT id = (UINT)::GetDlgCtrlID(child);
        if (id == 0 || id == 0xFFFF)
            continue;
        CCmdUI state;
        state.m_nID = id;
        // FromHandle supplies a wrapper for children that have no object of their own, so they can
        // be updated too.
        state.m_pOther = FromHandle(child);
        state.DoUpdate(target, disableIfNoHandler);
    }
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep)
{
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        ::SendMessageA(child, message, wParam, lParam);
        // A child gets the message before its own children do. Looking for children first avoids
        // making a wrapper for a window that has none.
        if (deep && ::GetWindow(child, GW_CHILD))
            FromHandle(child)->SendMessageToDescendants(message, wParam, lParam, TRUE);
    }
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags)
{
    DWORD style = GetStyle();
    // Bits to add win over bits to remove: style 6 with remove 3 and add 1 gives 5.
    DWORD updated = (style & ~remove) | add;
    if (style == updated)
        return FALSE;
    ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, (LONG_PTR)updated);
    // Windows caches frame data, so a changed border needs SWP_FRAMECHANGED in swpFlags to take
    // effect. Position, size and order stay as they are.
    if (swpFlags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags)
{
    DWORD style = GetExStyle();
    DWORD updated = (style & ~remove) | add;
    if (style == updated)
        return FALSE;
    ::SetWindowLongPtrA(m_hWnd, GWL_EXSTYLE, (LONG_PTR)updated);
    if (swpFlags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    return TRUE;
}

CWnd* CWnd::GetTopLevelParent() const
{
    HWND hwnd = m_hWnd;
    // GetParent returns the owner of a popup, so the climb passes through owners as well as
    // parents.
    for (HWND up = ::GetParent(hwnd); up; up = ::GetParent(up))
        hwnd = up;
    return FromHandle(hwnd);
}

void CWnd::GetWindowText(CString& text) const
{
    int n = GetWindowTextLength();
    if (n <= 0) {
        text.Empty();
        return;
    }
    // The length leaves out the terminating null, hence n + 1. It can exceed what is really
    // copied, so the buffer is then cut to the count returned here.
    n = ::GetWindowTextA(m_hWnd, text.GetBuffer(n + 1), n + 1);
    text.ReleaseBuffer(n > 0 ? n : 0);
}

int CWnd::GetDlgItemText(int id, CString& text) const
{
    HWND item = ::GetDlgItem(m_hWnd, id);
    // A missing item and an empty one look the same to the caller: 0 and an empty text.
    if (!item) {
        text.Empty();
        return 0;
    }
    FromHandle(item)->GetWindowText(text);
    return text.GetLength();
}

void CWnd::ClientToScreen(RECT* r) const
{
    ::MapWindowPoints(m_hWnd, nullptr, (POINT*)r, 2);
}

void CWnd::ScreenToClient(RECT* r) const
{
    ::MapWindowPoints(nullptr, m_hWnd, (POINT*)r, 2);
}

void CWnd::CenterWindow(CWnd* alternate)
{
    HWND center = alternate ? alternate->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
    // A child is centred in its parent, whatever alternate says.
    if (GetStyle() & WS_CHILD)
        center = ::GetParent(m_hWnd);
    RECT area;
    // A hidden or minimised window gives no useful place to centre on, so the monitor's work area
    // serves instead.
    if (center && ::IsWindowVisible(center) && !::IsIconic(center)) {
        ::GetWindowRect(center, &area);
    } else {
        MONITORINFO mi = {sizeof(mi)};
        ::GetMonitorInfoA(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTOPRIMARY), &mi);
        area = mi.rcWork;
    }
    RECT r;
    ::GetWindowRect(m_hWnd, &r);
    // Half the spare room goes on either side: an area from 0 to 1000 and a window 300 wide give x
    // = 350. The result is negative when the window is larger than an area that starts at 0.
    int x = area.left + ((area.right - area.left) - (r.right - r.left)) / 2;
    int y = area.top + ((area.bottom - area.top) - (r.bottom - r.top)) / 2;
    if (!(GetStyle() & WS_CHILD)) {
        // A popup stays on the work area of the monitor it lands on, its
        // caption first.
        RECT target = {x, y, x + (r.right - r.left), y + (r.bottom - r.top)};
        MONITORINFO mi = {sizeof(mi)};
        if (::GetMonitorInfoA(::MonitorFromRect(&target, MONITOR_DEFAULTTONEAREST), &mi)) {
            if (x + (r.right - r.left) > mi.rcWork.right)
                x = mi.rcWork.right - (r.right - r.left);
            // The near edges are tested last so that they win. With a work area from 0 to 1040 and
            // a height of 1200, y starts at -80, becomes -160 here and ends at 0 below.
            if (y + (r.bottom - r.top) > mi.rcWork.bottom)
                y = mi.rcWork.bottom - (r.bottom - r.top);
            if (x < mi.rcWork.left)
                x = mi.rcWork.left;
            if (y < mi.rcWork.top)
                y = mi.rcWork.top;
        }
    }
    if (GetStyle() & WS_CHILD) {
        // SetWindowPos takes a child's position in its parent's client coordinates, while x and y
        // are still screen values.
        POINT p = {x, y};
        ::ScreenToClient(center, &p);
        x = p.x;
        y = p.y;
    }
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
